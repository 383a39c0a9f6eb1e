// Game_UI_Clock: the field's dial, which turns once every half day of the in-game time, and the icon of the part of
// the day, which slides over the previous one when the part changes.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"

class Sprite;
class Tween;

class Game_UI_Clock : public Component {
public:
    // The dial's turn about the screen's axis for a time of day given as a fraction of the day.
    static float DialAngle(float dayPercent);
    // The icon of the part of the day that an hour lies in.
    static const std::string& SectionIcon(int hour);

    Handle<SceneObject> m_targetClock;
    Handle<Sprite> m_targetSprite;
    Handle<Sprite> m_moveSprite;
    Handle<Tween> m_move;

protected:
    void OnUpdate() override;

private:
    int m_sectionLog = -1;
};
