/*
 * Runs the placed objects of the field. Portals light up once they are unlocked, quest areas show
 * a mark and an effect while their spot has a quest area, carriages drive to a target and drop an
 * item on a hit, and tides switch on an obstacle after a short delay. A carriage needs SetInfo
 * before Appear, since that gives it the item and the target. Marks, effects and movers are made
 * on first use and then reused.
 */
#include "game/field/population/game_gimmick_placed.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/effects/fx_game_time.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/scripts/scenario/adv_move_obj.h"
#include "game/scripts/talk/npc_talk.h"

COMPONENT(Game_Gimmick_Portal, Game_Gimmick_Base, FIELDS(m_goLight, m_bUnlock, m_iPortalId))
COMPONENT(Game_Gimmick_DungeonWayPoint, Game_Gimmick_Portal)
COMPONENT(Game_Gimmick_ExitDungeonPortal, Game_Gimmick_Base, FIELDS(m_iMoveValue))
COMPONENT(Game_Gimmick_DungeonEnter, Game_Gimmick_Base, FIELDS(DungeonID))
COMPONENT(Game_Gimmick_CheckDungeon, Game_Gimmick_DungeonEnter)
COMPONENT(Game_Gimmick_Check, Game_Gimmick_Base)
COMPONENT(Game_Gimmick_ChackTaru, Game_Gimmick_Check)
COMPONENT(Game_Gimmick_QuestArea, Game_Gimmick_Base)
COMPONENT(Game_Gimmick_Carriage, Game_Gimmick_Base, FIELDS(m_scrAgent, m_scrAnimator))
COMPONENT(Game_Gimmick_Tide, Game_Gimmick_Base, FIELDS(m_goReturnPos, m_strADVFile, m_scrObstacle, m_scrMeshRenderer))

namespace {

constexpr Vec3 kQuestMarkOffset{0, 1, 0};
constexpr Vec3 kQuestEffectLift{0, 0.01f, 0};
// The near and far distances between carriage and player that shape the volume of the driving
// sound.
constexpr float kCarriageHearNear = 5;
constexpr float kCarriageHearFar = 10;

}  // namespace

// ---- Gate portals

bool Game_Gimmick_Portal::IsUnlock() {
    // The own flag is enough by itself, so a gate just opened through Unlock counts as open
    // whatever the gate manager says.
    return m_bUnlock || Game_MA_GateManager::GetUnlockGate(m_iPortalId);
}

void Game_Gimmick_Portal::UpdateLight(bool bUnlockEffect) {
    const bool unlocked = IsUnlock();
    if (m_goLight) m_goLight->SetActive(unlocked);
    // The light follows the state on every call, while the bright flash and the sound belong to a
    // fresh unlock. SetPortalId passes false, so a gate that was opened earlier is set up
    // silently.
    if (!bUnlockEffect || !unlocked) return;
    if (m_goLight)
        if (const Handle<FX_GameTime_Color> color = m_goLight->Get<FX_GameTime_Color>()) color->SetAlpha(1);
    if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_051);
}

void Game_Gimmick_Portal::SetPortalId(int iId) {
    m_iPortalId = iId;
    // IsUnlock asks by id, so a new id can change the state of the light.
    UpdateLight(false);
}

void Game_Gimmick_Portal::Unlock(bool bUnlockEffect) {
    // Must be set before UpdateLight, which reads it back through IsUnlock.
    m_bUnlock = true;
    UpdateLight(bUnlockEffect);
}

bool Game_Gimmick_DungeonWayPoint::IsUnlock() {
    if (m_bUnlock) return true;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    // The floor in the player's own room data decides here, not the portal id; without that data
    // the way point counts as locked.
    return own && KEL::DungeonManager::IsUnlockWayPoint(own->FloorID());
}

// ---- Quest areas

void Game_Gimmick_QuestArea::UpdateSpotInfo() {
    m_clsArea = Game_Spawner_Manager::GetQuestArea(m_spotPos);
    if (!m_clsArea) {
        // Mark and effect are only hidden, so that a later call that finds an area can show them
        // again.
        if (m_scrQuestMark) m_scrQuestMark->Object()->SetActive(false);
        if (m_goEffect) m_goEffect->SetActive(false);
        return;
    }
    if (!m_scrQuestMark) {
        const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
        const Handle<SceneObject> made = Resources::Instantiate(Game_UI_Talk::kTemplate, hud ? hud->Object() : nullptr);
        m_scrQuestMark = made ? made->GetInChildren<Game_UI_Talk>(Inactive::Include) : nullptr;
    }
    if (m_scrQuestMark) {
        // The mark carries the first quest of the area, or 0 if the list is empty.
        const int quest = m_clsArea->iQuestDFList.Count() > 0 ? m_clsArea->iQuestDFList[0] : 0;
        m_scrQuestMark->Init(Object(), true, quest, this);
        m_scrQuestMark->SetOffset(kQuestMarkOffset);
    }
    if (!m_goEffect)
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
            m_goEffect = effects->MakeEffect(Object(), eEffectKind::Chara_Pos, kQuestEffectLift,
                                             System_EffectManager::sc_iParticle_Layer_3DLight);
    // The mark is made under the HUD and does not follow this object's active state by itself, so
    // the state is passed on by hand.
    const bool drawing = Object()->IsActiveInHierarchy();
    if (m_goEffect) m_goEffect->SetActive(drawing);
    if (m_scrQuestMark) m_scrQuestMark->Object()->SetActive(drawing);
}

