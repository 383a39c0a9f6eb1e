// TrainingPotionWindow: the training page's window in which the player picks up to 20 potions for a character and
// sees the level and the stats that they would bring.
#pragma once

#include "game/items/list/item_wrap_list.h"
#include "game/items/sort/sort_define.h"

class AnimationController;
class Button;
class ItemDetailWindow;
class Label;
class TrainingAnimEvent;
class TrainingLevel;
class TrainingParam;
struct GrowCharaData;
struct ResponseDataCommon;

class TrainingPotionWindow : public ItemWrapList {
public:
    static constexpr const char* csSORT_KEY = "POSION_SORT";
    static constexpr int ciSELECT_MAX = 20;

    // The experience that one potion gives.
    static int GetEXP(const InventoryInfo& feed);

    void Init(Ref<GrowCharaData> chara, Ref<ResponseDataCommon> common, Callback<> onExit);
    void UpdateInfo(const Ref<ResponseDataCommon>& common);
    void ChangeSortKind(EOrder kind);
    // The feed's presentation. With a level gained `modifyTrigger` waits for the level-up effect's moment; without one
    // it runs at once.
    void Execute(bool lvup, Callback<> modifyTrigger);

    void OnSortSwitch();
    void OnReset();
    void OnRecommend();
    void OnClose();
    void OnCloseEnd();
    void OnSelectItem(Handle<ItemBar> item);
    // A potion's details, from a long touch.
    void OnDetailItem(Handle<ItemBar> item);

    const List<int64_t>& Feeds() const { return m_vSelectList; }
    Items FeedsInventory() const;
    // The level that the chosen potions reach.
    int NextLevel() const;
    Handle<SceneObject> FeedEffect() const { return m_goExecuteEffect; }
    Handle<SceneObject> LevelUpEffect() const { return m_goLevelUpEffect; }

protected:
    void InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) override;

private:
    void Reorder();
    void UpdateSelectStatus();
    void MarkChosen();

    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_trDetailRoot;
    Handle<Button> m_sExecuteButton;
    Handle<Label> m_sSortName;
    Handle<Label> m_sSelectNum;
    Handle<TrainingLevel> m_sLevel;
    Handle<TrainingParam> m_sParam;
    Handle<SceneObject> m_goExecuteEffect;
    Handle<SceneObject> m_goLevelUpEffect;
    Handle<SceneObject> m_goLevelUpEffect2;
    Handle<TrainingAnimEvent> m_sAnimEvent;
    Handle<ItemDetailWindow> m_sDetailWindow;
    EOrder m_eOrderKind = EOrder::eDESC;
    Items m_vFeedList;
    Ref<GrowCharaData> m_sCharaData;
    List<int64_t> m_vSelectList;
    Callback<> m_sOnExit;
    bool m_bEnableAddEXP = true;
};
