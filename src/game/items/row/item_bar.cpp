/*
 * Draws one tile in whichever form its owner asks for. The forms that show an item end in the Init
 * that takes plain values, with ShowRecord storing the record first; currency, ranking points and
 * characters begin with ClearItem instead. A tile can be filled again with other content, so each
 * path also switches off parts that the other one shows. The Detail forms add the sub-info last,
 * because the item Init hides it.
 */
#include "game/items/row/item_bar.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/row/item_look.h"
#include "game/net/schema/inventory.h"
#include "game/party/limit_break_mark.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(ItemBarSubInfo, Component, FIELDS(m_sEquipMark, m_goNewMark, m_goSeleckMark, m_sLv, m_sQuality, m_sPrice))
COMPONENT(ItemBar, Component,
          FIELDS(m_txPicture, m_sFrame, m_sCategoryIcon, m_sMoneyIcon, m_sNum, m_sSpecialSkill, m_goStateRoot,
                 m_sLimitBreak, m_txFaceIcon, m_trCharaFaceRoot, m_trWealthFaceRoot, m_goLockMark, m_sStorageBG,
                 m_sStorageIcon, m_sSubInfo, m_goSelectObject, m_sSelectButton, m_goBlackFilter),
          METHODS(OnSelect, OnDetail))

namespace {

constexpr Color kContainerColor = Color::FromRgb(0x49b67d);
constexpr Color kCarriedColor = Color::FromRgb(0xfabc38);
constexpr int kRankingPointIcon = 9;

}  // namespace

void ItemBarSubInfo::Init(const Ref<InventoryInfo>& inv) {
    m_goNewMark->SetActive(inv->NEW > 0);
    m_sEquipMark.Init(inv);
    // Level and quality exclude each other: equipment shows its level, other goods their quality.
    const bool isEquipment = GameUtil::IsEquip(static_cast<ECategory>(inv->CATEG));
    m_sLv->text = std::to_string(ItemLook::Level(*inv));
    m_sLv->Object()->SetActive(isEquipment);
    m_sQuality->text = std::to_string(inv->QTY);
    m_sQuality->Object()->SetActive(!isEquipment);
    // An earlier DispSellInfo may have left the price showing.
    m_sPrice->Object()->SetActive(false);
    Object()->SetActive(true);
}

void ItemBarSubInfo::DispSellInfo(const Ref<InventoryInfo>& inv) {
    DispSellInfo(ItemLook::Master(inv->DF));
}

void ItemBarSubInfo::DispSellInfo(const Ref<MasterItem>& master) {
    m_sPrice->text = std::to_string(ItemLook::Price(*master));
    m_sPrice->Object()->SetActive(true);
    m_sLv->Object()->SetActive(false);
    m_sQuality->Object()->SetActive(false);
}

void ItemBarSubInfo::SetDisableEquipMark() {
    m_sEquipMark.goEquipMarkRoot->SetActive(false);
}

bool ItemBarSubInfo::IsSelect() const {
    // The active state of the mark is the only record of the selection, so there is no flag to
    // keep in step.
    return m_goSeleckMark->IsActive();
}

void ItemBarSubInfo::SetSelect(bool sw) {
    m_goSeleckMark->SetActive(sw);
}

Handle<ItemBar> ItemBar::Create(Handle<SceneObject> parent) {
    return Util::InstantiateInChildren<ItemBar>(Resources::LoadTemplate("UI/Item_Bar"), parent, false, false, true);
}

void ItemBar::Init(int df, int quality, int trt, int num, int fav, bool forceDispNum, int place) {
    m_iItemDF = df;
    m_iItemQty = quality;
    m_iSkill = trt;

    // Reverses what the forms based on ClearItem leave behind: currency and face go off, the item
    // picture comes on.
    m_sMoneyIcon->Object()->SetActive(false);
    m_txFaceIcon->Object()->SetActive(false);
    m_txPicture->Object()->SetActive(true);
    ItemLook::ShowIcon(df, m_txPicture);

    const Ref<MasterItem> master = ItemLook::Master(df);
    const bool isEquipment = GameUtil::IsEquip(master->CATEG);
    m_sCategoryIcon->Object()->SetActive(isEquipment);
    if (isEquipment) m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(master->ICON);

    const EQuality grade = GameUtil::GetQualityRank(quality);
    m_sFrame.Init(grade);
    m_sLimitBreak->Object()->SetActive(true);
    m_sLimitBreak->Init(grade);
    m_goStateRoot->SetActive(true);
    m_sSpecialSkill->Init(trt > 0 ? FindSkill(trt) : nullptr);
    // A count of 12 shows as 12, while 1 and 0 stay hidden unless forced.
    ShowCount(num > 1 || forceDispNum, std::to_string(num));
    m_goLockMark->SetActive(fav > 0);
    ShowStorage(place);
    m_sSubInfo->Object()->SetActive(false);
    m_goBlackFilter->SetActive(false);
}

void ItemBar::HideQuality() {
    m_sLimitBreak->Object()->SetActive(false);
}

void ItemBar::Init(Ref<InventoryInfo> inv) {
    ShowRecord(std::move(inv), false);
}

