#include "game/tutorial/tutorial_fairy.h"

#include "engine/scene/component_type.h"

COMPONENT(TutorialFairy, Component)

void TutorialFairy::SetData(Ref<Tutorial::Data> scrData) {
    NOT_BUILT();
}

bool TutorialFairy::IsEnd() const {
    NOT_BUILT();
    return true;
}

void TutorialFairy::Banish() {
    NOT_BUILT();
}
