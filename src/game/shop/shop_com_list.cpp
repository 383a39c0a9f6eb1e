/*
 * Shows a tab's products as rows, loads and keeps the contents of the selected one, and sorts and
 * filters the ether shop. Init orders and fills the rows, selects the first and calls
 * UpdateDetail, which answers from m_sDetailList or asks the server. DispDetail then swaps the
 * panel's contents between its out and in animations. A sort or filter passes through
 * UpdateDetailList, which first fetches missing contents because the filter judges products by
 * what they hold; ExecuteEtherShopSortFilter then hides, orders and reselects the rows.
 */
#include "game/shop/shop_com_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/api/network_manager.h"
#include "game/shop/shop_com_detail.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(ShopComListItem, Component,
          FIELDS(m_txImage, m_txItemIcon, m_txFaceIcon, m_sName, m_sLimitTime, m_goSaleMark, m_goSelectMark,
                 m_goSoldOut, m_goEvent, m_sLimitGrid, m_goLimitPrefab))
COMPONENT(ShopComListBase, UIListView, FIELDS(m_asAnim), METHODS(OnSelect, OnOpenEnd, OnCloseEnd, OnDismiss))
COMPONENT(ShopComListView, ShopComListBase,
          FIELDS(m_sDetail, m_sEtherShopSortFilterDialog, m_vEtherShopScrollViewSize, m_goEtherShopSortButton,
                 m_goEtherShopFilterButton, m_goEtherShopSortButtonOrderSprite, m_sFilterButtonSprite, m_goNoneText),
          METHODS(OnEtherShopSort, OnEtherShopFilter))

namespace {

void Show(Handle<Picture> picture, bool shown) {
    if (picture) picture->Object()->SetActive(shown);
}

// Used as a mask: a filter counts as "all" only when it has all of these bits set.
constexpr int kEtherShopAll = static_cast<int>(ERewardTypeKind::eETHER_SHOP_ALL);
constexpr int kEther = 2;

// The price of an ether-shop product: its one price in ether.
int EtherPrice(const ShopComInfo::Data& product) {
    // Null offers are passed over. A product without a price in ether counts as 0, so it sorts
    // ahead of the priced ones in ascending order.
    const auto price = product.SELL.Find([](const auto& sell) { return sell && sell->WTHDF == kEther; });
    return price ? price->WTHCNT : 0;
}

// The caption of a button made of the kit's button.
Handle<Label> CaptionOf(Handle<SceneObject> button) {
    return button ? button->GetInChildren<Label>() : nullptr;
}

}  // namespace

// --- Rows

void ShopComListItem::Init(Ref<ShopComInfo::Data> product, EShopComKind) {
    m_sInfo = std::move(product);
    // Rows are filled again by later Init calls, so the face is hidden first and returns only for
    // a currency with a CHARA.
    Show(m_txFaceIcon, false);
    m_goSaleMark->SetActive(m_sInfo->MRK && m_sInfo->MRK->SALE > 0);
    m_goEvent->SetActive(m_sInfo->MRK && m_sInfo->MRK->EVE > 0);
    m_sName->text = m_sInfo->NAME;

    // An ICON below 1 means the product brings its own picture in IMG. Otherwise the number is
    // tried as a currency first and taken as an item only if no currency has it.
    const bool banner = m_sInfo->ICON < 1;
    Show(m_txImage, banner);
    Show(m_txItemIcon, !banner);
    if (banner) {
        UIAssetBundleTexture::Regist(std::string(m_sInfo->IMG), m_txImage);
    } else if (const Ref<MasterWealth> wealth = FindRow(MasterData::Wealth, m_sInfo->ICON)) {
        UIAssetBundleTexture::Regist(UIDefine::GetWealthIconPath(wealth->ICON), m_txItemIcon, true);
        if (wealth->CHARA > 0) {
            Show(m_txFaceIcon, true);
            UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(wealth->CHARA), m_txFaceIcon, true);
        }
    } else {
        UIAssetBundleTexture::Regist(UIDefine::GetItemMiniPicturePath(m_sInfo->ICON), m_txItemIcon, true);
    }

    InitLimit();
    // Hidden until OnUpdate finds a valid end time, so a reused row does not keep the countdown of
    // its former product.
    m_sLimitTime->Object()->SetActive(false);
    m_goSelectMark->SetActive(false);
}

