/*
 * Runs the gacha screen: the list selects a gacha, requests its detail unless m_vShowList already
 * holds it by id, and the detail panel then turns through its pages on a timer. Each showing goes
 * through DispDetail, which waits for the leaving animation, fills the panel for the gacha
 * selected by then and brings it in. ShopGachaDetail turns pages from OnUpdate only while
 * ShopManager::s_bUpdateLineup is set. Prices show one offer for each sell group that has any
 * left, and each row checks every frame whether the player holds enough.
 */
#include "game/shop/gacha/shop_gacha_list.h"

#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/base/unicode.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/boot/scene_tools.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/row/item_bar.h"
#include "game/net/api/network_manager.h"
#include "game/quests/board/quest_event_list.h"
#include "game/shop/gacha/shop_gacha_equip_info.h"
#include "game/shop/gacha/shop_menu_gacha.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_model.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_banner.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/swipe_check.h"
#include "game/ui/widgets/ui_page_grid.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(ShopGachaListItem, Component, FIELDS(m_sName, m_goEvent, m_goSelectMark))
COMPONENT(ShopGachaPriceItem, Component,
          FIELDS(m_sCount, m_goWealthRoot, m_sPrice, m_goTicketRoot, m_sTikectPrice, m_sTikectNum, m_goLimitWindow,
                 m_sLimitWinBase, m_sLimit, m_atxPriceIcon, m_goCompensationMark, m_sButton))
COMPONENT(ShopGachaPriceList, UIListView)
COMPONENT(ShopGachaDetail, Component,
          FIELDS(m_sName, m_sPeriod, m_txBannerL, m_sModel, m_sPrice, m_sCoordinate, m_sEquipInfo, m_sPage,
                 m_sNextPageCollider, m_txCharaAllTexture, m_sChangeAnim, m_goBannerRoot, m_goCharaRoot, m_goPickupRoot,
                 m_agoInfoObject, m_sAnim),
          METHODS(OnNext))
COMPONENT(ShopGachaCallNum, Game_UI_Status_Base, FIELDS(m_sFree, m_sCompensation))
COMPONENT(ShopGachaList, UIListView, FIELDS(m_sDetail), METHODS(OnSelect))

namespace {

constexpr int kMostTicketsShown = 99999;
constexpr int kTagCharWidth = 21;
constexpr int kTagPadding = 45;

// GetWealth counts the compensation share as well, as ShopGachaCallNum::Measure relies on, so a
// PAYONLY sale must look at that share alone: with 500 held, 120 of it compensation, 120 can be
// spent on it.
int Held(const GachaInfo::SellInfo& sell) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return sell.PAYONLY > 0 ? state->GetWealthCompensation(sell.WTHDF) : state->GetWealth(sell.WTHDF);
}

// A limit of 0 means no limit. Both the total and the daily count must have room: with DAY_LMT 1
// and DAY_CNT 1 the sale is out even if WL_LMT is 0.
bool IsAvailable(const GachaInfo::SellInfo& sell) {
    return (sell.WL_LMT == 0 || sell.WL_CNT < sell.WL_LMT) && (sell.DAY_LMT == 0 || sell.DAY_CNT < sell.DAY_LMT);
}

}  // namespace

// --- An entry

void ShopGachaListItem::Init(Ref<GachaInfo::Data> info) {
    m_sInfo = std::move(info);
    m_goEvent->SetActive(m_sInfo->MRK && m_sInfo->MRK->EVE > 0);
    m_sName->text = m_sInfo->NAME;
    m_goSelectMark->SetActive(false);
}

void ShopGachaListItem::Select(bool select, bool) {
    m_goSelectMark->SetActive(select);
}

// --- A price

bool ShopGachaPriceItem::IsTicket() const {
    return m_sSellInfo->WTHDF != static_cast<int>(EWealthKind::eCALL) &&
           m_sSellInfo->WTHDF != static_cast<int>(EWealthKind::eETHER);
}

