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

void TutorialFairy::Skip(Ref<Tutorial::Data> scrData, bool bSkip) {
    NOT_BUILT();
}

void TutorialFairy::ChangeLayer(int layer) {
    NOT_BUILT();
}
