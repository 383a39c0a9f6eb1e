// LoginBonus: the stamp card of the login bonuses. Each bonus has a page of seven days with their rewards; a stamp
// lands on today, and in a short scenario the character who hands today's reward over names tomorrow's. A repeating
// card whose last day is today is followed by a page that shows the next card, with a scenario of its own.
#pragma once

#include "engine/scene/component.h"
#include "game/messages/home/home_enter.h"

namespace ADV {
struct ScriptInfo;
}

class AnimationController;
class Grid;
class ItemBar;
class Label;
class Picture;
struct RewardInfoExt;

// A regular bonus keeps the plain page; every other kind shows its banner and period.
enum class ELoginBonusType { None, Normal, Event, Special };

// One bonus, and whether its page has been left.
struct LoginBonusFlag {
    Ref<HomeEnter::LoginBonus> loginBonus;
    bool flag = false;
};

class LoginBonus : public Component {
public:
    using DailyInfo = HomeEnter::LoginBonusDailyInfo;

    // "2019年 4月 1日 ～ 2019年 4月30日 まで"; empty when either end is missing.
    static std::string GetPeriodString(const Text& open, const Text& close);
    // The scenario in which the character hands over the reward of `day`, today being `dayCntNow`.
    static std::string GetAdvPath(const DailyInfo& day, int dayCntNow);
    // The scenario of the next card's page, whose first day is `tomorrow`.
    static std::string GetNextSheetAdvPath(const DailyInfo& tomorrow);
    // "_NAME1_" and "_NUM1_" (or 2) of `line` filled from `reward`; any type but an item or a currency leaves them.
    static std::string FillReward(std::string line, const RewardInfoExt& reward, int number);
    // A copy of `script` whose second order, the character's line, names `giver` and the first rewards of `today` and
    // `tomorrow`; the loaded scenario itself is left as it is.
    static Ref<ADV::ScriptInfo> MakeTalk(const ADV::ScriptInfo& script, std::string_view name, int giver,
                                         const Ref<DailyInfo>& today, const Ref<DailyInfo>& tomorrow);

    void Init(Ref<HomeEnter::LoginBonusResponse> info);
    bool IsFineished() const { return m_Receved; }

    // Reached by name from the end messages, the timer and the page turn.
    void Stamp();
    void End();
    void GetItemEnd();
    void StampSE();
    void NextPageSet();

    Handle<SceneObject> m_BaseItem;
    Handle<SceneObject> m_BaseStamp;
    Handle<Grid> m_ItemBar;
    Handle<SceneObject> m_GetItem;
    Handle<Grid> m_GetItemBar;
    Handle<SceneObject> m_NormalBase;
    Handle<SceneObject> m_EventBase;
    Handle<Picture> m_EventBanner;
    Handle<Label> m_EventPeriod;
    Handle<AnimationController> m_AnimBase;

    // For tests: the page's state.
    const List<Handle<SceneObject>>& Cells() const { return m_ItemList; }
    Handle<SceneObject> CurrentStamp() const { return m_Stamp; }
    const std::string& TalkPath() const { return m_sTalkPath; }

private:
    bool CompletesRepeatingSheet() const;
    bool HasNextSheet() const;
    void InitBonus();
    void InitNextBonus();
    void ShowEventBase(const HomeEnter::LoginBonus& bonus);
    void InitNext();
    void GetItem();
    // Plays the scenario, when there is one, and goes on once it has ended.
    void StartTalk(Ref<ADV::ScriptInfo> talk);
    Routine ComeIn();
    Routine ObserveStamp();
    Routine ObserveADV(Ref<ADV::ScriptInfo> talk);
    Routine ObserveChagepage();
    Routine ObserveNextpage();

    Handle<AnimationController> m_AnimGetItem;
    Handle<SceneObject> m_Stamp;
    List<Handle<SceneObject>> m_ItemList;
    List<Handle<ItemBar>> m_ItemInfoList;
    List<Ref<LoginBonusFlag>> m_LoginBonusList;
    Ref<LoginBonusFlag> m_nowLoginBonus;
    Ref<DailyInfo> m_nowLoginBonusDay = MakeRef<DailyInfo>();
    Ref<DailyInfo> m_nowLoginBonusTomorrow;
    int m_Count = 0;
    bool m_Receved = false;
    std::string m_sTalkPath;
};

// Sits on the animated page and passes its page-turn event on.
class LoginBonusAnimBase : public Component {
public:
    void NextPase();

    Handle<LoginBonus> m_LoginBonus;
};
