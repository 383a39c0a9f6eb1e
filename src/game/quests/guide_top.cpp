#include "game/quests/guide_top.h"

#include "engine/scene/component_type.h"

COMPONENT(GuideTop, Component)

void GuideTop::UpdateGuideTop() {
    NOT_BUILT();
}

void GuideTop::UpdateGuideTopTutorial(bool sw) {
    NOT_BUILT();
}

void GuideTop::UpdateGuideTopTutorial(EQuestGroup icon, std::string_view text) {
    NOT_BUILT();
}
