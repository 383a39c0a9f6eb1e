/*
 * Helpers for the running scene: finding or killing the objects a story script names by kind and
 * number, throwing an object at a target, and setting the render resolution. Shoot passes the
 * result of CalculateVelocity to AddForce, which turns it into an impulse. SetResolution by level
 * first stores the display size in GameStateManager, and the width overload scales from that
 * stored size, so it depends on the size having been captured.
 */
#include <algorithm>
#include <cmath>

#include "engine/device/screen.h"
#include "engine/physics/rigid_body.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/game_enemy_adv.h"

namespace GameUtil {
namespace {

constexpr float kMiddleResolutionWidth = 1080;
constexpr float kLowResolutionWidth = 720;

Handle<SceneObject> ObjectOf(Handle<Component> component) {
    return component ? component->Object() : nullptr;
}

// Only one whose character exists.
Handle<Game_Gimmick_NPCBase> ScenarioNpc(int number) {
    const Handle<Game_Gimmick_NPCBase> npc = FieldNPCManager::GetNPC(number, FieldNPCManager::eNPCKind::ADV);
    return npc && npc->GetNPC() ? npc : nullptr;
}

}  // namespace

Handle<SceneObject> GetADVTarget(int objKind, int objNo) {
    // Null when no multiplayer battle is running; the two battle kinds then give null instead of
    // an object.
    const Handle<Game_BattleArea_MultiPlay> battle = Game_BattleArea_MultiPlay::GetInst();
    switch (static_cast<ETargetObj>(objKind)) {
        case ETargetObj::ePLAYER: return ObjectOf(Game_Chara_MA_Player::GetInst());
        case ETargetObj::eNPC: return ScenarioNpc(objNo) ? ObjectOf(ScenarioNpc(objNo)->GetNPC()) : nullptr;
        case ETargetObj::eENEMY: return ObjectOf(FieldADVEnemyManager::GetEnemy(objNo));
        case ETargetObj::eBATTLE_PARTY: return battle ? battle->CharaModel(objNo) : nullptr;
        case ETargetObj::eBATTLE_ENEMY: return battle ? battle->EnemyModel(objNo) : nullptr;
        default: return nullptr;
    }
}

void KillADVTarget(int objKind, int objNo) {
    const auto kind = static_cast<ETargetObj>(objKind);
    if (kind == ETargetObj::eENEMY) {
        // Only story enemies and NPCs can be killed this way; other kinds are ignored, as is a
        // number that matches nobody.
        if (const Handle<Game_Enemy_ADV> enemy = FieldADVEnemyManager::GetEnemy(objNo)) enemy->Kill();
    } else if (kind == ETargetObj::eNPC) {
        // Kills the gimmick that owns the NPC, whereas GetADVTarget hands out the object of its
        // character.
        if (const Handle<Game_Gimmick_NPCBase> npc = ScenarioNpc(objNo)) npc->Kill();
    }
}

void Shoot(Handle<SceneObject> goShootObj, Vec3 v3Target, float fAngle, std::optional<Vec3> v3Gravity) {
    // The object must exist, as its position is read without a check. Without v3Gravity the
    // engine's default gravity is used.
    AddForce(goShootObj, CalculateVelocity(goShootObj, v3Target, fAngle, v3Gravity.value_or(RigidBody::kGravity)));
}

Vec3 CalculateVelocity(Handle<SceneObject> goShootObj, Vec3 v3Target, float fAngle, Vec3 v3Gravity) {
    const Vec3 way = v3Target - goShootObj->Position();
    const float distance = glm::length(Vec2(way.x, way.z));
    const float angle = glm::radians(fAngle);
    // Height the straight launch line would reach above the target's ground position; gravity has
    // to pull the object down from there to way.y.
    const float rise = distance * std::tan(angle);
    const float denominator = -2 * std::cos(angle) * std::cos(angle) * (rise - way.y);
    // The target lies exactly on the launch line, which no finite speed can reach under gravity.
    if (denominator == 0) return Vec3(0);

    // Ballistic formula solved for speed, with downward gravity as a negative y. For 10 units at
    // 45 degrees to a level target and gravity -9.8, rise is 10, the denominator -10 and the
    // result 98, a speed of about 9.9.
    const float squaredSpeed = v3Gravity.y * distance * distance / denominator;
    // Negative when the target is above the launch line, so the angle is too flat. The zero vector
    // means no throw.
    if (squaredSpeed <= 0) return Vec3(0);
    return Math::Normalized(Vec3(way.x, rise, way.z)) * std::sqrt(squaredSpeed);
}

void AddForce(Handle<SceneObject> goShootObj, Vec3 v3AddPower) {
    if (const Handle<RigidBody> body = goShootObj->GetInChildren<RigidBody>())
        body->AddImpulse(v3AddPower * body->mass);
}

void SetResolution(EResolutionLevel level) {
    // The window may have been resized since the size was captured.
    const Handle<GameStateManager> state = GameStateManager::Instance();
    state->iScreenWidth = Screen::DisplayWidth();
    state->iScreenHeight = Screen::DisplayHeight();
    // The stored size must be fresh before this, because the overload called here reads it. eNONE
    // refreshes the size and leaves the resolution alone.
    switch (level) {
        case EResolutionLevel::eHIGH: SetResolution(static_cast<float>(state->iScreenWidth)); break;
        case EResolutionLevel::eMIDDLE: SetResolution(kMiddleResolutionWidth); break;
        case EResolutionLevel::eLOW: SetResolution(kLowResolutionWidth); break;
        case EResolutionLevel::eNONE: break;
    }
}

void SetResolution(float wid) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Vec2 display(state->iScreenWidth, state->iScreenHeight);
    // One factor for both sides keeps the aspect ratio, and the cap at 1 prevents upscaling. A
    // 1440x2560 display at width 1080 gives 0.75 and so 1080x1920; a 720 wide display stays as it
    // is.
    const Vec2 size = display * std::min(wid / display.x, 1.0f);
    Screen::SetResolution(Math::ToInt(size.x), Math::ToInt(size.y));
}

}  // namespace GameUtil
