#include "game/tutorial/tutorial_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(TutorialManager, Component)

bool TutorialManager::ExecTutorial(eTutorial eKind, EndCallback clsCallBack, bool bForce) {
    NOT_BUILT();
    clsCallBack(eKind, false, false);
    return false;
}

void TutorialManager::ForceEnd() {
    NOT_BUILT();
}

bool TutorialManager::IsCameraMask() const {
    NOT_BUILT();
    return false;
}

void TutorialManager::SetCameraMask() {
    NOT_BUILT();
}

void TutorialManager::UndoCameraMask() {
    NOT_BUILT();
}
