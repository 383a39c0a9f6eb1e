// The item shop's equipment tab: its list view, and the detail panel whose pages turn through the product's lineup
// and each piece of equipment in it, shown with its name, stars and status and tried on the shop's mannequin.
#pragma once

#include "game/shop/shop_com_detail.h"
#include "game/shop/shop_com_list.h"

class DialogActiveSkill;
class EquipAllStatus;
class EquipSkillItem;
class LimitBreakMark;
class ShopModel;
class UIPageGrid;
class UIScrollListArrow;

class ShopComEquipDetail : public ShopComDetailBase {
public:
    static constexpr float kPageSeconds = 18;

    // One page: the lineup, or one piece of equipment.
    struct PickupItemData {
        bool bAll = true;
        Ref<ShopComDetail::Item> sData;
    };

    void Init(EShopComKind kind, Ref<ShopComItem> detail) override;
    void Init() override;
    void OnNext(bool next);
    void InitNextInfo();
    void UpdatePage(const Ref<ShopComDetail::Item>& item);
    void OnDetail(Handle<EquipSkillItem> target);

    int Page() const { return m_iPage; }
    int PageCount() const { return m_vPageList.Count(); }
    bool IsNextDir() const { return m_bNextDir; }
    float WaitTime() const { return m_fWaitTime; }

    void OnWake() override;
    void OnUpdate() override;

private:
    Routine DispSkillDetail(Handle<DialogActiveSkill> diag);

    Handle<LimitBreakMark> m_sLimitbreakMark;
    Handle<Label> m_sName;
    Handle<SceneObject> m_goEquipInfoRoot;
    Handle<EquipAllStatus> m_sStatus;
    Handle<ShopModel> m_sModel;
    Handle<UIPageGrid> m_sPage;
    Handle<SceneObject> m_sNextPageCollider;
    float m_fWaitTime = 0;
    List<PickupItemData> m_vPageList = List<PickupItemData>::Empty();
    int m_iPage = -1;
    bool m_bNextDir = true;
};

class ShopComEquipListView : public ShopComListBase {
public:
    // The list scrolls only with more rows than fit.
    static constexpr int kRowsInView = 5;

    void Init(EShopComKind kind, const List<Ref<ShopComInfo::Data>>& list);
    void Bringin() override;
    void Dismiss() override;
    void OnDismiss() override;
    void UpdateDetail() override;
    void ReceiveDetailInfo(Ref<ShopComItem> detail) override;

private:
    Routine DispDetail();

    Handle<ShopModel> m_sModel;
    Handle<ShopComEquipDetail> m_sDetail;
    Handle<UIScrollListArrow> m_sArrow;
    Handle<SceneObject> m_goNoneText;
};
