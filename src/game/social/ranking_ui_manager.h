// RankingUIManager: the rankings screen. It asks which rankings run, shows a tab for each kind that has a cycle and
// the newest cycle of the chosen kind on the board, pages back through earlier cycles, and opens the rule page, the
// rewards and any ranked player's profile.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/social/ranking.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/tab_item.h"

class AnimationController;
class Button;
class Label;
class PlayerDetailManager;
class RankingBoard;
class RankingRewardUI;
class UIPageGrid;

// A tab for one ranking kind. The manager hides it when the kind has no cycle for the current
// page.
class RankingTypeTab : public TabItem<Ranking::eRankingType> {
public:
    static constexpr int sr_iGroup = 4;
    void SetActive(bool active);
    void SetEnable(bool enable);

private:
    // Optional: when it is empty, SetActive switches the tab's own object instead.
    Handle<SceneObject> m_goRoot;
};

// The panel beside the newest cycle. Its two roots exclude each other: one for a cycle being
// counted, one with the end and update times.
class RankingUILatest : public Component {
public:
    static constexpr const char* st_strDateFormat = "{0}月{1}日 {2}:{3}";
    void Init(const Ref<RankingMngInfo>& clsInfo);
    void SetActive(bool active) { m_goRoot->SetActive(active); }
    bool IsActive() const { return m_goRoot->IsActiveInHierarchy(); }
    // 3月5日 09:05; empty for a text that is no date.
    static std::string FormatDate(const Text& text);

private:
    Handle<SceneObject> m_goRoot;
    Handle<SceneObject> m_goOpenRoot;
    Handle<SceneObject> m_goCountRoot;
    Handle<Label> m_scrTermLabel;
    Handle<Label> m_scrLastUpdate;
};

// The panel for earlier cycles, with a page display and two arrows. Whether it is active also
// tells the manager which mode the screen is in.
class RankingUIPast : public Component {
public:
    void Init(const Ref<RankingMngInfo>& clsInfo, int iPageNow, int iPageMax);
    void SetActive(bool active) { m_goRoot->SetActive(active); }
    bool IsActive() const { return m_goRoot->IsActiveInHierarchy(); }

private:
    Handle<SceneObject> m_goRoot;
    List<Handle<SceneObject>> m_goArrow;  // by ePageArrow
    Handle<UIPageGrid> m_scrPageUI;
};

// The title bar with its own animation, which may be missing; the label is required.
class RankingTitle : public Component {
public:
    void Init();
    void SetTitle(const std::string& text);
    void Close();

private:
    Handle<AnimationController> m_scrWindowAnim;
    Handle<Label> m_scrTitleLabel;
};

class RankingUIManager : public Component {
public:
    static constexpr int c_iRewardItemMax = 4;
    // Limits how far back the screen goes: with 9 as the newest cycle, the six pages show cycles 8
    // to 3.
    static constexpr int sr_iPageMax = 6;

    // Empty before OnWake and after the screen is destroyed, so callers have to test it.
    static Handle<RankingUIManager> Instance() { return s_scrInstance; }
    static std::string RankTypeName(Ranking::eRankingType type);
    static std::string RuleURLName(Ranking::eRankingType type);

    void Init();

    void OnClickedPast();
    void OnClickedRule();
    void OnClickedReward();
    void OnClickedBack();
    // The next page is the older cycle, the previous page the newer one.
    void OnPageNext() { PageChange(1); }
    void OnPagePrev() { PageChange(-1); }
    void OnChangeTab(Ranking::eRankingType eRanking);
    void ShowPlayerDetail(int64_t lUserId);

    Ref<RankingMngInfo> GetRankingMngInfo(Ranking::eRankingType eRanking, int iCycle) const;
    // Page -1 stands for the newest cycle and page 0 for the one before it. The result can be zero
    // or negative, so test for > 0 before using it as a cycle.
    int GetCycle(Ranking::eRankingType eRanking, int iPage) const;
    bool IsExistRanking(Ranking::eRankingType eRanking, int iPage) const { return GetCycle(eRanking, iPage) > 0; }
    int GetPageMax(Ranking::eRankingType eRanking) const;
    bool IsButtonOK(bool bCheckPast, bool bCheckReward) const;

    void Close();
    void SetTitle(const std::string& text);
    // This and the next three are passed as callbacks to the reward window and the board; they
    // finish a change of view that a button or tab began.
    void OnRewardUIActive();
    void OnRewardUIDismissEnd();
    void OnBoardUpdateLatest();
    void OnBoardUpdatePast();
    void OnDismissEnd();

    Ranking::eRankingType RankingType() const { return m_eRankingType; }
    int Cycle() const { return m_iCycle; }
    int PageNow() const { return m_iPageNow; }
    Handle<SceneObject> CharaDetailRoot() const { return m_goRoot; }
    SpawnPrefabData& CharaDetailPrefab() { return m_scrCharaDetailPrefab; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    Routine Start();
    Routine ShowAdbentBattleProfile(int64_t lUserId);
    void InitTab();
    void UpdateTabObj();
    void DispLatestRanking();
    void DispPastRanking(int iCycle, int iPage);
    void PageChange(int iAdd);
    Handle<PlayerDetailManager> DetailWindow();
    // Must be reached on every way out of a profile request, or ShowPlayerDetail ignores all
    // further taps.
    void OnDetailClosed() { m_bDetailWindow = false; }

    static inline Handle<RankingUIManager> s_scrInstance;

    SpawnPrefabData m_scrCharaDetailPrefab;
    Handle<AnimationController> m_scrWindowAnim;
    Handle<SceneObject> m_goRoot;
    Handle<RankingUILatest> m_scrLatest;
    Handle<RankingUIPast> m_scrPast;
    Handle<RankingBoard> m_scrBoard;
    Handle<RankingRewardUI> m_scrRewardUI;
    List<Handle<RankingTypeTab>> m_scrTabList;
    Handle<SceneObject> m_goRankingRoot;
    Handle<RankingTitle> m_scrTitleUI;
    Handle<Button> m_scrPastBtn;
    Handle<SceneObject> m_goEmpty;

    // Filled once the summary arrives; until then GetCycle finds nothing and no kind counts as
    // existing.
    List<Ref<RankingMngInfo>> m_clsLatestInfoList = List<Ref<RankingMngInfo>>::Empty();
    // InitTab sets it to the first kind with a cycle, and it stays None if there is none.
    Ranking::eRankingType m_eRankingType = Ranking::eRankingType::None;
    // Belongs to m_iPageNow: for the chosen kind it equals GetCycle at that page, and the two have
    // to change together.
    int m_iCycle = 0;
    bool m_bInitialized = false;
    // Set by Close; blocks the buttons during the out animation and lets OnDismissEnd destroy the
    // object.
    bool m_bDismissNow = false;
    Handle<PlayerDetailManager> m_scrDetailWindow;
    // True from the tap until the profile closes or its request fails, so it covers the wait as
    // well as the open window.
    bool m_bDetailWindow = false;
    int m_iPageNow = -1;
};
