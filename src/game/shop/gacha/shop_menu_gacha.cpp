/*
 * Fetches and sorts the gachas, hands them to the list widget, and drives a draw from confirmation
 * to result as a chain of callbacks ending in one routine. Buy stores the chosen price item and
 * OnAPI_GachaLot the reply, and DispGachaDirection reads both. Restart enters the same routine
 * with a result kept in GameStateManager. The shop's buttons go off before the dialog or request
 * and come back on after a refusal, an error or the end of the presentation, so a new way out of
 * this chain has to unlock them as well.
 */
#include "game/shop/gacha/shop_menu_gacha.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/boot/scene_tools.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/util.h"
#include "game/home/academy_manager.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/shop/dialog_buy_confrim.h"
#include "game/shop/gacha/gacha_dir_manager.h"
#include "game/shop/gacha/shop_gacha_list.h"
#include "game/shop/shop_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/back_button.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(ShopMenuGacha, ShopMenuBase, FIELDS(m_sList, m_sDetail),
          METHODS(OnClose, OnGotoShop, OnDecideBuy, OnLineup, OnPrivacyPolicy))

namespace {

constexpr float kFade = 0.5f;

// Splits the live flow from the lesson: until the flag is set, Init takes its list through
// TutorialWait and OnDecideBuy skips the confirmation.
bool IsGachaTutorialDone() {
    return TutorialManager::Instance()->GetFlag(eTutorial::Main07_Gacha001);
}

}  // namespace

// --- Rules

std::string ShopMenuGacha::GetBuyConfirmText(const GachaInfo::Data& info, const GachaInfo::SellInfo& price) {
    const Ref<MasterWealth> currency = FindRow(MasterData::Wealth, price.WTHDF);
    std::string text = (currency ? std::string(currency->NAME) : "") + "を消費して\r\n";
    text += "[c][ff4040ff]" + std::string(info.NAME) + "[-][/c]を";
    text += std::to_string(price.LOTCNT) + "回引きますか？";
    // The daily limit takes precedence: with DAY_LMT 3 and DAY_CNT 1 the text offers 2 more today,
    // and the overall limit isn't mentioned. The overall remainder appears only when the sell is
    // alone in its group.
    if (price.DAY_LMT >= 1)
        text += "\r\n本日はあと" + std::to_string(price.DAY_LMT - price.DAY_CNT) + "回購入可能です）";
    else if (price.WL_LMT >= 1 && info.GetSellGroup(price.SELLGRPID).Count() == 1)
        text += "\r\n（あと" + std::to_string(price.WL_LMT - price.WL_CNT) + "回購入可能です）";
    return text;
}

// Both the display order and the start are compared as text. An empty value sorts behind a filled
// one for either key, and DF settles what is still equal, so the order doesn't depend on how the
// reply was arranged.
void ShopMenuGacha::SortGachas(List<Ref<GachaInfo::Data>>& gachas) {
    const auto start = [](const GachaInfo::Data& gacha) { return gacha.PRD ? std::string(gacha.PRD->STA) : ""; };
    gachas.Sort([&](const Ref<GachaInfo::Data>& a, const Ref<GachaInfo::Data>& b) {
        const std::string aOrder = a->DISPORDER, bOrder = b->DISPORDER;
        if (aOrder.empty() != bOrder.empty()) return !aOrder.empty();
        if (aOrder != bOrder) return aOrder < bOrder;
        const std::string aStart = start(*a), bStart = start(*b);
        if (aStart.empty() != bStart.empty()) return !aStart.empty();
        if (aStart != bStart) return aStart > bStart;
        return a->DF < b->DF;
    });
}

bool ShopMenuGacha::IsWorthABadge(const GachaInfo::SellInfo& sell) {
    if (!sell.IsLimited() || !sell.IsEnableLottery()) return false;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // A sell with PAYONLY set is measured against the compensation balance alone, any other
    // against the whole balance. Holding exactly the price is enough: 300 held for a price of 300
    // gives a badge.
    const int held = sell.PAYONLY > 0 ? state->GetWealthCompensation(sell.WTHDF) : state->GetWealth(sell.WTHDF);
    return held >= sell.WTHCNT;
}

bool ShopMenuGacha::IsDispBadge() {
    // Until a list has been received there is nothing to judge, so no badge shows.
    if (!m_sInfo) return false;
    for (const Ref<GachaInfo>& category : m_sInfo->CTG)
        for (const Ref<GachaInfo::Data>& gacha : category->LIST)
            for (const Ref<GachaInfo::SellInfo>& sell : gacha->SELL)
                if (sell && IsWorthABadge(*sell)) return true;
    return false;
}