void ShopGachaPriceItem::Init(Ref<GachaInfo::SellInfo> sell, int step) {
    m_sSellInfo = std::move(sell);
    m_sCount->text = std::to_string(m_sSellInfo->LOTCNT) + "回";
    m_iStep = step;
    const bool ticket = IsTicket();
    if (ticket) {
        m_sTikectPrice->text = UIDefine::GetPriceText(m_sSellInfo->WTHCNT);
        m_sTikectNum->text = Format::Number(
            std::clamp(GameStateManager::Instance()->GetWealth(m_sSellInfo->WTHDF), 0, kMostTicketsShown), "N0");
    } else {
        m_sPrice->text = UIDefine::GetPriceText(m_sSellInfo->WTHCNT);
    }
    m_goTicketRoot->SetActive(ticket);
    m_goWealthRoot->SetActive(!ticket);
    m_goCompensationMark->SetActive(IsCompensation());
    SetLimitText(step);
    if (const Ref<MasterWealth> row = FindRow(MasterData::Wealth, m_sSellInfo->WTHDF))
        for (const Handle<Picture>& icon : m_atxPriceIcon)
            UIAssetBundleTexture::Regist(UIDefine::GetWealthIconPath(row->ICON), icon, true);
}

// The daily limit wins over the total one, and a step of 1 or more wins over the size of the total
// limit: WL_LMT 3 gives 2回目 at step 2 and 3回限定 at step 0.
std::string ShopGachaPriceItem::LimitText(const GachaInfo::SellInfo& sell, int step) {
    if (sell.DAY_LMT >= 1) return "1日" + std::to_string(sell.DAY_LMT) + "回限定";
    if (sell.WL_LMT < 1) return "";
    if (step >= 1) return std::to_string(step) + "回目";
    return sell.WL_LMT == 1 ? "初回限定" : std::to_string(sell.WL_LMT) + "回限定";
}

void ShopGachaPriceItem::SetLimitText(int step) {
    // Hidden first, so that a reused row without a limit does not keep its last tag.
    m_goLimitWindow->SetActive(false);
    const std::string text = LimitText(*m_sSellInfo, step);
    if (text.empty()) return;
    m_sLimit->text = text;
    // The width follows the character count: the four characters of 初回限定 give 21 * 4 + 45 = 129.
    m_sLimitWinBase->size.x = static_cast<float>(kTagCharWidth * Unicode::Length(text) + kTagPadding);
    m_goLimitWindow->SetActive(true);
}

void ShopGachaPriceItem::OnUpdate() {
    if (!m_sSellInfo) return;
    // Holdings are read again every frame, so the button follows spending without a new Init; the
    // colour update is registered only when the state flips.
    const bool enable = Held(*m_sSellInfo) >= m_sSellInfo->WTHCNT;
    if (enable == m_sButton->interactable) return;
    m_sButton->interactable = enable;
    UIWidgetUpdateColor::Regist(m_sButton->Object());
}

// --- The prices

List<ShopGachaPriceList::Offer> ShopGachaPriceList::Offers(const List<Ref<GachaInfo::SellInfo>>& sells) {
    List<int> groups;
    for (const Ref<GachaInfo::SellInfo>& sell : sells)
        if (sell && !groups.Contains(sell->SELLGRPID)) groups.Add(sell->SELLGRPID);
    List<Offer> offers;
    for (const int group : groups) {
        auto members = sells.FindAll([group](const auto& sell) { return sell && sell->SELLGRPID == group; });
        members.Sort([](const auto& a, const auto& b) { return a->SELLID < b->SELLID; });
        // The lowest SELLID still within its limits stands for the group. If the first of two
        // sales, each with WL_LMT 1, has been bought once, the second is offered and the step is 1
        // + 1 + 0 = 2. A group with nothing left gives no offer.
        const auto offered = members.Find([](const auto& sell) { return IsAvailable(*sell); });
        if (!offered) continue;
        int step = 1;
        for (const auto& member : members) step += member->WL_CNT;
        offers.Add({offered, step});
    }
    return offers;
}

void ShopGachaPriceList::Init(const List<Ref<GachaInfo::SellInfo>>& sells) {
    Clear();
    for (const Offer& offer : Offers(sells)) Create(offer.sell, offer.step);
    Reposition();
}

