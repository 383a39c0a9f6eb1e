// QuestMainListView: the board's main tab, one bar for each chapter of the story with its state, a pip for each of its
// quests and the titles that open it; the chosen chapter's quest is shown in the detail pane beside the list.
#pragma once

#include "game/ui/ui_window_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class ChildLayout;
class Label;
class Picture;
class QuestDetailWindow;
class Sprite;
struct DegreeMissionInfo;
struct MasterQuestInfo;
struct QuestDetail;

enum class EQuestBarStat { eCLEAR, eLOCK, eUNLOCK, eACTIVE, eDISABLE };

// The plate that tells a chapter's state.
class QuestStatus : public Component {
public:
    void Init(EQuestBarStat stat);

private:
    Handle<Label> m_sTitle;
    Handle<Sprite> m_sIcon;
    Handle<Sprite> m_sPlate;
};

// The side quests' rewards, which a chapter's reward button brings in.
class QuestSideRewardListWindow : public UIWindowBase {};

class QuestMainBar : public Component {
public:
    static constexpr Color kDonePip = Color::FromRgb(0xff3c55);
    static constexpr Color kOpenPip = Color::FromRgb(0x835334);

    void Init(int chapter, const List<Ref<QuestDetail>>& playInfo, const List<Ref<DegreeMissionInfo>>& degree,
              int activeChapter, bool select);
    // As the window of quests under way shows it: no titles, no state plate.
    void InitOrder(int chapter, const List<Ref<QuestDetail>>& playInfo, int activeChapter, bool select);
    void Select(bool sw, bool immidiate);

    const Ref<QuestDetail>& Info() const { return m_sCurrent; }
    const Ref<MasterQuestInfo>& Master() const { return m_sMaster; }
    EQuestBarStat Stat() const { return m_eStat; }
    Handle<Button> SelectButton() const { return m_sSelectButton; }
    Handle<Button> RewardButton() const { return m_sRewardButton; }
    // The clear mark of a completed chapter: the chapter's completion.
    void OnClickedComplete();

    // The state of a chapter, from the records the player has of it.
    static EQuestBarStat StatOf(int chapter, const List<Ref<QuestDetail>>& playInfo, int masterCount,
                                int activeChapter);
    // A chapter's main quests, in table order; hidden ones do not count towards its clear.
    static List<Ref<MasterQuestInfo>> ChapterMasters(int chapter);

private:
    void InitConditions(const List<Ref<DegreeMissionInfo>>& degree);
    void InitPips();

    Handle<Button> m_sSelectButton;
    Handle<Button> m_sRewardButton;
    Handle<Label> m_sName;
    Handle<Label> m_sNo;
    Handle<SceneObject> m_goSideProgressRoot;
    Handle<Picture> m_txAreaImage;
    Handle<SceneObject> m_goLockMark;
    Handle<SceneObject> m_goSelectMark;
    Handle<SceneObject> m_goClearMark;
    Handle<ChildLayout> m_sMainProgressGrid;
    Handle<QuestStatus> m_sStatus;
    Handle<ChildLayout> m_sConditionGrid;
    Handle<SceneObject> m_goConditionPrefab;
    Handle<SceneObject> m_goBlackFilter;
    Handle<SceneObject> m_goDetailRoot;

    List<Ref<MasterQuestInfo>> m_vsMaster;
    List<Ref<QuestDetail>> m_vsPlayInfo;
    Ref<QuestDetail> m_sCurrent;
    Ref<MasterQuestInfo> m_sMaster;
    EQuestBarStat m_eStat = EQuestBarStat::eDISABLE;
};

class QuestMainListView : public UIListViewBase<QuestMainBar> {
public:
    void Init(const List<Ref<QuestDetail>>& list, List<Ref<DegreeMissionInfo>> degree);
    Handle<QuestMainBar> GetObject() override;
    void OnSelectQuest(Handle<QuestMainBar> target);
    void OnRewardList(Handle<QuestMainBar> target);
    Handle<QuestDetailWindow> LoadDetailWindow();

    // The chapter that the tab opens on: that of the first record under way or on offer, else the one after the
    // highest that the records reach, within the story's chapters; 0 without main quests.
    static int ActiveChapter(const List<Ref<QuestDetail>>& list, Ref<QuestDetail>* shown = nullptr);
    Handle<QuestMainBar> Selected() const { return m_sSelectQuest; }

private:
    Handle<SceneObject> m_goNoneText;
    Handle<SceneObject> m_goEnableQuestNoneText;
    SpawnPrefabData m_sRewardWindow;
    Handle<QuestDetailWindow> m_sDetail;

    List<Ref<QuestDetail>> m_vList;
    List<Ref<DegreeMissionInfo>> m_asMissionDegreeList;
    Handle<QuestMainBar> m_sSelectQuest;
    int m_iSelectID = 0;
};
