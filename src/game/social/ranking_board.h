// RankingBoard: one ranking list of one cycle, the top list or the list among friends, chosen with two filter tabs,
// and the player's own rank and score below it. It takes the list from the ranking store or asks the server.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/social/ranking.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class Label;
class Picture;
class Sprite;

// The routines of the rankings run on the persistent scene manager, and on `fallback` where there is none.
Handle<Component> RankingRoutineHost(Handle<Component> fallback);

// Shows a score icon from the bundles, or else the built-in picture of that path.
void ShowRankingScoreIcon(Handle<Picture> icon, const std::string& path);

// What a routine waits for while a ranking request is out.
template <class T>
struct RankingFetch {
    Ref<T> data;
    bool waiting = false;
};

class RankingFilterTab : public TabItem<Ranking::eRankingFilter> {
public:
    static constexpr int sr_iGroup = 12;
};

// The own rank and score; the reward view shows it too.
class RankingMyStatus : public Component {
public:
    void Init(int iRank, int64_t lScore, const std::string& strIconPath);
    void Clear();

private:
    Handle<Label> m_scrRankLabel;
    Handle<Label> m_scrScoreLabel;
    Handle<Picture> m_scrScoreIcon;
};

class RankingBar : public Component {
public:
    static constexpr int sr_iRankIconNum = 3;
    enum class eLabel { PlayerName, Score, RankingNum, EnumMax };
    enum class eTexture { Leader, Score, EnumMax };

    void Init(const Ref<RankingUserData>& clsData, const std::string& strScoreIconPath);
    void OnDetailButton();
    int64_t UserId() const { return m_lUserId; }

private:
    void SetLabelText(eLabel eKind, const std::string& strText);
    void SetTexturePath(eTexture eKind, const std::string& strPath, bool bAsset, const std::string& strDefault);

    Handle<SceneObject> m_goMyBase;
    Handle<SceneObject> m_goOtherBase;
    Handle<Label> m_scrDegreeName;
    List<Handle<Label>> m_scrLabelAry;
    List<Handle<Picture>> m_scrTextureAry;
    Handle<Sprite> m_scrRankSprite;
    int64_t m_lUserId = 0;
    std::optional<float> m_nameHeight;  // where the name stands over a title line
};

class RankingBarWrapList : public UIWrapListBase {
public:
    void Init(const List<Ref<RankingUserData>>& clsRankingAry, const Ref<RankingMngInfo>& clsInfo);
    void InitItem(int index, Handle<SceneObject> target) override;

protected:
    void OnWake() override;

private:
    Ref<RankingMngInfo> m_clsRankingInfo;
    List<Ref<RankingUserData>> m_clsRankingList;
};

class RankingBoard : public Component {
public:
    void Init(Ranking::eRankingType eRanking, int iCycle, Callback<> acCallBack);
    void OnChangeTab(Ranking::eRankingFilter eFilter);
    Ref<RankingMngInfo> GetInfo() const { return m_clsRankingInfo; }
    Ranking::eRankingFilter Filter() const { return m_eFilter; }

protected:
    void OnWake() override;

private:
    void UpdateFilter();
    Routine Fetch(Ranking::eRankingType eRanking, int iCycle, Ranking::eRankingFilter eFilter);
    void Show(const Ref<RankingDataBase>& data, Ranking::eRankingType eRanking);

    List<Handle<RankingFilterTab>> m_scrTabList;
    Handle<RankingBarWrapList> m_scrBarList;
    Handle<RankingMyStatus> m_scrStatus;
    Ref<RankingMngInfo> m_clsRankingInfo;
    Ranking::eRankingFilter m_eFilter = Ranking::eRankingFilter::None;
    Ranking::eRankingType m_eRanking = Ranking::eRankingType::None;
    int m_iCycle = 0;
    Callback<> m_acCallBack;
};
