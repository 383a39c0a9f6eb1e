/*
 * Requests the shop's categories, builds a tab for each, and exchanges the product lists as tabs
 * are chosen. Init sends the request; OnInfo takes the answer, builds the tabs and calls InitTab,
 * which marks the menu as ready and hands over to StartTab while the menu is active. A purchase
 * runs through callbacks, from OnDecideConfirm by way of OnDecideBuy and OnConfirm to Buy and
 * OnBuy. These steps share m_sTarget, the chosen price, and take the product from the list that
 * m_eSelectTab makes the shown one.
 */
#include "game/shop/shop_menu_com.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_texts.h"
#include "game/assets/master/master_wealth.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/net/api/network_manager.h"
#include "game/shop/dialog_buy_confrim.h"
#include "game/shop/dialog_select_payment_kind.h"
#include "game/shop/shop_com_equip.h"
#include "game/shop/shop_com_list.h"
#include "game/shop/shop_com_price_item.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(ShopComTab, Component, FIELDS(m_sName, m_sToggle, m_sToggleObj, m_sButton, m_goDisable, m_goEventMark))
COMPONENT(ShopMenuCom, ShopMenuBase,
          FIELDS(m_sListView, m_sEquipListView, m_goTabPrefab, m_sTabGrid, m_sTabScroll, m_sTabScrollArrow),
          METHODS(OnClose, ChangeTab, OnDecideConfirm, ResetTab))

namespace {

constexpr int kScrollingTabs = 5;
constexpr const char* kBought = "購入しました";
constexpr const char* kBoughtToContainer = "購入しました\r\n\r\nリュックがいっぱいのため、\r\nコンテナに送られました。";

}  // namespace

// --- Tabs

void ShopComTab::Init(int id, bool enable, bool select, bool ev) {
    m_iKind = id;
    const Ref<MasterShopCategory::Data> row = MasterData::ShopCategory ? MasterData::ShopCategory->Find(id) : nullptr;
    m_sName->text = row ? std::string(row->sName) : "※未定義";
    // The grid sorts tabs by object name, so the priority is padded with zeros: 5 becomes "005"
    // and comes before "012", where plain "5" would come after "12". A category without a master
    // row is named "999" to put it at the end.
    Object()->SetName(row ? fmt::format("{:03}", row->iPrio) : "999");
    m_goEventMark->SetActive(ev);
    Init(enable, select);
}

void ShopComTab::Init(bool enable, bool select) {
    m_goDisable->SetActive(!enable);
    m_sButton->interactable = enable;
    m_sToggle->SetValue(select, Notify::No);
    m_sToggleObj->Apply(select);
}

// --- The menu

void ShopMenuCom::Init() {
    Sound_Manager::GetInst()->PlayMusic(eMusicID::Town_Shop, true);
    // InitTab sets this again once the categories have arrived.
    m_bInit = false;
    m_eNext = EKind::eNONE;
    m_sListView->Object()->SetActive(false);
    m_sEquipListView->Object()->SetActive(false);
    NetworkManager::ShopComInfo({this, &ShopMenuCom::OnInfo});
    if (!Game_Manager::GetInst()) TutorialManager::Instance()->ExecTutorial(eTutorial::First_Shop);
}

void ShopMenuCom::OnInfo(Ref<ShopComInfoResponse> res) {
    if (res->ERR != 0) return;
    m_eSelectTab = static_cast<EShopComKind>(si_StartTab);
    // An answer without a body becomes an empty category list, so CreateTab can read CTG without a
    // null check.
    m_sInfo = res->API ? res->API : MakeRef<ShopComInfoList>();
    // Until the First_Shop flag is set the shop opens on the equipment tab, whatever si_StartTab
    // holds.
    if (!TutorialManager::Instance()->GetFlag(eTutorial::First_Shop)) m_eSelectTab = EShopComKind::eEQUIP;
    CreateTab();
    InitTab(m_eSelectTab);
}

