// QuestListWindow: the quest board. One tab for each group of quests, the list of the tab's quests, and the detail
// pane from which the selected quest is ordered, given up or delivered.
#pragma once

#include "engine/base/callback.h"
#include "game/quests/board/quest_window_base.h"
#include "game/quests/quest_kinds.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/tab_item.h"

class Label;
class QuestDetailWindow;
class QuestListView;
class QuestMainListView;
class QuestEventList;
struct BannerInfo;
struct DegreeMissionInfo;
struct QuestDetail;
struct QuestSummary;

class QuestListWindow : public QuestWindowBase {
public:
    // eAUTO lets the board choose.
    enum class ETabKind { eMAIN, eSIDE, eCHARA, eFREE, eEVENT, eTICKET, eEVENT_SELECT, eAUTO };
    // Whether the present box changed, the number of presents now, and whether the player asked for the shop.
    using ExitCallback = Callback<bool, int, bool>;

    // The preference that exists while the launchers are to show their quest badge.
    static constexpr const char* kBadgeKey = "QUEST_BADGE_KEY";

    // The group that a tab lists; None for the event page and eAUTO.
    static EQuestGroup GroupOf(ETabKind kind);
    // The tab and the event that the board showed last.
    static ETabKind GetLastTabKind() { return seTabKind; }
    static int GetLastEventID() { return siEventID; }
    // No board shown yet, as when the game starts.
    static void ForgetLastBoard() {
        seTabKind = ETabKind::eMAIN;
        siEventID = 0;
    }
    static bool IsNeedKeyBadge();
    // Notes whether a key side quest waits to be ordered.
    static void SetUpdateQuestBadge(const List<Ref<QuestDetail>>& questList);
    // The tab that eAUTO opens on, for these quests.
    static ETabKind ChooseTab(const List<Ref<QuestDetail>>& questList);

    void Init(Ref<QuestSummary> summary, Ref<BannerInfo> bannerInfo, List<Ref<DegreeMissionInfo>> degree,
              ExitCallback onExit, ETabKind kind);
    void OnClose() override;
    void OnCloseEnd() override;

    void OnChangeTab(ETabKind select);
    void OnMissionWindow();
    void OnOrderListWindow();
    void OnDispEvent();
    void OnSelectEvent(int eventID);
    // What a cleared quest brought, or the completion of the chapter of quest `df`.
    void OpenAcheive(int df, bool complete);
    ETabKind NowTab() const { return m_eNowTabKind; }

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    void InitList();
    void UpdateList();
    void UpdateSummary();
    void UpdateOrderNum();
    void UpdateBadge();
    void UpdateMissionBadge();
    EQuestGroup GetNowGroup() const { return GroupOf(m_eNowTabKind); }
    List<Ref<QuestDetail>> GetQuestList(EQuestGroup group, bool enableOrderOnly) const;
    List<Ref<QuestDetail>> GetMainQuestList() const;

    void OnUpdateDetail(Ref<QuestDetail> update);
    void OnUpdatePresentNum(int num);
    void OnUpdateMission(List<Ref<DegreeMissionInfo>> list);
    void OnGotoShop();
    // A title that a locked quest asks for: its mission, and the way to the side quests that lead to it.
    void OnMissionWindowSelect(Ref<DegreeMissionInfo> info);
    // The side tab, with a key quest of that chapter selected.
    void OnOpenSideQuest(int chapter);
    void OnCloseOrderList(List<Ref<QuestDetail>> update);

    static inline int siEventID = 0;
    static inline ETabKind seTabKind = ETabKind::eMAIN;

    List<Handle<class QuestListTab>> m_asTab;
    Handle<QuestListView> m_sNormalList;
    Handle<QuestMainListView> m_sMainList;
    Handle<SceneObject> m_goEventTitle;
    Handle<QuestEventList> m_sEventSelect;
    Handle<SceneObject> m_goListRoot;
    Handle<SceneObject> m_goTabRoot;
    Handle<SceneObject> m_goOtherButton;
    Handle<SceneObject> m_goEventButton;
    Handle<Label> m_sOrderNum;
    Handle<Label> m_sOrderLimit;
    SpawnPrefabData m_sOrderListWindow;
    SpawnPrefabData m_sAcheiveWindow;
    SpawnPrefabData m_sMissionDetailWindow;
    Handle<SceneObject> m_trMissionRoot;
    Handle<Label> m_sMissionBadge;
    // The page's title: the board's name, or the events' when it was opened for them.
    Handle<Label> m_sTitle;

    ETabKind m_eNowTabKind = ETabKind::eMAIN;
    ETabKind m_ePrevTabKind = ETabKind::eMAIN;
    bool m_bEventOnly = false;
    List<Ref<DegreeMissionInfo>> m_asMissionDegreeList;
    ExitCallback m_sOnExitEvent;
    bool m_bUpdatePresent = false;
    int m_iPresentNum = 0;
    int m_iEventID = 0;
    bool m_bGotoShop = false;
    List<Ref<QuestDetail>> m_vOrderList;
    Handle<QuestDetailWindow> m_sDetail;
    Ref<BannerInfo> m_sBannerInfo;
};

// One tab of the board, with the badge of the side quests.
class QuestListTab : public TabItem<QuestListWindow::ETabKind> {
public:
    void UpdateBadge(bool sw);

private:
    Handle<SceneObject> m_goBadge;
};
