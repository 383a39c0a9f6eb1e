/*
 * Runs the battle's item buttons and the row of carried item icons, both built from the start or
 * join reply. Each manager clears its old children, builds new ones, and passes later calls on to
 * the child with the matching DF, or slot number for a cancel. A tap on a button only sends a
 * reservation and moves its step from Accept to ReserveWait; the count and gauge change when a use
 * is reported through the manager. Until the step is set back to Accept, further taps are refused.
 * Both kinds of child hold their own list of unlocked rucksack items and can top up the local
 * participant's RckList from it.
 */
#include "game/battle/presentation/hud/battle_item_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/core/rules/game_util.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/response.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/long_tap_button.h"

COMPONENT(BattleItemListItem, UIBase,
          FIELDS(count, slider, m_buttonColor, m_maxEffctObj, m_tapEffctObj, m_defaultColor, m_grayColor),
          METHODS(DidTapItem))
COMPONENT(BattleItemManager, Component)
COMPONENT(BattleHaveItemListItem, UIBase)
COMPONENT(BattleHaveItemManager, Component)

namespace {

// These are compared with the item row's CATEG and choose the icon's sprite; any other category
// has none.
constexpr int kRecovery = 12;
constexpr int kBomb = 13;
constexpr int kSupport = 14;
// The balloon has this many effect lines, so a fifth effect would not be listed.
constexpr int kEffectLines = 4;
constexpr const char* kIconPath = "Icon/Item_S/icon_item_s_";
constexpr const char* kSkillGrid = "01_Item_Skill/Item_Skill_Info_Grid";
constexpr const char* kSkillLine = "01_Item_Skill/Item_Skill_Info_Grid/Item_Skill_Info_Lab";
// The box's backing holds the carried kinds and one cell for each item slot.
constexpr float kCarriedWidth = 90;
// Three buttons make the backing 90 + 3 * 80 = 330 wide.
constexpr float kSlotWidth = 80;

// Null both when the item table is not loaded and when it has no such row.
Ref<MasterItem> Row(int df) {
    return MasterData::Item ? MasterData::Item->Find(df) : nullptr;
}

// Inactive children are skipped, so hidden lines leave no gap. Call it after the children have
// been switched on or off.
void LayOut(Handle<SceneObject> object) {
    if (!object) return;
    if (const Handle<ChildLayout> layout = object->Get<ChildLayout>()) {
        layout->skipInactive = true;
        layout->LayOut();
    }
}

std::string CategorySprite(int category) {
    switch (category) {
        case kRecovery: return "icon_item_category2_0001";
        case kBomb: return "icon_item_category2_0002";
        case kSupport: return "icon_item_category2_0003";
        default: return "";
    }
}

}  // namespace

namespace BattleItems {

// Entries with HLD equal to 1 are left out, so neither the shown count nor the top-up includes
// them. A reply without an inventory gives an empty list, which shows as a count of 0.
List<Ref<InventoryInfo>> Unlocked(const ResponseDataCommon* common, int df) {
    auto items = List<Ref<InventoryInfo>>::Empty();
    if (!common || !common->INV) return items;
    for (const Ref<InventoryInfo>& item : common->INV->RCK)
        if (item && item->DF == df && item->HLD != 1) items.Add(item);
    return items;
}

// Tops up the participant's pool for one DF. Entries listed in useItemList do not count as unused,
// but their IDs still block a second entry as long as they stay in RckList.
void Fill(MultiPlay_BattleCharaData& participant, const List<Ref<InventoryInfo>>& rucksack, int df) {
    int unused = 0;
    for (const auto& [id, entry] : participant.RckList)
        if (entry && entry->DF() == df && !participant.useItemList.Contains(id)) ++unused;
    // Exactly kPoolLimit unused entries still let more in; one above the limit stops the top-up.
    if (unused > BattleItemListItem::kPoolLimit) return;
    auto candidates = List<Ref<InventoryInfo>>::Empty();
    for (const Ref<InventoryInfo>& item : rucksack)
        if (!participant.RckList.Contains(item->ID)) candidates.Add(item);
    // Candidates already in the pool were dropped before this pick, so they cannot take places
    // meant for new ones.
    const List<Ref<MultiPlay_InventoryInfo>> picked =
        GameUtil::GetLowQualityItemList(candidates, df, BattleItemListItem::kPoolLimit);
    for (const Ref<MultiPlay_InventoryInfo>& entry : picked) participant.RckList[entry->ID()] = entry;
}

}  // namespace BattleItems