// The kind picks the opening words. With 3 left and the colour tags set aside, a monthly limit
// reads 今月あと3回購入可, a daily one 本日あと3回購入可 and any other あと3回購入可.
std::string ShopComListItem::LimitText(EShopLimitKind kind, int left) {
    const std::string count = "[00FFBFFF]" + std::to_string(left) + "回[-]購入可";
    switch (kind) {
        case EShopLimitKind::eMONTHLY: return "[FF8BEEFF]今月[-]あと" + count;
        case EShopLimitKind::eDAILY: return "[FF8BEEFF]本日[-]あと" + count;
        default: return "あと" + count;
    }
}

void ShopComListItem::InitLimit() {
    // The prefab serves only as a template and stays hidden. Labels from an earlier Init are
    // hidden too, then shown again as far as they are needed.
    m_goLimitPrefab->SetActive(false);
    for (const Handle<SceneObject>& label : m_vLimitList) label->SetActive(false);

    // What is left of each kind, summed over every price, in the order the kinds first appear.
    List<std::pair<EShopLimitKind, int>> sums;
    for (const Ref<ShopComInfo::ShopSellInfo>& sell : m_sInfo->SELL) {
        for (const Ref<ShopComInfo::LimitTypeInfo>& limit : sell->LMT) {
            if (!limit || limit->TYPE == EShopLimitKind::eNONE) continue;
            // Two monthly limits with NUM 5, USD 2 and NUM 3, USD 0 add 3 and 3, giving one label
            // with 6. A limit without INFO adds nothing, but its kind still gets a label.
            const int left = limit->INFO ? limit->INFO->NUM - limit->INFO->USD : 0;
            const int index = sums.FindIndex([&](const auto& sum) { return sum.first == limit->TYPE; });
            if (index < 0)
                sums.Add({limit->TYPE, left});
            else
                sums[index].second += left;
        }
    }
    for (int i = 0; i < sums.Count(); ++i) {
        if (!m_vLimitList.HasIndex(i)) m_vLimitList.Add(Util::InstantiateInChildren(m_goLimitPrefab, m_sLimitGrid));
        const Handle<SceneObject> label = m_vLimitList[i];
        label->SetActive(true);
        label->SetName(fmt::format("{:02}", i));
        label->GetInChildren<Label>()->text = LimitText(sums[i].first, sums[i].second);
    }
    if (const Handle<Grid> grid = m_sLimitGrid->Get<Grid>()) grid->LayOut();
    m_goSoldOut->SetActive(!m_sInfo->IsEnableBuy());
}

std::string ShopComListItem::CountdownText(const DateTime& end, const DateTime& now) {
    const TimeSpan left = end - now;
    // The end text appears only once the end has passed; with exactly zero time left the countdown
    // still shows.
    return left < TimeSpan() ? "終了" : "あと" + Util::GetTimeSpanString(left);
}

void ShopComListItem::OnUpdate() {
    if (!IsTimeSale()) return;
    const std::optional<DateTime> end = DateTime::Parse(m_sInfo->PRD->END);
    // An end time that cannot be parsed leaves the label as Init set it, hidden.
    if (!end) return;
    m_sLimitTime->Object()->SetActive(true);
    m_sLimitTime->text = CountdownText(*end, GameStateManager::Instance()->sServerTime());
}

void ShopComListItem::Select(bool select, bool) {
    m_goSelectMark->SetActive(select);
}

// --- The list base

void ShopComListBase::Bringin() {
    for (const Handle<AnimationController>& anim : m_asAnim) {
        // An animation that has already come in is not played again, which matters because Init
        // also runs on a list that is already open.
        if (anim->IsInAnimationEnd()) continue;
        anim->SetInEndMethod(Object(), "OnOpenEnd");
        anim->PlayInAnimation();
    }
}

void ShopComListBase::Dismiss() {
    // A list that is already inactive has no animation to play and nothing left to switch off.
    if (!Object()->IsActive()) return;
    // With no animations nothing would report the end, so OnDismiss is called directly. Otherwise
    // each animation started below is given OnDismiss as its end method, so it has to bear being
    // called more than once.
    if (m_asAnim.empty()) return OnDismiss();
    for (const Handle<AnimationController>& anim : m_asAnim) {
        if (anim->IsOutAnimationEnd()) continue;
        anim->SetOnEndMethod(Object(), "OnDismiss");
        anim->PlayOutAnimation();
    }
}

