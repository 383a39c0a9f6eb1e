/*
 * Lists the packs on sale as rows, leads a chosen one through the age, limit and confirmation
 * steps to the store, and refreshes the window after a successful purchase. Request fetches the
 * list and Init builds the rows; OnBuy then starts a chain of callbacks: OnCheckAge where needed,
 * OnBuyConfirm, OnConfirm and PurchaseResult. The chain shares m_sBuyItem, the pack being bought,
 * and m_sInfo, whose age class and monthly spending are kept current here so that the next
 * purchase is checked without another fetch. Closing goes through Dismiss, and OnCloseEnd destroys
 * the window.
 */
#include "game/shop/product_manager.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/home/home_banner_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/platform/fox_event_sender.h"
#include "game/platform/orv_manager.h"
#include "game/shop/product_check_age.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(ProductItem, Component,
          FIELDS(m_sIcon, m_sName, m_sTotal, m_sGetNum, m_sBonus, m_sPrice, m_sLimit, m_sBuyButton, m_goLimited,
                 m_goDetailButton))
COMPONENT(ProductManager, UIListView,
          FIELDS(m_asAnim, m_sBanner, m_sCheckAgeWindow, m_sTotal, m_sFree, m_sCompensation, m_goGotoShop,
                 m_goGotoGacha),
          METHODS(OnBuy, OnDetail, OnGotoShop, OnGotoGacha, OnClose, OnFundSettlementInfo,
                  OnSpecifiedCommercialTransactionInfo, OnCloseEnd))

namespace {

constexpr int kCall = static_cast<int>(EWealthKind::eCALL);
constexpr int kWealthReward = 2;
constexpr int kItemReward = 1;

}  // namespace

// --- A pack

void ProductItem::Init(Ref<ProductInfo> info) {
    m_sInfo = std::move(info);
    // An LMT below 1 means the pack has no purchase limit; left is then not positive and the
    // counter's parent is hidden. With LMT 3 and buyCnt 1 the label shows 2.
    const int left = m_sInfo->LMT - m_sInfo->buyCnt;
    m_sIcon->sprite = fmt::format("icon_call_{:02}", m_sInfo->ICON);
    m_sName->text = m_sInfo->NM;
    m_sPrice->text = "￥" + Format::Number(m_sInfo->PRC, "N0");
    m_sLimit->Object()->Parent()->SetActive(left > 0);
    m_sLimit->text = std::to_string(left);
    m_goLimited->SetActive(!m_sInfo->CLDT.empty());

    // In a kCall reward PRC is the paid part and CNT the free one: PRC 500 with CNT 100 gives
    // total 600 and free 100, and the bonus label splits that into 500 and 100.
    int total = 0, free = 0;
    bool more = false;
    for (const Ref<RewardInfoExt>& reward : m_sInfo->rewards) {
        if (reward->TYPE == kWealthReward && reward->DF == kCall) {
            total += reward->CNT + reward->PRC;
            free += reward->CNT;
        } else {
            // The labels count kCall alone, so a reward of another kind brings up the detail
            // button instead.
            more = true;
        }
    }
    m_sTotal->text = Format::Number(total, "N0");
    m_sGetNum->text = Format::Number(total, "N0");
    m_sBonus->text = free < 1 ? ""
                              : Format::Composite("(ジェム{0}+無償ジェム{1})", Format::Number(total - free, "N0"),
                                                  Format::Number(free, "N0"));
    m_goDetailButton->SetActive(more);
    // Zero padding makes name order agree with DSP order: 00007 comes before 00012.
    Object()->SetName(fmt::format("{:05}", m_sInfo->DSP));
}

// --- The shop

Handle<ProductManager> ProductManager::Create() {
    return Resources::Instantiate<ProductManager>("UI/UI_CallShop/UI_CallShop_Root",
                                                  Game_UI_Common::Instance()->m_trAlwaysRoot);
}