// --- The item buttons

void BattleItemManager::Init(const BattleStart& startResponse, const ResponseDataCommon* commonResponse) {
    Build(startResponse.PT_ITEM, commonResponse);
}

void BattleItemManager::Init(const BattleJoin& joinResponse, const ResponseDataCommon* commonResponse) {
    Build(joinResponse.PT_ITEM, commonResponse);
}

// A reply without item slots gives no buttons, and a slot whose item the tables lack is passed over.
void BattleItemManager::Build(const List<Ref<ManualItemInfo>>& items, const ResponseDataCommon* common) {
    // Init can run again, for instance on a join after a start, and the old buttons must go before
    // their slots are filled anew.
    Delete();
    for (const Ref<ManualItemInfo>& entry : items) {
        if (!entry) continue;
        if (!Row(entry->DF)) {
            Log::Problem("BattleItemManager: no item row " + std::to_string(entry->DF));
            continue;
        }
        const Handle<SceneObject> button = Resources::Instantiate(kButton, Object());
        if (!button) return;
        button->SetActive(true);
        const Handle<BattleItemListItem> item = button->GetOrAdd<BattleItemListItem>();
        item->Init(*entry, common);
        // The key is the slot number, which Cancel looks up. The calls that carry a DF go through
        // First instead.
        ItemList[entry->NO] = item;
    }
    LayOut(Object());
    // A party without battle items keeps only its carried kinds on the backing, not an empty stretch beside them.
    if (const Handle<SceneObject> box = Object()->Parent())
        if (const Handle<SceneObject> backing = box->FindChild("Backing"))
            backing->Get<Widget>()->SetWidth(kCarriedWidth + kSlotWidth * static_cast<float>(ItemList.Count()));
}

// Returns the first live button with that DF in the map's order, or null, which callers treat as
// nothing to do.
Handle<BattleItemListItem> BattleItemManager::First(int df) const {
    for (const auto& [number, item] : ItemList)
        if (item && item->GetDF() == df) return item;
    return nullptr;
}

// Unlike UseInterrupt, this can refill the gauge and so start a cooldown, unless gaugeTakeOver is
// set.
void BattleItemManager::Use(int df, bool costdown, bool gaugeTakeOver, int64_t itemID) {
    if (const Handle<BattleItemListItem> item = First(df)) item->Use(costdown, gaugeTakeOver, itemID);
}

void BattleItemManager::UseInterrupt(int df, bool costdown, int64_t itemID) {
    if (const Handle<BattleItemListItem> item = First(df)) item->UseInterrupt(costdown, itemID);
}

void BattleItemManager::ChangeStep(EItemGaugeStep step, int df) {
    if (const Handle<BattleItemListItem> item = First(df)) item->ChangeStep(step);
}

void BattleItemManager::Fill(int itemDF) {
    if (const Handle<BattleItemListItem> item = First(itemDF)) item->Fill();
}

// A withdrawn reservation gives the button back: without its step it could not be tapped again in this battle.
void BattleItemManager::Cancel(int number) {
    const Handle<BattleItemListItem>* item = ItemList.Find(number);
    if (!item || !*item) return;
    (*item)->SetGauge(0);
    (*item)->SetGrayFlag(false);
    (*item)->ChangeStep(EItemGaugeStep::Accept);
}

// Readies each button at once by clearing its gauge and grey flag. Counts and reservation steps
// stay as they are.
void BattleItemManager::Continue() {
    for (const auto& [number, item] : ItemList)
        if (item) {
            item->SetGauge(0);
            item->SetGrayFlag(false);
        }
}

