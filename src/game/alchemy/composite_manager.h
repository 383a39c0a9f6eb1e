// CompositeManager: the enhancement menu. The player picks a mode (material enhancement, forging, trait change), then
// an item among the server's candidates, which the enhancement dialog or the trait overwrite window takes over; when
// that closes, the menu updates its list from what it reports.
#pragma once

#include "engine/scene/component.h"
#include "game/items/picker/item_select_page.h"
#include "game/items/row/item_bar.h"
#include "game/items/sort/sort_define.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;
class Button;
class CompositeExecuteDialog;
class Grid;
class ItemDetailWindow;
class Label;
class LockMark;
class OverwriteSkillWindow;
class RecipeListTab;
class SortFilterWindow;
class SortStateInfo;
enum class ECategory;
struct CompositeMaterial;
struct MasterItem;
struct ResponseDataCommon;

// One item of a line: its tile, and a mark for a feed that carries a limit break.
class CompositeInventoryItem : public Component {
public:
    void Init(Ref<InventoryInfo> inventory, ItemBarEvent selectEvent, ItemBarEvent detailEvent);
    void Init(const Ref<CompositeMaterial>& mat, ItemBarEvent selectEvent, ItemBarEvent detailEvent);
    Handle<ItemBar> Item() const { return m_sItemBar; }
    const Ref<InventoryInfo>& Material() const { return m_sMaterial; }

    Handle<SceneObject> m_goLimitBreakMark;

private:
    Ref<InventoryInfo> m_sMaterial;
    Handle<ItemBar> m_sItemBar;
};

// The tile of one kind of material.
class CompositeKindItem : public ItemSelectPageKindItem {};

// One line of the list: six items or six kinds.
class CompositeListItem : public Component {
public:
    static constexpr int ciITEM_MAX = 6;

    void Reset();
    void InitKind(const List<int>& kindList, const InventoryList::Items& list);
    void InitInventory(const InventoryList::Items& list, ItemBarEvent selectEvent, ItemBarEvent detailEvent);
    void InitInventory(const List<Ref<CompositeMaterial>>& list, ItemBarEvent selectEvent, ItemBarEvent detailEvent);
    void UpdateSelect(const List<int64_t>& selection);
    void SetEnableTouch(bool enable);
    const List<Handle<CompositeInventoryItem>>& Cells() const { return m_vInventoryList; }

    Handle<SceneObject> m_goInventoryPrefab;
    Handle<SceneObject> m_goKindPrefab;
    Handle<Grid> m_sGrid;

private:
    List<Handle<CompositeInventoryItem>> m_vInventoryList;
    List<Handle<CompositeKindItem>> m_vKindList;
};

class CompositeKindButton : public Component {
public:
    enum class EKind { eRESPIRE, eFORGE, eOVERWRITE };
    void SetEnable(bool enable);
    int Kind() const { return m_eKind; }

    int m_eKind = 0;
    Handle<LockMark> m_sLockMark;
    Handle<Button> m_sButton;
};

class CompositeManager : public UIWrapListBase {
public:
    enum class EKind { eRESPIRE, eFORGE, eOVERWRITE };
    static constexpr const char* SORT_PREFIX = "COMPOSITE_";
    static constexpr int ciDISP_ITEM_MAX = 2;

    void Init(Callback<> onExit);

    void OnSelectCompositeKind(int kind);
    void OnChangeCategory(ECategory categ);
    void OnSortButton();
    void OnFilterButton();
    void OnBackKindList();
    void OnClose();
    void OnSelectKind(Handle<CompositeKindItem> item);
    void OnDetailKind(Handle<CompositeKindItem> item);
    void OnSelectInventory(Handle<ItemBar> item);
    void OnDetail(Handle<ItemBar> inv);
    void OnDetailItem(Ref<InventoryInfo> inv);
    void OnBack(Ref<InventoryInfo> target, List<int64_t> removeList);
    ESortKind GetDefaultSortKind() const;

    void InitState();
    void OnItemSelectInAnimEnd();
    void InitSelectKind();
    void OnCloseEnd();

    void InitItem(int index, Handle<SceneObject> target) override;

    // What the list shows now.
    const InventoryList::Items& Shown() const { return m_vDispList; }
    const List<int>& Kinds() const { return m_vKindList; }
    bool IsKindList() const { return m_bKind; }
    // The three preference keys of the list shown, without "SORT", "FILTER" or "ORDER".
    std::string SortKey() const;

    Handle<AnimationController> m_sAnim;
    Handle<AnimationController> m_sKindSelect;
    Handle<AnimationController> m_sItemSelectAnim;
    Handle<SceneObject> m_goItemSelectRoot;
    Handle<SceneObject> m_trItemDetailRoot;
    Handle<SortStateInfo> m_sSortState;
    Handle<Label> m_sFiltername;
    Handle<Label> m_sTitle;
    Handle<Label> m_sMessage;
    Handle<Label> m_sTotalNum;
    Handle<SceneObject> m_goTabRoot;
    Handle<RecipeListTab> m_sTabs;
    Handle<Label> m_sKindName;
    Handle<OverwriteSkillWindow> m_sOverwriteDialog;
    Handle<CompositeExecuteDialog> m_sExecuteDialog;
    List<Handle<CompositeKindButton>> m_asCategoryButton;

private:
    void OnReceiveSummary(Ref<ResponseDataCommon> res);
    void LoadSort();
    void CreateKindList();
    void CreateAllList();
    void CreateInventoryList();
    void Lay(int lines);
    void Rebuild();
    void OnSortDecide(bool update);
    Handle<ItemDetailWindow> DetailWindow();

    InventoryList::Items m_vInventory;
    InventoryList::Items m_vDispList;
    EKind m_eKind = EKind::eRESPIRE;
    ECategory m_eCategory{};
    Ref<MasterItem> m_sSelectInventory;
    List<int> m_vKindList;
    Handle<ItemDetailWindow> m_sItemDetailWindow;
    Handle<SortFilterWindow> m_sSortFilterWindow;
    bool m_bKind = false;
    ESortKind m_eSortKind = ESortKind::eNO;
    EFilterKind m_eFilterKind = EFilterKind::eALL;
    EOrder m_eOrderKind = EOrder::eDESC;
    Callback<> m_sOnExit;
    bool m_bCloseNow = false;
};
