/*
 * Fills the detail cards for items, equipment and enemies. The short Init forms and InitRecipe all
 * end in the seven-argument Init, which looks the item up in the master data and fills each part
 * of the card; equipment adds its stats and a switch between two views of them. Only a card made
 * from an inventory record keeps that record, and OnSwitchFav works on it. Enemy cards fill their
 * own fields and bypass the item path.
 */
#include "game/items/detail/item_detail_cards.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_param_list.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/row/item_look.h"
#include "game/items/row/item_marks.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/party/limit_break_mark.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(ItemDetailBase, Component,
          FIELDS(m_sName, m_sDetail, m_txPicture, m_sCloseButton, m_sFavToggle, m_sAlterLevel, m_sQuarity,
                 m_agoRecipeInfo, m_agoInventoryInfo, m_sSkillList, m_goExtraSkillNone, m_sExtraSkill,
                 m_sExtraSkillPending, m_sLimitBreak, m_sAnim),
          METHODS(OnSwitchFav))
COMPONENT(ItemDetailEquipment, ItemDetailBase, FIELDS(m_sParam, m_sElement, m_agoStatusHeading),
          METHODS(OnChangeStatus))
COMPONENT(ItemDetailEnemy, ItemDetailBase, FIELDS(m_sCategoryName, m_sElement))

namespace {

// Counts as unlocked, since ShowFav tests for values above 0.
constexpr int kNoLock = -1;

}  // namespace

void ItemDetailBase::Init(Ref<InventoryInfo> inv, bool exist) {
    Init(inv->DF, ItemLook::Level(*inv), inv->QTY, inv->TRT, false, inv->HLD, exist);
    // Stored last, because the call above still reads from inv.
    m_sInventory = std::move(inv);
}

void ItemDetailBase::Init(int itemID, int lv, int quality, int trt, bool exist) {
    // Drops the record of an earlier item, so a reused card does not hold on to it.
    m_sInventory = nullptr;
    Init(itemID, lv, quality, trt, false, kNoLock, exist);
}

void ItemDetailBase::InitRecipe(int df) {
    m_sInventory = nullptr;
    // A recipe has no item behind it yet, so sample values stand in, with no trait and the lock
    // toggle hidden.
    Init(df, kSampleLevel, kSampleQuality, 0, true, kNoLock, false);
}

// The level goes unnamed because this card does not use it: the level shown below comes from the
// master data. ItemDetailEquipment needs it for the stats.
void ItemDetailBase::Init(int itemID, int, int quality, int trt, bool recipe, int fav, bool exist) {
    const Ref<MasterItem> master = ItemLook::Master(itemID);
    ItemLook::ShowPicture(itemID, m_txPicture);
    m_sName->text = master->NAME;
    m_sDetail->text = master->DESC;
    m_sAlterLevel->text = std::to_string(master->ALT->LV);
    m_sQuarity->text = std::to_string(quality);
    m_sFavToggle->Object()->SetActive(exist);
    ShowFav(fav);
    UIWidgetUpdateColor::Regist(m_sFavToggle->Object());
    InitLimitBreak(quality);
    // The skills depend on the quality, so the same item can list different ones.
    InitSkill(master->GetSkillList(quality));
    InitSpecialSkill(trt);
    SetEnableRecipe(recipe);
}

void ItemDetailBase::InitLimitBreak(int quality) {
    m_sLimitBreak->Init(GameUtil::GetQualityRank(quality));
}

void ItemDetailBase::InitSkill(const List<Ref<ActiveSkill>>& skillList) {
    m_sSkillList->Init(skillList);
}

void ItemDetailBase::InitSpecialSkill(int id) {
    const Ref<ActiveSkill> trait = FindSkill(id);
    // Undoes SetPendingSkill, in case the card showed a pending trait before.
    m_sExtraSkillPending->Object()->SetActive(false);
    m_sExtraSkill->Init(trait);
    // An id without a skill brings up the "none" part instead.
    m_goExtraSkillNone->SetActive(!trait);
}