// Each button's balloon may hang under another parent, so the button has to destroy it itself
// before its own object goes. Detaching the object first keeps it out of the row that a following
// Build lays out.
void BattleItemManager::Delete() {
    for (const auto& [number, item] : ItemList) {
        if (!item) continue;
        item->Delete();
        item->Object()->SetParent(nullptr);
        Destroy(item->Object());
    }
    ItemList.Clear();
}

// --- One button

void BattleItemListItem::Init(const ManualItemInfo& ItemData, const ResponseDataCommon* commonResponse) {
    // The battle and the own participant are taken once here and may be null; a tap looks them up
    // again, while Fill does nothing without the participant.
    m_battleData = BattleHud::CurrentBattle();
    m_battleCharaData = BattleHud::OwnParticipant(m_battleData);
    m_grayFlag = false;
    m_step = EItemGaugeStep::Accept;
    m_number = ItemData.NO;
    m_df = ItemData.DF;
    m_RckList = BattleItems::Unlocked(commonResponse, m_df);
    m_count = m_RckList.Count();
    if (count) count->text = std::to_string(m_count);
    m_itemData = Row(m_df);
    ItemTexture();
    // Made under the button first, then moved to the holder's info place if there is one;
    // otherwise it stays under the button.
    m_longTapObj = Resources::Instantiate(kBalloon, Object());
    if (m_longTapObj) {
        const Handle<SceneObject> line = m_longTapObj->FindChild(kSkillLine);
        const Handle<SceneObject> grid = m_longTapObj->FindChild(kSkillGrid);
        // The template line is copied first and hidden afterwards, so it serves only as the
        // pattern and GetItemText switches the copies alone.
        for (int i = 0; i < kEffectLines && line && grid; ++i) {
            const Handle<SceneObject> copy = Instantiate(line, grid);
            copy->SetName("Item_Skill_Info_Lab_" + std::to_string(i));
            m_LongEffectObjList.Add(copy);
        }
        if (line) line->SetActive(false);
        // The button's parent is the item row, and the row's parent is where the search for the
        // balloon's place begins. Keep::Local keeps the balloon's offset relative to its new
        // parent.
        const Handle<SceneObject> holder = Object()->Parent() ? Object()->Parent()->Parent() : nullptr;
        if (const Handle<SceneObject> place =
                holder ? holder->FindDescendant("Fairy_Item_Info(UI_BA_Item_Info_Wid)") : nullptr)
            m_longTapObj->SetParent(place, Keep::Local);
        // Slot 1 keeps Hukidasi_L and slot 2 keeps Hukidasi_R; any other slot number leaves both
        // as the template has them.
        if (m_number == 2) BattleHud::SetActive(m_longTapObj, "Hukidasi_L", false);
        if (m_number == 1) BattleHud::SetActive(m_longTapObj, "Hukidasi_R", false);
        m_longTapObj->SetActive(false);
        // Group 1 is the closing tween. Its finish hides the balloon, and OnLongTapFinished starts
        // the one remembered here; with several in the group, the last is kept.
        for (const Handle<UITweenReset>& tween : m_longTapObj->GetAll<UITweenReset>())
            if (tween->m_tweenGroup == 1) {
                tween->AddOnFinish({this, &BattleItemListItem::OnOutFinished});
                m_longTapOuttweens = tween;
            }
    }
    // An empty gauge means ready, so the button can be used from the start of the battle.
    SetGauge(0);
    // The cooldown speed is 1 plus the largest eREADY_WIT value among the own characters'
    // passives; values do not add up. With passives of 0.2 and 0.5 the rate becomes 1.5, and it
    // never falls below 1. It is worked out once, so later changes to the passives do not reach
    // it.
    m_cutRate = 1;
    if (m_battleData)
        for (const auto& [key, member] : m_battleData->MemberList) {
            if (!member->IsChara() || member->ID() != BattleHud::OwnID()) continue;
            for (const Ref<ActiveSkill>& passive : member->PassiveSkillList())
                if (passive->effect == EBattleEffectKind::eREADY_WIT)
                    m_cutRate = std::max(m_cutRate, passive->effectValue + 1);
        }
    if (const Handle<SceneObject> button = BattleHud::Find(Object(), "Fairy_Item_Btn")) {
        if (const Handle<Button> click = button->Get<Button>())
            click->onClick.Add({this, &BattleItemListItem::DidTapItem});
        if (const Handle<LongTapButton> longTap = button->Get<LongTapButton>()) {
            longTap->SetStartDelegate({this, &BattleItemListItem::OnLongTapStart});
            longTap->SetEndDelegate({this, &BattleItemListItem::OnLongTapFinished});
        }
    }
}

