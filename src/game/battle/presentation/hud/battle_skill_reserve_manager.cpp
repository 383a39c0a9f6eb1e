/*
 * Keeps a battle's on-screen queue of reserved skills and items, one entry object per reservation.
 * An added entry gets a number as its name, is filled in by one of the two Init overloads and
 * joins ReserveUiList; a removed one leaves that list at once but stays a child of the queue while
 * its tween runs backwards. Adding, cancelling and deleting therefore end in Relay, which works
 * out the rows from both the list and the children, then moves the next mark. When a slide-out
 * ends, OnFinished calls Relay again so that a hidden entry can take the freed row.
 */
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(BattleSkillReserveItem, UIBase, METHODS(OnFinished))
COMPONENT(BattleSkillReserveManager, Component)

namespace {

constexpr const char* kNextMark = "Skill_Rec_Info_Tween/Next_Mark";

// Player names are shown as they are.
void SetName(Handle<SceneObject> entry, const std::string& name) {
    if (const Handle<Label> label = BattleHud::LabelOf(entry, "Player_Name_Lab")) {
        label->markup = false;
        label->text = name;
    }
}

}  // namespace

// --- One entry

void BattleSkillReserveItem::Init(Ref<MultiPlay_BattleData> battle, Ref<MultiPlay_BattleMemberData> memberData,
                                  int skillListNo, int interruptIndex) {
    m_battleData = std::move(battle);
    m_memberData = std::move(memberData);
    m_skillIndex = skillListNo;
    m_interruptIndex = interruptIndex;
    nextObj = Object()->FindChild(kNextMark);
    if (nextObj) nextObj->SetActive(false);
    if (m_memberData) SetName(Object(), m_memberData->Name());
    // The slot number is turned into a skill ID through the member's own record. If the member,
    // its record or the skill is not found, the entry still appears, with the template's icon.
    const auto chara = m_memberData ? m_memberData->CharaMemberData() : nullptr;
    if (const Ref<ActiveSkill> skill = chara ? FindSkill(chara->GetActiveSkillID(skillListNo)) : nullptr)
        if (const Handle<SceneObject> icon = BattleHud::Find(Object(), "Icon_Skill_Texture"))
            if (const Handle<Picture> picture = icon->Get<Picture>())
                picture->texture = Resources::Load<Texture>("Icon/Skill/" + std::string(skill->iconPath));
    isSkill = true;
    if (const Handle<UITweenReset> tween = Object()->GetInChildren<UITweenReset>(Inactive::Include))
        tween->ResetTweenForward();
}

void BattleSkillReserveItem::Init(Ref<MultiPlay_BattleData> battle, Ref<MultiPlay_BattleCharaData> charaData, int df,
                                  int itemListId) {
    m_battleData = std::move(battle);
    m_charaData = std::move(charaData);
    nextObj = Object()->FindChild(kNextMark);
    if (nextObj) nextObj->SetActive(false);
    const Ref<MultiPlay_CharaData> player = m_charaData ? m_charaData->CharaData() : nullptr;
    Ref<MultiPlay_CharaMemberData> user;
    if (player)
        for (const auto& [slot, member] : player->MemberList) {
            // The first member in list order with at least 1 HP is named as the user. On the
            // owner's client that can be anyone: with HP of 0, 35 and 80, the second is taken. On
            // other clients only the leader qualifies, so a fallen leader leaves user empty there.
            if (member->HP() < 1) continue;
            if (m_charaData->IsOwner() || member->CharaID() == player->LeaderDF()) {
                user = member;
                break;
            }
        }
    if (user) {
        SetName(Object(), user->Name());
    } else {
        const Handle<Label> label = BattleHud::LabelOf(Object(), "Player_Name_Lab");
        // Nobody of the party can use it: the player's own reservation is taken back.
        if ((!label || label->text.empty()) && m_charaData && m_charaData->CharaID() == BattleHud::OwnID()) {
            PhotonView_MultiPlay::Send_BattleInterruptItemCancel(m_charaData->CharaID());
            if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_itemManager)
                hud->m_itemManager->Cancel(itemListId);
            // The caller still puts this entry in its list after the early return. The flag is
            // what keeps Relay from giving it a row and switching it on again.
            m_withdrawn = true;
            Object()->SetActive(false);
            return;
        }
    }
    if (const Handle<SceneObject> tween = Object()->FindChild("Skill_Rec_Info_Tween")) {
        BattleHud::SetActive(tween, "Icon_Skill_Texture", false);
        BattleHud::SetActive(tween, "Fairy_Mark", true);
        if (const Handle<SceneObject> fairy = BattleHud::Find(tween, "Fairy_Mark"))
            if (const Handle<Sprite> sprite = fairy->Get<Sprite>()) {
                // An itemListId other than 0 or 1 leaves the sprite as the template has it.
                if (itemListId == 0) sprite->sprite = "fairy_mark_01";
                if (itemListId == 1) sprite->sprite = "fairy_mark_02";
            }
    }
    const Ref<MasterItem> row = MasterData::Item ? MasterData::Item->Find(df) : nullptr;
    BattleHud::SetText(Object(), "Item_Name_Lab", row ? std::string(row->NAME) : std::string());
    // The cancel and delete searches tell the two kinds of entry apart by this flag, so each Init
    // has to set it.
    isSkill = false;
    if (const Handle<UITweenReset> tween = Object()->GetInChildren<UITweenReset>(Inactive::Include))
        tween->ResetTweenForward();
}

