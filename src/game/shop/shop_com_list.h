// The item shop's list of a tab: ShopComListBase keeps the selected row and fetches and caches what each product
// gives; ShopComListView is the list of every tab beside its detail panel; ShopComListItem is one row.
#pragma once

#include <map>

#include "engine/base/date_time.h"
#include "engine/scene/routine.h"
#include "game/messages/home/item_shop.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Label;
class Picture;
class ShopComDetailWindow;

// A product and what it gives.
struct ShopComItem {
    Ref<ShopComInfo::Data> sInfo = MakeRef<ShopComInfo::Data>();
    Ref<ShopComDetail> sDetail = MakeRef<ShopComDetail>();
};

class ShopComListItem : public Component {
public:
    void Init(Ref<ShopComInfo::Data> product, EShopComKind kind);
    void InitLimit();
    void Select(bool select, bool immediate);

    Ref<ShopComInfo::Data> Info() const { return m_sInfo; }
    bool IsEtherShopItem() const { return m_sInfo && m_sInfo->CATEG == kEtherShop; }
    bool IsTimeSale() const { return m_sInfo && m_sInfo->PRD && !m_sInfo->PRD->END.empty(); }

    // The text of the limit kind's label, for the number of purchases left.
    static std::string LimitText(EShopLimitKind kind, int left);
    // What the countdown of a time sale reads at `now`.
    static std::string CountdownText(const DateTime& end, const DateTime& now);

    void OnUpdate() override;

    static constexpr int kEtherShop = 7;

private:
    Handle<Picture> m_txImage;
    Handle<Picture> m_txItemIcon;
    Handle<Picture> m_txFaceIcon;
    Handle<Label> m_sName;
    Handle<Label> m_sLimitTime;
    Handle<SceneObject> m_goSaleMark;
    Handle<SceneObject> m_goSelectMark;
    Handle<SceneObject> m_goSoldOut;
    Handle<SceneObject> m_goEvent;
    Handle<SceneObject> m_sLimitGrid;
    Handle<SceneObject> m_goLimitPrefab;
    List<Handle<SceneObject>> m_vLimitList;
    Ref<ShopComInfo::Data> m_sInfo;
};

class ShopComListBase : public UIListViewBase<ShopComListItem> {
public:
    virtual bool IsDismissEnd() const { return !Object()->IsActive(); }
    virtual void Bringin();
    virtual void Dismiss();
    virtual void OnDismiss() { Object()->SetActive(false); }
    virtual void OnSelect(Handle<ShopComListItem> row);
    virtual void UpdateInfo();
    virtual void UpdateDetail();
    virtual void ReceiveDetailInfo(Ref<ShopComItem> item) = 0;
    virtual void OnOpenEnd() {}
    virtual void OnCloseEnd() { Object()->SetActive(false); }

    Handle<ShopComListItem> SelectItem() const { return m_sCenterObj; }
    Ref<ShopComDetail> SelectDetail() const;

    void OnDisable() override { m_sDetailList.clear(); }

protected:
    void OnShowReply(int df, Ref<ShopComShowResponse> res);

    List<Handle<AnimationController>> m_asAnim;
    List<Ref<ShopComInfo::Data>> m_asList;
    Handle<ShopComListItem> m_sCenterObj;
    EShopComKind m_eTab = EShopComKind::eOTHER;
    std::map<int, Ref<ShopComItem>> m_sDetailList;
};

class ShopComListView : public ShopComListBase {
public:
    // Products that can still be bought come first, by DF.
    static List<Ref<ShopComInfo::Data>> Ordered(const List<Ref<ShopComInfo::Data>>& products);

    void Init(EShopComKind kind, const List<Ref<ShopComInfo::Data>>& products);
    void UpdateDetail() override;
    void ReceiveDetailInfo(Ref<ShopComItem> item) override;
    void Dismiss() override;

private:
    Routine DispDetail();

    Handle<ShopComDetailWindow> m_sDetail;
    Handle<SceneObject> m_goNoneText;
};