void ItemBar::InitDisplayStorage(Ref<InventoryInfo> inv) {
    ShowRecord(std::move(inv), true);
}

void ItemBar::InitDetail(Ref<InventoryInfo> inv, bool sell) {
    Init(std::move(inv));
    ShowSubInfo(sell);
}

void ItemBar::InitDetailDisplayStorage(Ref<InventoryInfo> inv, bool sell) {
    InitDisplayStorage(std::move(inv));
    ShowSubInfo(sell);
}

void ItemBar::Init(EWealthKind kind, int num, bool dispNum) {
    ClearItem();
    m_eWealth = kind;
    // InitChara moves the same face picture to its own root, so each of the two forms sets the
    // parent again.
    m_txFaceIcon->Object()->SetParent(m_trWealthFaceRoot);
    GameUtil::SetWealthIcon(static_cast<int>(kind), m_sMoneyIcon, m_txFaceIcon);
    ShowCount(dispNum, Format::Number(num, "N0"));
}

void ItemBar::InitRankingPoint(int num) {
    ClearItem();
    UIAssetBundleTexture::Regist(UIDefine::GetWealthIconPath(kRankingPointIcon), m_sMoneyIcon, true);
    // ClearItem leaves the face alone, so one from an earlier form would stay beside the points.
    m_txFaceIcon->Object()->SetActive(false);
    ShowCount(true, std::to_string(num));
}

void ItemBar::InitChara(int df) {
    ClearItem();
    m_iCharaDF = df;
    m_txFaceIcon->Object()->SetParent(m_trCharaFaceRoot);
    ItemLook::ShowFace(df, m_txFaceIcon);
    ShowCount(false, "");
}

void ItemBar::SetEnableSelect(bool sw) {
    m_goSelectObject->SetActive(sw);
}

void ItemBar::SetEnableClick(bool sw) {
    // The overlay is not redrawn here. Call SetBlackFilter or SetSelect afterwards to bring it
    // into line.
    m_sSelectButton->IsClickEnabled = sw;
}

void ItemBar::SetEnableLongTap(bool sw) {
    m_sSelectButton->IsLongTapEnabled = sw;
}

bool ItemBar::Select() const {
    return m_sSubInfo->IsSelect();
}

// Filling a tile again hides the overlay but keeps the mark, so an owner sets the selection after
// the Init, not before it.
void ItemBar::SetSelect(bool sw) {
    m_sSubInfo->SetSelect(sw);
    SetBlackFilter(sw);
}

void ItemBar::SetBlackFilter(bool sw) {
    // With taps disabled the overlay stays on even when sw is false.
    m_goBlackFilter->SetActive(sw || !m_sSelectButton->IsClickEnabled);
}

void ItemBar::UpdateFav() {
    // Reads the record again, so the change must already be in the object that Info returns.
    // Without a record the mark goes off.
    m_goLockMark->SetActive(m_sInfo && m_sInfo->HLD > 0);
}

void ItemBar::SetDisableEquipMark() {
    m_sSubInfo->SetDisableEquipMark();
}

void ItemBar::ShowRecord(Ref<InventoryInfo> inv, bool withPlace) {
    m_sInfo = inv;
    // The count goes in as 0, so a record shows no number. A null record is stored, but the
    // drawing stays as it was.
    if (inv) Init(inv->DF, inv->QTY, inv->TRT, 0, inv->HLD, false, withPlace ? inv->PLC : 0);
}

void ItemBar::ShowSubInfo(bool sell) {
    if (!m_sInfo) return;
    // This has to precede DispSellInfo: it hides the price and shows level or quality, which the
    // sale then swaps.
    m_sSubInfo->Init(m_sInfo);
    if (sell) m_sSubInfo->DispSellInfo(m_sInfo);
}

void ItemBar::ShowStorage(int place) {
    const auto storage = static_cast<EStorageKind>(place);
    const bool inContainer = storage == EStorageKind::eCONTAINER;
    // Any place other than none and the container is drawn as carried.
    m_sStorageBG->Object()->SetActive(storage != EStorageKind::eNONE);
    m_sStorageBG->color = inContainer ? kContainerColor : kCarriedColor;
    m_sStorageIcon->sprite = inContainer ? "btn_icon_menu30" : "btn_icon_menu03_1";
}

void ItemBar::ShowCount(bool shown, std::string text) {
    // Without a count label the forms still work and simply show no number.
    if (!m_sNum) return;
    m_sNum->Object()->SetActive(shown);
    m_sNum->text = std::move(text);
}

// What the forms that show no item begin with. It leaves an empty currency picture.
void ItemBar::ClearItem() {
    m_sInfo = nullptr;
    m_iItemDF = m_iItemQty = m_iSkill = 0;
    // Cancelled before the texture is cleared, or a picture requested earlier could still land in
    // the emptied one.
    UIAssetBundleTexture::Cancel(m_sMoneyIcon);
    m_sMoneyIcon->texture = nullptr;
    m_sMoneyIcon->Object()->SetActive(true);
    m_txPicture->Object()->SetActive(false);
    m_sCategoryIcon->Object()->SetActive(false);
    m_goStateRoot->SetActive(false);
    m_sSubInfo->Object()->SetActive(false);
    m_goBlackFilter->SetActive(false);
}
