// The components that carry out a tutorial's steps. The manager adds one to its own object for a step, and destroys it
// when it makes the next. These act within the tutorial itself.
#pragma once

#include "engine/scene/component.h"
#include "game/tutorial/tutorial_data.h"

class TutorialCommandBase : public Component {
public:
    virtual void Exec(const Ref<Tutorial::Data>& clsData) {}
    virtual bool IsEnd() { return true; }
};

class TutorialCommandADV : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandPopup : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandWait : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandWaitTouch : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandWaitApproach : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandArrow : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandClickButton : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandSkipSelect : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};
