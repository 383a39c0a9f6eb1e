#include "game/tutorial/tutorial_commands.h"

#include "engine/base/log.h"

void TutorialCommandADV::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandPopup::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandWait::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandWaitTouch::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandWaitApproach::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandArrow::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandClickButton::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandSkipSelect::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}
