/*
 * Fills one equipment slot widget from an inventory record, or shows it empty when there is none.
 * Init stores the part and the record, switches between the filled and the empty display through
 * SetExist, then fills the rest from the record and its master row. Whether the slot can be used
 * is a separate state, held by the disable mark, which Init leaves alone. A small second component
 * shows a single stat.
 */
#include "game/items/detail/item_detail_equipment_mini.h"

#include "engine/render/box_collider.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_marks.h"
#include "game/items/row/item_look.h"
#include "game/net/schema/inventory.h"
#include "game/party/limit_break_mark.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(ItemDetailEquipmentMini, Component,
          FIELDS(m_sSelectButton, m_goDisableMark, m_sFrame, m_goIcon, m_txItemPic, m_txSkillPic, m_sSpecialSkill,
                 m_sWeaponInfo, m_sLevel, m_sLimitbreak, m_goEquipLevelRoot, m_sEquipLevel, m_goEmptyRoot,
                 m_agoEmptyMark, m_sEmptyCategoryIcon, m_goEmpty, m_iEmptyKind))
COMPONENT(ItemDetailEquipmentMiniParam, Component, FIELDS(m_sKindIcon, m_sValue))

namespace {

constexpr const char* kTooHighColor = "[FF0020FF]";

}  // namespace

Handle<ItemDetailEquipmentMini> ItemDetailEquipmentMini::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<ItemDetailEquipmentMini>(Resources::LoadTemplate("UI/Equipment_Bar"), root,
                                                                false, false, true);
}

void ItemDetailEquipmentMini::Init(EEquipPart part, Ref<InventoryInfo> item, int charaLevel) {
    m_ePart = part;
    m_sInventory = item;
    // InitNone writes none of the item's labels or pictures, so they keep their earlier values and
    // SetExist alone turns the display to empty.
    if (!item) return InitNone(part);

    const Ref<MasterItem> master = ItemLook::Master(item->DF);
    const EQuality grade = GameUtil::GetQualityRank(item->QTY);
    SetExist(true);
    InitItemCategory(part);
    m_sLevel->text = std::to_string(ItemLook::Level(*item));
    m_sFrame.Init(grade);
    m_sWeaponInfo->Init(item->DF, item->QTY);
    ItemLook::ShowIcon(item->DF, m_txItemPic);
    m_sLimitbreak->Init(grade);
    ShowSkill(master->GetActiveSkill(item->QTY));
    // Without a trait the mark is still given null, so a reused slot does not keep the mark of its
    // former item.
    m_sSpecialSkill->Init(item->TRT > 0 ? FindSkill(item->TRT) : nullptr);
    SetEnableEquip(master, charaLevel);
}

void ItemDetailEquipmentMini::InitNone(EEquipPart part) {
    m_ePart = part;
    // Set here as well because InitNone can be called directly; Inventory() must not go on
    // returning the former item.
    m_sInventory = nullptr;
    SetExist(false);
    InitItemCategory(part);
}

void ItemDetailEquipmentMini::InitItemCategory(EEquipPart part) {
    m_sEmptyCategoryIcon->sprite = ItemLook::SlotIconName(part);
}

void ItemDetailEquipmentMini::SetExist(bool sw) {
    m_goIcon->SetActive(sw);
    m_goEmpty->SetActive(!sw);
    // With two marks and kind 1, an empty slot shows mark 1 alone and a filled one shows neither.
    // A kind outside the list shows no mark.
    for (int kind = 0; kind < m_agoEmptyMark.Count(); ++kind)
        m_agoEmptyMark[kind]->SetActive(!sw && kind == m_iEmptyKind);
}

void ItemDetailEquipmentMini::SetEnableEquip(const Ref<MasterItem>& master, int charaLevel) {
    m_goEquipLevelRoot->SetActive(master->EQU_BRD > 1);
    // For a required level of 20, a character at 15 gets "[FF0020FF]20" and one at 20 gets plain
    // "20".
    m_sEquipLevel->text = (charaLevel < master->EQU_BRD ? kTooHighColor : "") + std::to_string(master->EQU_BRD);
}

bool ItemDetailEquipmentMini::EnableEquip() const {
    // No flag is kept apart from the mark, so whatever shows or hides the mark,
    // SetDisalbeEquipMark included, changes this answer.
    return !m_goDisableMark->IsActive();
}

void ItemDetailEquipmentMini::SetEnableEquip(bool enable) {
    m_goDisableMark->SetActive(!enable);
    m_goEmptyRoot->SetActive(enable);
    m_sSelectButton->Get<BoxCollider>()->SetEnabled(enable);
}

void ItemDetailEquipmentMini::SetDisalbeEquipMark() {
    m_goDisableMark->SetActive(false);
}

void ItemDetailEquipmentMini::ShowSkill(const Ref<ActiveSkill>& skill) {
    m_txSkillPic->Object()->SetActive(static_cast<bool>(skill));
    if (skill) m_txSkillPic->texture = Resources::Load<Texture>(UIDefine::GetActiveSkillIconPath(skill->iconPath));
}

void ItemDetailEquipmentMiniParam::Init(EParamKind kind, int value) {
    const auto& stats = UIDefine::cvPARAM_INFO;
    // A kind that the table lacks borrows the icon of HP.
    m_sKindIcon->sprite = UIDefine::GetStatusIconName(stats.At(kind, stats.At(EParamKind::eHP)).iIconID);
    m_sValue->text = std::to_string(value);
    Object()->SetActive(true);
}