void BattleSkillReserveItem::Delete() {
    // The mark has gone on to the next entry already; the one that slides away carries none.
    if (nextObj) nextObj->SetActive(false);
    m_leaving = true;
    const Handle<UITweenReset> tween = Object()->GetInChildren<UITweenReset>(Inactive::Include);
    // Without a tween, or on an entry that waits hidden, there is no slide-out to wait for, so the
    // entry goes at once.
    if (!tween || !Object()->IsActiveInHierarchy()) {
        Destroy(Object());
        return;
    }
    tween->SetOnFinish({this, &BattleSkillReserveItem::OnFinished});
    tween->ResetTweenReverse();
}

void BattleSkillReserveItem::OnFinished() {
    // The parent has to be read before the entry is destroyed, as it is the only way from here to
    // the queue. An entry detached from its queue finds no parent and relays nothing.
    const Handle<SceneObject> parent = Object()->Parent();
    Destroy(Object());
    if (const Handle<BattleSkillReserveManager> queue = parent ? parent->Get<BattleSkillReserveManager>() : nullptr)
        queue->Relay();
}

// An item entry has no member and gives 0, just as a skill entry gives 0 from GetCharaID. Callers
// check IsSkill first, so that this 0 is not compared as a real ID.
int BattleSkillReserveItem::GetMemberUniqueID() const {
    return m_memberData ? m_memberData->UniqueID() : 0;
}

int BattleSkillReserveItem::GetCharaID() const {
    return m_charaData ? m_charaData->CharaID() : 0;
}

// --- The queue

// The queue shows one battle. A reservation of the last one can still come in after that battle was torn down, from
// a friend who reserved as it ended; its entry would stand at the head of the next battle's queue.
void BattleSkillReserveManager::Init() {
    if (!ReserveUiList.empty()) DeleteAllReserve();
    m_battleData = BattleHud::CurrentBattle();
    SkillCount = m_battleData ? m_battleData->SkillCount() : 0;
    ItemCount = m_battleData ? m_battleData->ItemCount() : 0;
}

Handle<SceneObject> BattleSkillReserveManager::MakeEntry(int name) {
    m_battleData = BattleHud::CurrentBattle();
    const Handle<SceneObject> entry = Resources::Instantiate(kEntry, Object());
    if (!entry) return nullptr;
    // The names are compared as text, and the zero padding makes that agree with the numbers:
    // "0009" comes before "0010", while "9" would come after "10". This holds as long as the names
    // have equally many digits.
    entry->SetName(Format::Number(name, "D4"));
    entry->SetActive(true);
    return entry;
}