void ShopGachaPriceList::Create(Ref<GachaInfo::SellInfo> sell, int step) {
    const Handle<ShopGachaPriceItem> item = GetObject();
    item->Init(std::move(sell), step);
    // The lesson's step points at the first draw.
    if (!Tutorial::IsDone(eTutorial::Main07_Gacha001))
        item->Object()->GetOrAdd<TutorialButton>()->SetDummyName("Gacha1ren_Btn");
}

// --- The detail

void ShopGachaDetail::Init() {
    for (const Handle<SceneObject>& object : m_agoInfoObject) object->SetActive(false);
    m_sEquipInfo->Object()->SetActive(false);
    m_sCoordinate->Object()->SetActive(false);
    m_txCharaAllTexture->Object()->SetActive(false);
    m_sModel->SetEnable(false);
    // Without a detail OnUpdate turns no page, so the panel stays blank until the other Init fills
    // it.
    m_sInfo = nullptr;
    m_sDetail = nullptr;
    m_pageList.Clear();
}

// With its year, as the events write their ends, since a gacha may run into a later year.
std::string ShopGachaDetail::EndText(std::string_view end) {
    const std::optional<DateTime> date = DateTime::Parse(end);
    return date ? QuestEventListItem::LimitText(*date, GameStateManager::Instance()->sServerTime()) : "";
}

void ShopGachaDetail::Init(Ref<GachaInfo::Data> info, Ref<ShopGachaShow> detail) {
    for (const Handle<SceneObject>& object : m_agoInfoObject) object->SetActive(true);
    m_sNextPageCollider->GetOrAdd<SwipeCheck>()->Init({this, &ShopGachaDetail::OnNext});
    m_sInfo = std::move(info);
    m_sDetail = std::move(detail);
    m_sName->text = m_sInfo->NAME;
    m_sPeriod->text = m_sInfo->PRD ? EndText(m_sInfo->PRD->END) : "";
    UpdatePrice();
    const std::string large = m_sInfo->BNR_L ? std::string(m_sInfo->BNR_L->IMG) : "";
    if (Util::IsUrl(large))
        UIBanner::Regist(large, m_txBannerL, true, true);
    else
        UIAssetBundleTexture::Regist(kBannerFolder + large, m_txBannerL);
    // No wait is left, so the next OnUpdate that is allowed to turn pages shows the first page at
    // once.
    m_fWaitTime = 0;
    m_bNextDir = true;

    // The banner page comes first, so even a gacha without pickups has one page; coordinates,
    // items and characters follow in that order.
    m_pageList = {PageInfo{.banner = m_sInfo->BNR ? std::string(m_sInfo->BNR->IMG) : ""}};
    if (const Ref<ShopGachaShow::PickupInfo> pickup = m_sDetail->PKU) {
        for (const auto& coordinate : pickup->CRD)
            if (coordinate) m_pageList.Add({.kind = EKind::eCOODINATE, .coordinate = coordinate});
        for (const auto& item : pickup->ITM)
            if (item) m_pageList.Add({.kind = EKind::eITEM, .item = item});
        for (const auto& chara : pickup->CHR)
            if (chara) m_pageList.Add({.kind = EKind::eCHARA, .chara = chara});
    }
    m_sPage->Init(m_pageList.Count());
    // One before the first page: a forward step in InitNextInfo takes it to (-1 + 1 + n) % n = 0.
    m_iPage = -1;
}

void ShopGachaDetail::OnUpdate() {
    // The timer stands still too, so a page resumes with the time it had left once a window over
    // it closes.
    if (!ShopManager::s_bUpdateLineup) return;
    m_fWaitTime -= Time::Delta();
    if (m_sDetail && m_fWaitTime <= 0) InitNextInfo();
}

void ShopGachaDetail::OnNext(bool next) {
    SystemSound::Play(SystemSound::kSwitch);
    m_bNextDir = next;
    // The turn itself is left to OnUpdate, so a swipe made while turning is held takes effect when
    // it is released.
    m_fWaitTime = 0;
}

