// ShopMenuGacha: the gacha menu of the shop. It lists the gachas, runs a draw from the price button through the
// confirmation and the draw request to the presentation and its receipt, and replays a draw left unsettled.
#pragma once

#include <string>

#include "engine/scene/routine.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/shop/shop_menu_base.h"
#include "game/ui/button_kind.h"

class ShopGachaDetail;
class ShopGachaList;
class ShopGachaPriceItem;

class ShopMenuGacha : public ShopMenuBase {
public:
    // A layer that the interface's camera does not draw: the shop hides there behind the presentation.
    static constexpr int kHiddenLayer = 1;

    // What the confirmation asks before a draw of `price` on `info`.
    static std::string GetBuyConfirmText(const GachaInfo::Data& info, const GachaInfo::SellInfo& price);
    // Stable: by display order (gachas with one first), then the later sale start, then DF.
    static void SortGachas(List<Ref<GachaInfo::Data>>& gachas);
    // Whether a limited sell that can still be drawn can be paid now.
    static bool IsWorthABadge(const GachaInfo::SellInfo& sell);

    bool IsDispBadge() override;
    void Init() override;
    void Bringin() override;
    void Dismiss() override;
    void Restart() override;

    void OnClose() { m_eNext = EKind::eSELECT; }
    void SetGotoShopEvent(Callback<> gotoShop) { m_sOnGotoShop = std::move(gotoShop); }
    void OnGotoShop() { m_sOnGotoShop(); }
    void OnDecideBuy(Handle<ShopGachaPriceItem> item);
    void Buy(Handle<ShopGachaPriceItem> item);
    void OnLineup();
    void OnPrivacyPolicy();

    Ref<GachaInfoList> Info() const { return m_sInfo; }

    // Before the gacha's lesson is done its list is canned: it comes after this wait under the connecting indicator,
    // as a reply would, on a routine of its own so that hiding the menu meanwhile does not cut it off.
    static constexpr float kTutorialWaitSec = 0.2f;
    static Routine TutorialWait(Callback<Ref<GachaInfoResponse>> onReply);

private:
    void ReceiveInfo(Ref<GachaInfoResponse> res);
    void OnAPI_GachaLot(Ref<ShopGachaLotResponse> res);
    // Switches every button of the shop off, its back button too, or on again.
    void LockShop(bool lock);
    Routine DispGachaDirection(bool restartAfterDirection);
    void DispLotResultInfo();

    Handle<ShopGachaList> m_sList;
    Handle<ShopGachaDetail> m_sDetail;
    Callback<> m_sOnGotoShop;
    Handle<ShopGachaPriceItem> m_sBuyTarget;
    Ref<ShopGachaLotResponse> m_sLotResult;
    Ref<GachaInfoList> m_sInfo;
};
