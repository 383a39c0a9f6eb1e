/*
 * Polls System_InputManager each frame and folds all pressed fingers into the CharaMove entry,
 * whose frame count drives IsTrigger and IsPress. Without an input manager the entries keep their
 * last state.
 */
#include "game/field/player/game_input_manager.h"

#include "engine/scene/component_type.h"
#include "game/core/system/system_input_manager.h"

COMPONENT(Game_InputManager, Component)

void Game_InputManager::OnWake() {
    m_inst = this;
    Initialize();
}

void Game_InputManager::OnDestroy() {
    if (m_inst == this) m_inst = nullptr;
}

void Game_InputManager::Initialize() {
    m_inputDataArray = {};
}

void Game_InputManager::OnUpdate() {
    const Handle<System_InputManager> input = System_InputManager::GetInst();
    if (!input) return;
    for (Game_InputData& data : m_inputDataArray) data.touchFlag = false;
    if (input->GetTouchFingerCount() > 0) {
        Game_InputData& move = m_inputDataArray[static_cast<int>(eControlKind::CharaMove)];
        // With several fingers down, the highest pressed slot wins, as each one overwrites the
        // positions before it.
        for (int slot = 0; slot < kFingerSlots; ++slot) {
            const auto id = static_cast<System_InputManager::eTouchID>(slot);
            if (!input->IsTouchPress(id)) continue;
            move.touchFlag = true;
            move.touchPos_Now = Vec3(input->GetTouchPos_Now(id), 0);
            move.touchPos_Moved = Vec3(input->GetTouchPos_Moved(id), 0);
        }
    }
    // A touch held for three frames counts 1, 2, 3 and drops to 0 on release, so IsTrigger holds
    // for the first frame only.
    for (Game_InputData& data : m_inputDataArray) data.touchFrame = data.touchFlag ? data.touchFrame + 1 : 0;
}
