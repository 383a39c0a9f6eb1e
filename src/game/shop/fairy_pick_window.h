// FairyPickWindow: sends a fairy out to gather in a chosen area, for tickets. FairyPickManager is its select page:
// the areas, the chosen one and the number of tickets to use; the result page, in fairy_pick_result.h, shows what the
// picks brought back.
#pragma once

#include "engine/base/callback.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class FairyPickResultWindow;
class Label;
class Toggle;
class ToggledObjects;
class UIRepeatButton;
class UITweenReset;
struct FairyItemInfo;
struct InventoryList;

class FairyPickAreaItem : public Component {
public:
    // The name of the dungeon or the field area; empty for one that the tables lack.
    static std::string AreaNameOf(const FairyItemInfo& info);

    void Init(Ref<FairyItemInfo> info, bool select);
    std::string AreaName() const;
    bool IsSelect() const;
    Ref<FairyItemInfo> Data() const { return m_sData; }

private:
    Handle<Label> m_sName;
    Handle<ToggledObjects> m_sToggleObj;
    Handle<Toggle> m_sToggle;
    Ref<FairyItemInfo> m_sData;
};

class FairyPickManager : public UIListViewBase<FairyPickAreaItem> {
public:
    static constexpr const char* csKEY = "FAIRY_AREA";
    static constexpr int kMostTickets = 10;

    void Init(const List<Ref<FairyItemInfo>>& areaList, Callback<Ref<InventoryList>> onCloseEnd);
    void UpdateTicket();
    void UpdateAddDecStatus();

    void OnDecide();
    void OnAddTicket();
    void OnDecTicket();
    void OnSelect(Handle<FairyPickAreaItem> target);
    void OnClose();
    void OnCloseEnd();
    // For development: asks for the areas and opens the page with them, without a close callback.
    void Debug();

    int UseNum() const { return m_iUseNum; }

private:
    void ShowUseNum();

    Handle<UITweenReset> m_sAnim;
    Handle<Label> m_sHaveNum;
    Handle<Label> m_sGotoAreaName;
    Handle<Label> m_sUseNum;
    Handle<UIRepeatButton> m_sUpButton;
    Handle<UIRepeatButton> m_sDownButton;
    Handle<Button> m_sDecideButton;
    int m_iUseNum = 1;
    int m_iUseMaxNum = 0;
    Callback<Ref<InventoryList>> m_sOnCloseEvent;
    Ref<InventoryList> m_sAddInventory;
};

class FairyPickWindow : public Component {
public:
    void Init(List<Ref<FairyItemInfo>> param, Callback<Ref<InventoryList>> onCloseEnd);
    Handle<FairyPickManager> SelectWindow() const { return m_sSelectWindow; }
    Handle<FairyPickResultWindow> ResultWindow() const { return m_sResultWindow; }

private:
    Handle<FairyPickManager> m_sSelectWindow;
    Handle<FairyPickResultWindow> m_sResultWindow;
};