void ProductManager::Request(Callback<> onGotoShop, Callback<> onGotoGacha) {
    NetworkManager::ProductInfo(Unowned([onGotoShop, onGotoGacha](Ref<ProductInfoResponse> res) {
        // An error opens no window, while a reply without a body opens an empty shop, so Init gets
        // a list object either way.
        if (res->ERR == 0) Create()->Init(res->API ? res->API : MakeRef<ProductInfoList>(), onGotoShop, onGotoGacha);
    }));
}

void ProductManager::Init(Ref<ProductInfoList> info, Callback<> onGotoShop, Callback<> onGotoGacha) {
    m_sInfo = std::move(info);
    m_sGotoShop = std::move(onGotoShop);
    m_sGotoGacha = std::move(onGotoGacha);
    // An empty callback hides its button. OnGotoShop and OnGotoGacha call theirs without testing
    // it, so the button must not show without one.
    m_goGotoGacha->SetActive(static_cast<bool>(m_sGotoGacha));
    m_goGotoShop->SetActive(static_cast<bool>(m_sGotoShop));

    Clear();
    if (!m_sInfo->productList.IsNull()) {
        // A pack bought up to its limit gets no row: LMT 1 with buyCnt 1 is skipped, but LMT 0 is
        // kept whatever its count.
        for (const Ref<ProductInfo>& product : m_sInfo->productList)
            if (product && (product->LMT < 1 || product->buyCnt < product->LMT)) GetObject()->Init(product);
        Reposition();
    }
    m_sBanner->Init(m_sInfo->bannerList);
    UpdateHave();
    Bringin();
}

// The total holds paid and free units together, so the free label is the difference: 600 held with
// 500 paid shows 100. Call it again whenever the balance may have changed.
void ProductManager::UpdateHave() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const int total = state->GetWealth(kCall);
    const int paid = state->GetWealthCompensation(kCall);
    m_sTotal->text = Format::Number(total, "N0");
    m_sFree->text = Format::Number(total - paid, "N0");
    m_sCompensation->text = Format::Number(paid, "N0");
}

std::string ProductManager::DetailText(const ProductInfo& item) {
    const bool wealth = item.rewards.Exists([](const auto& reward) { return reward->TYPE == kWealthReward; });
    std::string text = std::string("以下のアイテム") + (wealth ? "と財貨" : "") + "が含まれています。\r\n\r\n";
    for (const Ref<RewardInfoExt>& reward : item.rewards) {
        if (reward->TYPE == kItemReward) {
            // A reward whose master row is not found keeps its line, with an empty name before the
            // count.
            const Ref<MasterItem> row = FindRow(MasterData::Item, reward->DF);
            text += (row ? std::string(row->NAME) : "") + "×" + std::to_string(reward->CNT) + "\r\n";
        } else if (reward->TYPE == kWealthReward) {
            const Ref<MasterWealth> row = FindRow(MasterData::Wealth, reward->DF);
            // The sum is split only when there is a paid part: PRC 500 and CNT 100 read ×600
            // followed by 500 paid and 100 free, while PRC 0 and CNT 100 read just ×100.
            text += (row ? std::string(row->NAME) : "") + "×" + std::to_string(reward->CNT + reward->PRC);
            if (reward->PRC > 0)
                text += "（有償：" + std::to_string(reward->PRC) + "＋無償：" + std::to_string(reward->CNT) + "）";
            text += "\r\n";
        }
    }
    return text;
}

void ProductManager::OnDetail(Handle<ProductItem> row) {
    DialogCommon::CreateDialog(DetailText(*row->Info()), nullptr);
}

// --- Buying

void ProductManager::OnBuy(Handle<ProductItem> row) {
    // Remembered here because the later callbacks carry only their own result, not the pack.
    m_sBuyItem = row->Info();
    if (m_sInfo->isRegisterAge == 0 && m_sInfo->ageClass != 0) return OnBuyConfirm();
    m_sCheckAgeWindow->Init(m_sInfo->ageRangeList, {this, &ProductManager::OnCheckAge});
}

// Cancelling changes nothing, so the next purchase asks again. A decided class is stored and
// isRegisterAge cleared, which lets OnBuy go straight to the confirmation from then on.
void ProductManager::OnCheckAge(EButtonKind result, int ageClass) {
    if (result != EButtonKind::eDECIDE) return;
    m_sInfo->ageClass = ageClass;
    m_sInfo->isRegisterAge = 0;
    OnBuyConfirm();
}

