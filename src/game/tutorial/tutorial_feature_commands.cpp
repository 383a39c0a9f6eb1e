#include "game/tutorial/tutorial_feature_commands.h"

#include "engine/base/log.h"

void TutorialCommandCameraTarget::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandCameraFOV::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandCameraSpeed::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandQuestBoard::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandWaitQuestBoard::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandPopEnemy::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandCloseLauncher::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandOpenLauncher::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandRequestJump::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandQuestClear::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandDispGuide::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandTargetArrow::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandTargetArrowOFF::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandSwitchButton::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandQuestTargetActive::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandQuestTargetInfo::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandWaitNotice::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}

void TutorialCommandLoginBonus::Exec(const Ref<Tutorial::Data>& clsData) {
    NOT_BUILT();
}
