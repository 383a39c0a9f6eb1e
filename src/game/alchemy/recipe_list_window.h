// RecipeListWindow: the recipes of one kind as a grid of icons, with tabs for equipment and a sort and filter choice
// that is kept per kind and tab. A tap hands the recipe to the alchemy screen, a long press shows its detail.
#pragma once

#include "engine/base/handler_list.h"
#include "game/alchemy/alter_manager.h"
#include "game/items/item_kinds.h"
#include "game/items/sort/sort_define.h"
#include "game/messages/party/alchemy.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class Grid;
class SortFilterWindow;
class SortStateInfo;
class Sprite;
class UILongTapButton;
class UITweenReset;
struct MasterItem;

using RecipeCallback = Callback<Ref<RecipeInfo>>;

namespace RecipeRules {
// Whether every ingredient is held in its number; the ether is not asked.
bool IsEnableAlter(const MasterItem& product);
// The kind that a product's category belongs to; eDEFAULT for none.
EAlterKind KindOf(ECategory category);
}  // namespace RecipeRules

// One recipe: its product, the number held, a new mark and whether it can be made now.
class RecipeListIconBase : public Component {
public:
    virtual void Init(Ref<RecipeInfo> recipe);
    virtual void Modify() { Init(m_sRecipe); }
    bool IsEnableAlter() const;
    bool IsEnoughEther() const;
    void PlayAnim();
    const Ref<RecipeInfo>& Recipe() const { return m_sRecipe; }

    void OnTap();
    void OnLongTap();

private:
    Handle<Picture> m_sDetailTexture;
    Handle<Label> m_sName;
    Handle<SceneObject> m_goNewBadge;
    Handle<Label> m_sHaveNum;
    Handle<UILongTapButton> m_sSelectButton;
    Handle<Label> m_sInfoLabel;
    Handle<Sprite> m_sInfoColor;
    Handle<Sprite> m_sInfoNone;
    Handle<UITweenReset> m_sSelectAnim;
    Ref<RecipeInfo> m_sRecipe;
    Ref<MasterItem> m_sMaster;
};

class RecipeListIconModel : public RecipeListIconBase {};

class RecipeListWindow;

class RecipeListView : public UIWrapListBase {
public:
    void Init(List<Ref<RecipeInfo>> list);
    void Modity(const Ref<RecipeList>& recipe);
    void InitItem(int index, Handle<SceneObject> target) override;
    void Reset() {}
    const List<Ref<RecipeInfo>>& Shown() const { return m_vRecipeList; }
    int LineNum() const { return m_iLineNum; }

private:
    Handle<SceneObject> m_goListItemPrefab;
    int m_iLineNum = 6;
    List<Ref<RecipeInfo>> m_vRecipeList;
};

class RecipeListTabItem : public TabItem<ECategory> {
public:
    void Init(bool select);
    void SetBadge(int num);
    bool IsSelect() const;
    // The toggle's change, for the tab bar.
    void OnToggle();

private:
    Handle<Label> m_sBadgeNum;
};

class RecipeListTab : public Component {
public:
    void Init(ECategory defaultKind, Callback<ECategory> notify, int group);
    void ChangeToggleGroup(int group);
    void OnChange(Handle<RecipeListTabItem> target);
    ECategory SelectKind() const { return m_sSelectItem ? m_sSelectItem->Kind() : ECategory::eNONE; }

private:
    int m_iToggleGroupID = 1;
    List<Handle<RecipeListTabItem>> m_asTabs;
    Handle<RecipeListTabItem> m_sSelectItem;
    Callback<ECategory> m_sChangeNotify;
};

class RecipeListWindow : public Component {
public:
    static constexpr const char* SORT_PREFIX = "RECIPE_";

    void SetData(Ref<RecipeList> list, RecipeCallback selectRecipe, RecipeCallback detailRecipe);
    void Init(EAlterKind category);
    void Modify(Ref<RecipeList> recipe);
    void Dismiss();
    bool IsEnd() const { return !Object()->IsActiveInHierarchy(); }
    int GetNewRecipeNum(EAlterKind kind) const;
    int GetEnableRecipeNum(EAlterKind kind) const;
    bool IsEquip() const;
    static ESortKind GetDefaultSortKind() { return ESortKind::eNO; }
    // The recipes of the tab, filtered and in order.
    List<Ref<RecipeInfo>> GetRecipeList(ECategory kind);
    const Handle<RecipeListView>& View() const { return m_sList; }

    void OnSelectRecipe(Ref<RecipeInfo> recipe);
    void OnRecipeDetail(Ref<RecipeInfo> recipe);
    void OnSortButton();
    void OnFilterButton();
    void ChangeTab(ECategory kind);
    void OnSortDecide(bool update);
    void OnCloseEnd();
    void Bringin();

private:
    void InitList();
    void LoadSort();
    std::string PrefKey(const char* what) const;
    Handle<SortFilterWindow> SortWindow();

    Handle<SortStateInfo> m_sSortState;
    Handle<SceneObject> m_trSortWindowRoot;
    Handle<Label> m_sFilterName;
    Handle<AnimationController> m_sAnim;
    Handle<RecipeListView> m_sList;
    Handle<RecipeListTab> m_sEquipTab;
    HandlerList<> m_sOnClose;
    RecipeCallback m_sSelectRecipe;
    RecipeCallback m_sDetailRecipe;
    Ref<RecipeList> m_sRecipeList;
    List<Ref<RecipeInfo>> m_vDispRecipeList;
    EAlterKind m_eMainKind = EAlterKind::eDEFAULT;
    ECategory m_eCategory = ECategory::eNONE;
    Handle<SortFilterWindow> m_sSortFilterWindow;
    ESortKind m_eSortKind = ESortKind::eNO;
    EFilterKind m_eFilterKind = EFilterKind::eALL;
    EOrder m_eOrderKind = EOrder::eASC;
};
