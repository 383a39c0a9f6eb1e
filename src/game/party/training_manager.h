// TrainingManager: the party menu's page on which one character at a time grows: its model, picture, level, stats and
// grade marks, the count of its limit-break badges with the price of the next limit break, and the menu of trainings.
// Every change is the server's; the page shows the replies.
#pragma once

#include "engine/scene/component.h"
#include "game/net/api/replies.h"
#include "game/party/party_mode.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AnimationController;
class Button;
class EquipmentModel;
class Label;
class LevelUpManager;
class LimitbreakDirectionManager;
class LimitbreakWindow;
class TrainingAnimEvent;
class TrainingExeedNumInfo;
class LockMark;
class Picture;
class TrainingLevel;
class TrainingLimitbreakMark;
class TrainingParam;
class TrainingFoodWindow;
class TrainingPotionWindow;
struct CharaDetail;
struct GrowCharaData;
struct InventoryInfo;
struct PartyMember;

class TrainingManager : public Component {
public:
    enum class EGrowKind { eNONE, eEXCEED, eFOOD, ePOTION };

    void Init(List<Ref<PartyMember>> members, List<Ref<InventoryInfo>> items, Ref<GrowCharaData> first,
              PartyEditRequest req);

    void OnClose();
    void OnCloseEnd();
    // The page's first lesson waits until the page has come in.
    void OnStatusInAnimEnd();
    void OnNextChara();
    void OnPrevChara();
    void OnSkillList();
    // The shown character's own quests.
    void OnCharaQuest();
    void OnFoodMenu();
    void OnPotionMenu();
    void OnExceed();
    void OnExceedExec();
    void OnExecutePotion();
    void OnExecuteFood();
    // A tap on the model.
    void OnPlayAction();
    void OnCloseMenu();
    void DispExceedDir();
    void SetCover(bool sw);

    // The character shown.
    Ref<GrowCharaData> Current() const;
    Handle<EquipmentModel> Model() const { return m_sModel; }
    // The price of the next limit break, or nothing at the highest grade.
    std::optional<int> ExceedPrice() const;

protected:
    void OnDisable() override;

private:
    void LoadChara(int index);
    void InitChara();
    // Builds the shown character's model anew, unarmed and waiting.
    void ShowModel(const GrowCharaData& data);
    void OutMainMenu();
    void ModifyParam();
    Routine WaitLevelup(Handle<SceneObject> target);
    void UpdateBadge();
    void UpdateExceedInfo(const GrowCharaData& ch);
    void UpdatePotionInfo();
    void UpdateFoodInfo();
    void OnExceedReply(Ref<ExceedResultResponse> res);
    void ExecutePotion();
    void OnPotionReply(Ref<PotionResultResponse> res);
    void ExecuteFood();
    void OnFoodReply(Ref<FoodResultResponse> res);

    SpawnPrefabData m_sLimitbreakDirPrefab;
    SpawnPrefabData m_sQuestListPrefab;
    Handle<LimitbreakDirectionManager> m_sLimitbreakDir;
    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sCharaNum;
    List<Handle<SceneObject>> m_agoPage;
    Handle<Picture> m_txExeedFaceIcon;
    Handle<TrainingExeedNumInfo> m_sExeedNum;
    Handle<Label> m_sExceedPrice;
    Handle<SceneObject> m_goExceedEffect;
    Handle<TrainingAnimEvent> m_sExceedAnimEvent;
    Handle<Label> m_sCharaName;
    Handle<EquipmentModel> m_sModel;
    Handle<Picture> m_txCharaImage;
    Handle<TrainingLimitbreakMark> m_sLimitBreakMark;
    Handle<TrainingLevel> m_sLevel;
    Handle<SceneObject> m_goPotionBadge;
    Handle<SceneObject> m_goFoodBadge;
    Handle<SceneObject> m_goExceedBadge;
    Handle<Button> m_sPotionButton;
    Handle<Button> m_sExceedButton;
    Handle<Button> m_sFoodgButton;
    Handle<LockMark> m_sFoodLockMark;
    Handle<TrainingParam> m_sParam;
    SpawnPrefabData m_sSkillWindow;
    Handle<TrainingPotionWindow> m_sPotionWindow;
    Handle<TrainingFoodWindow> m_sFoodWindow;
    Handle<LimitbreakWindow> m_sLimitbreakWindow;
    Handle<SceneObject> m_goMenuRoot;
    Handle<AnimationController> m_sMenuAnim;

    List<Ref<PartyMember>> m_vMember;
    List<Ref<GrowCharaData>> m_vCharaInfo;
    List<Ref<InventoryInfo>> m_vEquipList;
    int m_iSelectIndex = 0;
    PartyEditRequest m_sRequest;
    Handle<LevelUpManager> m_sLevelupWindow;
    Ref<CharaDetail> m_sPrevData;
    Handle<SceneObject> m_goTouchBlockCollision;
};
