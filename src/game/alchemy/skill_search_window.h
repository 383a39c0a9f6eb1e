// SkillSearchWindow: picks one owned item for the trait that it carries, either straight from the equipment or the
// other items, or through the trait categories first. Each item shows its price in fairy spoons, and one that the
// player cannot afford cannot be picked. The caller hears the pick, or none, once the window has closed.
#pragma once

#include <map>
#include <optional>

#include "game/items/item_kinds.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/inventory.h"
#include "game/ui/ui_window_base.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class Button;
class Grid;
class ItemBar;
class ItemDetailWindow;
class Label;
class ScrollView;
class SkillMark;
class SortFilterWindow;
class SortStateInfo;
class Toggle;
class UILongTapButton;
struct SkillCategRecord;

using SpoonCosts = std::map<int64_t, int>;

// Which items a page offers; every item that is not equipment counts as a material.
NAMED_ENUM(ESkillSearchInventoryKind, eEQUIP, eMATERIAL, eALL)

// One item of the list, with its trait and price.
class SkillSearchInventoryItem : public Component {
public:
    void Init(Ref<InventoryInfo> inv);
    const Ref<InventoryInfo>& Inventory() const { return m_sInventory; }
    bool Select() const;
    void SetSelect(bool select);
    bool IsDisable() const { return m_bDisable; }

    void OnTap();
    void OnLongTap();

private:
    Handle<Label> m_sName;
    Handle<Label> m_sSkillName;
    Handle<SkillMark> m_sSkillMark;
    Handle<SceneObject> m_goSelectMark;
    Handle<SceneObject> m_goBlackFilter;
    Handle<Label> m_sCost;
    Handle<SceneObject> m_goDisableMark;
    Handle<SceneObject> m_trItemBarRoot;
    Handle<UILongTapButton> m_sButton;
    Handle<ItemBar> m_sItemBar;
    Ref<InventoryInfo> m_sInventory;
    bool m_bDisable = false;
};

// A line of the list: two items side by side.
class SkillSearchInventoryGridItem : public Component {
public:
    static constexpr int ciGRID_NUM = 2;
    void Init(const InventoryList::Items& items, const Ref<InventoryInfo>& select);
    const List<Handle<SkillSearchInventoryItem>>& Cells() const { return m_vList; }

protected:
    void OnWake() override;

private:
    Handle<Grid> m_sGrid;
    List<Handle<SkillSearchInventoryItem>> m_vList;
};

class SkillSearchSubCategoryTab : public TabItem<ECategory> {};

// A toggle row of the category page: a large category, or a category.
class SkillSearchLineupItem : public Component {
public:
    void Init(const std::string& name, int id, bool select);
    int ID() const { return m_iID; }
    bool Select() const;
    void SetSelect(bool select);
    void OnToggle();

private:
    Handle<Label> m_sName;
    Handle<::Toggle> m_sToggle;
    int m_iID = 0;
};

// A chosen category, which a tap removes again.
class SkillSearchSelectSkillItem : public Component {
public:
    void Init(const SkillCategRecord& record);
    int ID() const { return m_iID; }
    void OnRemove();

private:
    Handle<Label> m_sCategoryName;
    Handle<Label> m_sName;
    int m_iID = 0;
};

class SkillSearchCategoryList : public Component {
public:
    // A grid of rows made from one template, in a scroll view.
    struct ListData {
        Handle<ScrollView> sScrollView;
        Handle<::Grid> sGrid;
        Handle<SceneObject> goPrefab;
        FIELDS(sScrollView, sGrid, goPrefab)

        void Init() const;
        // The index-th row below the grid, made when it is missing.
        Handle<SceneObject> Row(int index) const;
        // Lays the rows out and scrolls to the first.
        void Done() const;
    };

    void Init(ESkillSearchInventoryKind kind);
    const List<int>& Select() const { return m_vSelectList; }

    void OnSelectCategory(Handle<SkillSearchLineupItem> row);
    void OnSelectSkill(Handle<SkillSearchLineupItem> row);
    void OnRemoveSkill(Handle<SkillSearchSelectSkillItem> chip);
    void OnAllSelect();
    void OnAllRemove();
    // A row's toggle changed.
    void OnToggled(Handle<SkillSearchLineupItem> row);

private:
    void ShowCategories();
    void CreateSelectList();
    void UpdateDecide();

    ListData m_sCategoryList;
    ListData m_sSkillList;
    ListData m_sSelectList;
    Handle<Button> m_sDecideButton;
    List<int> m_vSelectList = List<int>::Empty();
    int m_iLargeCategory = 0;
    List<Ref<SkillCategRecord>> m_vCategoryList;
};