// The picture arrives with its bundle; a missing one leaves the button without it.
void BattleItemListItem::ItemTexture() {
    const Handle<SceneObject> target = Object()->FindChild("Fairy_Item_Btn/Icon_Item_S_Texture");
    if (const Handle<Picture> picture = target ? target->Get<Picture>() : nullptr)
        UIAssetBundleTexture::Regist(kIconPath + std::to_string(m_df), picture);
}

// One own character who is alive and free of the action ban is enough. Other players' characters
// do not count, and without a battle the answer is false.
bool BattleItemListItem::IsPartyActive() const {
    if (!m_battleData) return false;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->IsChara() && member->ID() == BattleHud::OwnID() && member->HP() > 0 &&
            member->GetStateEffect(EAbnormalStateEffect::eSTATE_ACTION_BAN) <= 0)
            return true;
    return false;
}

// Listeners on the bar are not told, because the gauge is moved from code nearly every frame while
// it drains.
void BattleItemListItem::SetGauge(float value) {
    if (slider) slider->SetValue(Math::Clamp01(value), Notify::No);
}

// Without a slider the gauge reads 0, so the button counts as ready.
float BattleItemListItem::Gauge() const {
    return slider ? slider->Value() : 0;
}

// The early returns decide whether the gauge moves. A finished or stopped battle and a party
// unable to act freeze it where it stands, and an empty stock pins it at 1.
void BattleItemListItem::OnUpdate() {
    if (!m_battleData || m_battleData->IsFinish() || m_battleData->IsAdventBattleStop) {
        // The balloon is closed here as well, since the long tap that opened it may still be held
        // when the battle stops.
        if (m_longTapObj) m_longTapObj->SetActive(false);
        return;
    }
    const std::string shown = std::to_string(m_count);
    if (count && count->text != shown) count->text = shown;
    if (!IsPartyActive()) {
        if (m_buttonColor) m_buttonColor->color = m_grayColor;
        if (m_maxEffctObj) m_maxEffctObj->SetActive(false);
        return;
    }
    if (m_count < 1) {
        if (m_buttonColor) m_buttonColor->color = m_grayColor;
        if (m_maxEffctObj) m_maxEffctObj->SetActive(false);
        // A full gauge also makes DidTapItem refuse the tap, and without stock it is never drained
        // below.
        SetGauge(1);
        return;
    }
    // A full gauge takes kCooldown divided by m_cutRate to empty, so a rate of 1.5 needs two
    // thirds of the time. The floor at 0 keeps the last step from overshooting.
    if (Gauge() > 0) SetGauge(std::max(0.0f, Gauge() + m_cutRate * (Time::Delta() / -kCooldown)));
    if (Gauge() <= 0 && m_maxEffctObj) m_maxEffctObj->SetActive(true);
    // The grey flag outlasts the gauge: a reserved button stays grey even when its gauge is empty.
    if (m_buttonColor) m_buttonColor->color = m_grayFlag ? m_grayColor : m_defaultColor;
}

