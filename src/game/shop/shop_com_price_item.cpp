/*
 * Fills one price button and keeps it in step with the player's currencies. Init and InitMulti
 * each store a price list, pick the current price and let InitPrice set the label, icons and
 * enabled state from it. UpdateInfo then refreshes that state, and only a multi button may switch
 * to another price there.
 */
#include "game/shop/shop_com_price_item.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/ui/widgets/ui_widget_update_color.h"

COMPONENT(ShopComPriceItem, Component, FIELDS(m_sButton, m_sPrice, m_txWealthIcon, m_txFaceIcon, m_sCompensation))

bool ShopComPriceItem::IsPayable(const ShopComInfo::ShopSellInfo& price) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // A paid-only price of 100 with 80 held in GetWealthCompensation is refused, even when
    // GetWealth returns 300.
    const int held = price.PAYONLY > 0 ? state->GetWealthCompensation(price.WTHDF) : state->GetWealth(price.WTHDF);
    return held >= price.WTHCNT;
}

void ShopComPriceItem::Init(List<Ref<ShopComInfo::ShopSellInfo>> prices) {
    m_bMulti = false;
    m_vPriceList = std::move(prices);
    // Only IsEnableBuy decides here, so a price the player can't afford is still shown, with the
    // button disabled.
    m_sCurrentPrice = m_vPriceList.Find([](const auto& price) { return price && price->IsEnableBuy(); });
    // With nothing left to buy, the last price stays on show on a disabled button.
    if (!m_sCurrentPrice && !m_vPriceList.empty()) m_sCurrentPrice = m_vPriceList.back();
    InitPrice();
}

void ShopComPriceItem::InitMulti(List<Ref<ShopComInfo::ShopSellInfo>> prices) {
    m_bMulti = true;
    m_vPriceList = std::move(prices);
    m_sCurrentPrice = ChooseMulti();
    if (!m_sCurrentPrice) m_sCurrentPrice = m_vPriceList.At(0);
    InitPrice();
    // Comes after InitPrice, which hands the face icon to SetWealthIcon.
    m_txFaceIcon->Object()->SetActive(false);
}

Ref<ShopComInfo::ShopSellInfo> ShopComPriceItem::ChooseMulti() const {
    return m_vPriceList.Find([](const auto& price) { return IsBuyableAndPayable(price); });
}

void ShopComPriceItem::InitPrice() {
    // Label and icons keep their old content when there is no price.
    if (!m_sCurrentPrice) return SetEnable(false);
    m_sPrice->text = UIDefine::GetPriceText(m_sCurrentPrice->WTHCNT);
    GameUtil::SetWealthIcon(m_sCurrentPrice->WTHDF, m_txWealthIcon, m_txFaceIcon);
    const bool paidOnly = m_sCurrentPrice->PAYONLY > 0;
    m_sCompensation.goRoot->SetActive(paidOnly);
    if (paidOnly) {
        ShowHave();
        GameUtil::SetWealthIcon(m_sCurrentPrice->WTHDF, m_sCompensation.txWealthIcon, m_sCompensation.txFaceIcon);
    }
    SetEnable(IsBuyableAndPayable(m_sCurrentPrice));
}

void ShopComPriceItem::ShowHave() {
    m_sCompensation.sHave->text =
        Format::Number(GameStateManager::Instance()->GetWealthCompensation(m_sCurrentPrice->WTHDF), "N0");
}

void ShopComPriceItem::UpdateInfo() {
    if (m_bMulti) {
        // Another price means another label and currency icon, not only another state.
        const auto chosen = ChooseMulti();
        // A null choice means no price is payable now: the button keeps its last price and the
        // check below disables it.
        if (chosen && chosen != m_sCurrentPrice) {
            m_sCurrentPrice = chosen;
            InitPrice();
            m_txFaceIcon->Object()->SetActive(false);
            return;
        }
    }
    if (!m_sCurrentPrice) return;
    if (m_sCurrentPrice->PAYONLY > 0) ShowHave();
    const bool enable = IsBuyableAndPayable(m_sCurrentPrice);
    // Acts on a change only, so the colour update isn't registered on every call.
    if (enable != m_sButton->interactable) SetEnable(enable);
}

void ShopComPriceItem::SetEnable(bool enable) {
    m_sButton->interactable = enable;
    UIWidgetUpdateColor::Regist(m_sButton->Object());
}