void ShopGachaDetail::InitNextInfo() {
    const int d = m_bNextDir ? 1 : -1;
    // The direction counts for one turn; after a swipe back the timer goes forward again.
    m_bNextDir = true;
    m_fWaitTime = kPageSeconds;
    if (m_pageList.empty()) return;
    const int count = m_pageList.Count();
    // Adding the count keeps the left side from going negative: stepping back from page 0 of 4
    // gives (0 - 1 + 4) % 4 = 3.
    m_iPage = (m_iPage + d + count) % count;
    m_sPage->Change(m_iPage);
    const PageInfo& page = m_pageList[m_iPage];
    switch (page.kind) {
        case EKind::eBANNER: return InitLineup(EKind::eBANNER);
        case EKind::eCHARA: return UpdatePage(page.chara);
        case EKind::eCOODINATE: return UpdatePage(page.coordinate);
        case EKind::eITEM: return UpdatePage(page.item);
    }
}

void ShopGachaDetail::UpdatePage() {
    InitLineup(EKind::eBANNER);
}

void ShopGachaDetail::UpdatePage(const Ref<ShopGachaShow::Chara>& chara) {
    InitLineup(EKind::eCHARA);
    m_sEquipInfo->Init(chara);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(chara->DF, EFeel::eDEFAULT), m_txCharaAllTexture);
    m_sModel->Init(*chara);
    m_sChangeAnim->ResetTweenForward();
}

void ShopGachaDetail::UpdatePage(const Ref<ShopGachaShow::Coordinate>& coordinate) {
    InitLineup(EKind::eCOODINATE);
    m_sModel->Init(*coordinate);
    m_sCoordinate->Init(*coordinate, m_sDetail->PKU);
}

void ShopGachaDetail::UpdatePage(const Ref<ShopGachaShow::Item>& item) {
    InitLineup(EKind::eITEM);
    m_sEquipInfo->Init(m_sInfo, item);
    m_sModel->Object()->SetActive(true);
    if (const Ref<MasterItem> master = FindRow(MasterData::Item, item->DF)) {
        if (master->CATEG == ECategory::eWEAPON)
            m_sModel->Init(master);
        else
            m_sModel->InitModel(master, item->QTY);
    }
    m_sChangeAnim->ResetTweenForward();
}

// Each root is set for every kind, so what is visible does not depend on the page before.
void ShopGachaDetail::InitLineup(EKind kind) {
    m_goPickupRoot->SetActive(kind != EKind::eBANNER);
    m_goBannerRoot->SetActive(kind == EKind::eBANNER);
    m_sModel->SetEnable(kind != EKind::eBANNER);
    m_sCoordinate->Object()->SetActive(kind == EKind::eCOODINATE);
    // A coordinate's page lists its pieces in the place of an item's or a character's information.
    m_sEquipInfo->Object()->SetActive(kind == EKind::eITEM || kind == EKind::eCHARA);
    m_goCharaRoot->SetActive(kind == EKind::eCHARA);
    m_txCharaAllTexture->Object()->SetActive(kind == EKind::eCHARA);
}

void ShopGachaDetail::UpdatePrice() {
    if (m_sInfo) m_sPrice->Init(m_sInfo->SELL);
}

void ShopGachaDetail::Bringin() {
    Object()->SetActive(true);
    m_sAnim->PlayInAnimation();
}

void ShopGachaDetail::Dismiss() {
    m_sAnim->PlayOutAnimation(false);
}

bool ShopGachaDetail::IsAnimationEnd() const {
    return m_sAnim->IsAnimationEnd();
}

// --- The gems held

void ShopGachaCallNum::Measure() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    constexpr int kCall = static_cast<int>(EWealthKind::eCALL);
    m_iCompensation = state->GetWealthCompensation(kCall);
    m_iFree = state->GetWealth(kCall) - m_iCompensation;
}

void ShopGachaCallNum::OnEnable() {
    Measure();
    // The shown numbers start at the true ones, so enabling the display does not count from an old
    // value.
    m_iDispFree = m_iFree;
    m_iDispCompensation = m_iCompensation;
    m_sFree->text = Format::Number(m_iFree, "N0");
    m_sCompensation->text = Format::Number(m_iCompensation, "N0");
}

void ShopGachaCallNum::OnUpdate() {
    Measure();
    Lerp(m_sFree, m_iDispFree, m_iFree);
    Lerp(m_sCompensation, m_iDispCompensation, m_iCompensation);
}

