// Game_UI_Kanban: a signboard, a balloon of text that belongs to a point of the map area and fades in over it while
// the player stands near. The field's signboard spawner makes it and gives it its text.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

class Label;
class Sprite;
class UITweenReset;

class Game_UI_Kanban : public Component {
public:
    enum class eMainStep { Wait, Fade_I, Visible, Fade_O, EnumMax };
    static constexpr int c_baloonWidth_PerChar_Em = 22;
    static constexpr int c_baloonWidth_PerChar_Half = 14;
    static constexpr int c_baloonWidth_Origin = 48;
    static constexpr int c_baloonHeight_PerChar = 22;
    static constexpr int c_baloonHeight_Origin = 39;

    // The balloon's size for a text: its widest line, counted in full- and half-width characters, and its lines.
    static Vec2 BalloonSize(std::string_view text);

    void SetKanbanText(Vec3 worldPos, std::string_view text, float distance, Vec3 offset);
    eMainStep Step() const { return m_mainStep; }

    Handle<SceneObject> m_targetChild;
    Handle<Label> m_uiLabel_Kanban;
    Handle<Sprite> m_uiSprite_Base;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    eMainStep m_mainStep = eMainStep::Wait;
    Handle<UITweenReset> m_uiTweenReset;
    Vec3 m_originalWorldPos{0};
    Vec3 m_offsetPos{0, 0.72f, 0};
    float m_visibleDistance = 4;
};