void ShopComListBase::OnSelect(Handle<ShopComListItem> row) {
    for (int i = 0; i < UseCount(); ++i) Get(i)->Select(Get(i) == row, false);
    // UpdateDetail reads m_sCenterObj, so the new row has to be stored before the call.
    m_sCenterObj = row;
    UpdateDetail();
    SystemSound::Play(SystemSound::kPress);
}

Ref<ShopComDetail> ShopComListBase::SelectDetail() const {
    // Null means either that no row is selected or that the contents of the selected one have not
    // arrived.
    if (!m_sCenterObj || !m_sCenterObj->Info()) return nullptr;
    const auto cached = m_sDetailList.find(m_sCenterObj->Info()->DF);
    return cached == m_sDetailList.end() ? nullptr : cached->second->sDetail;
}

void ShopComListBase::UpdateDetail() {
    if (!m_sCenterObj || !m_sCenterObj->Info()) return;
    // The DF is copied into the reply's callback, because the selection may have moved on by the
    // time the answer comes.
    const int df = m_sCenterObj->Info()->DF;
    if (const auto cached = m_sDetailList.find(df); cached != m_sDetailList.end())
        return ReceiveDetailInfo(cached->second);
    NetworkManager::ShopComShow(df, {this, [this, df](Ref<ShopComShowResponse> res) { OnShowReply(df, res); }});
}

void ShopComListBase::OnShowReply(int df, Ref<ShopComShowResponse> res) {
    if (res->ERR != 0) return;
    // The list may have been filled with other products during the request; a reply for one that
    // is no longer listed is dropped.
    const Ref<ShopComInfo::Data> product = m_asList.Find([df](const auto& data) { return data->DF == df; });
    if (!product) return;
    // A reply without a body is stored as an empty detail, so readers of the cache need not test
    // sDetail for null.
    const auto item = MakeRef(ShopComItem{product, res->API ? res->API : MakeRef<ShopComDetail>()});
    // An entry that is already there stays, for instance when the same product was requested
    // twice; the stored one is what gets passed on below.
    m_sDetailList.try_emplace(df, item);
    // A reply for a row the player has left is kept for later but not shown.
    if (m_sCenterObj && m_sCenterObj->Info() && m_sCenterObj->Info()->DF == df) ReceiveDetailInfo(m_sDetailList[df]);
}

void ShopComListBase::UpdateInfo() {
    if (!m_sCenterObj) return;
    m_sCenterObj->Init(m_sCenterObj->Info(), m_eTab);
    // Init takes the selection mark off the row, so it has to be set again afterwards.
    m_sCenterObj->Select(true, true);
}

// --- The list of a tab

List<Ref<ShopComInfo::Data>> ShopComListView::Ordered(const List<Ref<ShopComInfo::Data>>& products) {
    auto ordered = products.FindAll([](const auto& product) { return static_cast<bool>(product); });
    // Buyable products come first, by rising DF. Two sold-out ones compare as equal in both
    // directions, which keeps the comparison a valid ordering. With 7 and 3 buyable and 5 sold
    // out, the result is 3, 7, 5.
    ordered.Sort([](const auto& a, const auto& b) {
        const bool aBuyable = a->IsEnableBuy(), bBuyable = b->IsEnableBuy();
        if (aBuyable != bBuyable) return aBuyable;
        return aBuyable && a->DF < b->DF;
    });
    return ordered;
}

void ShopComListView::Init(EShopComKind kind, const List<Ref<ShopComInfo::Data>>& products) {
    Object()->SetActive(true);
    m_eTab = kind;
    m_asList = Ordered(products);
    // The ether shop's buttons take the top of the view first, so that its rows are laid out and scrolled below them.
    SetActiveSortFilterButton(IsDispSortFilterBtn(static_cast<int>(kind)));
    Clear();
    for (const Ref<ShopComInfo::Data>& product : m_asList) GetObject()->Init(product, kind);
    // Passing false also removes the comparer that an earlier ether-shop sort may have left on the
    // layout.
    Reposition(false, nullptr);

    m_sCenterObj = UseCount() > 0 ? Get(0) : nullptr;
    for (int i = 0; i < UseCount(); ++i) Get(i)->Select(i == 0, true);
    if (const Handle<ScrollView> scroll = Scroll()) {
        scroll->ResetPosition();
        scroll->StopSpring();
    }
    // Captions, arrow, colour and dialog are reset together, because the rows above were just laid
    // out unfiltered and in the default order.
    ChangeButtonLabel(cs_DEFAULT_SORT_BUTTON_TEXT, cs_DEFAULT_FILTER_BUTTON_TEXT);
    if (m_goEtherShopSortButtonOrderSprite) m_goEtherShopSortButtonOrderSprite->SetActive(false);
    AdjustFilterButtonColor(false);
    if (m_sEtherShopSortFilterDialog) m_sEtherShopSortFilterDialog->Refresh();

    m_sDetail->Object()->SetActive(true);
    // Clears what the panel showed before, so that it is not seen beside the new list while the
    // contents are being fetched.
    m_sDetail->Init();
    UpdateDetail();
    m_goNoneText->SetActive(m_asList.empty());
    Bringin();
}

