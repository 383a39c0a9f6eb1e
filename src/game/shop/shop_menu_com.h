// ShopMenuCom: the item shop. It fetches the categories, shows one tab each and the products of the chosen tab, and
// runs a purchase from the price button through the confirmation to the refreshed row.
#pragma once

#include <string>

#include "engine/scene/routine.h"
#include "game/messages/home/item_shop.h"
#include "game/shop/shop_menu_base.h"
#include "game/ui/button_kind.h"

class Button;
class Label;
class ScrollView;
class ShopComEquipListView;
class ShopComListBase;
class ShopComListView;
class UIScrollListArrow;
class ShopComPriceItem;
class Toggle;
class ToggledObjects;

class ShopComTab : public Component {
public:
    void Init(int id, bool enable, bool select, bool ev);
    void Init(bool enable, bool select);
    int Kind() const { return m_iKind; }

private:
    Handle<Label> m_sName;
    int m_iKind = 0;
    Handle<Toggle> m_sToggle;
    Handle<ToggledObjects> m_sToggleObj;
    Handle<Button> m_sButton;
    Handle<SceneObject> m_goDisable;
    Handle<SceneObject> m_goEventMark;
};

class ShopMenuCom : public ShopMenuBase {
public:
    static constexpr int kDefaultTab = static_cast<int>(EShopComKind::eOTHER);
    // The tab that the next opening starts on.
    static inline int si_StartTab = kDefaultTab;

    // What the confirmation asks before a price is paid for a product whose contents are `detail`.
    static std::string ConfirmText(const ShopComInfo::Data& product, const ShopComDetail* detail,
                                   const ShopComInfo::ShopSellInfo& price);

    void Init() override;
    void Dismiss() override;
    void OnClose();
    void ChangeTab(Handle<ShopComTab> tab);
    void OnDecideConfirm(Handle<ShopComPriceItem> priceItem);
    void OnDecideBuy(Ref<ShopComInfo::ShopSellInfo> price);
    // Shows the arrows of the tab row at the ends that lie out of view.
    void ResetTab();

    EShopComKind SelectTab() const { return m_eSelectTab; }

private:
    void OnInfo(Ref<ShopComInfoResponse> res);
    void CreateTab();
    void InitTab(EShopComKind kind);
    Routine StartTab();
    Handle<ShopComListBase> ShownList() const;
    Ref<ShopComInfo> FindCategory(EShopComKind kind) const;
    void OnConfirm(EButtonKind result);
    void Buy();
    void OnBuy(Ref<BuyResponse> res);

    EShopComKind m_eSelectTab = EShopComKind::eOTHER;
    EShopComKind m_eNextTab = EShopComKind::eOTHER;
    Handle<ShopComListView> m_sListView;
    Handle<ShopComEquipListView> m_sEquipListView;
    List<Handle<ShopComTab>> m_vTabs;
    Handle<SceneObject> m_goTabPrefab;
    Handle<SceneObject> m_sTabGrid;
    Handle<ScrollView> m_sTabScroll;
    Handle<UIScrollListArrow> m_sTabScrollArrow;
    Ref<ShopComInfo::ShopSellInfo> m_sTarget;
    Ref<ShopComInfoList> m_sInfo;
};