List<int> Game_Gimmick_QuestArea::GetQuestDFList() const {
    // A null list means that there is no area here; an area without quests gives an empty one.
    return m_clsArea ? m_clsArea->iQuestDFList : nullptr;
}

void Game_Gimmick_QuestArea::OnDestroy() {
    Game_Gimmick_Base::OnDestroy();
    if (m_scrQuestMark) Destroy(m_scrQuestMark->Object());
    // The area can go while the player stands in it, so the exit is reported here; this also runs
    // when the player was not inside.
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) OnExitPlayer(player);
}

// ---- Carriages

void Game_Gimmick_Carriage::SetInfo(Handle<Game_Item_PickUp_Base> scrItem, Vec3 v3Target, int iId) {
    m_scrItem = scrItem;
    m_v3Target = v3Target;
    m_iCarriageId = iId;
    FieldCarriageManager::Regist(iId, this);
    m_registered = true;
}

void Game_Gimmick_Carriage::OnStart() {
    Game_Gimmick_Base::OnStart();
    // The carriage stays hidden, though registered, until Appear.
    Object()->SetActive(false);
}

void Game_Gimmick_Carriage::OnDestroy() {
    Game_Gimmick_Base::OnDestroy();
    if (m_registered) FieldCarriageManager::Release(m_iCarriageId, this);
}

void Game_Gimmick_Carriage::Appear() {
    Object()->SetActive(true);
    if (!m_scrMove) {
        m_scrMove = Object()->Add<ADVMoveObj>();
        m_scrMove->SetADVObj(false);
        m_scrMove->SetAgent(m_scrAgent);
    }
    // It drives at its agent's own speed, or at 1 without an agent. Reaching the end calls OnEnd,
    // which destroys the carriage.
    m_scrMove->SetAutoMove(m_v3Target, m_scrAgent ? m_scrAgent->speed : 1, true, true, false, true,
                           ADVMoveObj::eObjKind::Other, nullptr, nullptr, {this, &Game_Gimmick_Carriage::OnEnd});
    // Each run starts unhit and may drop the item.
    m_bHit = false;
    if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) {
        m_sound = sounds->PlayLoopSound(eSoundID::field_055, 0, Object());
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        if (m_sound && player)
            m_sound->SetDistanceVolume(Object(), player->Object(), kCarriageHearNear, kCarriageHearFar);
    }
}

void Game_Gimmick_Carriage::OnEnd() {
    Destroy(Object());
}

void Game_Gimmick_Carriage::OnHitPlayer(Handle<Game_Chara_MA_Player> player) {
    // A player who is not ready for battle is passed over entirely: m_bHit stays false, so a later
    // hit can still drop the item.
    if (!player->IsBattleOK()) return;
    Game_Gimmick_Base::OnHitPlayer(player);
    if (m_scrAnimator) m_scrAnimator->SetTrigger("HitPlayer");
    // The item appears on the first hit only, halfway between the two: with the carriage at x = 4
    // and the player at x = 6 it lies at x = 5. Later hits still play the motion and the sound.
    if (!m_bHit && m_scrItem) {
        m_scrItem->Object()->SetPosition((Object()->Position() + player->Object()->Position()) / 2.0f);
        m_scrItem->SetActive(true);
    }
    m_bHit = true;
    if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_056);
}

// ---- Tides

Vec3 Game_Gimmick_Tide::GetReturnPos() const {
    return m_goReturnPos ? m_goReturnPos->Position() : Vec3(0);
}

void Game_Gimmick_Tide::OnEnable() {
    Game_Gimmick_Base::OnEnable();
    // Every enabling starts the delay anew, with the tide visible and its obstacle off.
    m_fWaitTime = 0;
    if (m_scrObstacle) m_scrObstacle->SetEnabled(false);
    if (m_scrMeshRenderer) m_scrMeshRenderer->SetEnabled(true);
}

void Game_Gimmick_Tide::OnDisable() {
    Game_Gimmick_Base::OnDisable();
    m_fWaitTime = 0;
    if (m_scrObstacle) m_scrObstacle->SetEnabled(false);
}

void Game_Gimmick_Tide::MoverUpdate_Normal() {
    // Once the time is reached this returns at once, so the obstacle is switched on a single time
    // per enabling. With 0.49 waited and a frame of 0.02 the sum is 0.51, which passes 0.5 and
    // enables it in that frame.
    if (m_fWaitTime >= sr_fObstacleActiveTime) return;
    m_fWaitTime += GetDeltaTime();
    if (m_fWaitTime >= sr_fObstacleActiveTime && m_scrObstacle) m_scrObstacle->SetEnabled(true);
}
