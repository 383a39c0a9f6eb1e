/*
 * Drives the stage through one battle after another and keeps the state that they share. LoadObj
 * is the entry: it makes sure of the HUD, empties the character root, resets step, time scale,
 * chests and damage numbers through Battle_Initialize, then sets the sky and lets a derived stage
 * place its combatants. During the battle SetTimeScale and SetDamage pass changes on to the time
 * manager and the HUD, while the lists kept here remember which objects have to be destroyed
 * later. The HUD, camera, light and sound singletons are looked up at each use, and the step that
 * needs one is skipped when it is absent.
 */
#include "game/battle/presentation/game_battle_area_base.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_reaction_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/field/game_sunlight.h"

COMPONENT(Game_BattleArea_Base, System_Mover_Base,
          FIELDS(m_backgroundObj, m_backgroundSubObj, m_targetSkyObj, m_skillObj_Break))

namespace {

constexpr const char* kCharaRoot = "CharaRoot";

}  // namespace

// Slots are clamped, not rejected: enemy slot 7 gives entry 4, and a negative slot gives entry 0.
// A party slot is split at kPartySlots, so slot 9 is past the first eight and reads entry 9 - 8 =
// 1 of the back table.
Vec3 Game_BattleArea_Base::FormationPosition(bool enemy, int slot, bool large) {
    if (enemy) {
        const auto& table = large ? m_charaPos_Enemy_Large : m_charaPos_Enemy;
        return table[std::clamp(slot, 0, kEnemySlots - 1)];
    }
    const int placed = std::clamp(slot, 0, kMostPartyMembers - 1);
    if (placed < kPartySlots) return (large ? m_charaPos_Player_Large : m_charaPos_Player)[placed];
    return (large ? m_charaPos_Player_Large_Back : m_charaPos_Player_Back)[placed - kPartySlots];
}

// Yaw is measured from +z towards +x, hence sine for x and cosine for z. At 42 degrees this gives
// about (0.67, 0, 0.74), already of length 1, so a caller can multiply it by a distance directly.
Vec3 Game_BattleArea_Base::PartyForward() {
    const float yaw = glm::radians(kPartyFacingYaw);
    return Vec3(std::sin(yaw), 0, std::cos(yaw));
}

// A template that already holds the character root keeps it, so that its children are not split between two.
void Game_BattleArea_Base::OnWake() {
    m_objectRoot = Object()->FindChild(kCharaRoot);
    if (!m_objectRoot) m_objectRoot = SceneObject::Create(kCharaRoot, Object());
    SetBackgroundObj(0);
}

// The HUD is made with the first battle of the scene and stays for the next.
void Game_BattleArea_Base::LoadObj() {
    if (!Game_UI_BA_Manager::GetInst()) Resources::Instantiate(Game_UI_BA_Manager::kTemplate);
    // Has to come before Battle_Initialize, which reaches the strategy and reservation managers
    // through members that FindPieces fills. On a HUD kept from an earlier battle the call returns
    // at once.
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->FindPieces();
    // The last battle's models go before SetCharacterObj runs, or the new combatants would be
    // added beside them.
    if (m_objectRoot) m_objectRoot->DestroyChildren();
    Battle_Initialize();
    SetSkyTexture();
    SetCharacterObj();
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) {
        if (hud->m_reactionManager) hud->m_reactionManager->Init();
        if (hud->m_turnManager) hud->m_turnManager->SetDrawEnable(true);
    }
}

void Game_BattleArea_Base::Battle_Initialize() {
    m_mainStep = eMainStep::First_Init;
    InitTimeScale();
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) {
        hud->Object()->SetActive(true);
        if (hud->m_resultManager) hud->m_resultManager->Init();
        if (hud->m_strategyManager) hud->m_strategyManager->Reset();
        if (hud->m_skillReserveManager) hud->m_skillReserveManager->Init();
    }
    // Drops the records only; a chest's scene object is not destroyed by this call.
    m_chestDataList.Clear();
    ClearDamage();
}

void Game_BattleArea_Base::InitTimeScale() {
    m_timeScale_ToggleLog = false;
    m_timeScaleArray.fill(m_timeScale_Default);
    UpdateTimeScale();
}

void Game_BattleArea_Base::SetTimeScale(eTimeScaleKind kind, float scale) {
    const int index = static_cast<int>(kind);
    // EnumMax has the value 2, the size of the array, so it is refused here like any other value
    // outside the two factors.
    if (index < 0 || index >= static_cast<int>(m_timeScaleArray.size())) return;
    m_timeScaleArray[index] = scale;
    UpdateTimeScale();
}