void ShopMenuCom::CreateTab() {
    // Tabs from an earlier opening are reused: all are hidden, then one is shown again for each
    // category, and new ones are made only when they run out. With six old tabs and four
    // categories, two stay hidden.
    for (const Handle<ShopComTab>& tab : m_vTabs) tab->Object()->SetActive(false);
    for (int i = 0; i < m_sInfo->CTG.Count(); ++i) {
        const Ref<ShopComInfo>& category = m_sInfo->CTG[i];
        if (!m_vTabs.HasIndex(i)) m_vTabs.Add(Util::InstantiateInChildren<ShopComTab>(m_goTabPrefab, m_sTabGrid));
        // One product with an event mark is enough to mark the whole tab; null products and those
        // without MRK are passed over.
        const bool event =
            category->LIST.Exists([](const auto& product) { return product && product->MRK && product->MRK->EVE > 0; });
        m_vTabs[i]->Object()->SetActive(true);
        // A category without products keeps its tab, but the tab is disabled.
        m_vTabs[i]->Init(category->NO, !category->LIST.empty(), category->NO == static_cast<int>(m_eSelectTab), event);
    }
    if (const Handle<Grid> grid = m_sTabGrid->Get<Grid>()) {
        // The layout has to follow the loop above, because ShopComTab::Init gives the tabs the
        // names they are sorted by.
        grid->sortByName = true;
        grid->LayOut();
    }
    m_sTabScroll->ResetPosition();
    // Five tabs or fewer stay fixed; the sixth turns scrolling on.
    m_sTabScroll->SetEnabled(m_sInfo->CTG.Count() > kScrollingTabs);
    // The menu is passed as a parameter and not captured: the lambda object is gone when the wait
    // ends, and its captures with it, while parameters live in the coroutine's own frame. The
    // handle is tested after the wait because the menu may have been destroyed meanwhile.
    StartRoutine([](Handle<ShopMenuCom> self) -> Routine {
        co_await WaitSeconds{0.1f};
        if (self) self->ResetTab();
    }(this));
}

void ShopMenuCom::ResetTab() {
    m_sTabScroll->RestrictWithinBounds(true);
    if (m_sTabScrollArrow) m_sTabScrollArrow->Reset();
}

// Gives null before the first answer and for a kind the answer does not hold; InitTab and StartTab
// turn that into an empty product list.
Ref<ShopComInfo> ShopMenuCom::FindCategory(EShopComKind kind) const {
    return m_sInfo ? m_sInfo->CTG.Find([kind](const auto& category) { return category->NO == static_cast<int>(kind); })
                   : nullptr;
}

void ShopMenuCom::InitTab(EShopComKind kind) {
    m_eNextTab = kind;
    // Ready means that the categories are known, not that rows are on show: an active menu fills
    // its list later, in StartTab, while an inactive one fills it directly below.
    m_bInit = true;
    m_eSelectTab = kind;
    if (Object()->IsActiveInHierarchy()) {
        StartRoutine(StartTab());
        return;
    }
    const Ref<ShopComInfo> category = FindCategory(m_eSelectTab);
    const List<Ref<ShopComInfo::Data>> products = category ? category->LIST : List<Ref<ShopComInfo::Data>>();
    if (kind == EShopComKind::eEQUIP)
        m_sEquipListView->Init(kind, products);
    else
        m_sListView->Init(kind, products);
}

Routine ShopMenuCom::StartTab() {
    const Ref<ShopComInfo> category = FindCategory(m_eSelectTab);
    const List<Ref<ShopComInfo::Data>> products = category ? category->LIST : List<Ref<ShopComInfo::Data>>();
    // The kind and the products are both taken before the wait, so the list receives a matching
    // pair even if another tab changes m_eSelectTab while this routine is suspended.
    const EShopComKind tab = m_eSelectTab;
    if (tab == EShopComKind::eEQUIP) {
        m_sListView->Dismiss();
        co_await WaitUntil{[this] { return m_sListView->IsDismissEnd(); }};
        m_sEquipListView->Init(tab, products);
    } else {
        // Both lists have to leave here, because the previous tab may have used either: every kind
        // except equipment shares m_sListView, which must be gone before it is filled anew.
        m_sEquipListView->Dismiss();
        m_sListView->Dismiss();
        co_await WaitUntil{[this] { return m_sListView->IsDismissEnd() && m_sEquipListView->IsDismissEnd(); }};
        m_sListView->Init(tab, products);
    }
    m_eSelectTab = m_eNextTab;
}

void ShopMenuCom::ChangeTab(Handle<ShopComTab> tab) {
    // The button's own state is read back as the enable flag, so a tab disabled for want of
    // products stays disabled when the selection is redrawn.
    for (const Handle<ShopComTab>& other : m_vTabs)
        if (other->Object()->IsActive()) other->Init(other->Object()->Get<Button>()->interactable, other == tab);
    // This return comes after the redraw, so touching the selected tab again still leaves it
    // marked, without a sound or a reload.
    if (tab->Kind() == static_cast<int>(m_eSelectTab)) return;
    SystemSound::Play(SystemSound::kSwitch);
    InitTab(static_cast<EShopComKind>(tab->Kind()));
}

void ShopMenuCom::OnClose() {
    m_eNext = EKind::eSELECT;
    // Reading si_StartTab in OnInfo does not clear it, so a start tab set from elsewhere would
    // apply to later openings too without this reset.
    si_StartTab = kDefaultTab;
}

