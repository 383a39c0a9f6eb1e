// MissionManager: the window of the daily and the title missions. It fetches both lists each time it opens, and
// removes itself when it closes.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/items/sort/sort_define.h"
#include "game/net/schema/reward.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class Button;
class DegreeIcon;
class ItemBar;
class ItemBarList;
class Label;
class ProgressBar;
class ScrollView;
class SortFilterWindow;
class Toggle;
class UITweenReset;
struct DegreeMissionInfo;

namespace Mission {
enum class eMode { Daily, Degree, Event, EnumMax };
}

// One step mark of a title.
class MissionDifficultyMark : public Component {
public:
    void SetOnOff(bool on);
    void SetActive(bool active) { Object()->SetActive(active); }

private:
    Handle<SceneObject> m_goOnMark;
};

class MissionDifficultyMarkList : public Component {
public:
    // Lights the first `iDifficult` marks and shows the first `iStepMax`.
    void SetStep(int iDifficult, int iStepMax);

private:
    List<Handle<MissionDifficultyMark>> m_scrMarkList;
};

// One mission: a daily one with its time left, or a title with its steps.
class MissionBar : public Component {
public:
    enum class eLabel { Title, RestTime, Detail, Progress, EnumMax };

    void Init(const Ref<DailyMissionInfo::Info>& info);
    void Init(const Ref<DegreeMissionInfo>& info);
    void SetLabelText(eLabel kind, std::string text);
    void OnRewardDetail(Handle<ItemBar> row);

private:
    Handle<DegreeIcon> m_scrDegreeIcon;
    List<Handle<Label>> m_scrLabelAry;
    Handle<ProgressBar> m_scrProgressBar;
    List<Handle<SceneObject>> m_goDailyActiveAry;
    List<Handle<SceneObject>> m_goDegreeActiveAry;
    Handle<SceneObject> m_trDegreeMarkRoot;
    Handle<MissionDifficultyMarkList> m_scrDifficultyMark;
    Handle<ItemBarList> m_scrItemBarList;
    Handle<SceneObject> m_goAchieveIcon;
    Handle<SceneObject> m_trDetailRoot;
};

class MissionBarList : public UIWrapListBase {
public:
    void Init(List<Ref<DailyMissionInfo::Info>> list);
    void Init(List<Ref<DegreeMissionInfo>> list);
    void Init();
    void InitItem(int index, Handle<SceneObject> target) override;

protected:
    void OnWake() override;

private:
    void Show(Mission::eMode mode, int count);

    Mission::eMode m_eMode = Mission::eMode::Daily;
    List<Ref<DailyMissionInfo::Info>> m_clsDailyList;
    List<Ref<DegreeMissionInfo>> m_clsDegreeList;
};

class MissionManager : public Component {
public:
    enum class eButton { Daily, Degree, Event, Close, Filter, EnumMax };

    // The stored choice of one mode's filter dialog.
    struct Sort {
        ESortKind eSort{};
        EFilterKind eFilter{};
        EOrder eOrder{};
        std::string strSortKey, strFilterKey, strOrderKey;
    };

    static Handle<MissionManager> Create(Handle<SceneObject> root);
    void Init(Mission::eMode defaultMode, Callback<> acOnClose);

    void OnDaily() { OnModeTab(Mission::eMode::Daily, false); }
    void OnDegree() { OnModeTab(Mission::eMode::Degree, false); }
    void OnEvent() { OnModeTab(Mission::eMode::Event, false); }
    void OnClose();
    void OnFilter();
    Mission::eMode Mode() const { return m_eMode; }

    // The title missions that a filter keeps, in the order given.
    static List<Ref<DegreeMissionInfo>> MakeDegreeDispList(const List<Ref<DegreeMissionInfo>>& list,
                                                           EFilterKind filter);
    // "あと" and the time until the server's next midnight.
    static std::string RestTimeText();

protected:
    void OnWake() override;

private:
    void OnModeTab(Mission::eMode eToMode, bool bForce);
    void SetMode(Mission::eMode eReq);
    void OnSFEnd(bool bUpdate);
    void UpdateBadge();
    void UpdateRestTime();
    void OnCloseEnd();
    Routine InitAPI();
    Routine APIDailyMission();
    Routine APIDegreeMission();

    Callback<> m_acOnClose;
    Mission::eMode m_eMode = Mission::eMode::Daily;
    bool m_bNetWork = false;
    bool m_bClosing = false;
    Ref<DailyMissionInfo> m_clsDaily;
    List<Ref<DegreeMissionInfo>> m_clsDegreeList;
    List<Ref<DegreeMissionInfo>> m_clsDegreeDispList;
    Handle<SortFilterWindow> m_scrSFWindow;
    std::vector<Sort> m_clsSortAry;

    Handle<SceneObject> m_goActiveRoot;
    Handle<UITweenReset> m_scrTween;
    Handle<MissionBarList> m_scrBarList;
    List<Handle<Toggle>> m_scrToggleAry;
    Handle<Label> m_scrFilterLabel;
    Handle<SceneObject> m_goFilerObj;
    Handle<ScrollView> m_scrScroll;
    Handle<Label> m_scrBadgeNum;
    Handle<Label> m_scrBadgeNum_Ev;
    Handle<Label> m_scrRestTime;
};
