/*
 * Groups sell prices by SELLGRPID, shows one entry for each group and hands the chosen price to a
 * callback once the window has closed. An entry is represented by the first price of its group,
 * which supplies the label, the icon and the enabled state and is what Price returns. OnDecide
 * keeps that price in m_sSelect, and OnCloseEnd passes it on before it destroys the dialog.
 */
#include "game/shop/dialog_select_payment_kind.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/shop/shop_com_price_item.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(DialogSelectPaymentKindItem, Component, FIELDS(m_sPrice, m_txWealthIcon, m_txFaceIcon, m_sButton))
COMPONENT(DialogSelectPaymentKind, UIWindowBase, FIELDS(m_sGrid, m_sPrefab), METHODS(OnDecide))

using SellRef = Ref<ShopComInfo::ShopSellInfo>;

void DialogSelectPaymentKindItem::Init(List<SellRef> prices) {
    m_vPriceList = std::move(prices);
    // The list must hold at least one price. The groups built by the dialog's Init meet this, as
    // each is created together with its first price.
    m_sCurrentPrice = m_vPriceList.At(0);
    m_sPrice->text = UIDefine::GetPriceText(m_sCurrentPrice->WTHCNT);
    GameUtil::SetWealthIcon(m_sCurrentPrice->WTHDF, m_txWealthIcon, m_txFaceIcon);
    m_sButton->interactable = ShopComPriceItem::IsBuyableAndPayable(m_sCurrentPrice);
    UIWidgetUpdateColor::Regist(m_sButton->Object());
}

Handle<DialogSelectPaymentKind> DialogSelectPaymentKind::Create() {
    return Resources::Instantiate<DialogSelectPaymentKind>("UI/Dialog/Dialog_Shop_ItemSelect");
}

void DialogSelectPaymentKind::Init(const List<SellRef>& prices, Callback<SellRef> onSelect) {
    m_sSelect = nullptr;
    m_sOnSelect = std::move(onSelect);
    // The prefab serves only as the pattern for copies and stays hidden. Entries from an earlier
    // Init are hidden too, and those that the new groups do not need remain so.
    m_sPrefab->Object()->SetActive(false);
    for (const Handle<DialogSelectPaymentKindItem>& entry : m_vListItem) entry->Object()->SetActive(false);

    List<List<SellRef>> groups;
    // Groups keep the order in which their ids first appear: ids 7, 3, 7 give a group 7 with two
    // prices and then a group 3 with one.
    for (const SellRef& price : prices) {
        if (!price) continue;
        const int index = groups.FindIndex([&](const auto& group) { return group[0]->SELLGRPID == price->SELLGRPID; });
        if (index < 0)
            groups.Add({price});
        else
            groups[index].Add(price);
    }
    for (int i = 0; i < groups.Count(); ++i) {
        if (!m_vListItem.HasIndex(i))
            m_vListItem.Add(Util::InstantiateInChildren<DialogSelectPaymentKindItem>(m_sPrefab->Object(), m_sGrid));
        const Handle<DialogSelectPaymentKindItem> entry = m_vListItem[i];
        entry->Init(groups[i]);
        entry->Object()->SetActive(true);
        // The zero padding makes name order agree with number order up to five digits: 00003 comes
        // before 00012, while a plain 12 would sort before 3.
        entry->Object()->SetName(fmt::format("{:05}", groups[i][0]->SELLGRPID));
    }
    if (const Handle<Grid> grid = m_sGrid->Get<Grid>()) grid->LayOut();
    Bringin();
}

void DialogSelectPaymentKind::OnDecide(Handle<DialogSelectPaymentKindItem> entry) {
    m_sSelect = entry->Price();
    OnClose();
    SystemSound::Play(SystemSound::kDecide);
}

void DialogSelectPaymentKind::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    std::exchange(m_sOnSelect, nullptr)(m_sSelect);
    Destroy(Object());
}
