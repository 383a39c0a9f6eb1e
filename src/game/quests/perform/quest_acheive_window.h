// QuestAcheiveWindow: what a cleared quest brought, its name, kind and academy points with its rewards appearing one
// after another, or the completion of a whole main chapter. Its animation says when the rewards may start to appear.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class ItemBar;
class Label;
class QuestCategoryMark;
class Sprite;
enum class EWealthKind;
struct MasterQuestInfo;

// One reward: an item or a currency, on an item row made on first use.
class QuestAcheiveReward : public Component {
public:
    void Init(int df, int quality, int num, int trt);
    void Init(EWealthKind kind, int num);

private:
    void MakeBar();

    Handle<SceneObject> m_goItemBarPrefab;
    Handle<SceneObject> m_trItemBarRoot;
    Handle<ItemBar> m_scrItemBar;
};

class QuestAcheiveRewardList : public UIListViewBase<QuestAcheiveReward> {
public:
    // The items of the row with a kind and a quality, then its currencies with an amount.
    void Init(const MasterQuestInfo& info);
    // Shows the first `count` rewards.
    void SetActiveCount(int count);
    bool IsCountMax(int count) const { return count >= UseCount(); }
};

class QuestAcheiveWindow : public Component {
public:
    enum class eLabel { Title, QuestType, TotalPoint, EnumMax };

    // Frames between two rewards appearing.
    static constexpr int sr_iRewardWaitCount = 3;

    static Handle<QuestAcheiveWindow> Create(Handle<SceneObject> root);

    void Init(int iQuestDF, Callback<> onFinish);
    // The chapter of quest `iDF` was completed.
    void InitComplete(int iDF, Callback<> onFinish);
    void OnClickedOK();
    // The animation's event: the rewards may appear.
    void RewardStart() { m_bRewardOK = true; }
    bool IsActive() const { return Object()->IsActive(); }
    // Between an Init and the end of its way out.
    bool IsShowing() const { return m_bShowing; }
    void SetLabelText(eLabel eKind, std::string strText);
    // The end of the way out.
    void OnEndDismiss();

    // The name of a quest group as the window titles it; empty for none.
    static std::string GroupText(int group);

protected:
    void OnStart() override;

private:
    // Shows the window with one of its two sections; false when the quest has no row.
    Ref<MasterQuestInfo> Open(int df, bool complete, Callback<> onFinish);
    Routine StartFlow();

    List<Handle<Label>> m_scrLabelAry = List<Handle<Label>>::Empty();
    Handle<Sprite> m_scrTypeMark;
    Handle<AnimationController> m_scrAnimation;
    Handle<QuestCategoryMark> m_scrCategory;
    Handle<QuestAcheiveRewardList> m_scrReward;
    Handle<SceneObject> m_oComplete;
    Handle<SceneObject> m_oClear;
    bool m_bRewardOK = false;
    bool m_bClicked = false;
    bool m_bShowing = false;
    RoutineHandle m_cCoroutine;
    Callback<> m_sOnFinishEvent;
};

// On the window's animated part: relays the animation's events to the window.
class QuestAcheiveAnimationEvent : public Component {
public:
    void RewardStart();
    // An event that does nothing.
    void Fake() {}

private:
    Handle<QuestAcheiveWindow> m_scrParent;
};
