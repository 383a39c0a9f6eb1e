// The lists beside the item popup's card: how the item is obtained, and the recipes that use it.
#pragma once

#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class Label;
class Picture;
class Sprite;
class UIScrollListArrow;
struct FairyItemInfo;
struct MasterItem;

class ItemDetailHowtoGetItem : public Component {
public:
    enum class EKind { ePICKUP, eALTER, eSHOP, eDROP };

    void InitPickup(Ref<FairyItemInfo> fairyInfo);
    void InitAlter(const Ref<MasterItem>& master);
    void InitShop();
    void InitDrop();

    EKind Kind() const { return m_eKind; }
    Ref<FairyItemInfo> FairyInfo() const { return m_sFairyInfo; }
    // The tickets to spend.
    int UseNum() const { return m_iTicketNum; }

    // Keeps the count within what the player holds.
    void OnUpdateTicket();
    void OnAddTicket();
    void OnDecTicket();

private:
    void Show(EKind kind, std::string title, bool canGo);
    void SetTickets(int count);

    Handle<Label> m_sTitle;
    Handle<Button> m_sGotoButton;
    Handle<Button> m_sUseTicketButton;
    Handle<Label> m_sTicketNum;

    int m_iTicketNum = 0;
    int m_iMaxTicketNum = 0;
    EKind m_eKind = EKind::ePICKUP;
    Ref<FairyItemInfo> m_sFairyInfo;
};

class ItemDetailHowtoGet : public UIListViewBase<ItemDetailHowtoGetItem> {
public:
    void Init(int itemDF, Ref<FairyItemInfo> pickupInfo);
    // After the player's tickets have changed.
    void UpdateInfo();

private:
    Handle<Label> m_sTicketNum;
    Handle<UIScrollListArrow> m_sArrow;
};

class ItemDetailAlterListItem : public Component {
public:
    void Init(const Ref<MasterItem>& master, bool unlock);
    int RecipeID() const { return m_iRecipeID; }

private:
    void ShowStatus(const MasterItem& recipe);

    Handle<SceneObject> m_goLock;
    Handle<SceneObject> m_goUnlock;
    Handle<Button> m_sButton;
    Handle<Label> m_sName;
    Handle<Label> m_sStatus;
    Handle<Sprite> m_sStatusBg;
    Handle<Label> m_sHaveNum;
    Handle<SceneObject> m_goNewMark;
    Handle<Picture> m_txIcon;
    int m_iRecipeID = 0;
};

class ItemDetailAlterList : public UIListViewBase<ItemDetailAlterListItem> {
public:
    // Shown by priority, those not learnt yet last.
    void Init(const List<Ref<MasterItem>>& recipes);
};