// Asks for a use of this item; nothing is taken from the stock here. The battle is fetched again
// so that the checks run against the current record.
void BattleItemListItem::DidTapItem() {
    m_battleData = BattleHud::CurrentBattle();
    if (!m_battleData || m_battleData->IsFinish() || Gauge() > 0 || m_count < 1 || !IsPartyActive()) return;
    if (!m_battleCharaData) m_battleCharaData = BattleHud::OwnParticipant(m_battleData);
    if (!m_battleCharaData) return;
    // Reservations of skills and items together, less those already worked off. With 5 skills and
    // 3 items reserved and 4 and 2 of them done, 8 - 6 = 2 are pending. A tap still passes at
    // exactly kPendingLimit.
    const int pending = m_battleData->InterruptSkillList.Count() + m_battleData->InterruptItemList.Count() -
                        m_battleData->SkillCount() - m_battleData->ItemCount();
    if (pending > kPendingLimit) return;
    // Keys from ItemCount onwards are the item reservations still open. One by this character for
    // this slot blocks a second, unless it was cancelled.
    for (int key = m_battleData->ItemCount(); key < m_battleData->InterruptItemList.Count(); ++key)
        if (const auto* entry = m_battleData->InterruptItemList.Find(key);
            entry && entry->chara == m_battleCharaData->CharaID() && entry->itemNO == m_number && !entry->cancel)
            return;
    if (m_step != EItemGaugeStep::Accept) return;
    // Set before sending, so a second quick tap is refused even before the reservation appears in
    // the battle's list.
    m_step = EItemGaugeStep::ReserveWait;
    PhotonView_MultiPlay::Send_BattleInterruptItem(m_battleCharaData->CharaID(), m_number, m_df);
    SystemSound::Play(eSoundID::battle_002);
    if (m_tapEffctObj) m_tapEffctObj->SetActive(true);
    // The grey stays until a use leaves some stock, or until Cancel or Continue clears it.
    m_grayFlag = true;
}

// Shared by both kinds of use. With costdown set, the item is not consumed: count and list stay,
// and only the button's look changes.
void BattleItemListItem::TakeUse(bool costdown, int64_t itemID) {
    if (!costdown) {
        --m_count;
        for (int i = 0; i < m_RckList.Count(); ++i)
            if (m_RckList[i]->ID == itemID) {
                // Keeps m_RckList to the items still held, so that neither the balloon nor a later
                // Fill offers the used one. The loop must end here, as the removal shifts the
                // indices.
                m_RckList.RemoveAt(i);
                break;
            }
    }
    if (m_maxEffctObj) m_maxEffctObj->SetActive(false);
    // After the last item the button stays grey; with 2 left before the use, 1 remains and the
    // grey is lifted.
    if (m_count > 0) m_grayFlag = false;
}

// With gaugeTakeOver the gauge keeps its current value; otherwise it jumps to 1 and the cooldown
// begins in OnUpdate.
void BattleItemListItem::Use(bool costdown, bool gaugeTakeOver, int64_t itemID) {
    if (!gaugeTakeOver) SetGauge(1);
    TakeUse(costdown, itemID);
}

void BattleItemListItem::UseInterrupt(bool costdown, int64_t itemID) {
    TakeUse(costdown, itemID);
}

// Only items not yet used are on offer, since TakeUse removes the spent ones from the list.
void BattleItemListItem::Fill() {
    if (m_battleCharaData) BattleItems::Fill(*m_battleCharaData, m_RckList, m_df);
}

// The handle is cleared too, so later long-tap callbacks find no balloon and do nothing.
void BattleItemListItem::Delete() {
    if (m_longTapObj) Destroy(m_longTapObj);
    m_longTapObj = nullptr;
}

// The texts are written on each opening, because the item described can change once one has been
// used up. With no stock the balloon does not open.
void BattleItemListItem::OnLongTapStart() {
    if (!m_battleCharaData || m_count <= 0 || !m_longTapObj) return;
    BattleHud::SetText(m_longTapObj, "Item_Name_Lab", m_itemData ? std::string(m_itemData->NAME) : std::string());
    GetItemText();
    if (const Handle<SceneObject> icon = BattleHud::Find(m_longTapObj, "Icon_Attribute_Status"))
        if (const Handle<Sprite> sprite = icon->Get<Sprite>()) sprite->sprite = "icon_status_05";
    m_longTapObj->SetActive(true);
}

