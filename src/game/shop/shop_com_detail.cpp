/*
 * Fills the panel for one shop product with its price buttons and with rows for the currencies and
 * items it contains. Init sorts the offers into groups, hands them to reusable buttons and passes
 * the same product to the lineup; OnUpdate then refreshes the visible buttons. Tapping a row opens
 * a popup, and a routine holds the shared flag ShopManager::s_bUpdateLineup at false until that
 * popup closes.
 */
#include "game/shop/shop_com_detail.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/shop/shop_com_list.h"
#include "game/shop/shop_com_price_item.h"
#include "game/shop/shop_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"

COMPONENT(ShopComLineupItem, Component, FIELDS(m_trDetailWindowRoot))
COMPONENT(ShopComLineup, UIListView, FIELDS(m_sTitle))
COMPONENT(ShopComDetailBase, Component, FIELDS(m_sPriceGrid, m_sPrefab, m_sLineup, m_sAnim))
COMPONENT(ShopComDetailWindow, ShopComDetailBase)

using Price = Ref<ShopComInfo::ShopSellInfo>;

// --- Lineup

Handle<ItemBar> ShopComLineupItem::Bar() {
    // The bar is created on first use and kept for later Init calls, so the handlers are attached
    // once, while the active and enabled states are set again each time.
    if (!m_sItemBar) {
        m_sItemBar = ItemBar::Create(Object());
        m_sItemBar->InitSelectEvent({this, &ShopComLineupItem::OnDetail});
        m_sItemBar->InitDetailEvent({this, &ShopComLineupItem::OnDetail});
    }
    m_sItemBar->Object()->SetActive(true);
    m_sItemBar->SetEnableSelect(true);
    m_sItemBar->SetEnableClick(true);
    return m_sItemBar;
}

void ShopComLineupItem::Init(Ref<PresentWealthInfo> item) {
    // Each Init sets one source and clears the other, because OnDetail chooses the popup by which
    // of the two is present and the row may have held the other kind before.
    m_sInfo = nullptr;
    m_sWealthInfo = std::move(item);
    Bar()->Init(static_cast<EWealthKind>(m_sWealthInfo->DF), m_sWealthInfo->CNT);
}

void ShopComLineupItem::Init(Ref<ShopComDetail::Item> item) {
    m_sInfo = std::move(item);
    m_sWealthInfo = nullptr;
    Bar()->Init(m_sInfo->DF, m_sInfo->QTY, m_sInfo->TRT, m_sInfo->CNT, 0, true);
}

void ShopComLineupItem::OnDetail(Handle<ItemBar>) {
    // Ends the wait for an earlier popup, which could otherwise set the flag back to true while
    // the new one is open.
    StopAllRoutines();
    Handle<SceneObject> popup;
    if (m_sInfo) {
        // Hidden cards are searched too, so a card that was closed by deactivating it is used
        // again.
        Handle<ItemDetailWindow> card = m_trDetailWindowRoot->GetInChildren<ItemDetailWindow>(Inactive::Include);
        if (!card) card = ItemDetailWindow::Create(m_trDetailWindowRoot);
        card->InitSample(MakeRef(InventoryInfo{.DF = m_sInfo->DF, .QTY = m_sInfo->QTY, .TRT = m_sInfo->TRT}));
        popup = card->Object();
    } else if (m_sWealthInfo) {
        const Ref<MasterWealth> row = FindRow(MasterData::Wealth, m_sWealthInfo->DF);
        if (!row) return;
        popup = DialogCommon::CreateDialog(std::string(row->NAME), std::string(row->DESC), nullptr)->Object();
    }
    if (popup) StartRoutine(CheckDetailClose(popup));
}

Routine ShopComLineupItem::CheckDetailClose(Handle<SceneObject> wnd) {
    ShopManager::s_bUpdateLineup = false;
    // The popup may be destroyed or merely deactivated when it closes; either ends the wait.
    co_await WaitUntil{[wnd] { return !wnd || !wnd->IsActive(); }};
    ShopManager::s_bUpdateLineup = true;
}