// --- The menu

void ShopMenuGacha::Init() {
    // Stays false until ReceiveInfo gets a reply without an error; a failed request leaves it
    // false and the previous m_sInfo in place.
    m_bInit = false;
    m_eNext = EKind::eNONE;
    if (IsGachaTutorialDone())
        NetworkManager::GachaInfo({this, &ShopMenuGacha::ReceiveInfo});
    else
        GlobalCoroutine::Go(TutorialWait({this, &ShopMenuGacha::ReceiveInfo}));
}

Routine ShopMenuGacha::TutorialWait(Callback<Ref<GachaInfoResponse>> onReply) {
    // The time is taken off before each yield: with frames of 0.06 s the timer goes 0.14, 0.08,
    // 0.02, -0.04, so it yields three times and then sends the request. The indicator is requested
    // anew on each pass.
    for (float timer = kTutorialWaitSec;;) {
        ConnectingIcon::DispRequest("Connecting");
        timer -= Time::Delta();
        if (timer <= 0) break;
        co_await NextFrame{};
    }
    NetworkManager::GachaInfo(onReply);
}

void ShopMenuGacha::ReceiveInfo(Ref<GachaInfoResponse> res) {
    if (res->ERR != 0) return;
    m_bInit = true;
    // A reply without a body becomes an empty list, so m_sInfo is never null after a successful
    // reply.
    m_sInfo = res->API ? res->API : MakeRef<GachaInfoList>();
    // Sorts in place, and before m_sList->Init, since the list widget is given this same object.
    for (const Ref<GachaInfo>& category : m_sInfo->CTG) SortGachas(category->LIST);
    m_sList->Init(m_sInfo);
}

void ShopMenuGacha::Bringin() {
    ShopMenuBase::Bringin();
    m_sDetail->Bringin();
}

void ShopMenuGacha::Dismiss() {
    ShopMenuBase::Dismiss();
    m_sDetail->Dismiss();
}

void ShopMenuGacha::OnLineup() {
    WebViewWindow::Create()->Init(URLDefine::csGACHA_LINEUP());
}

void ShopMenuGacha::OnPrivacyPolicy() {
    WebViewWindow::Create()->Init(URLDefine::csRANDOM_POLICY());
}

// --- A draw

void ShopMenuGacha::OnDecideBuy(Handle<ShopGachaPriceItem> item) {
    const Handle<ShopGachaListItem> centred = m_sList->SelectItem();
    if (!centred) return;
    // The lesson goes straight to the request; Buy sets the lock itself because the line below is
    // not reached.
    if (!IsGachaTutorialDone()) return Buy(item);
    // The dialog answers once it has closed, and the back key passes over its buttons while it closes: the shop stays
    // open until the answer, and after a draw until its presentation is over. Closed under the draw, it would take the
    // presentation with it and leave the curtain down.
    LockShop(true);
    DialogBuyConfrim::Create(GetBuyConfirmText(*centred->Info(), *item->Info()),
                             static_cast<EWealthKind>(item->WealthKind()), item->Price(),
                             {this,
                              [this, item](EButtonKind result) {
                                  // On a decision the lock is kept and passes on to the request;
                                  // any other answer ends the purchase here and has to release it.
                                  if (result == EButtonKind::eDECIDE)
                                      Buy(item);
                                  else
                                      LockShop(false);
                              }},
                             item->IsCompensation());
}

// Needs a selected gacha, which OnDecideBuy checks for. The item is remembered because the reply
// carries only the response, while the later steps need the sell that was bought.
void ShopMenuGacha::Buy(Handle<ShopGachaPriceItem> item) {
    m_sBuyTarget = item;
    LockShop(true);
    NetworkManager::GachaLot(m_sList->SelectItem()->Info()->DF, item->SellId(), {this, &ShopMenuGacha::OnAPI_GachaLot});
}

void ShopMenuGacha::OnAPI_GachaLot(Ref<ShopGachaLotResponse> res) {
    if (res->ERR != 0) {
        // No presentation follows an error, so this is the only place left to give the buttons
        // back.
        LockShop(false);
        GameStateManager::Instance()->DispAnyPopup();
        return;
    }
    SystemSound::Play(eSoundID::menu_009);
    m_sLotResult = res;
    // Recorded on the sell before the presentation starts; the price buttons are refreshed from it
    // only afterwards, by UpdatePrice.
    if (m_sBuyTarget) m_sBuyTarget->Info()->AddLottery();
    StartRoutine(DispGachaDirection(false));
}

