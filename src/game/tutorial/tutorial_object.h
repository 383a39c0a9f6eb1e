// TutorialObject: shows its children once one tutorial is done, or destroys its object once another is.
#pragma once

#include "engine/scene/component.h"
#include "game/tutorial/tutorial_define.h"

class TutorialObject : public Component {
protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void ShowChildren(bool show);

    bool m_bActiveChild = true;
    eTutorialCondition m_eAppearCondition = eTutorialCondition::None;
    eTutorialCondition m_eDestroyCondition = eTutorialCondition::None;
};
