// TutorialManager: runs the scripted tutorials, and holds the done-flags by which features unlock.
#pragma once

#include <array>

#include "game/core/boot/singleton_base.h"
#include "game/tutorial/tutorial_define.h"

struct ResponseDataCommon;

class TutorialManager : public SingletonBase<TutorialManager> {
public:
    // The kind, whether it ran, and whether the player skipped it.
    using EndCallback = Callback<eTutorial, bool, bool>;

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
    // Ends the run without its callback.
    void ForceEnd();
    bool IsExec() const { return m_eNowTutorial != eTutorial::EnumMax; }
    bool IsEnd() const { return !IsExec(); }
    eTutorial GetNowTutorial() const { return m_eNowTutorial; }

    // While a run masks the UI cameras, only the button it asks for takes touches.
    bool IsCameraMask() const;
    void SetCameraMask();
    void UndoCameraMask();

private:
    static constexpr int kKindCount = static_cast<int>(eTutorial::EnumMax);

    // Marks the run's kind done, and those skipped with it; SendFlag_Wait holds once the server has been told.
    void SendFlag_Init();
    bool SendFlag_Wait() const { return m_bAPIEnd; }
    Routine SendTutorialFlag_Private(List<eTutorial> list);

    std::array<bool, kKindCount> m_bFlagAry{};
    eTutorial m_eNowTutorial = eTutorial::EnumMax;
    bool m_bAPIEnd = true;
    bool m_bSkip = false;
};