// --- The list

void ShopGachaList::Init(Ref<GachaInfoList> info) {
    m_sInfo = std::move(info);
    Clear();
    for (const Ref<GachaInfo>& category : m_sInfo->CTG)
        for (const Ref<GachaInfo::Data>& gacha : category->LIST)
            if (gacha) GetObject()->Init(gacha);
    Reposition();
    m_sCenterObj = UseCount() > 0 ? Get(0) : nullptr;
    if (m_sCenterObj) m_sCenterObj->Select(true, true);
    // Blanked before the request, so nothing of an earlier gacha shows while the answer is on its
    // way or when the list is empty.
    m_sDetail->Init();
    UpdateDetail();
}

void ShopGachaList::OnEnable() {
    // Only a cached detail comes back here; for one still loading, ReceiveDetailInfo starts the
    // display.
    if (m_sCenterObj && m_vShowList.contains(m_sCenterObj->Info()->DF)) StartRoutine(DispDetail());
}

void ShopGachaList::OnSelect(Handle<ShopGachaListItem> target) {
    for (int i = 0; i < UseCount(); ++i) Get(i)->Select(Get(i) == target, false);
    m_sCenterObj = target;
    // Must come before UpdateDetail: DispDetail waits for this animation to end, so that the old
    // content has left before it is replaced.
    m_sDetail->Dismiss();
    SystemSound::Play(SystemSound::kPress);
    UpdateDetail();
}

void ShopGachaList::UpdateDetail() {
    if (!m_sCenterObj) return;
    const int df = m_sCenterObj->Info()->DF;
    if (m_vShowList.contains(df)) {
        StartRoutine(DispDetail());
        return;
    }
    // The id is held by value, so the answer is filed under the gacha it was asked for even if the
    // selection has moved.
    const Callback<Ref<ShopGachaShowResponse>> onReply{
        this, [this, df](Ref<ShopGachaShowResponse> res) { ReceiveDetailInfo(df, res); }};
    if (Tutorial::IsDone(eTutorial::Main07_Gacha001))
        NetworkManager::GachaShow(df, onReply);
    else
        GlobalCoroutine::Go(TutorialWait(df, onReply));
}

Routine ShopGachaList::TutorialWait(int df, Callback<Ref<ShopGachaShowResponse>> onReply) {
    // The icon is requested again in each frame of the wait, and the detail request goes out in
    // the same frame in which the timer runs out.
    for (float timer = ShopMenuGacha::kTutorialWaitSec;;) {
        ConnectingIcon::DispRequest("Connecting");
        timer -= Time::Delta();
        if (timer <= 0) break;
        co_await NextFrame{};
    }
    NetworkManager::GachaShow(df, onReply);
}

void ShopGachaList::ReceiveDetailInfo(int df, Ref<ShopGachaShowResponse> res) {
    // A failed answer is not cached, so choosing the gacha again sends a new request.
    if (res->ERR != 0) return;
    // An answer without content is cached as an empty record, because the detail panel reads its
    // pickups from the record and needs one.
    m_vShowList[df] = res->API ? res->API : MakeRef<ShopGachaShow>();
    // An answer for a gacha no longer selected only fills the cache.
    if (m_sCenterObj && m_sCenterObj->Info()->DF == df) StartRoutine(DispDetail());
}

Routine ShopGachaList::DispDetail() {
    co_await WaitUntil{[this] { return m_sDetail->IsAnimationEnd(); }};
    // The selection is read after the wait, so quick changes end on the last choice; if that one
    // is not loaded yet, its own answer starts this routine again.
    if (!m_sCenterObj) co_return;
    const auto shown = m_vShowList.find(m_sCenterObj->Info()->DF);
    if (shown == m_vShowList.end()) co_return;
    m_sDetail->Init(m_sCenterObj->Info(), shown->second);
    co_await NextFrame{};
    m_sDetail->Bringin();
}

void ShopGachaList::UpdatePrice() {
    // Only the price rows are rebuilt; the current page and its timer stay.
    m_sDetail->UpdatePrice();
}
