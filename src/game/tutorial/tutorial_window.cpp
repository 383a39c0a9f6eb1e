#include "game/tutorial/tutorial_window.h"

#include "engine/scene/component_type.h"

COMPONENT(TutorialWindow, Component)

void TutorialWindow::Init(List<Ref<Tutorial::Data>> clsDataList, std::string strAssetName, float fDelay) {
    NOT_BUILT();
}

bool TutorialWindow::IsEnd() const {
    NOT_BUILT();
    return true;
}

void TutorialWindow::ForceEnd() {
    NOT_BUILT();
}
