#include "game/hud/game_ui_gate_map.h"

#include "engine/scene/component_type.h"
#include "game/ui/animation_controller.h"

COMPONENT(Game_UI_GateMap, Component, FIELDS(m_asAnim))

void Game_UI_GateMap::ForceExit() {
    if (!m_bUpdate) return;
    m_bForceExit = true;
    HideMarks();
    for (const Handle<AnimationController>& anim : m_asAnim) anim->SetOutAnimEnd();
}

void Game_UI_GateMap::HideMarks() {
    NOT_BUILT();
}
