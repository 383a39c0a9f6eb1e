#include "game/shop/gacha/shop_gacha_list.h"

#include "engine/base/format.h"
#include "engine/base/unicode.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_bar_list.h"
#include "game/net/api/network_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(ShopGachaListItem, Component, FIELDS(m_sName, m_goEvent, m_goSelectMark))
COMPONENT(ShopGachaPriceItem, Component,
          FIELDS(m_sCount, m_goWealthRoot, m_sPrice, m_goTicketRoot, m_sTikectPrice, m_sTikectNum, m_goLimitWindow,
                 m_sLimitWinBase, m_sLimit, m_atxPriceIcon, m_goCompensationMark, m_sButton))
COMPONENT(ShopGachaPriceList, UIListView)
COMPONENT(ShopGachaDetail, Component, FIELDS(m_sName, m_sPeriod, m_sPrice, m_sLineup, m_goInfoRoot))
COMPONENT(ShopGachaCallNum, Game_UI_Status_Base, FIELDS(m_sFree, m_sCompensation))
COMPONENT(ShopGachaList, UIListView, FIELDS(m_sDetail), METHODS(OnSelect))

namespace {

constexpr int kMostTicketsShown = 99999;
constexpr int kTagCharWidth = 21;
constexpr int kTagPadding = 45;

int Held(const GachaInfo::SellInfo& sell) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return sell.PAYONLY > 0 ? state->GetWealthCompensation(sell.WTHDF) : state->GetWealth(sell.WTHDF);
}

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

std::string ShopGachaPriceItem::LimitText(const GachaInfo::SellInfo& sell, int step) {
    if (sell.DAY_LMT >= 1) return "1日" + std::to_string(sell.DAY_LMT) + "回限定";
    if (sell.WL_LMT < 1) return "";
    if (step >= 1) return std::to_string(step) + "回目";
    return sell.WL_LMT == 1 ? "初回限定" : std::to_string(sell.WL_LMT) + "回限定";
}

void ShopGachaPriceItem::SetLimitText(int step) {
    m_goLimitWindow->SetActive(false);
    const std::string text = LimitText(*m_sSellInfo, step);
    if (text.empty()) return;
    m_sLimit->text = text;
    m_sLimitWinBase->size.x = static_cast<float>(kTagCharWidth * Unicode::Length(text) + kTagPadding);
    m_goLimitWindow->SetActive(true);
}

void ShopGachaPriceItem::OnUpdate() {
    if (!m_sSellInfo) return;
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
    GetObject()->Init(std::move(sell), step);
}

// --- The detail

void ShopGachaDetail::Init() {
    m_sInfo = nullptr;
    m_sDetail = nullptr;
    m_goInfoRoot->SetActive(false);
}

void ShopGachaDetail::Init(Ref<GachaInfo::Data> info, Ref<ShopGachaShow> detail) {
    m_sInfo = std::move(info);
    m_sDetail = std::move(detail);
    m_goInfoRoot->SetActive(true);
    m_sName->text = m_sInfo->NAME;
    m_sPeriod->text = m_sInfo->PRD && !m_sInfo->PRD->END.empty() ? Util::MakeDateSpan(m_sInfo->PRD->END) : "";
    UpdatePrice();
    m_sLineup->Clear();
    if (m_sDetail && m_sDetail->PKU)
        for (const Ref<ShopGachaShow::Item>& item : m_sDetail->PKU->ITM)
            if (item) m_sLineup->GetObject()->Init(item->DF, item->QTY, 0);
    m_sLineup->Reposition();
}

void ShopGachaDetail::UpdatePrice() {
    if (m_sInfo) m_sPrice->Init(m_sInfo->SELL);
}

void ShopGachaDetail::Bringin() {
    Object()->SetActive(true);
}

void ShopGachaDetail::Dismiss() {
    m_goInfoRoot->SetActive(false);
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
    m_sDetail->Init();
    UpdateDetail();
}

void ShopGachaList::OnSelect(Handle<ShopGachaListItem> target) {
    for (int i = 0; i < UseCount(); ++i) Get(i)->Select(Get(i) == target, false);
    m_sCenterObj = target;
    SystemSound::Play(SystemSound::kPress);
    UpdateDetail();
}

void ShopGachaList::UpdateDetail() {
    if (!m_sCenterObj) return;
    const int df = m_sCenterObj->Info()->DF;
    if (const auto shown = m_vShowList.find(df); shown != m_vShowList.end())
        return m_sDetail->Init(m_sCenterObj->Info(), shown->second);
    m_sDetail->Dismiss();
    NetworkManager::GachaShow(df, {this, [this, df](Ref<ShopGachaShowResponse> res) { ReceiveDetailInfo(df, res); }});
}

void ShopGachaList::ReceiveDetailInfo(int df, Ref<ShopGachaShowResponse> res) {
    if (res->ERR != 0) return;
    m_vShowList[df] = res->API ? res->API : MakeRef<ShopGachaShow>();
    if (m_sCenterObj && m_sCenterObj->Info()->DF == df) m_sDetail->Init(m_sCenterObj->Info(), m_vShowList[df]);
}

void ShopGachaList::UpdatePrice() {
    m_sDetail->UpdatePrice();
}