class SkillSearchInventoryList : public UIWrapListBase {
public:
    static constexpr const char* SORT_PREFIX = "SKILLSEARCH_";

    void Init(ESkillSearchInventoryKind kind, InventoryList::Items inventory, Ref<InventoryInfo> select,
              Handle<SceneObject> sortRoot, const SpoonCosts* costs);
    void Init(ESkillSearchInventoryKind kind, List<int> skills, InventoryList::Items inventory,
              Ref<InventoryInfo> select, Handle<SceneObject> sortRoot, const SpoonCosts* costs);
    const Ref<InventoryInfo>& SelectItem() const { return m_sSelect; }
    int GetExternalCost(int64_t id) const;
    static ESortKind GetDefaultSortKind() { return ESortKind::eNO; }
    const InventoryList::Items& Shown() const { return m_vDispInventoryList; }

    void OnChangeTab(ECategory category);
    void OnSelect(Handle<SkillSearchInventoryItem> cell);
    void OnDetail(Handle<SkillSearchInventoryItem> cell);
    void OnSortButton();
    void OnFilterButton();
    void InitItem(int index, Handle<SceneObject> target) override;

private:
    void Fill();
    void LoadSort();
    void MakeList();
    std::string PrefKey(const char* what) const;
    void OnSortDecide(bool changed);
    Handle<SortFilterWindow> SortWindow();

    Handle<SceneObject> m_goEquipTab;
    List<Handle<SkillSearchSubCategoryTab>> m_EquipTab;
    Handle<SceneObject> m_goFilterButton;
    bool m_bBySkill = false;
    ECategory m_eCategory = ECategory::eNONE;
    List<int> m_viSkillList;
    InventoryList::Items m_vInventoryList;
    InventoryList::Items m_vDispInventoryList;
    Ref<InventoryInfo> m_sSelect;
    ESkillSearchInventoryKind m_eInventoryKind = ESkillSearchInventoryKind::eALL;
    Handle<SkillSearchInventoryItem> m_sSelectDetail;
    Handle<ItemDetailWindow> m_sDetailWindow;
    Handle<SortStateInfo> m_sSortState;
    Handle<SceneObject> m_trSortWindowRoot;
    Handle<Label> m_sFilterName;
    Handle<SortFilterWindow> m_sSortFilterWindow;
    EFilterKind m_eFilterKind = EFilterKind::eALL;
    ESortKind m_eSortKind = ESortKind::eNO;
    EOrder m_eOrderKind = EOrder::eDESC;
    const SpoonCosts* m_mExternalCostInfo = nullptr;
};

class SkillSearchWindow : public UIWindowBase {
public:
    enum class EStatus { eSELECT, eSKILLLIST, eITEMLIST, eNUM };
    using EInventoryKind = ESkillSearchInventoryKind;

    // `costs` may be null: then an item costs its trait's level times its rarity.
    void Init(InventoryList::Items trait, Ref<InventoryInfo> select, Callback<Ref<InventoryInfo>> onClose,
              Handle<SceneObject> sortRoot, std::optional<SpoonCosts> costs);
    EStatus Status() const { return m_eStatus; }

    void OnSkillFromEquip();
    void OnSkillFromMaterial();
    void OnSelectFromEquip();
    void OnSelectFromMaterial();
    void OnSelectCategory();
    void OnDecide();
    void OnRemoveNow();
    void OnBack();
    void OnCloseEnd() override;

private:
    void SetStatus(EStatus stat, bool force);
    void NextStatus(EStatus stat);
    void BackStatus();
    void Enter(const char* title, EInventoryKind kind, EStatus next);

    Handle<Label> m_sSpoonNum;
    List<Handle<SceneObject>> m_agoWindow;
    Handle<SceneObject> m_goMenu;
    Handle<Label> m_sMenuTitle;
    Handle<SkillSearchCategoryList> m_sCategoryList;
    Handle<SkillSearchInventoryList> m_sInventoryList;
    Handle<SceneObject> m_goSelectedPrefab;
    Handle<SceneObject> m_trSelectedItemRoot;
    Handle<SceneObject> m_goSelectedItemRoot;
    Handle<SkillSearchInventoryItem> m_sSelectedInfo;
    List<EStatus> m_veStatusLog;
    EStatus m_ePrevStatus = EStatus::eSELECT;
    EStatus m_eStatus = EStatus::eSELECT;
    EInventoryKind m_eInventoryKind = EInventoryKind::eEQUIP;
    Callback<Ref<InventoryInfo>> m_sOnClose;
    InventoryList::Items m_vTraitList;
    Ref<InventoryInfo> m_sSelectItem;
    Handle<SceneObject> m_trSortRoot;
    std::optional<SpoonCosts> m_mExternalCostInfo;
};
