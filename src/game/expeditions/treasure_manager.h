// TreasureManager: the expedition screen. It lists the player's expedition formations, sends a free one to a target,
// collects finished ones and lets a character comment on how they fare.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/expeditions/treasure_panels.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Label;
class Picture;
class TreasurePreparation;
class TreasureTargetList;
class Typewriter;
class UITweenReset;
struct HuntResultInfo;
struct HuntStatus;

// One expedition formation on the screen: who is away, how long for, and what may be done with it.
class TreasurePartyItem : public TreasureTargetInfoBase {
public:
    struct RunningInfo {
        Handle<SceneObject> goRoot;
        Handle<SceneObject> sDoneButton;
        Handle<SceneObject> sDetailButton;
        Handle<SceneObject> sGiveupButton;
        Handle<SceneObject> sImmidiateReturnButton;
        FIELDS(goRoot, sDoneButton, sDetailButton, sGiveupButton, sImmidiateReturnButton)

        void Init(EStat stat);
    };
    struct NoneInfo {
        Handle<SceneObject> goRoot;
        Handle<SceneObject> sSettingButton;
        FIELDS(goRoot, sSettingButton)
    };

    void Init(Ref<HuntInfo> info) override;
    // A formation that the server does not know yet.
    void Init(int no);
    int No() const { return m_iNo; }

    Member m_sMemberList;
    RemainTime m_sRemainTime;
    RunningInfo m_sRunningInfo;
    NoneInfo m_sNoneInfo;

private:
    int m_iNo = 0;
};

class TreasurePartyList : public UIListViewBase<TreasurePartyItem> {};

class TreasureManager : public Component {
public:
    enum class ETreasureTalkKind { eREADY, eRUNNING, eDONE };

    // `onResult` gets the latest status once the screen has closed.
    void Init(Ref<HuntStatus> stat, Callback<Ref<HuntStatus>> onResult);
    void Init(Ref<HuntStatus> stat);
    // Asks for the status again and shows it from the start.
    void Init();
    // Asks for the status again and rebuilds the slots and the talk.
    void ResetInfo();

    void OnReset();
    void OnHowtoURL();
    void OnSelectForm(Handle<TreasurePartyItem> slot);
    void OnResult(Handle<TreasurePartyItem> slot);
    void OnDetail(Handle<TreasurePartyItem> slot);
    void OnGiveup(Handle<TreasurePartyItem> slot);
    void OnImmidiate(Handle<TreasurePartyItem> slot);
    void OnImmidiateConfirmResult(bool decide, eHuntReturnType result, int wealthKind);
    void OnBack();
    void OnCloseEnd();

    Handle<Picture> m_txCharacter;
    Handle<Label> m_sTalk;
    Handle<Label> m_sTalkerName;
    Handle<Typewriter> m_sTypewriter;
    Handle<AnimationController> m_sAnim;
    Handle<UITweenReset> m_sSerifAnim;
    Handle<TreasurePartyList> m_sList;
    Handle<TreasureTargetList> m_sTargetList;
    Handle<TreasurePreparation> m_sPreparation;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnAppPause(bool paused) override;

private:
    void InitInfo(const Ref<HuntStatus>& stat);
    void InitTalk();
    Ref<PartyMember> GetTalkTarget(const List<Ref<HuntInfo>>& entries) const;
    void SetButtonsEnabled(bool enabled);
    Routine Result(Ref<HuntResultInfo> result);

    Ref<HuntStatus> m_sInfo;
    List<Ref<HuntInfo>> m_vInfoList;
    Handle<TreasurePartyItem> m_sEditTarget;
    Ref<HuntInfo> m_sSelectInfo;
    bool m_bSuspended = false;
    Callback<Ref<HuntStatus>> m_sOnCloseEvent;
};
