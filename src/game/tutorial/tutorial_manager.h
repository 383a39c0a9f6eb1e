// TutorialManager: runs the scripted tutorials, and holds the done-flags by which features unlock.
#pragma once

#include <array>

#include "game/core/boot/singleton_base.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_define.h"

class Camera;
class TutorialCommandBase;
enum class EButtonKind;
struct ResponseDataCommon;

class TutorialManager : public SingletonBase<TutorialManager> {
public:
    // The kind, whether it ran, and whether the player skipped it.
    using EndCallback = Callback<eTutorial, bool, bool>;

    // Who carries out a kind of step, and, for a command, the component that does.
    enum class eStepRunner { Manager, Window, Fairy, Command, Nothing };
    struct StepHandler {
        eStepRunner runner = eStepRunner::Nothing;
        Handle<TutorialCommandBase> (*add)(Handle<SceneObject>) = nullptr;
        // The step is over once its command has started.
        bool endsAtOnce = false;
    };
    // Null for a kind that no step may have.
    static const StepHandler* GetStepHandler(eExecKind kind);

    // --- The done-flags (tutorial_flags.cpp). A kind out of range reads as done and cannot be set.

    static bool IsOutOfTutorialRange(int iKind) { return iKind < 0 || iKind >= kKindCount; }
    bool GetFlag(eTutorial eKind) const;
    // Local only: nothing is sent.
    void SetFlag(eTutorial eKind, bool bFlag);
    void SetFlag_DF(int iDF, bool bFlag);
    void SetAllFlag(bool bFlag) { m_bFlagAry.fill(bFlag); }
    // Replaces all flags by those of the server's tutorial summary.
    void LoadFlags(const Ref<ResponseDataCommon>& summary);
    // Marks the kinds done and tells the server, one request at a time. A refusal ends it after that kind.
    Routine SendTutorialFlag(List<eTutorial> list);

    // --- Runs

    // When it does not start, the callback runs at once.
    bool ExecTutorial(eTutorial eKind, EndCallback clsCallBack = nullptr, bool bForce = false);
    // Ends the run in the next update, without its callback.
    void ForceEnd() { m_bForceEnd = true; }
    void SetSkip(bool bSkip) { m_bSkip = bSkip; }
    bool IsExec() const { return m_eNowTutorial != eTutorial::EnumMax; }
    bool IsEnd() const { return !IsExec(); }
    eTutorial GetNowTutorial() const { return m_eNowTutorial; }

    // --- The current step

    // EnumMax when there is none.
    eExecKind GetNowCommand() const { return m_clsNowData ? m_clsNowData->eKind : eExecKind::EnumMax; }
    // Whether it waits for the player to walk somewhere.
    bool IsMoveOK() const;
    // Whether it waits for a touch, and whether the step before it did.
    bool IsTouchOK() const { return GetNowCommand() == eExecKind::WaitTouch; }
    bool IsPrevTouch() const;
    // Whether it waits for a button, for that one, and with an arrow.
    bool IsRequestButtonNow() const { return GetNowCommand() == eExecKind::Button; }
    bool IsRequestButtonNow(std::string_view strName) const;
    bool IsMakeButtonArrow(std::string_view strName) const;
    // Completes the step if it waits for that button.
    bool ClickedButton(std::string_view strName);

    // Whether the input blocker stands between two steps: a touch that lands on it now counts once it is gone.
    bool IsBlockingTouches() const;

    // While a run masks the UI cameras, only the button it asks for takes touches.
    bool IsCameraMask() const { return !m_iEventMaskDic.empty(); }
    void SetCameraMask();
    void UndoCameraMask();

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void BeckonOnStrayTouch();
    enum class eMainStep {
        Wait,
        LoadAsset_Init,
        LoadAsset_Wait,
        Make,
        Control_Init,
        Control_Wait,
        SendFlag_Init,
        SendFlag_Wait,
        End,
    };

    struct SavedMasks {
        Handle<Camera> camera;
        List<int> eventLayers;
        bool sawMaskLayer = false;
    };

    static constexpr int kKindCount = static_cast<int>(eTutorial::EnumMax);
    // A UI camera with this tag, on its own object or on the parent, is never masked.
    static constexpr const char* sr_strIgnoreMaskTag = "IgnoreMask";

    int StepCount() const { return m_clsDataUnit ? m_clsDataUnit->clsDataList.Count() : 0; }
    // EnumMax beyond the list.
    eExecKind KindAt(int index) const;
    void BlockTouches(bool block);

    void Make();
    void MakeWindow();
    void StopOnBadStep();
    void MakeDialog(std::string strTitle, std::string strMessage, std::string strButtonName);
    void OnDialogCommon(EButtonKind) { m_bCommandEnd = true; }
    void Control_Init();
    bool Control_Wait();
    void NextStep();
    // Marks the run's kind done, and those skipped with it; SendFlag_Wait holds once the server has been told.
    void SendFlag_Init();
    bool SendFlag_Wait() const { return m_bAPIEnd; }
    Routine SendTutorialFlag_Private(List<eTutorial> list);
    static void SwitchObjectState();
    void Abort();
    void End();

    Handle<SceneObject> m_goCollider;

    std::array<bool, kKindCount> m_bFlagAry{};
    eTutorial m_eNowTutorial = eTutorial::EnumMax;
    Ref<Tutorial::DataUnit> m_clsDataUnit;
    int m_iNowDataIndex = 0;
    Ref<Tutorial::Data> m_clsNowData;
    eMainStep m_eStep = eMainStep::Wait;
    // Of the steps that the manager completes itself: buttons and its own dialog.
    bool m_bCommandEnd = true;
    bool m_bAPIEnd = true;
    EndCallback m_clsCallBack;
    Handle<TutorialCommandBase> m_scrCommand;
    bool m_bForceEnd = false;
    List<SavedMasks> m_iEventMaskDic;
    bool m_bSkip = false;
    // The current step could not run, and the run ends after its dialog.
    bool m_bBadStep = false;
};

namespace Tutorial {

// The done-flag of that kind, which most rules of the other features ask for.
bool IsDone(eTutorial kind);

}  // namespace Tutorial