void ShopMenuGacha::LockShop(bool lock) {
    if (const Handle<ShopManager> shop = ShopManager::SharedInstance()) Util::SetEnableButton(shop->Object(), !lock);
}

// Wraps the stored result in a response of its own so that DispGachaDirection can read
// m_sLotResult just as after a fresh draw.
void ShopMenuGacha::Restart() {
    LockShop(true);
    m_sLotResult = MakeRef<ShopGachaLotResponse>();
    m_sLotResult->API = GameStateManager::Instance()->sGachaLotResult;
    StartRoutine(DispGachaDirection(true));
}

Routine ShopMenuGacha::DispGachaDirection(bool restartAfterDirection) {
    // Held false for the whole presentation and set back at the routine's last line, so an early
    // exit added between them must restore it.
    ShopManager::s_bUpdateLineup = false;
    // Keep what the presentation needs while the root is moved and the menu's own state changes.
    const Ref<ShopGachaLotResponse> lot = m_sLotResult;
    const Handle<ShopGachaListItem> centred = m_sList->SelectItem();
    const Ref<GachaInfo::Data> gacha = centred ? centred->Info() : nullptr;
    const Ref<GachaInfo::SellInfo> sell = m_sBuyTarget ? m_sBuyTarget->Info() : nullptr;

    LoadingManager::Enable(kFade);
    // The scene is loaded, and the shop and home hidden, only once the screen is fully black, so
    // the switch isn't seen.
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    Scenes::LoadAdditive(Resources::LoadTemplate(std::string("Scenes/") + GachaDirManager::kScene));
    // Gives the added scene a frame before GachaDirManager is searched for in it.
    co_await NextFrame{};
    const Handle<ShopManager> shop = ShopManager::SharedInstance();
    const Handle<Academy_Manager> home = SceneObject::FindFirst<Academy_Manager>();
    // Remembered before the move to the hidden layer; the whole shop tree gets this one layer back
    // at the end.
    const int shopLayer = shop ? shop->Object()->Layer() : 0;
    // Hidden, the shop must not close under the presentation, which is its routine: not even by the back key.
    if (shop) {
        Util::SetLayerRecursively(shop->Object(), kHiddenLayer);
        Util::SetEnableButton(shop->Object(), false);
    }
    if (home) home->Object()->SetActive(false);
    LoadingManager::Disable(kFade);
    const Handle<GachaDirManager> dir = SceneObject::FindFirst<GachaDirManager>();

    if (dir) {
        if (restartAfterDirection) {
            // A replay has only the stored result: no gacha, no sell, and 0 in place of the DF.
            co_await dir->StartRoutine(dir->Play(0, lot, nullptr, nullptr, true));
        } else {
            co_await dir->StartRoutine(dir->Play(gacha ? gacha->DF : 0, lot, sell, gacha, false));
        }
    }
    // Taken before the unload below, because dir belongs to the scene that is about to go.
    const Ref<ShopGachaDisassembleResponse> receipt = dir ? dir->DisassembleResponse() : nullptr;
    // The stored result is dropped only against a receipt. Without one it stays, and Restart can
    // present it again.
    if (receipt) GameStateManager::Instance()->sGachaLotResult = nullptr;

    LoadingManager::Enable(kFade);
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    Scenes::Unload(GachaDirManager::kScene);
    co_await NextFrame{};
    // A replay buys nothing in this menu, so its prices have not changed.
    if (!restartAfterDirection) m_sList->UpdatePrice();
    if (shop) {
        Util::SetLayerRecursively(shop->Object(), shopLayer);
        Util::SetEnableButton(shop->Object(), true);
    }
    if (home) home->Object()->SetActive(true);
    // The hall's windows came back as the newest: the back key is still the shop's, which stands in front of them.
    if (shop) BackButtonObserver::BringToFront(shop->Object());
    LoadingManager::Disable(kFade);

    // Items sent to the container are reported by the receipt after a replay and by the draw's own
    // response otherwise. The receipt may be null, hence the check below.
    const Ref<ResponseDataCommon> report = restartAfterDirection ? Ref<ResponseDataCommon>(receipt) : lot;
    if (report && report->INV_ADD && !report->INV_ADD->CON.empty())
        DialogCommon::CreateOKDialog("リュックがいっぱいのため、\r\nコンテナに送られました。",
                                     {this, [this](EButtonKind) { DispLotResultInfo(); }});
    else
        DispLotResultInfo();
    // Reached without waiting for the container dialog, whose answer triggers the notices later.
    ShopManager::s_bUpdateLineup = true;
}

void ShopMenuGacha::DispLotResultInfo() {
    GameStateManager::Instance()->DispAllNotice(false);
}