// A release without an open balloon is ignored. With a closing tween the balloon stays active
// until OnOutFinished, since hiding it now would cut the animation off.
void BattleItemListItem::OnLongTapFinished() {
    if (!m_longTapObj || !m_longTapObj->IsActive()) return;
    if (m_longTapOuttweens)
        m_longTapOuttweens->ResetTweenForward();
    else
        m_longTapObj->SetActive(false);
}

void BattleItemListItem::OnOutFinished() {
    if (m_longTapObj) m_longTapObj->SetActive(false);
}

// Among equal qualities the later item is described.
void BattleItemListItem::GetItemText() {
    if (m_RckList.empty() || !m_longTapObj) return;
    // The balloon describes the item of lowest quality: with qualities 30, 10 and 10 it is the
    // third. That quality also picks which effects the item row lists.
    Ref<InventoryInfo> lowest = m_RckList[0];
    for (const Ref<InventoryInfo>& item : m_RckList)
        if (item->QTY <= lowest->QTY) lowest = item;
    const Rows<ActiveSkill> effects = m_itemData ? m_itemData->GetSkillList(lowest->QTY) : Rows<ActiveSkill>();
    const Handle<SceneObject> skills = m_longTapObj->FindChild("01_Item_Skill");
    const Handle<SceneObject> none = skills ? skills->FindChild("None") : nullptr;
    if (none) none->SetActive(false);
    for (int i = 0; i < m_LongEffectObjList.Count(); ++i) {
        const Handle<SceneObject> line = m_LongEffectObjList[i];
        if (i < effects.Count()) {
            line->SetActive(true);
            if (const Handle<Label> label = line->Get<Label>()) label->text = effects[i]->name;
        } else {
            line->SetActive(false);
            if (i == 0 && none) none->SetActive(true);
        }
    }
    // Runs after the lines were switched, as the layout skips the inactive ones.
    LayOut(m_longTapObj->FindChild(kSkillGrid));
    const Handle<SceneObject> special = m_longTapObj->FindChild("02_Item_Special_Skill");
    if (!special) return;
    // A TRT of 0 means no trait. An ID that FindSkill does not know is shown the same way, with
    // "None".
    const Ref<ActiveSkill> trait = lowest->TRT != 0 ? FindSkill(lowest->TRT) : nullptr;
    BattleHud::SetActive(special, "None", !trait);
    BattleHud::SetActive(special, "Item_Special_Skill_Info_Lab", static_cast<bool>(trait));
    if (trait) BattleHud::SetText(special, "Item_Special_Skill_Info_Lab", trait->name);
}

// --- The carried items

void BattleHaveItemManager::Init(const BattleStart& res, const ResponseDataCommon* common) {
    Build(res.PT_AI, common);
}

void BattleHaveItemManager::Init(const BattleJoin& res, const ResponseDataCommon* common) {
    Build(res.PT_AI, common);
}

// The row always asks for bomb, recovery and support in this order, whatever the order of the
// reply's list.
void BattleHaveItemManager::Build(const List<Ref<AIItemInfo>>& ai, const ResponseDataCommon* common) {
    Delete();
    SerchIcon(ai, common, kBomb);
    SerchIcon(ai, common, kRecovery);
    SerchIcon(ai, common, kSupport);
    LayOut(Object());
}

// The first entry whose row has this category wins, and later ones of the same kind get no icon.
// Entries that are null or lack a row are skipped.
void BattleHaveItemManager::SerchIcon(const List<Ref<AIItemInfo>>& itemarray, const ResponseDataCommon* common,
                                      int category) {
    for (const Ref<AIItemInfo>& entry : itemarray) {
        const Ref<MasterItem> master = entry ? Row(entry->DF) : nullptr;
        if (master && static_cast<int>(master->CATEG) == category) {
            // The 0 is not used: with an item row given, the icon reads its category from the row.
            AddIcon(common, master, 0);
            return;
        }
    }
    // A kind that the reply does not carry still gets its icon, with a count of 0, so the row
    // keeps its places.
    AddIcon(common, nullptr, category);
}

