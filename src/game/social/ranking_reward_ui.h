// RankingRewardUI: what a ranking cycle pays out, in two modes: rewards by final rank, in bands with their border
// scores, and rewards by score reached, stamped once the player's score has reached them.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/social/ranking.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

// Only handles and references to these types are declared below, so their headers are not needed
// here; a file that calls into them must include them.
class AnimationController;
class Grid;
class ItemBar;
class Label;
class Picture;
class RankingMyStatus;
class Sprite;
struct RewardInfo;

class RankingRewardTab : public TabItem<Ranking::eRankingReward> {
public:
    static constexpr int sr_iGroup = 21;
    void SetActive(bool active);
    void SetEnable(bool enable);
};

// Takes the cycle's description and the player's own ranking entry, whereas the score panel below
// is handed its two numbers ready-made.
class RankingRewardUIRank : public Component {
public:
    void Init(const Ref<RankingMngInfo>& clsInfo, const Ref<RankingUserData>& clsSelf);
    void SetActive(bool active) { m_goRoot->SetActive(active); }

private:
    Handle<SceneObject> m_goRoot;
    Handle<RankingMyStatus> m_scrMyStatus;
};

class RankingRewardUIScore : public Component {
public:
    void Init(const Ref<RankingMngInfo>& clsInfo, int64_t lScore, int64_t lNext);
    void SetActive(bool active) { m_goRoot->SetActive(active); }

private:
    Handle<SceneObject> m_goRoot;
    List<Handle<Picture>> m_scrScoreIconAry;
    Handle<Label> m_scrMyScore;
    Handle<Label> m_scrNextScore;
};

// What the rows of both modes have in common: the item grid, the reward entries and their icons.
// The derived bars add their own labels and markers.
class RankingRewardBarBase : public Component {
public:
    void OnRewardDetail(Handle<ItemBar> row);

protected:
    void Initialize();
    void SetRewardIcon(const List<Ref<RewardInfo>>& rewards);
    void HideRewards();
    // The picture is a parameter because each derived bar has its own m_scrScoreIcon and the base
    // has none.
    void SetScoreIcon(Handle<Picture> icon, const std::string& path);

    Handle<Grid> m_scrItemGrid;
    Handle<SceneObject> m_trDialogRoot;
    List<Ranking::eRewardType> m_eRewardTypeAry;
    List<Handle<ItemBar>> m_scrItemBarAry;
    List<Ref<RewardInfo>> m_clsRewards;
};

class RankingRankRewardBar : public RankingRewardBarBase {
public:
    void Init(const Ref<RankingRewardInfo>& band, int iMyRank, const std::string& strIconPath);

private:
    Handle<Label> m_scrRankLabel;
    Handle<Label> m_scrScoreLabel;
    Handle<Picture> m_scrScoreIcon;
    Handle<SceneObject> m_goMyBase;
    Handle<SceneObject> m_goOtherBase;
};

class RankingScoreRewardBar : public RankingRewardBarBase {
public:
    void Init(const Ref<RankingScoreRewardInfo>& threshold, int64_t lMyScore, const std::string& strIconPath);

private:
    Handle<Label> m_scrScoreLabel;
    Handle<Sprite> m_scrStamp;
    Handle<Picture> m_scrScoreIcon;
};

// One row that can serve either mode. It holds a bar of each kind, and the type of the first
// argument selects the Init: a rank band comes with the player's rank as an int, a score threshold
// with the player's score as a 64-bit value.
class RankingRewardBar : public Component {
public:
    void Init(const Ref<RankingRewardInfo>& band, int iMyRank, const std::string& strIconPath);
    void Init(const Ref<RankingScoreRewardInfo>& threshold, int64_t lMyScore, const std::string& strIconPath);

private:
    Handle<RankingRankRewardBar> m_scrRankBar;
    Handle<RankingScoreRewardBar> m_scrScoreBar;
};

// Keeps separate lists for bands and thresholds, with m_eReward as the mode, which starts as Rank.
class RankingRewardBarWrapList : public UIWrapListBase {
public:
    void Init(const List<Ref<RankingRewardInfo>>& bands, const std::string& strIconPath,
              const Ref<RankingUserData>& clsMyData);
    void Init(const List<Ref<RankingScoreRewardInfo>>& thresholds, const std::string& strIconPath,
              const Ref<RankingUserData>& clsMyData);
    void InitItem(int index, Handle<SceneObject> target) override;

protected:
    void OnWake() override;

private:
    void Build();

    Ranking::eRankingReward m_eReward = Ranking::eRankingReward::Rank;
    List<Ref<RankingRewardInfo>> m_clsRankRewList;
    List<Ref<RankingScoreRewardInfo>> m_clsScoreRewList;
    Ref<RankingUserData> m_clsMyData;
    std::string m_strIconPath;
};

class RankingRewardUI : public Component {
public:
    // RankingUIManager passes its current kind and cycle, with OnRewardUIActive as the callback.
    // That callback hides the ranking and sets the reward title, so the ranking stays up until it
    // is called.
    void Init(Ranking::eRankingType eRanking, int iCycle, Callback<> acAPIEndCallback);
    // The manager passes OnRewardUIDismissEnd here, which shows the ranking again; until that
    // callback runs, the ranking root stays hidden.
    void Close(Callback<> acCallBack);
    void SetActive(bool active) { m_goRoot->SetActive(active); }
    // Asks for the state in the hierarchy, so an inactive parent also makes it false. The
    // manager's back button uses it to choose between closing the rewards and closing the whole
    // screen.
    bool IsActive() const { return m_goRoot->IsActiveInHierarchy(); }
    void OnChangeTab(Ranking::eRankingReward eReward);
    void OnBringInEnd() {}
    void OnDismissEnd();

    Ranking::eRankingReward Mode() const { return m_eRewardMode; }
    // The score still needed for the first threshold above `score`; 0 when there is none.
    static int64_t NextScore(const Ref<RankingScoreRewardData>& table, int64_t score);

private:
    Routine Load();
    Routine FetchRankReward();
    Routine FetchScoreReward();
    void DispRankReward(const Ref<RankingTopRewardData>& table, const Ref<RankingMngInfo>& description);
    void DispScoreReward(const Ref<RankingScoreRewardData>& table, const Ref<RankingMngInfo>& description,
                         const Ref<RankingUserData>& own);
    void OnNoRewardClosed();

    Handle<SceneObject> m_goRoot;
    List<Handle<RankingRewardTab>> m_scrTabList;
    Handle<AnimationController> m_scrWindowAnim;
    Handle<RankingRewardUIRank> m_scrRankUI;
    Handle<RankingRewardUIScore> m_scrScoreUI;
    Handle<RankingRewardBarWrapList> m_scrBarWrapList;

    // Starts as None, unlike the list's m_eReward, so Mode() can return None before a mode has
    // been set.
    Ranking::eRankingReward m_eRewardMode = Ranking::eRankingReward::None;
    Ranking::eRankingType m_eRankingType = Ranking::eRankingType::None;
    int m_iCycle = 0;
    Callback<> m_acAPIEndCallback;
    Callback<> m_acCloseCallback;
    bool m_bInitialized = false;
    bool m_bDismissNow = false;
};
