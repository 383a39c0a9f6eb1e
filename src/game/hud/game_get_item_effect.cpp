/*
 * Starts one glint per Play call and moves it each MoverUpdate_Normal along a path computed only
 * from its start, its random swing and the time left. Play sets the position before activating the
 * object, because OnWake takes the start from the local position. When the time is used up, the
 * next update adds Kill once.
 */
#include "game/hud/game_get_item_effect.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/boot/scene_tools.h"
#include "game/hud/game_ui_ma_manager.h"

COMPONENT(Game_GetItemEffect, System_Mover_Base)

namespace {

constexpr const char* kTemplate = "UI/Field/GetItemEffect";

}  // namespace

Handle<Game_GetItemEffect> Game_GetItemEffect::Play(Vec3 worldPos) {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud) return nullptr;
    // The template is inactive, so the glint wakes where it is put.
    const Handle<SceneObject> glint = Resources::Instantiate(kTemplate, hud->Object());
    if (!glint) return nullptr;
    glint->SetPosition(Game_UI_MA_Manager::WorldToUi(worldPos));
    glint->SetActive(true);
    return glint->Get<Game_GetItemEffect>();
}

Vec3 Game_GetItemEffect::PositionAt(Vec3 start, Vec3 swing, float waitSecNow) {
    const float progress = std::clamp(1 - waitSecNow / m_waitSec_Max, 0.0f, 1.0f);
    // With 1 s left, ease is (1 - 1/0.8)² = 0.0625; it falls to 0 at 0.8 s, the backward draw,
    // then climbs to 1 at 0 s.
    const float ease = (1 - waitSecNow / (0.8f * m_waitSec_Max)) * (1 - waitSecNow / (0.8f * m_waitSec_Max));
    const Vec3 line = start * (1 - ease) + m_gotchaPos_Target * ease;
    const float weight = 1 - 4 * (progress - 0.5f) * (progress - 0.5f);
    return line + swing * weight;
}

void Game_GetItemEffect::OnWake() {
    m_gotchaPos = Object()->LocalPosition();
    m_gotchaAdd = Math::Normalized(Vec3(Random::Value() - 0.5f, Random::Value() - 0.5f, 0.1f)) * 8.0f;
}

void Game_GetItemEffect::MoverUpdate_Normal() {
    if (m_waitSec_Now <= 0) {
        if (!Object()->Get<Kill>()) Object()->Add<Kill>();
        return;
    }
    m_waitSec_Now -= GetDeltaTime();
    Object()->SetLocalPosition(PositionAt(m_gotchaPos, m_gotchaAdd, m_waitSec_Now));
}
