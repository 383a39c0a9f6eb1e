// The detail panel beside the item shop's list: a price button for each price group of the selected product, and
// the lineup of what it gives. A lineup row opens the item's card or the currency's description.
#pragma once

#include "engine/scene/routine.h"
#include "game/messages/home/item_shop.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class ItemBar;
class Label;
class ShopComPriceItem;
struct ShopComItem;

class ShopComLineupItem : public Component {
public:
    void Init(Ref<PresentWealthInfo> item);
    void Init(Ref<ShopComDetail::Item> item);
    void OnDetail(Handle<ItemBar> target);

private:
    Handle<ItemBar> Bar();
    Routine CheckDetailClose(Handle<SceneObject> wnd);

    Handle<SceneObject> m_trDetailWindowRoot;
    Handle<ItemBar> m_sItemBar;
    Ref<ShopComDetail::Item> m_sInfo;
    Ref<PresentWealthInfo> m_sWealthInfo;
};

class ShopComLineup : public UIListViewBase<ShopComLineupItem> {
public:
    void Init(Ref<ShopComItem> item);

private:
    Handle<Label> m_sTitle;
};

class ShopComDetailBase : public Component {
public:
    virtual void Init(EShopComKind kind, Ref<ShopComItem> detail);
    // Shows nothing.
    virtual void Init();

    void Bringin();
    void Dismiss();
    bool IsAnimationEnd() const;
    void SetAnimEnd();
    void MakePriceList(const List<List<Ref<ShopComInfo::ShopSellInfo>>>& groups);

    const List<Handle<ShopComPriceItem>>& PriceItems() const { return m_vPriceItem; }

    void OnWake() override;
    void OnUpdate() override;

protected:
    Handle<SceneObject> m_sPriceGrid;
    Handle<ShopComPriceItem> m_sPrefab;
    Handle<ShopComLineup> m_sLineup;
    Handle<AnimationController> m_sAnim;
    Ref<ShopComItem> m_sDetail;
    List<Handle<ShopComPriceItem>> m_vPriceItem;
};

class ShopComDetailWindow : public ShopComDetailBase {};
