// TrainingFoodWindow: the training page's window of dishes. A character eats the next course of its list at once,
// one suitable item for each dish; the window picks the cheapest, lets the player choose another or make a missing one
// by alchemy, and shows the course's bonus. FoodDirectionManager is the presentation after a course.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/net/schema/inventory.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AnimationController;
class Button;
class ItemDetailWindow;
class ItemSelectWindow;
class Label;
class Picture;
class TrainingParam;
struct CharaDetail;
struct FoodInfo;
struct GrowCharaData;
struct MasterItem;
struct ResponseDataCommon;

// One dish of the course.
class TrainingFoodItem : public Component {
public:
    void Init(int no, int quality, int have, const Ref<MasterItem>& master, bool disable);
    void SetNeedNum(int need, int have);
    int NO() const { return m_iNO; }
    void OnSelect();
    void OnAlter();

    Handle<Picture> m_txItemPic;
    Handle<Label> m_sNeedNum;
    Handle<Label> m_sLackMark;
    Handle<SceneObject> m_goLockMark;
    Handle<Button> m_sSelectButton;
    Handle<Button> m_sAlterButton;
    Handle<Label> m_sQualityNum;
    Handle<SceneObject> m_goSetOKMark;

private:
    int m_iNO = 0;
};

// The picker of one dish, with its deciding button.
class FoodSelectWindow : public Component {
public:
    using Items = InventoryList::Items;
    void Init(Items list, const Items& select, Handle<SceneObject> detailRoot, Callback<Items> onChoose);
    void Dismiss();
    bool IsClosing() const;
    void OnDecide();

    Handle<Button> m_sDecideButton;
    SpawnPrefabData m_sSelectWindow;

protected:
    void OnUpdate() override;

private:
    void OnClosed(Items select);

    Handle<ItemSelectWindow> m_sWindow;
    Callback<Items> m_sOnChoose;
};

class FoodDirectionManager : public Component {
public:
    void Init(const Ref<CharaDetail>& target);
    void OnFinish();
    void OnClose();
    void OnCloseEnd();

    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sName;
    Handle<Picture> m_txCharaPic;
    Handle<TrainingParam> m_sParam;
    Handle<Button> m_sOKButton;
    List<Handle<Picture>> m_atxFoodPic;
};

class TrainingFoodWindow : public Component {
public:
    using Items = InventoryList::Items;

    void Init(Ref<GrowCharaData> target, Ref<ResponseDataCommon> common, Ref<FoodInfo> info, Callback<> onExit);
    void UpdateInfo(Ref<GrowCharaData> target, Ref<ResponseDataCommon> common, Ref<FoodInfo> info);
    void Execute();
    Routine UpdateFoodMenu(Ref<GrowCharaData> target, Ref<ResponseDataCommon> common, Ref<FoodInfo> info);

    void OnMaterialSelect(Handle<TrainingFoodItem> item);
    void OnAlterMaterial(Handle<TrainingFoodItem> item);
    void OnClose();
    void OnCloseEnd();

    bool IsLack() const { return m_bLack; }
    bool IsLock() const { return m_bLock; }
    bool IsEnableExecute() const { return m_iCourse > 0; }
    // The items to eat, one for each dish, in the course's order.
    List<int64_t> Feeds() const;
    Items FeedInventory() const;
    const List<Handle<TrainingFoodItem>>& Slots() const { return m_vFoodInfoList; }

    Handle<AnimationController> m_sAnim;
    SpawnPrefabData m_sDirection;
    Handle<Button> m_sExecuteButton;
    Handle<TrainingParam> m_sParam;
    Handle<Label> m_sNow;
    Handle<Label> m_sMaxNum;
    Handle<SceneObject> m_goInfo;
    Handle<SceneObject> m_trItemDetailRoot;
    Handle<SceneObject> m_goFoodItemPrefab;
    List<Handle<SceneObject>> m_atrFoodRoot;
    Handle<FoodSelectWindow> m_sSelectWindow;
    Handle<SceneObject> m_goExecuteEffect;
    // One for each dish slot, in slot order.
    List<Handle<SceneObject>> m_agoExecuteFoodEffect = List<Handle<SceneObject>>::Empty();

private:
    void Create();
    void InitNone(const Ref<GrowCharaData>& target);
    // The suitable items for dish `no`, the cheapest first, leaving out those that the other dishes take.
    Items Candidates(int no) const;
    void OnChooseMaterial(Items select);
    void OnAlterResult(bool alter, Items create, Items use);
    void UpdateExecuteButton();

    Ref<GrowCharaData> m_sTarget;
    int m_iCourse = 0;  // the number of the course shown, 0 for none
    List<int> m_vDishDF;
    List<int> m_vDishQTY;
    Items m_vInventoryList;
    Items m_vFoodList;  // one entry for each dish, null while the dish has no item
    List<Handle<TrainingFoodItem>> m_vFoodInfoList;
    Callback<> m_sOnExit;
    bool m_bLack = false;
    bool m_bLock = false;
    int m_iChoosing = -1;  // the dish whose picker is open
    Handle<ItemDetailWindow> m_sItemDetailWindow;
};