void ShopComListView::OnWake() {
    ShopComListBase::OnWake();
    // Kept before SetActiveSortFilterButton first overwrites the margin; it is the value given
    // back on tabs without the two buttons.
    if (const Handle<UiRect> rect = Object()->Get<UiRect>()) m_vNormalScrollViewSize = rect->margin;
}

// --- The ether shop's sort and filter

void ShopComListView::SetActiveSortFilterButton(bool isEtherShop) {
    if (m_goEtherShopSortButton) m_goEtherShopSortButton->SetActive(isEtherShop);
    if (m_goEtherShopFilterButton) m_goEtherShopFilterButton->SetActive(isEtherShop);
    if (const Handle<UiRect> rect = Object()->Get<UiRect>())
        rect->margin = isEtherShop ? m_vEtherShopScrollViewSize : m_vNormalScrollViewSize;
}

void ShopComListView::ChangeButtonLabel(const std::string& sort, const std::string& filter) {
    if (const Handle<Label> label = CaptionOf(m_goEtherShopSortButton)) label->text = sort;
    if (const Handle<Label> label = CaptionOf(m_goEtherShopFilterButton)) label->text = filter;
}

void ShopComListView::OnEtherShopSort() {
    // Both buttons report to the same callback, so this flag tells ExecuteEtherShopSortFilter
    // whose caption to renew.
    m_bIsSortSelect = true;
    m_sEtherShopSortFilterDialog->InitSort({this, &ShopComListView::UpdateDetailList});
}

void ShopComListView::OnEtherShopFilter() {
    m_bIsSortSelect = false;
    m_sEtherShopSortFilterDialog->InitFilter({this, &ShopComListView::UpdateDetailList});
}

void ShopComListView::UpdateDetailList() {
    List<int> missing = List<int>::Empty();
    for (int i = 0; i < UseCount(); ++i) {
        const Handle<ShopComListItem> row = Get(i);
        // Only ether products whose contents are not cached are asked for. Once all are known,
        // later sorts and filters run without a request.
        if (row->IsEtherShopItem() && !m_sDetailList.contains(row->Info()->DF)) missing.Add(row->Info()->DF);
    }
    if (missing.empty()) return ExecuteEtherShopSortFilter();
    NetworkManager::ShopComSummary(missing, {this, &ShopComListView::OnSummary});
}

void ShopComListView::OnSummary(Ref<ShopComSummaryResponse> res) {
    // On an error the rows keep their present order and visibility.
    if (res->ERR != 0) return;
    // A reply without a list still settles the dialog: the products without contents fail every filter but "all".
    const List<Ref<ShopComDetailInfo>> summaries = res->API ? res->API->SDIL : List<Ref<ShopComDetailInfo>>();
    for (const Ref<ShopComDetailInfo>& summary : summaries) {
        if (!summary) continue;
        const Ref<ShopComInfo::Data> product =
            m_asList.Find([&](const auto& data) { return data && data->DF == summary->DF; });
        if (!product) continue;
        // Contents already cached are not replaced, and a summary without SCD is stored as an
        // empty detail.
        m_sDetailList.try_emplace(
            summary->DF, MakeRef(ShopComItem{product, summary->SCD ? summary->SCD : MakeRef<ShopComDetail>()}));
    }
    ExecuteEtherShopSortFilter();
}

