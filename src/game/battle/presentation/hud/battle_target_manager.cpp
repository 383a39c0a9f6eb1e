#include "game/battle/presentation/hud/battle_target_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/audiofx/sound_ids.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_chara_info.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/long_tap_button.h"

COMPONENT(BattleTargetItem, UIBase, METHODS(DidTap))
COMPONENT(BattleTargetManager, UIBase, FIELDS(casCOLOR))

namespace {

constexpr const char* kGrid = "Target_Select_Grid";
constexpr const char* kTemplateButton = "Target_Select_Grid/Enemy_Select_Btn";

int SlotOf(const Ref<MultiPlay_BattleMemberData>& member) {
    const int slot = member->BattleCharaData ? member->BattleCharaData->posId : 0;
    return ((slot % 5) + 5) % 5;
}

}  // namespace

// --- The selector

void BattleTargetManager::Init() {
    SetDraw(true);
    m_battleData = BattleHud::CurrentBattle();
    if (!m_button) {
        m_button = Object()->FindChild(kTemplateButton);
        if (m_button) m_button->SetActive(false);
    }
    if (!m_battleData) return;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->IsEnemy() && member->IsActive()) MakeButton(member);
    if (const Handle<SceneObject> grid = Object()->FindChild(kGrid))
        if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) {
            layout->sortByName = true;
            layout->LayOut();
        }
}

void BattleTargetManager::MakeButton(const Ref<MultiPlay_BattleMemberData>& member) {
    const Handle<SceneObject> grid = Object()->FindChild(kGrid);
    if (!m_button || !grid) return;
    const int slot = SlotOf(member);
    if (const Handle<SceneObject>* old = trans.Find(slot); old && *old) Destroy(*old);
    if (const Handle<BattleTargetItem>* old = cmp.Find(member->Index()); old && *old) (*old)->Delete();
    const Handle<SceneObject> button = Instantiate(m_button, grid);
    button->SetName(std::to_string(m_IconOrderList[slot]));
    button->SetActive(true);
    trans[slot] = button;
    const Handle<BattleTargetItem> item = button->Add<BattleTargetItem>();
    cmp[member->Index()] = item;
    item->Init(member, casCOLOR);
}

void BattleTargetManager::Add(Ref<MultiPlay_BattleMemberData> member) {
    if (!member) return;
    if (!m_battleData) m_battleData = BattleHud::CurrentBattle();
    MakeButton(member);
    if (const Handle<SceneObject> grid = Object()->FindChild(kGrid))
        if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) layout->RequestLayOut();
}

void BattleTargetManager::SetDraw(bool enableFlag) {
    Object()->SetActive(enableFlag);
    for (const auto& [index, item] : cmp)
        if (item) item->SetDraw(enableFlag);
}

void BattleTargetManager::OnUpdate() {
    if (!m_battleData) return;
    // Once the battle is decided nothing comes back on; an enemy that fell in the finishing step still goes, or its
    // button would stand over the last blow until the close.
    const bool finished = m_battleData->IsFinish();
    int standing = 0;
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (!member->IsEnemy()) continue;
        const Handle<BattleTargetItem>* item = cmp.Find(member->Index());
        if (!item || !*item) continue;
        if (member->IsActive()) {
            ++standing;
            if (finished) continue;
        }
        (*item)->SetDraw(member->IsActive());
    }
    if (const Handle<SceneObject> grid = Object()->FindChild(kGrid))
        if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) layout->RequestLayOut();
    const bool shown = standing > 0;
    const bool switchable = !finished || !shown;
    if (const Handle<SceneObject> base = BattleHud::Find(Object(), "Base_Change_Widget")) {
        if (switchable) base->SetActive(shown);
        if (const Handle<Widget> widget = base->Get<Widget>())
            widget->SetWidth(static_cast<float>(standing * kButtonWidth + kBaseWidth));
    }
    // The caption belongs to the backing: with no enemy left to aim at it goes with it.
    if (switchable) BattleHud::SetActive(Object(), "Caption", shown);
}

