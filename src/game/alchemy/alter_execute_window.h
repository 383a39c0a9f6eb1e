// AlterExecuteWindow: the synthesis of one recipe. It picks the ingredients from the items that it is handed, lets
// the player pick others, shows the costs and the server's preview of the product, and then synthesises, shows the
// result and, when the alchemy level rose, the level-up.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/voice_ids.h"
#include "game/messages/party/alchemy.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AlterExecuteEffect;
class AlterExecuteResultIcon;
class AlterExecuteResultInfo;
class AlterResultManager;
class Game_UI_AlchemyInfo;
class AnimationController;
class Button;
class ItemDetailWindow;
class ItemSelectWindow;
class Label;
class Picture;
class UIWindowBase;
enum class EQuality;
enum class eTutorial;
struct FairyItemInfo;

using AlterItems = InventoryList::Items;

// The quality grades among a slot's items, one marker each.
class AlterExecuteMaterialGraph : public Component {
public:
    void Init(const AlterItems& list);

private:
    List<Handle<SceneObject>> m_goQuarityList;
};

// One ingredient slot, or the slot of the extra item (without a recipe row).
class AlterExecuteMaterialInfo : public Component {
public:
    void Init(Ref<MasterItem::RecipeInfo> ingredient, AlterItems use, AlterItems list, bool update);
    void ModityExtra(const Ref<InventoryInfo>& item);
    void Modity(AlterItems list) { Init(m_sIngredient, std::move(list), m_vInventory, false); }
    void ModifyList(AlterItems list) { Init(m_sIngredient, m_vMaterials, std::move(list), false); }
    void SetNeedNum(int need, int have);
    const Ref<MasterItem::RecipeInfo>& IngredientInfo() const { return m_sIngredient; }
    const AlterItems& Materials() const { return m_vMaterials; }
    bool IsFree() const { return m_bFree; }

    void OnTap();
    void OnDetail();

private:
    Handle<Label> m_sEnoughNum;
    Handle<Picture> m_txPicture;
    Handle<SceneObject> m_sSelect;
    Handle<Label> m_sAmount;
    Handle<SceneObject> m_goNotEnough;
    Handle<SceneObject> m_goSet;
    Handle<AlterExecuteMaterialGraph> m_sQuarityGraph;
    Handle<SceneObject> m_sDetailButton;
    Ref<MasterItem::RecipeInfo> m_sIngredient;
    AlterItems m_vMaterials = AlterItems::Empty();
    AlterItems m_vInventory = AlterItems::Empty();
    bool m_bFree = false;
};

// Enables the picker's deciding button while the picks are complete.
class AlterExecuteMaterialSelect : public Component {
public:
    void Init(Handle<ItemSelectWindow> picker) { m_sSelectWindow = picker; }

protected:
    void OnUpdate() override;

private:
    Handle<Button> m_sDecideButton;
    Handle<ItemSelectWindow> m_sSelectWindow;
};

// The product, the number held and the reason why it cannot be made yet.
class AlterExecuteButton : public Component {
public:
    void Init(const MasterItem& master, int have, EQuality quarity, bool enable, bool enableCost, bool enableSpoon,
              bool enableMaterial);
    std::string ExecuteButtonName() const;

private:
    Handle<Button> m_sButton;
    Handle<Label> m_sName;
    Handle<Label> m_sAmount;
    Handle<Picture> m_txPicture;
    Handle<SceneObject> m_goEnable;
    Handle<SceneObject> m_goEnable2;
    Handle<Label> m_sDisableInfo;
    Handle<SceneObject> m_goLackEther;
    Handle<SceneObject> m_goEnableAnim;
};

class AlterExecuteWindow : public Component {
public:
    static constexpr int kExtraSlot = 4;

    // What the party's leader says over a made item: the great success's own line only for a great success and only
    // when the leader has one.
    static ESystemVoiceID ResultVoice(bool great, bool leaderHasSuccessVoice);

    void Init(int recipeID, AlterItems inventory, AlterItems ignoreInventory, bool once);
    bool IsAlter() const { return m_bAlter; }
    const AlterItems& CreateList() const { return m_vCreateList; }
    const AlterItems& UseList() const { return m_vUseList; }
    const Ref<MasterItem>& TargetItem() const { return m_sItemMaster; }
    bool IsExecute() const { return m_bExecute; }
    const AlterItems& Ingredients() const { return m_vIngredients; }
    const AlterItems& Pool() const { return m_vInventoryList; }
    void AllClose();
    bool IsAllClose() const;

