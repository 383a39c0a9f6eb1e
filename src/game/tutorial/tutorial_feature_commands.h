// The tutorial steps that drive other features: the camera, the launchers, quests, enemies, travel and guides.
// The scene's launcher is the academy's at home, the town's in a village and the field HUD's elsewhere.
#pragma once

#include "game/net/api/replies.h"
#include "game/tutorial/tutorial_commands.h"

class LauncherBase;
class QuestWindow;

// Points the field camera at an object found by path under the field manager's object.
class TutorialCommandCameraTarget : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;

private:
    // Stays false when Exec finds no camera.
    bool m_bWait = false;
};

class TutorialCommandCameraFOV : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;

private:
    bool m_bWait = false;
};

// Unlike the other camera steps, this one does not end without a camera: it retries on each update
// until one takes the speed.
class TutorialCommandCameraSpeed : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bEnd; }
    // Sets m_bEnd only when a camera took the speed.
    void SetCameraSpeed(int iSpeed);

protected:
    void OnUpdate() override;

private:
    int m_iSpeed = 31;
    bool m_bEnd = false;
};

// Ends when the reply arrives, not when the board is closed; waiting for that is the job of the
// next class.
class TutorialCommandQuestBoard : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bAPIEnd; }
    void OnAPIQuestShow(Ref<QuestShowResponse> clsRes);

private:
    // Set by the reply handler, whether or not a board could be shown.
    bool m_bAPIEnd = false;
};

class TutorialCommandWaitQuestBoard : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return !m_sWindow; }

private:
    // The step lasts as long as this handle holds a window.
    Handle<QuestWindow> m_sWindow;
};

class TutorialCommandPopEnemy : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

// Closes whichever launcher the current scene has, over as many frames as its animations need.
class TutorialCommandCloseLauncher : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;
    // Static and without stored state: the scene's launcher is looked up anew on each call.
    static bool IsOpen();
    static bool IsEndAnimation();

private:
    Routine CloseLauncher();
};

class TutorialCommandOpenLauncher : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bExit; }

private:
    Routine OpenLauncher();

    // Negative means no sub menu.
    int m_iSubMenu = -1;
    // Taken once in Exec, so the routine keeps to the launcher it began with.
    Handle<LauncherBase> m_sLauncher;
    // Cleared by Exec and set on every way out of the routine.
    bool m_bExit = false;
};

class TutorialCommandRequestJump : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandQuestClear : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;
};

class TutorialCommandDispGuide : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;

private:
    // On unless the second parameter is 0 or less.
    bool m_bWait = false;
};

class TutorialCommandTargetArrow : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

// Removes the arrow that was added under the same number.
class TutorialCommandTargetArrowOFF : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

// Finds its buttons by object name under every UI root.
class TutorialCommandSwitchButton : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandQuestTargetActive : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandQuestTargetInfo : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

// Requests the notices and lasts until none are on display.
class TutorialCommandWaitNotice : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;
};

class TutorialCommandLoginBonus : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;

private:
    // Holds what the login bonus manager answered when asked to show the bonus.
    bool m_bWait = false;
};
