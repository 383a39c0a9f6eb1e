// AlterManager: the alchemy screen ("UI/UI_Alter/UI_Alter_Root"). It shows a choice of kinds, then the recipes of the
// kind, then the synthesis of the chosen recipe; or, opened for one recipe, only its synthesis. It is hidden between
// openings, and tells its opener what was made and used up when it hides.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"
#include "game/net/schema/inventory.h"

class AlterExecuteWindow;
class AnimationController;
class Button;
class ItemDetailWindow;
class Label;
class LockMark;
class Picture;
class RecipeListWindow;
struct RecipeInfo;
struct RecipeList;

// The kind of a recipe, and the index of the screen's title. eDEFAULT while the kinds are on offer.
NAMED_ENUM(EAlterKind, eDEFAULT, eEQUIP, eMATERIAL, eFOOD)

// One kind on the category choice, with the number of its new recipes.
class AlterCategoryButton : public Component {
public:
    EAlterKind Kind() const { return m_eKind; }
    void Init(int num);
    void SetEnable(bool enable);

protected:
    void OnEnable() override;

private:
    EAlterKind m_eKind = EAlterKind::eDEFAULT;
    Handle<Label> m_sBadge;
    Handle<Picture> m_sTexture;
    Handle<Button> m_sButton;
    Handle<LockMark> m_sLockMark;
};

class AlterManager : public Component {
public:
    // Whether anything was synthesised, what was created and what was used up.
    using AlterCallback = Callback<bool, List<Ref<InventoryInfo>>, List<Ref<InventoryInfo>>>;

    void Disp(AlterCallback onExit);
    // Straight to the synthesis of one recipe, with an inventory that it fetches or with the one given.
    void Disp(int recipeID, AlterCallback onExit, bool onceQuit);
    void Disp(int recipeID, List<Ref<InventoryInfo>> inventory, List<Ref<InventoryInfo>> ignore, AlterCallback onExit,
              bool onceQuit);
    // From the set-up until the way out has ended.
    bool IsActive() const { return m_bActive; }
    // Leaves the screen with all its windows.
    void AllClose();
    bool IsAllClose() const;
    EAlterKind Kind() const { return m_eKind; }

    void OnBack();
    void OnSelectCategory(EAlterKind kind);
    void OnDispRecipe();
    void OnDispCategorySelect();
    void OnDismiss();
    void OnCloseExecuteWindow();
    void OnSelectRecipe(Ref<RecipeInfo> recipe);
    void OnDetailRecipe(Ref<RecipeInfo> recipe);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init(Ref<RecipeList> list, AlterCallback onExit);
    void OpenOneRecipe(AlterCallback onExit);
    void DispExecuteWindow(int recipeID, InventoryList::Items inv, InventoryList::Items ignoreInventory, bool onceQuit);
    // Each kind's badge counts its new recipes in the list last fetched.
    void InitCategoryBadges();
    void FetchAndDispExecuteWindow(int recipeID, bool onceQuit);
    void SetTitle();
    void SetButtonsEnabled(Handle<SceneObject> root, bool enable);

    Handle<AnimationController> m_sAnim;
    List<Handle<Label>> m_asTitleList;
    Handle<AnimationController> m_sCategorySelect;
    Handle<AlterExecuteWindow> m_sExecuteWindow;
    Handle<RecipeListWindow> m_sRecipeList;
    Handle<SceneObject> m_trDetailRoot;
    List<Handle<AlterCategoryButton>> m_asCategoryButton;
    Handle<ItemDetailWindow> m_sDetailWindow;
    bool m_bActive = false;
    EAlterKind m_eKind = EAlterKind::eDEFAULT;
    bool m_bAlterOnly = false;
    AlterCallback m_sCallback;
    bool m_bCloseNow = false;
};