// `category` matters only when `master` is null.
void BattleHaveItemManager::AddIcon(const ResponseDataCommon* common, Ref<MasterItem> master, int category) {
    const Handle<SceneObject> icon = Resources::Instantiate(kIcon, Object());
    if (!icon) return;
    icon->SetActive(true);
    const Handle<BattleHaveItemListItem> item = icon->GetOrAdd<BattleHaveItemListItem>();
    if (master)
        item->Init(common, std::move(master));
    else
        item->Init(category);
    m_HaveItemList.Add(item);
}

// Just the first icon of that DF is changed. Icons without an item row report DF 0.
void BattleHaveItemManager::Use(int df, int64_t itemID) {
    for (const Handle<BattleHaveItemListItem>& icon : m_HaveItemList)
        if (icon && icon->GetDF() == df) {
            icon->Use(itemID);
            return;
        }
}

void BattleHaveItemManager::Fill(int itemDF) {
    for (const Handle<BattleHaveItemListItem>& icon : m_HaveItemList)
        if (icon && icon->GetDF() == itemDF) {
            icon->Fill();
            return;
        }
}

// As with the buttons, detaching first keeps the old icons out of the layout of the next Build.
void BattleHaveItemManager::Delete() {
    for (const Handle<BattleHaveItemListItem>& icon : m_HaveItemList)
        if (icon) {
            icon->Object()->SetParent(nullptr);
            Destroy(icon->Object());
        }
    m_HaveItemList.Clear();
}

// `master` must not be null, as its DF and category are read straight away. AddIcon sees to that
// by choosing the other Init without a row.
void BattleHaveItemListItem::Init(const ResponseDataCommon* common, Ref<MasterItem> master) {
    m_battleCharaData = BattleHud::OwnParticipant(BattleHud::CurrentBattle());
    m_master = std::move(master);
    m_RckList = BattleItems::Unlocked(common, m_master->DF);
    m_count = m_RckList.Count();
    if (const Handle<Label> label = Object()->GetInChildren<Label>(Inactive::Include))
        label->text = std::to_string(m_count);
    SetCategory(static_cast<int>(m_master->CATEG));
}

// m_master stays null here, which makes GetDF return 0 and Fill do nothing.
void BattleHaveItemListItem::Init(int category) {
    m_battleCharaData = BattleHud::OwnParticipant(BattleHud::CurrentBattle());
    m_count = 0;
    if (const Handle<Label> label = Object()->GetInChildren<Label>(Inactive::Include)) label->text = "0";
    SetCategory(category);
}

void BattleHaveItemListItem::SetCategory(int category) {
    const std::string name = CategorySprite(category);
    // An unknown category leaves the sprite that the template came with.
    if (name.empty()) return;
    if (const Handle<SceneObject> icon = BattleHud::Find(Object(), "Icon_Item_Category2"))
        if (const Handle<Sprite> sprite = icon->Get<Sprite>()) sprite->sprite = name;
}

int BattleHaveItemListItem::GetDF() const {
    return m_master ? m_master->DF : 0;
}

// Takes one off the count and drops the matching entry, so a later Fill cannot offer it again.
// There is no costdown case here: each call consumes.
void BattleHaveItemListItem::Use(int64_t itemID) {
    --m_count;
    for (int i = 0; i < m_RckList.Count(); ++i)
        if (m_RckList[i]->ID == itemID) {
            m_RckList.RemoveAt(i);
            break;
        }
    if (const Handle<Label> label = Object()->GetInChildren<Label>(Inactive::Include))
        label->text = std::to_string(m_count);
}

// Adds to the same RckList as the item buttons do; the check for IDs already there keeps an item
// from being entered twice.
void BattleHaveItemListItem::Fill() {
    if (m_battleCharaData && m_master) BattleItems::Fill(*m_battleCharaData, m_RckList, m_master->DF);
}

void BattleHaveItemListItem::OnUpdate() {
    if (const Handle<Label> label = Object()->GetInChildren<Label>(Inactive::Include)) {
        const std::string shown = std::to_string(m_count);
        // The label is written only when its text differs, so an unchanged count does not touch it
        // each frame.
        if (label->text != shown) label->text = shown;
    }
}