bool ShopComListView::JudgeFilterByRewardKey(const ShopComDetail* detail, const List<int>& categories, int filter) {
    // This test has to come before the null check, so that "all" also passes products whose
    // contents are unknown. Below it, one match is enough: a currency when eWEALTH is set, or an
    // item whose category is listed.
    if ((filter & kEtherShopAll) == kEtherShopAll) return true;
    if (!detail) return false;
    if ((filter & static_cast<int>(ERewardTypeKind::eWEALTH)) && !detail->WTH.empty()) return true;
    return detail->ITM.Exists([&](const Ref<ShopComDetail::Item>& item) {
        // An item without a master row has no category to compare and so never matches.
        const Ref<MasterItem> row = item ? FindRow(MasterData::Item, item->DF) : nullptr;
        return row && categories.Contains(static_cast<int>(row->CATEG));
    });
}

void ShopComListView::SortEtherShop(List<Handle<ShopComListItem>>& rows, EEtherShopSort sort, bool descending) {
    // Within each group the key alone decides, in the chosen direction; equal keys keep their order.
    const auto less = [sort](const ShopComInfo::Data& a, const ShopComInfo::Data& b) {
        switch (sort) {
            case EEtherShopSort::eETHER:
                // Equal prices fall back to KANA, which is compared as a plain byte string.
                if (EtherPrice(a) != EtherPrice(b)) return EtherPrice(a) < EtherPrice(b);
                return std::string(a.KANA) < std::string(b.KANA);
            case EEtherShopSort::ePRODUCT_NAME: return std::string(a.KANA) < std::string(b.KANA);
            case EEtherShopSort::eDF: return a.DF < b.DF;
        }
        return false;
    };
    rows.Sort([&](const Handle<ShopComListItem>& x, const Handle<ShopComListItem>& y) {
        const ShopComInfo::Data& a = *x->Info();
        const ShopComInfo::Data& b = *y->Info();
        const bool aBuyable = a.IsEnableBuy(), bBuyable = b.IsEnableBuy();
        // Decided before the direction is looked at, so sold-out products stay last in a
        // descending sort too.
        if (aBuyable != bBuyable) return aBuyable;
        // The arguments are swapped rather than the result negated. Negation would put each of two
        // equal products before the other, which a sort comparison must not do.
        return descending ? less(b, a) : less(a, b);
    });
}

void ShopComListView::ExecuteEtherShopSortFilter() {
    // Starts from the rows in use, not just the visible ones, so products hidden by the previous
    // filter can come back.
    List<Handle<ShopComListItem>> rows = List<Handle<ShopComListItem>>::Empty();
    for (int i = 0; i < UseCount(); ++i)
        if (Get(i)->IsEtherShopItem()) rows.Add(Get(i));
    const EtherShopSortFilterDialog& dialog = *m_sEtherShopSortFilterDialog;
    const int filter = static_cast<int>(dialog.RewardFilterKind());

    // The mark is taken off first, because the selected row may be filtered out or lose its place
    // at the top.
    if (m_sCenterObj) m_sCenterObj->Select(false, false);
    for (const Handle<ShopComListItem>& row : rows) row->Object()->SetActive(false);

    const List<int> categories = ERewardTypeKindExtension::CreateItemCategoryKey(dialog.RewardFilterKind());
    List<Handle<ShopComListItem>> kept = rows.FindAll([&](const Handle<ShopComListItem>& row) {
        // A product still missing from the cache is judged with a null detail, so it passes only
        // when the filter is "all".
        const auto cached = m_sDetailList.find(row->Info()->DF);
        const ShopComDetail* detail = cached == m_sDetailList.end() ? nullptr : cached->second->sDetail.Get();
        return JudgeFilterByRewardKey(detail, categories, filter);
    });
    SortEtherShop(kept, dialog.SortKind(), dialog.OrderKind() == EOrder::eDESC);

    for (const Handle<ShopComListItem>& row : kept) row->Object()->SetActive(true);
    // The first kept row becomes the selection; if the filter kept none, this is null and the
    // branch below sends the panel out.
    m_sCenterObj = kept.At(0);

    if (m_bIsSortSelect)
        ChangeSortButton();
    else
        ChangeFilterButton();

    if (m_sCenterObj) {
        m_goNoneText->SetActive(false);
        m_sCenterObj->Select(true, true);
        UpdateDetail();
    } else {
        m_sDetail->Dismiss();
        m_goNoneText->SetActive(true);
    }
    // The layout compares scene objects, so the sorted rows are turned into a list of them, and a
    // row's place in it is its rank. The lambda holds its own copy because the layout keeps the
    // comparer after this method returns.
    const List<Handle<SceneObject>> order = kept.Map([](const auto& row) { return row->Object(); });
    Reposition(true,
               [order](Handle<SceneObject> a, Handle<SceneObject> b) { return order.IndexOf(a) < order.IndexOf(b); });
    if (const Handle<ScrollView> scroll = Scroll()) {
        scroll->ResetPosition();
        scroll->StopSpring();
    }
}

