// The tutorial steps that drive other features: the camera, the launchers, quests, enemies, travel and guides.
#pragma once

#include "game/tutorial/tutorial_commands.h"

class TutorialCommandCameraTarget : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandCameraFOV : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandCameraSpeed : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandQuestBoard : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandWaitQuestBoard : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandPopEnemy : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandCloseLauncher : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandOpenLauncher : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandRequestJump : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandQuestClear : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandDispGuide : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandTargetArrow : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandTargetArrowOFF : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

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

class TutorialCommandWaitNotice : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandLoginBonus : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};