void ShopMenuCom::Dismiss() {
    // Undoes the PlayMusic of Init.
    Sound_Manager::GetInst()->PlayPrevMusic(true);
    ShopMenuBase::Dismiss();
    m_sListView->Dismiss();
    m_sEquipListView->Dismiss();
}

Handle<ShopComListBase> ShopMenuCom::ShownList() const {
    if (m_eSelectTab == EShopComKind::eEQUIP) return m_sEquipListView;
    return m_sListView;
}

// --- Purchase

void ShopMenuCom::OnDecideConfirm(Handle<ShopComPriceItem> priceItem) {
    // A single price needs no choice and goes straight on; with several, the dialog hands the
    // chosen one to the same OnDecideBuy.
    if (!priceItem->IsMulti()) return OnDecideBuy(priceItem->Price());
    DialogSelectPaymentKind::Create()->Init(priceItem->PriceList(), {this, &ShopMenuCom::OnDecideBuy});
}

// A bundle is named by its product name, anything else by its current item or, failing that, its
// current wealth, with the count: three of an item named A read "A×3". Without a master row only
// "×3" is left, and without a detail the brackets stay empty.
std::string ShopMenuCom::ConfirmText(const ShopComInfo::Data& product, const ShopComDetail* detail,
                                     const ShopComInfo::ShopSellInfo& price) {
    std::string contents;
    if (detail && detail->IsMultiItem()) {
        contents = product.NAME;
    } else if (const auto item = detail ? detail->GetCurrentItem() : nullptr) {
        const Ref<MasterItem> row = FindRow(MasterData::Item, item->DF);
        contents = (row ? std::string(row->NAME) : "") + "×" + std::to_string(item->CNT);
    } else if (const auto wealth = detail ? detail->GetCurrentWealth() : nullptr) {
        const Ref<MasterWealth> row = FindRow(MasterData::Wealth, wealth->DF);
        contents = (row ? std::string(row->NAME) : "") + "×" + std::to_string(wealth->CNT);
    }
    const Ref<MasterWealth> currency = FindRow(MasterData::Wealth, price.WTHDF);
    std::string text =
        (currency ? std::string(currency->NAME) : "") + "を消費して\r\n" + "「" + contents + "」を" + "購入しますか？";
    // The remaining purchases are mentioned from 1 upwards, worded by the kind of limit: a daily
    // limit with 3 left adds "（本日あと3回購入可能です）".
    if (const int left = price.GetRemainCount(); left >= 1) {
        switch (const auto limit = price.GetActiveLimit(); limit->TYPE) {
            case EShopLimitKind::eMONTHLY: text += "\r\n（今月あと"; break;
            case EShopLimitKind::eDAILY: text += "\r\n（本日あと"; break;
            default: text += "\r\n（あと"; break;
        }
        text += std::to_string(left) + "回購入可能です）";
    }
    return text;
}

void ShopMenuCom::OnDecideBuy(Ref<ShopComInfo::ShopSellInfo> price) {
    if (!price) return;
    const Handle<ShopComListBase> list = ShownList();
    const Handle<ShopComListItem> row = list->SelectItem();
    if (!row || !row->Info()) return;
    // Kept before the dialog opens, because OnConfirm is told only which button was pressed and
    // Buy needs the price's SELLID.
    m_sTarget = price;
    const Ref<ShopComDetail> detail = list->SelectDetail();
    DialogBuyConfrim::Create(ConfirmText(*row->Info(), detail.Get(), *price), static_cast<EWealthKind>(price->WTHDF),
                             price->WTHCNT, {this, &ShopMenuCom::OnConfirm}, price->PAYONLY > 0);
}

void ShopMenuCom::OnConfirm(EButtonKind result) {
    if (result == EButtonKind::eDECIDE) Buy();
}

void ShopMenuCom::Buy() {
    const Handle<ShopComListItem> row = ShownList()->SelectItem();
    if (!row || !m_sTarget) return;
    NetworkManager::ShopComBuy(row->Info()->DF, m_sTarget->SELLID, {this, &ShopMenuCom::OnBuy});
}

void ShopMenuCom::OnBuy(Ref<BuyResponse> res) {
    if (res->ERR != 0) {
        GameStateManager::Instance()->DispAnyPopup();
        return;
    }
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
    SystemSound::Play(eSoundID::menu_019);
    const bool toContainer = res->INV_ADD && !res->INV_ADD->CON.empty();
    DialogCommon::CreateOKDialog(toContainer ? kBoughtToContainer : kBought);
    // The use count is raised here, before the rows are refreshed, since the categories are not
    // requested again after a purchase.
    if (m_sTarget) m_sTarget->AddUseCount();
    ShownList()->UpdateInfo();
}