    void OnSelect(Handle<AlterExecuteMaterialInfo> slot);
    void OnMaterialDetailWindow(Handle<AlterExecuteMaterialInfo> slot);
    void OnMaterialDetail(Ref<InventoryInfo> item);
    void OnMaterialDetailFromID(int64_t inventoryID);
    void OnResultDetail();
    void OnSwitchSort();
    void OnExecute();
    void OnCancel();
    // From a cancel, which plays the way out, until the window opens again.
    bool IsClosing();
    void OnDecideMaterialChange();
    void OnDispHelpQuarity();

    void OnMaterialChange(AlterItems list);
    void OnExtraMaterialChange(Ref<InventoryInfo> item);
    void UpdateMaterial(Ref<InventoryList> inv, int updateFav, int gotoAlter);
    void OnCloseResult();
    void OnUpdateStatus();
    void EndTutorial(eTutorial kind, bool success, bool skip);

protected:
    void OnDisable() override;

private:
    void InitIngrediendObject();
    void InitIngredients(bool update = false);
    AlterItems ChoiceIngredient(const MasterItem::RecipeInfo& row) const;
    void AddExtra();
    void CalcResult();
    void ShowChosenTrait();
    void ModifyIngredients();
    void Confirm();
    void UpdateConfirm(Ref<AlchemyConfirm> confirm);
    void CreateSelectWindow();
    void DispSelectExtraWindow(Handle<AlterExecuteMaterialInfo> slot);
    AlterItems GetUseMaterial() const;
    void ExecuteAlter();
    void OnAltered(Ref<AlchemyAlterResponse> res);
    Handle<ItemDetailWindow> DetailWindow();
    AlterItems WithoutExtra(AlterItems items) const;
    void SetButtonsEnabled(bool enable);

    Handle<Label> m_sExecuteTitle;
    SpawnPrefabData m_sResult;
    SpawnPrefabData m_sSkillSearchWindow;
    Handle<Label> m_sAlterLevel;
    Handle<Label> m_sEXP;
    Handle<Label> m_sMana;
    Handle<Label> m_sSpoon;
    Handle<SceneObject> m_goMaterialPrefab;
    List<Handle<SceneObject>> m_atrMaterialRoot;
    Handle<AnimationController> m_sAnimation;
    Handle<Label> m_sSort;
    Handle<AlterExecuteMaterialSelect> m_sSelectDecide;
    Handle<SceneObject> m_trSelectWindowRoot;
    Handle<SceneObject> m_goSelectWindowPrefab;
    Handle<SceneObject> m_trDetailRoot;
    Handle<AlterExecuteResultIcon> m_sExecuteIcon;
    Handle<AlterExecuteEffect> m_sExecuteEffect;
    Handle<AlterExecuteButton> m_sExecuteButton;
    Handle<AlterExecuteResultInfo> m_sExpectationWindow;
    Handle<UIWindowBase> m_sHelpWindow;
    Handle<Game_UI_AlchemyInfo> m_AlchemyInfo;

    List<Handle<AlterExecuteMaterialInfo>> m_vSlots;
    Handle<AlterExecuteMaterialInfo> m_sExtraMaterial;
    Ref<MasterItem> m_sItemMaster;
    Rows<MasterItem::RecipeInfo> m_vRows;
    Handle<ItemSelectWindow> m_sSelectWindow;
    Handle<ItemDetailWindow> m_sDetailWindow;
    bool m_bDescentRarityOrder = true;
    bool m_bExecute = false;
    AlterItems m_vIngredients = AlterItems::Empty();
    Ref<InventoryInfo> m_sExtraIngredient;
    Handle<AlterExecuteMaterialInfo> m_sSelectMaterial;
    AlterItems m_vInventoryList = AlterItems::Empty();
    AlterItems m_vIgnoreInventory;
    Ref<AlchemyConfirm::Item> m_sExpectation;
    bool m_bAlter = false;
    bool m_bOnceQuit = false;
    Handle<AlterResultManager> m_sResultWindow;
    AlterItems m_vTraitList;  // null until fetched
    AlterItems m_vCreateList = AlterItems::Empty();
    AlterItems m_vUseList = AlterItems::Empty();
};
