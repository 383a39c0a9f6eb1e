// The item shop's list of a tab: ShopComListBase keeps the selected row and fetches and caches what each product
// gives; ShopComListView is the list of every tab beside its detail panel; ShopComListItem is one row.
#pragma once

#include <functional>
#include <map>

#include "engine/base/date_time.h"
#include "engine/scene/routine.h"
#include "game/messages/home/item_shop.h"
#include "game/shop/ether_shop_sort_filter_dialog.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Label;
class Picture;
class ShopComDetailWindow;
class Sprite;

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

    // The ether shop's order of `rows`: those that can still be bought first, then by the dialog's key.
    static void SortEtherShop(List<Handle<ShopComListItem>>& rows, EEtherShopSort sort, bool descending);
    // Whether a product whose contents are `detail` passes the filter `filter`.
    static bool JudgeFilterByRewardKey(const ShopComDetail* detail, const List<int>& categories, int filter);
    static bool IsDispSortFilterBtn(int kind) { return kind == ShopComListItem::kEtherShop; }

    void Init(EShopComKind kind, const List<Ref<ShopComInfo::Data>>& products);
    void UpdateDetail() override;
    void ReceiveDetailInfo(Ref<ShopComItem> item) override;
    void Dismiss() override;
    // The panel goes with the list, so that it takes no touches meant for the other tab's.
    void OnDismiss() override;

    // Sets the grid's order, by `comparison` or by the hierarchy, and lays the rows out.
    void Reposition(bool sorting, std::function<bool(Handle<SceneObject>, Handle<SceneObject>)> comparison);
    void OnEtherShopSort();
    void OnEtherShopFilter();
    void SetActiveSortFilterButton(bool isEtherShop);
    void ChangeButtonLabel(const std::string& sort, const std::string& filter);

    void OnWake() override;

    static constexpr const char* cs_DEFAULT_SORT_BUTTON_TEXT = "並び替え";
    static constexpr const char* cs_DEFAULT_FILTER_BUTTON_TEXT = "絞り込み";

private:
    Routine DispDetail();
    void UpdateDetailList();
    void OnSummary(Ref<ShopComSummaryResponse> res);
    void ExecuteEtherShopSortFilter();
    void ChangeSortButton();
    void ChangeFilterButton();
    void AdjustFilterButtonColor(bool isFiltering);

    Handle<ShopComDetailWindow> m_sDetail;
    Handle<EtherShopSortFilterDialog> m_sEtherShopSortFilterDialog;
    Vec4 m_vNormalScrollViewSize{0};  // the list's margins, as the template gives them
    Vec4 m_vEtherShopScrollViewSize{0};
    Handle<SceneObject> m_goEtherShopSortButton;
    Handle<SceneObject> m_goEtherShopFilterButton;
    Handle<SceneObject> m_goEtherShopSortButtonOrderSprite;
    Handle<Sprite> m_sFilterButtonSprite;
    Handle<SceneObject> m_goNoneText;
    bool m_bIsSortSelect = false;
};
