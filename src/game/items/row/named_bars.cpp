/*
 * Fills rows from ids or inventory entries by looking up master data and writing the result into
 * the widgets. An equipment row is either filled or empty, and SetExist swaps the widgets between
 * the two. The Init for an entry runs the one for plain values first and then adds the wearer's
 * badge.
 */
#include "game/items/row/named_bars.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/row/item_look.h"
#include "game/party/limit_break_mark.h"

COMPONENT(ItemBarChara, Component, FIELDS(m_txFaceIcon, m_sName))
COMPONENT(ItemBarEquip, Component,
          FIELDS(m_sName, m_sNameQualityNone, m_sCategoryIcon, m_sLevel, m_sEquipMark, m_sLimitBreak, m_sBackground,
                 m_goSpecialSkill, m_goStateRoot))

void ItemBarChara::Init(int charaDF) {
    m_iCharaDF = charaDF;
    const Ref<MasterChara> master = FindRow(MasterData::Chara, charaDF);
    // An id without a master row blanks the name instead of keeping the former one.
    m_sName->text = master ? master->NAME : "";
    ItemLook::ShowFace(charaDF, m_txFaceIcon);
}

Handle<ItemBarEquip> ItemBarEquip::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<ItemBarEquip>(Resources::LoadTemplate("UI/Item_Bar_Equipment"), root, false,
                                                     false, true);
}

void ItemBarEquip::Init(int df, int lv, int quality, int trt) {
    // An unknown id gets a placeholder here, so the lines below need no null check.
    const Ref<MasterItem> master = ItemLook::Master(df);
    SetExist(true);
    m_sName->text = master->NAME;
    m_sLevel->text = std::to_string(lv);
    m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(master->ICON);
    m_goSpecialSkill->SetActive(trt > 0);
    m_sLimitBreak->Init(GameUtil::GetQualityRank(quality));
    m_sBackground->color = UIDefine::GetRarityColor(static_cast<ERarity>(master->RAR));
    // Plain values name no wearer, and a reused row must lose its former badge.
    m_sEquipMark.goEquipMarkRoot->SetActive(false);
}

void ItemBarEquip::Init(const Ref<InventoryInfo>& item) {
    if (!item->STT) Log::Info("{}", item->DF);
    Init(item->DF, ItemLook::Level(*item), item->QTY, item->TRT);
    // Comes after the call above, which hides the badge. With false, gear worn for looks gets the
    // main tint.
    m_sEquipMark.Init(item, false);
}

void ItemBarEquip::InitNone(EEquipPart part) {
    SetExist(false);
    m_sCategoryIcon->sprite = ItemLook::SlotIconName(part);
}

void ItemBarEquip::SetExist(bool sw) {
    m_sName->Object()->SetActive(sw);
    m_sNameQualityNone->text = "---";
    m_sNameQualityNone->Object()->SetActive(!sw);
    m_goStateRoot->SetActive(sw);
}

void ItemBarEquip::SetDispLimitBreak(bool shown) {
    m_sLimitBreak->Object()->SetActive(shown);
}