void ShopComListView::Reposition(bool sorting,
                                 std::function<bool(Handle<SceneObject>, Handle<SceneObject>)> comparison) {
    // Without sorting the comparer is set to null, so the layout goes back to its own order.
    if (const Handle<ChildLayout> grid = m_trRoot ? m_trRoot->Get<ChildLayout>() : nullptr)
        grid->comparer = sorting ? std::move(comparison) : nullptr;
    UIListView::Reposition();
}

void ShopComListView::ChangeSortButton() {
    const EtherShopSortFilterDialog& dialog = *m_sEtherShopSortFilterDialog;
    const EEtherShopSort sort = dialog.SortKind();
    const Handle<Label> label = CaptionOf(m_goEtherShopSortButton);
    if (label)
        label->text = sort == EEtherShopSort::eETHER          ? "エーテル順"
                      : sort == EEtherShopSort::ePRODUCT_NAME ? "名前順"
                                                              : "";
    if (m_goEtherShopSortButtonOrderSprite) {
        m_goEtherShopSortButtonOrderSprite->SetActive(true);
        // One arrow serves both directions: it is turned by 180 degrees for ascending order and
        // left as drawn for descending.
        m_goEtherShopSortButtonOrderSprite->SetLocalEuler({0, 0, dialog.OrderKind() == EOrder::eASC ? 180.0f : 0.0f});
    }
}

void ShopComListView::ChangeFilterButton() {
    const bool all =
        (static_cast<int>(m_sEtherShopSortFilterDialog->RewardFilterKind()) & kEtherShopAll) == kEtherShopAll;
    if (const Handle<Label> label = CaptionOf(m_goEtherShopFilterButton))
        label->text = all ? "絞り込みなし" : "絞り込み中";
    AdjustFilterButtonColor(!all);
}

void ShopComListView::AdjustFilterButtonColor(bool isFiltering) {
    if (m_sFilterButtonSprite) m_sFilterButtonSprite->sprite = isFiltering ? "button_small_on" : "button_small";
    const Handle<Label> label = CaptionOf(m_goEtherShopFilterButton);
    if (!label) return;
    // Both branches set the same three properties, since the label keeps the look it was given
    // last.
    if (isFiltering) {
        label->color = Color::White();
        label->effectColor = Color(0, 0, 0, 122 / 255.0f);
        label->effectDistance = {-1, -1};
    } else {
        label->color = Color::FromRgb(0x6f2409);
        label->effectColor = Color::FromRgb(0xffffec);
        label->effectDistance = {1, 1};
    }
}

void ShopComListView::UpdateDetail() {
    // The panel starts to leave before the base looks for contents; with cached ones DispDetail
    // starts at once and relies on that animation being under way.
    m_sDetail->Dismiss();
    ShopComListBase::UpdateDetail();
}

void ShopComListView::ReceiveDetailInfo(Ref<ShopComItem>) {
    StartRoutine(DispDetail());
}

Routine ShopComListView::DispDetail() {
    // The contents change only after the out animation has ended, so the player does not see them
    // switch. Several quick selections can each start this routine; all of them read the row
    // selected at the end of the wait.
    co_await WaitUntil{[this] { return m_sDetail->IsAnimationEnd(); }};
    if (!m_sCenterObj || !m_sCenterObj->Info()) co_return;
    const auto cached = m_sDetailList.find(m_sCenterObj->Info()->DF);
    // The selected product may still be waiting for its reply, which will start this routine
    // again.
    if (cached == m_sDetailList.end()) co_return;
    m_sDetail->Init(m_eTab, cached->second);
    co_await NextFrame{};
    m_sDetail->Bringin();
}

void ShopComListView::Dismiss() {
    // The panel is sent out here because the base animates only the controllers in m_asAnim.
    m_sDetail->Dismiss();
    ShopComListBase::Dismiss();
}

void ShopComListView::OnDismiss() {
    ShopComListBase::OnDismiss();
    // The panel is switched off only at the end of closing, so its out animation can be seen; Init
    // switches it on again.
    m_sDetail->Object()->SetActive(false);
}