void ItemDetailBase::SetPendingSkill() {
    // Without a visible trait there is nothing to replace, so the pending part stays off.
    if (!m_sExtraSkill->Object()->IsActive()) return;
    m_sExtraSkill->Object()->SetActive(false);
    m_sExtraSkillPending->Object()->SetActive(true);
}

void ItemDetailBase::SetEnableRecipe(bool recipe) {
    // The two sets are opposites: a part listed in both would end up following the second loop.
    for (const Handle<SceneObject> part : m_agoRecipeInfo) part->SetActive(recipe);
    for (const Handle<SceneObject> part : m_agoInventoryInfo) part->SetActive(!recipe);
}

void ItemDetailBase::SetEnableCloseButton(bool shown) {
    m_sCloseButton->Object()->SetActive(shown);
}

void ItemDetailBase::Bringin() {
    Util::SetEnableButton(Object(), true);
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void ItemDetailBase::Dismiss() {
    m_sAnim->PlayOutAnimation();
}

void ItemDetailBase::OnSwitchFav() {
    SystemSound::Play(SystemSound::kSwitch);
    // Needs a card set up from an inventory record. HLD 0 asks for a hold and becomes 1 on
    // success; any other value asks for a release and becomes 0.
    const bool lock = m_sInventory->HLD == 0;
    // The record is the caller's, so it must follow the server even if the popup has closed by then.
    const Response onReply = Unowned([card = Handle(this), item = m_sInventory, lock](Ref<ResponseDataCommon> reply) {
        if (reply->ERR == 0) item->HLD = lock ? 1 : 0;
        // The card may show another item by now, so it is redrawn only for the same record. This
        // also runs after an error, putting the toggle back to the unchanged state.
        if (card && card->m_sInventory == item) card->ShowFav(item->HLD);
    });
    if (lock)
        NetworkManager::InventoryHold(m_sInventory->ID, onReply);
    else
        NetworkManager::InventoryUnhold(m_sInventory->ID, onReply);
}

void ItemDetailBase::ShowFav(int fav) {
    // Set without notice, so that showing a state does not count as a press and send another
    // request.
    m_sFavToggle->SetValue(fav > 0, Notify::No);
}

void ItemDetailEquipment::Init(int itemID, int lv, int quality, int trt, bool recipe, int fav, bool exist) {
    ItemDetailBase::Init(itemID, lv, quality, trt, recipe, fav, exist);
    // Unlike the base card, the stats do depend on the level passed in.
    const Ref<EquipParam> stats = ItemLook::Master(itemID)->GetParam(lv);
    m_sParam->Init(stats);
    m_sElement->InitElement(stats);
    // A reused card starts on the parameters again, whatever view was open before.
    ShowStatus(EStatusKind::ePARAM);
}

void ItemDetailEquipment::OnChangeStatus() {
    ShowStatus(m_eStatusKind == EStatusKind::ePARAM ? EStatusKind::eELEMENT : EStatusKind::ePARAM);
    SystemSound::Play(SystemSound::kSwitch);
}

void ItemDetailEquipment::ShowStatus(EStatusKind kind) {
    m_eStatusKind = kind;
    m_sParam->Object()->SetActive(kind == EStatusKind::ePARAM);
    m_sElement->Object()->SetActive(kind == EStatusKind::eELEMENT);
    // Headings are matched by position, so their order must follow the values of EStatusKind.
    for (int i = 0; i < m_agoStatusHeading.Count(); ++i) m_agoStatusHeading[i]->SetActive(i == static_cast<int>(kind));
}

void ItemDetailEnemy::Init(const Ref<EnemyInfo>& enemy) {
    m_sName->text = enemy->strName;
    m_sDetail->text = enemy->strDesc;
    m_sCategoryName->text = MasterData::Enemy->GetKindName(static_cast<int>(enemy->eKind));
    // The elements are those at the sample level, not at that of any particular enemy met.
    m_sElement->InitElement(enemy->GetParam(kSampleLevel));
    UIAssetBundleTexture::Regist(enemy->GetTexPath(), m_txPicture, true);
}