// A factor of 0 gives the slow bound, never a standstill; a factor that is not a number does the same.
void Game_BattleArea_Base::UpdateTimeScale() {
    // With factors 2 and 0.5 the battle runs at 1; with 2 and 2 the product 4 is cut to 2.
    float scale = m_timeScale_Default;
    for (const float factor : m_timeScaleArray) scale *= factor;
    // Written as a negated comparison because every comparison with NaN is false: a plain "less
    // than" test would let NaN through, and std::min below would return it.
    if (!(scale >= m_timeScale_Dir_Slow)) scale = m_timeScale_Dir_Slow;
    scale = std::min(scale, m_timeScale_Main_Fast);
    System_TimeManager::SetTimeScale(scale);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->UpdateVolume();
}

// An id without a background, such as -1, hides them all, and the set pieces and the sky with
// them. Empty entries in the lists are passed over.
void Game_BattleArea_Base::SetBackgroundObj(int id) {
    for (int index = 0; index < m_backgroundObj.Count(); ++index)
        if (const Handle<SceneObject> background = m_backgroundObj[index]) background->SetActive(index == id);
    for (const Handle<SceneObject>& piece : m_backgroundSubObj)
        if (piece) piece->SetActive(id == 0);
    if (m_targetSkyObj) m_targetSkyObj->SetActive(id == 0);
}

void Game_BattleArea_Base::SetSkyTexture() {
    if (!m_targetSkyObj) return;
    const Handle<Game_Sunlight_FilterManager> light = Game_Sunlight_FilterManager::GetInst();
    if (!light) return;
    const int kind = static_cast<int>(light->GetLightKind_Filter());
    // The light kind is used directly as an index, so kind 5 takes the evening sky. A kind outside
    // 0 to 7 leaves the present texture in place, as does a texture that fails to load.
    if (kind < 0 || kind >= static_cast<int>(m_skyTexNameArray.size())) return;
    const Handle<MeshRenderer> renderer = m_targetSkyObj->Get<MeshRenderer>();
    if (!renderer) return;
    const Ref<Texture> texture = Resources::Load<Texture>(std::string(kSkyTexturePath) + m_skyTexNameArray[kind]);
    if (texture) renderer->OwnMaterial()->SetTexture("_MainTex", texture);
}

void Game_BattleArea_Base::SetDamage(BattleCharaData& damageMember, int damageValue, int elementID, bool weak,
                                     int result) {
    // Life is lowered before the tests below, so it is right even when there is no body or HUD to
    // show a number. 30 life less 50 damage stays at 0. The value is subtracted whatever the
    // result is, also for result 2, which the HUD shows as a miss.
    damageMember.life_Now = std::max(0, damageMember.life_Now - damageValue);
    const Handle<SceneObject> body = damageMember.GetNode_Body();
    if (!body) return;
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!hud) return;
    if (const Handle<SceneObject> shown = hud->DamageCreate(body, damageValue, elementID, weak, result))
        m_damageObjList.Add(shown);
}

void Game_BattleArea_Base::ClearDamage() {
    // A number destroys its own object when its motion finishes, so an entry here can outlast its
    // object; hence the test before destroying.
    for (const Handle<SceneObject>& shown : m_damageObjList)
        if (shown) Destroy(shown);
    m_damageObjList.Clear();
}

void Game_BattleArea_Base::DestroyRemoveObjLast() {
    for (const Handle<SceneObject>& object : m_removeObjList_Last)
        if (object) Destroy(object);
    m_removeObjList_Last.Clear();
}

// Without a combatant the entries keep no object, and the camera stands at their offsets.
void Game_BattleArea_Base::SetCamera_CharaNode() {
    using Kind = Game_BA_CameraManager::eStalkDataKind;
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    if (!camera) return;
    camera->SetCameraMode_Stalk(nullptr, nullptr);
    // The entry is fetched, given a new stalkObj and handed back, so its other values stay as they
    // were.
    const Ref<CameraMoveData> position = camera->GetStalkCameraData(Kind::Camera);
    position->stalkObj = m_targetData_Attack ? m_targetData_Attack->GetNode_Camera() : nullptr;
    camera->SetStalkCameraData(Kind::Camera, position);
    const Ref<CameraMoveData> target = camera->GetStalkCameraData(Kind::Target);
    target->stalkObj = m_targetData_Attack ? m_targetData_Attack->GetNode_Target() : nullptr;
    camera->SetStalkCameraData(Kind::Target, target);
}