// Past the rows that there is room for, the rows close up, so that the last stays above the skill gauges and each
// name still shows above the entry after it; past the rows shown, the later entries wait hidden. An entry that slides
// out keeps its row until it has gone, and the rows after it move up then.
void BattleSkillReserveManager::Relay() {
    List<Handle<SceneObject>> waiting = ReserveUiList;
    // Empty handles must go before the sort, which reads the name of each entry without a check.
    waiting.RemoveAll([](const Handle<SceneObject>& entry) {
        const Handle<BattleSkillReserveItem> item = entry ? entry->Get<BattleSkillReserveItem>() : nullptr;
        return !item || item->IsWithdrawn();
    });
    waiting.Sort([](const Handle<SceneObject>& a, const Handle<SceneObject>& b) { return a->Name() < b->Name(); });
    int leaving = 0;
    // Entries sliding out are no longer in ReserveUiList, so they are counted among the children.
    // Each one still takes a row from the waiting entries; with two leaving, room is kShownRows -
    // 2.
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<BattleSkillReserveItem> item = child->Get<BattleSkillReserveItem>();
            item && item->IsLeaving() && child->IsActive())
            ++leaving;
    const int room = std::max(0, kShownRows - leaving);
    for (int i = 0; i < waiting.Count(); ++i) {
        const Handle<SceneObject>& entry = waiting[i];
        const bool shown = i < room;
        // An entry already in the right state is left alone; otherwise each relay would restart
        // the opening tween of the rows on screen.
        if (entry->IsActive() == shown) continue;
        entry->SetActive(shown);
        if (const Handle<UITweenReset> tween = entry->GetInChildren<UITweenReset>(Inactive::Include); tween && shown)
            tween->ResetTweenForward();
    }
    if (const Handle<Grid> grid = Object()->Get<Grid>()) {
        // The full height is read once, before the first change to the cell. Read again later, it
        // could be an already reduced height, and the rows would shrink further with each relay.
        if (m_rowHeight <= 0) m_rowHeight = grid->cellSize.y;
        const int rows = std::min(waiting.Count(), room) + leaving;
        // The distance from the first row to the last stays that of kRoomyRows full rows. If
        // kRoomyRows were 4 and the height 60, six rows would get 60 * 3 / 5 = 36 each, and the
        // last would start at 5 * 36 = 180, the same as 3 * 60.
        grid->cellSize.y =
            rows > kRoomyRows ? m_rowHeight * (kRoomyRows - 1) / static_cast<float>(rows - 1) : m_rowHeight;
        grid->sortByName = true;
        grid->RequestLayOut();
    }
    NextMarkUpdate();
}

void BattleSkillReserveManager::AddReserveSkill(Ref<MultiPlay_BattleMemberData> memberData, int skillListNo,
                                                int interruptIndex) {
    // Skills and items draw on one counter. A number is used up even when no entry can be made;
    // the gap does no harm, since only the order of the names counts.
    const Handle<SceneObject> entry = MakeEntry(count++);
    if (!entry) return;
    entry->Add<BattleSkillReserveItem>()->Init(m_battleData, std::move(memberData), skillListNo, interruptIndex);
    ReserveUiList.Add(entry);
    Relay();
}

void BattleSkillReserveManager::AddReserveItem(Ref<MultiPlay_BattleCharaData> charaData, int df, int itemListId) {
    // The offset sorts items behind skills whatever the order of arrival: a skill reserved after
    // an item still stands ahead of it.
    const Handle<SceneObject> entry = MakeEntry(count++ + kItemNames);
    if (!entry) return;
    entry->Add<BattleSkillReserveItem>()->Init(m_battleData, std::move(charaData), df, itemListId);
    ReserveUiList.Add(entry);
    Relay();
}

// The index must be valid, and the caller must call Relay afterwards. The entry leaves the list
// before Delete, so from then on it counts as leaving and not as waiting.
void BattleSkillReserveManager::Remove(int index) {
    const Handle<SceneObject> entry = ReserveUiList[index];
    ReserveUiList.RemoveAt(index);
    if (!entry) return;
    if (const Handle<BattleSkillReserveItem> item = entry->Get<BattleSkillReserveItem>())
        item->Delete();
    else
        Destroy(entry);
}

