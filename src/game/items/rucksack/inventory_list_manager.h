// InventoryListManager: the rucksack screen ("UI/Storage/Rucksack"). The player browses what is carried, sells it or,
// in a map area, throws it away, breaks it down at home, and buys more room. It is hidden between openings.
#pragma once

#include "game/items/rucksack/inventory_kinds.h"
#include "game/net/schema/inventory.h"
#include "game/ui/ui_window_base.h"

class Button;
class InventoryIcon;
class InventoryListRestoreList;
class InventoryListView;
class ItemBar;
class ItemDetailWindow;
class Label;

class InventoryListManager : public UIWindowBase {
public:
    using EInventoryEditKind = ::EInventoryEditKind;

    // Without `enableBack` the player cannot leave while the rucksack is over its capacity.
    void Init(Ref<InventoryList> inv, EInventoryEditKind kind, bool enableBack);
    bool IsActive() const { return Object()->IsActive(); }
    bool IsEnd() const { return !IsActive(); }

    void OnChangeTab(EInventoryMainTabKind categ);
    void OnChangeModeDisposeOrDrop() { SetMode(m_eDropKind); }
    void OnChangeModeRestore() { SetMode(EInventoryEditKind::eRESTORE); }
    void OnSelectAll();
    void OnDisposeOrDrop();
    void OnRestoreList();
    void OnRestore();
    void OnExpansion();
    // Returns to the mode that it was opened in, and from there closes.
    void OnClose() override;
    void OnCloseEnd() override;

private:
    void SetMode(EInventoryEditKind kind);
    void ShowMode();
    void UpdateInfo();
    void UpdateBackButton(bool always);

    void OnSelect(Handle<ItemBar> item);
    void OnDetail(Handle<ItemBar> item);
    void OnCloseDetail(Ref<InventoryList> addInventory, int updateFav, int gotoAlter);
    void OnAlterEnd(bool execute);

    void ConfirmParting(const char* question, Callback<> onYes);
    void OnDrop();
    void OnDispose();
    void Restore();
    void FinishParting(const List<int64_t>& ids);
    void OnExpansionFinish(int capacity);

    Handle<InventoryListView> m_sList;
    Handle<Label> m_sTitle;
    Handle<InventoryIcon> m_sIcon;
    List<Handle<InventoryMainTab>> m_asMainTabList;
    Handle<Button> m_sBackButton;
    Handle<SceneObject> m_goListButton;
    Handle<SceneObject> m_goRestoreModeButton;
    Handle<SceneObject> m_goDisposeDropButton;
    Handle<SceneObject> m_goRestoreButton;
    Handle<SceneObject> m_trItemDetailRoot;
    List<Handle<Label>> m_asSelectNum;
    List<Handle<Label>> m_asDisposeValue;
    List<Handle<Label>> m_asDisposeText;
    Handle<Label> m_sDisposeInfoText;
    Handle<Button> m_sDisposeButton;
    Handle<Button> m_sRestoreListButton;
    Handle<InventoryListRestoreList> m_sRestoreList;

    EInventoryEditKind m_eStartEditKind = EInventoryEditKind::eLIST;
    EInventoryEditKind m_eEditKind = EInventoryEditKind::eLIST;
    // How items are parted with here: eDROP or eDISPOSE.
    EInventoryEditKind m_eDropKind = EInventoryEditKind::eDISPOSE;
    Ref<InventoryList> m_sInventories;
    Handle<ItemDetailWindow> m_sItemDetailWindow;
    Handle<ItemBar> m_sDetailTarget;
    bool m_bEnableBack = false;
};
