/*
 * Keeps the yaw and speed ordered from outside until the frame takes them up: CheckMove settles
 * the yaw, and UpdateMove passes on the speed and turns the model. An ordered yaw beats the
 * agent's walking direction for one frame, so it lasts only while the agent stands still or its
 * turning is switched off.
 */
#include "game/field/player/game_chara_ma_npc.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component_type.h"
#include "game/scripts/adv_manager.h"

COMPONENT(Game_Chara_MA_NPC, Game_Chara_MA_Base)

void Game_Chara_MA_NPC::Initialize() {
    Game_Chara_MA_Base::Initialize();
    SetEnableGravity(false);
    SetAgent(false);
}

void Game_Chara_MA_NPC::SetAgent(bool enable) {
    Game_Chara_MA_Base::SetAgent(enable);
    SetAvoidancePriority(kNPCAvoidance);
}

void Game_Chara_MA_NPC::SetRotation(float rot) {
    m_rotation = rot;
    m_autoRotation = true;
}

void Game_Chara_MA_NPC::ForceAddPos(float value) {
    Game_Chara_MA_Base::ForceAddPos(value);
    m_addPosZ = value;
}

bool Game_Chara_MA_NPC::IsMotionEnd(CharaMotion::eMotionKind kind) const {
    const int index = static_cast<int>(kind);
    // Without an animator, or for a kind outside the name table, the motion counts as ended, so a
    // caller that waits for its end is not held up.
    if (!m_targetAnimator || index < 0 || index >= static_cast<int>(CharaMotion::eMotionKind::EnumMax)) return true;
    return !m_targetAnimator->GetCurrentStateInfo().IsName(
        CharaMotion::FaceMotionInfo::m_animatorTriggerNameArray[static_cast<size_t>(index)]);
}

void Game_Chara_MA_NPC::CheckMove() {
    if (m_autoRotation) {
        m_rotationY = m_rotation;
        m_autoRotation = false;
        return;
    }
    if (!m_agentRotation || !m_agent || !m_agent->HasPath()) return;
    const Vec3 velocity = m_agent->Velocity();
    // A standing agent has no direction, and atan2(0, 0) would snap the NPC to yaw 0.
    if (velocity == Vec3(0)) return;
    // Yaw 0 looks along +Z, so a velocity of (1, 0, 0) gives 90 degrees.
    m_rotationY = glm::degrees(std::atan2(velocity.x, velocity.z));
}

void Game_Chara_MA_NPC::UpdateMove() {
    m_addPosZ_Now = m_addPosZ;
    if (m_charaModelRoot) m_charaModelRoot->SetLocalRotation(GetRotation(m_rotationY));
}

void Game_Chara_MA_NPC::MoverUpdate_Pause() {
    if (ADVManager::IsExist() && !ADVManager::Instance()->IsEnd()) MoverUpdate_Normal();
}