void BattleSkillReserveManager::CancelReserveSkill(Ref<MultiPlay_BattleMemberData> memberData, int skillIndex,
                                                   int interruptIndex) {
    if (ReserveUiList.empty()) return;
    for (int i = 0; i < ReserveUiList.Count(); ++i) {
        const Handle<BattleSkillReserveItem> item =
            ReserveUiList[i] ? ReserveUiList[i]->Get<BattleSkillReserveItem>() : nullptr;
        // The slot alone is not enough, since several members can have the same slot reserved; the
        // interrupt index and the member's unique ID must match too. One matching entry goes per
        // call, and without a member none does.
        if (item && item->IsSkill() && item->GetSkillIndex() == skillIndex &&
            item->GetInterruptIndex() == interruptIndex && memberData &&
            item->GetMemberUniqueID() == memberData->UniqueID()) {
            Remove(i);
            break;
        }
    }
    Relay();
}

void BattleSkillReserveManager::CancelReserveItem(Ref<MultiPlay_BattleCharaData> charaData) {
    if (ReserveUiList.empty()) return;
    for (int i = 0; i < ReserveUiList.Count(); ++i) {
        const Handle<BattleSkillReserveItem> item =
            ReserveUiList[i] ? ReserveUiList[i]->Get<BattleSkillReserveItem>() : nullptr;
        // Only the player is compared, not the item, so the player's earliest item entry in the
        // list is the one that goes.
        if (item && !item->IsSkill() && charaData && item->GetCharaID() == charaData->CharaID()) {
            Remove(i);
            break;
        }
    }
    Relay();
}

// Takes off one entry: the first skill in the list, or the first item if there is no skill. From a
// list of item A, skill B and skill C, three calls remove B, then C, then A.
void BattleSkillReserveManager::DeleteReserve() {
    if (ReserveUiList.empty()) return;
    int first = -1;
    for (int i = 0; i < ReserveUiList.Count() && first < 0; ++i)
        if (const auto item = ReserveUiList[i] ? ReserveUiList[i]->Get<BattleSkillReserveItem>() : nullptr;
            item && item->IsSkill())
            first = i;
    for (int i = 0; i < ReserveUiList.Count() && first < 0; ++i)
        if (const auto item = ReserveUiList[i] ? ReserveUiList[i]->Get<BattleSkillReserveItem>() : nullptr;
            item && !item->IsSkill())
            first = i;
    if (first >= 0) Remove(first);
    Relay();
}

void BattleSkillReserveManager::DeleteAllReserve() {
    List<Handle<SceneObject>> gone = ReserveUiList;
    // Entries still sliding out are in no list, so they are gathered from the children. Detaching
    // waits for the second loop, so that the children do not change while they are walked.
    for (const Handle<SceneObject>& child : Object()->Children())
        if (child->Get<BattleSkillReserveItem>() && !gone.Contains(child)) gone.Add(child);
    for (const Handle<SceneObject>& entry : gone)
        if (entry) {
            // Once detached, the entry is not among the children that the Relay below counts as
            // leaving.
            entry->SetParent(nullptr);
            Destroy(entry);
        }
    ReserveUiList.Clear();
    Relay();
}

// The entry whose name sorts first carries the mark: the oldest skill, else the oldest item.
void BattleSkillReserveManager::NextMarkUpdate() {
    // An empty string means that no name has been taken yet; entry names are never empty, as each
    // has at least four digits.
    std::string first;
    for (const Handle<SceneObject>& entry : ReserveUiList)
        if (entry && (first.empty() || entry->Name() < first)) first = entry->Name();
    for (const Handle<SceneObject>& entry : ReserveUiList) {
        if (!entry) continue;
        if (const Handle<BattleSkillReserveItem> item = entry->Get<BattleSkillReserveItem>())
            if (item->NextMark()) item->NextMark()->SetActive(entry->Name() == first);
    }
}
