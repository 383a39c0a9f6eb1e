// ProductManager: the shop that sells the paid currency through the platform store, within the monthly spending limit
// of the player's age class.
#pragma once

#include "game/messages/home/product.h"
#include "game/net/api/replies.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Button;
class HomeBannerManager;
class Label;
class ProductCheckAge;
class Sprite;

class ProductItem : public Component {
public:
    void Init(Ref<ProductInfo> info);
    Ref<ProductInfo> Info() const { return m_sInfo; }

private:
    Handle<Sprite> m_sIcon;
    Handle<Label> m_sName;
    Handle<Label> m_sTotal;
    Handle<Label> m_sGetNum;
    Handle<Label> m_sBonus;
    Handle<Label> m_sPrice;
    Handle<Label> m_sLimit;
    Handle<Button> m_sBuyButton;
    Handle<SceneObject> m_goLimited;
    Handle<SceneObject> m_goDetailButton;
    Ref<ProductInfo> m_sInfo;
};

class ProductManager : public UIListViewBase<ProductItem> {
public:
    static Handle<ProductManager> Create();
    // Fetches the products and opens the shop on them.
    static void Request(Callback<> onGotoShop = nullptr, Callback<> onGotoGacha = nullptr);

    // What the detail of a pack lists.
    static std::string DetailText(const ProductInfo& item);

    // The ways to the item shop and to the gacha show only when they are given.
    void Init(Ref<ProductInfoList> info, Callback<> onGotoShop, Callback<> onGotoGacha);

    void OnBuy(Handle<ProductItem> row);
    void OnDetail(Handle<ProductItem> row);
    void OnGotoShop();
    void OnGotoGacha();
    void OnClose() { Dismiss(); }
    void OnFundSettlementInfo();
    void OnSpecifiedCommercialTransactionInfo();
    void OnCloseEnd();

    Ref<ProductInfoList> Info() const { return m_sInfo; }

private:
    void Bringin();
    void Dismiss();
    void UpdateHave();
    void OnCheckAge(EButtonKind result, int ageClass);
    void OnBuyConfirm();
    void OnConfirm(EButtonKind result);
    void PurchaseResult(Ref<ProductPurchaseResponse> res);

    List<Handle<AnimationController>> m_asAnim;
    Handle<HomeBannerManager> m_sBanner;
    Handle<ProductCheckAge> m_sCheckAgeWindow;
    Handle<Label> m_sTotal;
    Handle<Label> m_sFree;
    Handle<Label> m_sCompensation;
    Handle<SceneObject> m_goGotoShop;
    Handle<SceneObject> m_goGotoGacha;
    Ref<ProductInfoList> m_sInfo;
    Ref<ProductInfo> m_sBuyItem;
    Callback<> m_sGotoShop;
    Callback<> m_sGotoGacha;
};
