// ShopComPriceItem: one price button of the item shop's detail panel. It follows the player's currencies every frame.
#pragma once

#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/messages/home/item_shop.h"

class Button;

class ShopComPriceItem : public Component {
public:
    // The paid part of the currency that the player holds, shown for prices that take nothing else.
    struct Compensation {
        Handle<SceneObject> goRoot;
        Handle<Picture> txWealthIcon;
        Handle<Picture> txFaceIcon;
        Handle<Label> sHave;
        FIELDS(goRoot, txWealthIcon, txFaceIcon, sHave)
    };

    // Whether the player holds enough to pay: of the paid part alone for a paid-only price.
    static bool IsPayable(const ShopComInfo::ShopSellInfo& price);
    static bool IsBuyableAndPayable(const Ref<ShopComInfo::ShopSellInfo>& price) {
        return price && price->IsEnableBuy() && IsPayable(*price);
    }

    // One button for one price group.
    void Init(List<Ref<ShopComInfo::ShopSellInfo>> prices);
    // One button for several groups: it offers the first price that can be bought and paid.
    void InitMulti(List<Ref<ShopComInfo::ShopSellInfo>> prices);
    void InitPrice();
    void UpdateInfo();

    Ref<ShopComInfo::ShopSellInfo> Price() const { return m_sCurrentPrice; }
    const List<Ref<ShopComInfo::ShopSellInfo>>& PriceList() const { return m_vPriceList; }
    bool IsMulti() const { return m_bMulti; }

private:
    Ref<ShopComInfo::ShopSellInfo> ChooseMulti() const;
    void ShowHave();
    void SetEnable(bool enable);

    Handle<Button> m_sButton;
    Handle<Label> m_sPrice;
    Handle<Picture> m_txWealthIcon;
    Handle<Picture> m_txFaceIcon;
    Compensation m_sCompensation;
    List<Ref<ShopComInfo::ShopSellInfo>> m_vPriceList;
    Ref<ShopComInfo::ShopSellInfo> m_sCurrentPrice;
    bool m_bMulti = false;
};