void ShopComLineup::Init(Ref<ShopComItem> item) {
    Clear();
    // A null item leaves an empty title and no rows, which is how the panel's own Init() clears
    // the lineup.
    m_sTitle->text = item ? std::string(item->sInfo->NAME) : "";
    if (item) {
        for (const Ref<PresentWealthInfo>& wealth : item->sDetail->WTH)
            if (wealth) GetObject()->Init(wealth);
        for (const Ref<ShopComDetail::Item>& line : item->sDetail->ITM)
            if (line) GetObject()->Init(line);
    }
    Reposition();
    // A panel that was hidden when the list was filled last would keep that list's scroll.
    if (const Handle<ScrollView> scroll = Scroll()) scroll->ResetPosition();
}

// --- Detail panel

void ShopComDetailBase::OnWake() {
    // The prefab doubles as the first button, so a product with one price group needs no clone.
    if (m_vPriceItem.empty() && m_sPrefab) m_vPriceItem.Add(m_sPrefab);
    if (m_sPrefab) m_sPrefab->Object()->SetActive(false);
}

void ShopComDetailBase::Init(EShopComKind kind, Ref<ShopComItem> detail) {
    m_sDetail = std::move(detail);
    for (const Handle<ShopComPriceItem>& button : m_vPriceItem) button->Object()->SetActive(false);

    // Null offers are dropped, and sorting puts equal SELLGRPID values side by side. The loop
    // below compares only with the last group, so it depends on that: ids 2, 1, 2 become the
    // groups {1} and {2, 2}.
    auto offers = m_sDetail->sInfo->SELL.FindAll([](const Price& sell) { return static_cast<bool>(sell); });
    offers.Sort([](const Price& a, const Price& b) { return a->SELLGRPID < b->SELLGRPID; });
    List<List<Price>> groups;
    for (const Price& sell : offers) {
        if (groups.empty() || groups.back().front()->SELLGRPID != sell->SELLGRPID) groups.Add({});
        groups.back().Add(sell);
    }

    // A candy product with several groups puts its whole SELL list on the prefab button alone; the
    // other buttons stay hidden from the loop above.
    if (kind == EShopComKind::eCANDY && groups.Count() > 1) {
        m_sPrefab->InitMulti(m_sDetail->sInfo->SELL);
        m_sPrefab->Object()->SetActive(true);
    } else {
        MakePriceList(groups);
    }
    if (const Handle<Grid> grid = m_sPriceGrid->Get<Grid>()) {
        // Buttons are named by SELLGRPID padded to five digits, so that name order is numeric
        // order: 00002 before 00010.
        grid->sortByName = true;
        grid->LayOut();
    }
    m_sLineup->Init(m_sDetail);
}

void ShopComDetailBase::MakePriceList(const List<List<Price>>& groups) {
    for (int i = 0; i < groups.Count(); ++i) {
        // Buttons are added only when the groups outnumber those made so far: with two buttons and
        // three groups, one is cloned. Surplus buttons were already hidden by Init.
        if (!m_vPriceItem.HasIndex(i))
            m_vPriceItem.Add(Util::InstantiateInChildren<ShopComPriceItem>(m_sPrefab->Object(), m_sPriceGrid));
        const Handle<ShopComPriceItem> button = m_vPriceItem[i];
        button->Init(groups[i]);
        button->Object()->SetActive(true);
        button->Object()->SetName(fmt::format("{:05}", groups[i].front()->SELLGRPID));
    }
}

void ShopComDetailBase::Init() {
    m_sDetail = nullptr;
    m_sLineup->Init(nullptr);
    for (const Handle<ShopComPriceItem>& button : m_vPriceItem) button->Object()->SetActive(false);
}

void ShopComDetailBase::OnUpdate() {
    // Init() clears m_sDetail, so an emptied panel does no price updates.
    if (!m_sDetail) return;
    for (const Handle<ShopComPriceItem>& button : m_vPriceItem)
        if (button->Object()->IsActive()) button->UpdateInfo();
}

void ShopComDetailBase::Bringin() {
    m_sAnim->PlayInAnimation();
}

void ShopComDetailBase::Dismiss() {
    m_sAnim->PlayOutAnimation(false);
}

bool ShopComDetailBase::IsAnimationEnd() const {
    return m_sAnim->IsAnimationEnd();
}

void ShopComDetailBase::SetAnimEnd() {
    m_sAnim->SetOutAnimEnd();
}