void ProductManager::OnBuyConfirm() {
    const int ageClass = m_sInfo->ageClass;
    const auto range =
        m_sInfo->ageRangeList.Find([ageClass](const auto& entry) { return entry->ageClass == ageClass; });
    // Without an entry for the class there is no limit to compare with, so the purchase stops
    // here.
    if (!range) {
        DialogCommon::CreateOKDialog("購入制限の情報を取得できませんでした。");
        return;
    }
    // Reaching the limit exactly is allowed: with a limit of 5000, 4500 spent plus 500 passes and
    // 4600 plus 500 is refused.
    if (m_sInfo->monthlyPay + m_sBuyItem->PRC > range->purchaseLimit) {
        DialogCommon::CreateOKDialog("今月の購入制限を超えるため購入できません。");
        return;
    }
    DialogCommon::CreateYesNODialog(std::string(m_sBuyItem->NM) + "を購入しますか？",
                                    {this, &ProductManager::OnConfirm});
}

void ProductManager::OnConfirm(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) {
        m_sBuyItem = nullptr;
        return;
    }
    ORVManager::GetInstance()->Purchase(std::string(m_sBuyItem->PRD), {this, &ProductManager::PurchaseResult});
}

void ProductManager::PurchaseResult(Ref<ProductPurchaseResponse> res) {
    // Taking the pack out first clears m_sBuyItem on failure as well, and a response that finds no
    // pack pending is ignored.
    const Ref<ProductInfo> bought = std::exchange(m_sBuyItem, nullptr);
    if (res->ERR != 0 || !bought) return;
    // OnBuyConfirm compares with this sum, so it has to grow with each purchase made in the open
    // window.
    m_sInfo->monthlyPay += bought->PRC;
    SystemSound::Play(eSoundID::menu_008);
    DialogCommon::CreateOKDialog("購入しました");
    FoxEventSender::SendPurchaseEvent(*bought);

    if (bought->LMT >= 1 && UseCount() > 0) {
        for (int i = 0; i < UseCount(); ++i) {
            if (Get(i)->Info() != bought) continue;
            const auto fresh =
                res->API ? res->API->productList.Find([&](const auto& p) { return p->PRD == bought->PRD; }) : nullptr;
            // The new count comes from the reply. If the reply does not list the pack, its row
            // stays as it was.
            if (!fresh) break;
            bought->buyCnt = fresh->buyCnt;
            if (bought->buyCnt < bought->LMT) {
                Get(i)->Init(bought);
            } else {
                Get(i)->Object()->SetActive(false);
                Reposition();
            }
            break;
        }
    }
    UpdateHave();
}

// --- Coming and going

void ProductManager::Bringin() {
    for (const Handle<AnimationController>& anim : m_asAnim) anim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void ProductManager::Dismiss() {
    for (int i = 0; i < m_asAnim.Count(); ++i) {
        // Only the first animation carries the end handler, so OnCloseEnd is not requested once
        // per animation. With no animations at all, the last line of this method calls it
        // directly, or the window would stay.
        if (i == 0) m_asAnim[i]->SetOnEndMethod(Object(), "OnCloseEnd");
        m_asAnim[i]->PlayOutAnimation();
    }
    SystemSound::Play(SystemSound::kClose);
    if (m_asAnim.empty()) OnCloseEnd();
}

void ProductManager::OnCloseEnd() {
    Destroy(Object());
}

void ProductManager::OnGotoShop() {
    Dismiss();
    m_sGotoShop();
}

void ProductManager::OnGotoGacha() {
    Dismiss();
    m_sGotoGacha();
}

void ProductManager::OnFundSettlementInfo() {
    WebViewWindow::Create()->Init(URLDefine::csSELLEMENT());
}

void ProductManager::OnSpecifiedCommercialTransactionInfo() {
    WebViewWindow::Create()->Init(URLDefine::csTRANSACTION_LAW());
}
