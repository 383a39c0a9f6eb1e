// GuideTop: the HUD's panel that tells what to do next.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

enum class EQuestGroup;

class GuideTop : public Component {
public:
    void UpdateGuideTop();
    // The tutorial shows and hides the panel, or gives it a text of its own.
    void UpdateGuideTopTutorial(bool sw);
    void UpdateGuideTopTutorial(EQuestGroup icon, std::string_view text);
};
