/*
 * Each frame turns the dial to the time of day and, only when the hour changes, looks up the icon
 * for it. A new icon is put on the moving sprite and its tween restarted, while the sprite beneath
 * takes over the old one.
 */
#include "game/hud/game_ui_clock.h"

#include <cmath>

#include "engine/animation/tween.h"
#include "engine/base/math.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/sprite.h"
#include "game/field/game_sunlight.h"

COMPONENT(Game_UI_Clock, Component, FIELDS(m_targetClock, m_targetSprite, m_moveSprite, m_move))

namespace {

const std::array<std::string, 4> kSectionIcons{"icon_time_03", "icon_time_01", "icon_time_02", "icon_time_03"};
// Must ascend from 0 and match kSectionIcons in length. The first and last sections share an icon,
// so midnight brings no change.
constexpr std::array kSectionHours{0, 6, 16, 18};

}  // namespace

// At 0.75 of the day the remainder is 0.25, doubled to 0.5, which gives -180 degrees. A negative
// time clamps to 0.
float Game_UI_Clock::DialAngle(float dayPercent) {
    return -360.0f * Math::Clamp01(2 * std::fmod(dayPercent, 0.5f));
}

// Keeps the last section that has begun: hour 17 passes 0, 6 and 16, so it gets icon_time_02.
const std::string& Game_UI_Clock::SectionIcon(int hour) {
    int section = 0;
    for (int i = 0; i < static_cast<int>(kSectionHours.size()); ++i)
        if (kSectionHours[i] <= hour) section = i;
    return kSectionIcons[section];
}

void Game_UI_Clock::OnUpdate() {
    if (!Game_Sunlight_FilterManager::GetInst()) return;
    if (m_targetClock) m_targetClock->SetLocalEuler({0, 0, DialAngle(Game_Sunlight_TimeManager::GetDayTimePercent())});
    const int hour = Game_Sunlight_TimeManager::GetHour();
    if (hour == m_sectionLog) return;
    m_sectionLog = hour;
    const std::string& icon = SectionIcon(hour);
    if (!m_moveSprite || m_moveSprite->sprite == icon) return;
    // The old icon must be copied before the next line overwrites it, or both sprites would show
    // the new one.
    if (m_targetSprite) m_targetSprite->sprite = m_moveSprite->sprite;
    m_moveSprite->sprite = icon;
    if (m_move) {
        m_move->SetEnabled(true);
        m_move->Restart(true);
    }
}