void BattleTargetManager::Delete() {
    for (const auto& [slot, button] : trans)
        if (button) Destroy(button);
    for (const auto& [index, item] : cmp)
        if (item) {
            item->Delete();
            Destroy(item->Object());
        }
    trans.Clear();
    cmp.Clear();
}

// --- One enemy's button

void BattleTargetItem::Init(Ref<MultiPlay_BattleMemberData> memberData, const List<Color>& colors) {
    m_battleData = BattleHud::CurrentBattle();
    m_charaData = PhotonView_MultiPlay::CurrentCharaData();
    m_battleCharaData = BattleHud::OwnParticipant(m_battleData);
    m_memberData = std::move(memberData);
    BattleHud::SetActive(Object(), "LockOnMark", false);
    if (const Handle<SceneObject> mark = BattleHud::Find(Object(), "Enemy_Mark_Color_Change"))
        if (const Handle<Sprite> sprite = mark->Get<Sprite>()) {
            if (m_memberData->IsBoss()) sprite->sprite = "enemy_mark_02";
            sprite->color = BattleHud::ColorAt(colors, SlotOf(m_memberData));
        }
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst()) {
        m_lockOnObj = effects->MakeEffect(Object(), kLockOnEffect, Vec3(0));
        StartRoutine(LockOnSizeChange());
        if (m_lockOnObj) m_lockOnObj->SetActive(false);
    }
    if (m_battleCharaData) m_battleCharaData->SetLockOnMember(0);
    if (const Handle<Button> button = Object()->Get<Button>()) button->onClick.Add({this, &BattleTargetItem::DidTap});
    if (const Handle<BattleCharaInfo> info = Object()->GetInChildren<BattleCharaInfo>(Inactive::Include))
        info->Init(m_memberData, Object()->Get<LongTapButton>());
}

void BattleTargetItem::DidTap() {
    if (!m_battleCharaData || !m_memberData) return;
    if (m_battleCharaData->LockOnMember() == m_memberData->UniqueID()) {
        m_battleCharaData->SetLockOnMember(0);
        return;
    }
    m_battleCharaData->SetLockOnMember(m_memberData->UniqueID());
    SystemSound::Play(eSoundID::menu_055);
}

void BattleTargetItem::OnUpdate() {
    if (!m_battleCharaData || !m_memberData) return;
    const bool locked = m_battleCharaData->LockOnMember() == m_memberData->UniqueID();
    BattleHud::SetActive(Object(), "LockOnMark", locked);
    if (!m_lockOnObj) return;
    m_lockOnObj->SetActive(locked);
    if (locked && m_memberData->BattleObject && m_lockOnObj->Parent() != m_memberData->BattleObject) {
        m_lockOnObj->SetParent(m_memberData->BattleObject, Keep::Local);
        m_lockOnObj->SetLocalPosition(Vec3(0));
        m_lockOnObj->SetLayerRecursively(m_memberData->BattleObject->Layer());
    }
}

Routine BattleTargetItem::LockOnSizeChange() {
    while (m_lockOnObj && m_lockOnObj->ChildCount() < 1) co_await NextFrame{};
    while (m_memberData && !m_memberData->BattleObject) co_await NextFrame{};
    if (!m_lockOnObj || !m_memberData) co_return;
    // The engine's particles take the scale of their hierarchy, so the effect only needs the shadow's.
    if (const Handle<SceneObject> shadow = BattleCharaData::GetNode_Name(m_memberData->BattleObject, "Shadow"))
        m_lockOnObj->SetLocalScale(shadow->LocalScale());
}

void BattleTargetItem::SetDraw(bool enableFlag) {
    Object()->SetActive(enableFlag);
    if (!enableFlag) {
        if (const Handle<BattleCharaInfo> info = Object()->GetInChildren<BattleCharaInfo>(Inactive::Include))
            info->SetDraw(false);
        if (m_lockOnObj) m_lockOnObj->SetActive(false);
    }
}

void BattleTargetItem::Delete() {
    if (const Handle<BattleCharaInfo> info = Object()->GetInChildren<BattleCharaInfo>(Inactive::Include))
        info->Delete();
    if (m_lockOnObj) Destroy(m_lockOnObj);
    m_lockOnObj = nullptr;
}
