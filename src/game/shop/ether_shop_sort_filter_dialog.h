// EtherShopSortFilterDialog: how the ether shop's products are ordered and which kinds of reward the list keeps. It
// opens in one of two modes, sort or filter; the list reads the choice when it closes. Nothing is stored: every fill
// of the list resets it.
#pragma once

#include "engine/base/callback.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/quest.h"
#include "game/ui/ui_window_base.h"

class Label;
class Toggle;

enum class EEtherShopSort { ePRODUCT_NAME, eETHER, eDF };

class EtherShopSortFilterDialog : public UIWindowBase {
public:
    static constexpr int kLayer = 26;

    EOrder OrderKind() const { return m_eOrderKind; }
    EEtherShopSort SortKind() const { return m_eSortKind; }
    ERewardTypeKind RewardFilterKind() const { return m_eRewardFilterKind; }

    void Refresh();
    void InitSort(Callback<> onClose);
    void InitFilter(Callback<> onClose);
    void OnClose() override;

    void OnChangeSortKind(Handle<Toggle> toggle);
    void OnChangeOrderKind(Handle<Toggle> toggle);
    void OnChangeRewardFilterKind(Handle<Toggle> toggle);
    void OnClickRewardFilterKindAll();

    void OnWake() override;

private:
    void UpdateAllButtonLabel();

    List<Handle<Toggle>> m_vSortToggle;
    List<Handle<Toggle>> m_vOrderToggle;
    List<Handle<Toggle>> m_vRewardFilterToggle;
    Handle<SceneObject> m_goSortRoot;
    Handle<SceneObject> m_goFilterRoot;
    Handle<Label> m_sTitle;
    Handle<Label> m_sRewardFilterAllButtonLabel;
    EOrder m_eOrderKind = EOrder::eASC;
    EEtherShopSort m_eSortKind = EEtherShopSort::eDF;
    ERewardTypeKind m_eRewardFilterKind = ERewardTypeKind::eETHER_SHOP_ALL;
    Callback<> m_sOnCloseEvent;
};
