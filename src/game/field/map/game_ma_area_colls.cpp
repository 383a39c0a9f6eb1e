/*
 * Turns the player's entering or leaving of trigger volumes into effects on the field: a district
 * name, camera limits, a disturbed screen, speed, warps, walks, sound, light, a carriage. Managers
 * are looked up at each event, and where the lookup gives nothing the effect is skipped. Forced
 * light and the disturbed screen both go through Game_Sunlight_FilterManager, while
 * Game_MA_ActiveTimeChange follows the clock's slot on each update and needs no trigger.
 */
#include "game/field/map/game_ma_area_colls.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/render/box_collider.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_ma_manager.h"

COMPONENT(Game_MA_AreaNameColl, Game_MA_HitColl_Base, FIELDS(m_areaNameId, m_enableDirection, m_isAgainOK))
COMPONENT(Game_MA_CameraLimitColl, Game_MA_HitColl_Base, FIELDS(m_v2CameraLimitPos_Min, m_v2CameraLimitPos_Max))
COMPONENT(Game_MA_EffectColl, Game_MA_HitColl_Base,
          FIELDS(m_playEffectKind, m_lightLayerFlag, m_makeEffectPosKind, m_effectOffset))
COMPONENT(Game_MA_JammingColl, Game_MA_HitColl_Base, FIELDS(m_jammingKind))
COMPONENT(Game_MA_MoveSpeedColl, Game_MA_HitColl_Base, FIELDS(m_fSpeedMag))
COMPONENT(Game_MA_WarpColl, Game_MA_HitColl_Base, FIELDS(m_goWarpPos, m_eAfterWarpDir, m_bUseDiff))
COMPONENT(Game_MA_ForceWalkColl, Game_MA_HitColl_Base, FIELDS(m_eSituation, m_goWalkToPos, m_strTalkFileList))
COMPONENT(Game_MA_MusicColl, Game_MA_HitColl_Base, FIELDS(m_playMusicID))
COMPONENT(Game_MA_SoundColl, Game_MA_HitColl_Base, FIELDS(m_playSoundKind))
COMPONENT(Game_MA_ReverbZone, Game_MA_HitColl_Base)
COMPONENT(Game_MA_CarriageColl, Game_MA_HitColl_Base, FIELDS(m_iCarriageId))
COMPONENT(Game_MA_ForceLight, Component, FIELDS(m_forceLightKind, m_forceWeatherKind))
COMPONENT(Game_MA_ActiveTimeChange, System_Mover_Base, FIELDS(m_bActiveTimeAry, m_goTarget))
ENUM_NAMES(Game_MA_AreaNameColl::eDir, All, Forward, Back, Right, Left, Inside)
ENUM_NAMES(Game_MA_EffectColl::eMakePosKind, CollRoot, PlayerRoot)
ENUM_NAMES(Game_MA_JammingColl::eKind, Off, On)
ENUM_NAMES(Game_MA_ForceWalkColl::eSituation, ToChangeMap, FromChangeMap, Always)
ENUM_NAMES(Game_MA_ForceLight::eLightKind, Default, Day, Sunset, Night, Cave, Yousei, EnumMax)

namespace {

using FilterLight = Game_Sunlight_FilterManager::eLightKind;

// The colour rows of a disturbed screen.
const FilterRows kJammingFilter{Vec4{40, 0, 0, 0}, Vec4{0, 50, 0, 0}, Vec4{0, 0, 85, 5}};

Handle<Game_MapArea_Base> CurrentMapArea() {
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    return field ? field->GetCurrentMapArea() : nullptr;
}

}  // namespace

// --- District names ----------------------------------------------------------------------------------------------

Game_MA_AreaNameColl::eDir Game_MA_AreaNameColl::SideOf(Vec3 trigger, Vec3 player, Vec3 size) {
    // Measured along the world's axes, ignoring height and the trigger's rotation. For a 4 by 4
    // box with the player 3 to the right and 1 forward, d.x is -3: 9 is not below 4, so not
    // Inside, and 9 beats 1, so Right. A tie goes to the x axis.
    const Vec3 d = trigger - player;
    if (d.x * d.x < size.x * size.x / 4 && d.z * d.z < size.z * size.z / 4) return eDir::Inside;
    if (d.x * d.x >= d.z * d.z) return d.x < 0 ? eDir::Right : eDir::Left;
    return d.z < 0 ? eDir::Forward : eDir::Back;
}

void Game_MA_AreaNameColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    // The id is logged only after the side check below, so coming in from a side that is not
    // allowed does not use up the name.
    if (!m_isAgainOK && m_areaNameId == s_sAreaNameId_Log) return;
    const Handle<BoxCollider> box = Object()->Get<BoxCollider>();
    // Without a box the size is zero, and then SideOf cannot answer Inside.
    const eDir side = SideOf(Object()->Position(), player->Object()->Position(), box ? box->size : Vec3{0});
    if (!m_enableDirection.Exists([side](eDir allowed) { return allowed == eDir::All || allowed == side; })) return;
    const Ref<FieldName> name = MasterData::FieldName ? MasterData::FieldName->Find(m_areaNameId) : nullptr;
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (name && hud && hud->m_areaName) hud->m_areaName->Play(name);
    s_sAreaNameId_Log = m_areaNameId;
}

// --- Camera limits, effects, jamming -----------------------------------------------------------------------------

void Game_MA_CameraLimitColl::OnWake() {
    Game_MA_HitColl_Base::OnWake();
    // Leaving takes the limit away again, so every later entry has to count too, and without a
    // wait.
    m_hitIsOnce = false;
    m_waitSec_NextHit = 0;
}

void Game_MA_CameraLimitColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    if (const Handle<Game_MapArea_Base> area = CurrentMapArea())
        area->SetCameraLimitEx(m_v2CameraLimitPos_Min, m_v2CameraLimitPos_Max);
}

void Game_MA_CameraLimitColl::ExitPlayer(Handle<Game_Chara_MA_Player>) {
    // Acts on the area that is current now, which need not be the one that got the limit.
    if (const Handle<Game_MapArea_Base> area = CurrentMapArea()) area->RemoveCameraLimitEx();
}

void Game_MA_EffectColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    if (!effects) return;
    const Vec3 base =
        m_makeEffectPosKind == eMakePosKind::PlayerRoot ? player->Object()->Position() : Object()->Position();
    const int layer = m_lightLayerFlag ? System_EffectManager::sc_iParticle_Layer_3DLight
                                       : System_EffectManager::sc_iParticle_Layer_Normal;
    effects->MakeEffect(m_playEffectKind, base + m_effectOffset, layer);
}

void Game_MA_JammingColl::SetJamming() {
    Game_RaderMap_Manager::SetJamming(true);
    // The picture blends over a second to the dim, bluish rows of kJammingFilter: white comes out
    // as 0.4 red, 0.5 green and 0.9 blue, the last being 85 percent plus the constant 5.
    if (const Handle<Game_Sunlight_FilterManager> light = Game_Sunlight_FilterManager::GetInst())
        light->OverwriteFilter(kJammingFilter);
}

void Game_MA_JammingColl::RemoveJamming() {
    Game_RaderMap_Manager::SetJamming(false);
    if (const Handle<Game_Sunlight_FilterManager> light = Game_Sunlight_FilterManager::GetInst()) light->OverwriteEnd();
}

void Game_MA_JammingColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    // One trigger switches the disturbance on and another switches it off; leaving a trigger
    // changes nothing here.
    if (m_jammingKind == eKind::On)
        SetJamming();
    else
        RemoveJamming();
}

// --- Moving the player -------------------------------------------------------------------------------------------

void Game_MA_MoveSpeedColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    m_scrHitPlayer = player;
}

void Game_MA_MoveSpeedColl::ExitPlayer(Handle<Game_Chara_MA_Player> player) {
    m_scrHitPlayer = nullptr;
    player->SetMoveSpeedMag(1);
}

void Game_MA_MoveSpeedColl::OnTriggerStay(Handle<Collider>) {
    if (!m_scrHitPlayer) return;
    // Applied on each physics contact to the player remembered by HitPlayer, not to the collider
    // passed in. ExitPlayer forgets the player before it restores the factor 1.
    m_scrHitPlayer->SetMoveSpeedMag(m_fSpeedMag);
    const Vec3 forward = Object()->Forward();
    const Vec3 flat{forward.x, 0, forward.z};
    const float length = glm::length(flat);
    // A forward of 0.3, 0.9, 0.4 flattens to length 0.5 and gives 0.6, 0, 0.8. The test avoids a
    // division by zero when the trigger points straight up or down.
    m_scrHitPlayer->SetMoveSpeedMagDir(length > 0 ? flat / length : Vec3{0});
}

void Game_MA_WarpColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    if (!m_goWarpPos) return;
    Vec3 target = m_goWarpPos->Position();
    if (m_bUseDiff) {
        // Keeps the player's place across the trigger: entering 1.5 beside its centre means
        // arriving 1.5 beside the target. Height is dropped, so the target's own height counts.
        Vec3 offset = player->Object()->Position() - Object()->Position();
        offset.y = 0;
        target += offset;
    }
    if (m_eAfterWarpDir == sc_iDirectionNone)
        player->SetWarp_Pos(target);
    else
        player->SetWarpWithEffect(target, m_eAfterWarpDir);
}

void Game_MA_ForceWalkColl::HitPlayer(Handle<Game_Chara_MA_Player> player) {
    if (!m_goWalkToPos) return;
    // The walk towards an exit must not start again while the map is already changing, and the
    // walk in from an entrance belongs to that change alone. Always passes both tests, but a
    // battle stops any of them.
    if (m_eSituation == eSituation::ToChangeMap && s_bMapChangeNow) return;
    if (m_eSituation == eSituation::FromChangeMap && !s_bMapChangeNow) return;
    if (const Handle<Game_Manager> field = Game_Manager::GetInst(); field && field->IsBattleNowOrWill()) return;
    player->ForceWalk(m_goWalkToPos->Position(), m_strTalkFileList);
}

// --- Music and sound ---------------------------------------------------------------------------------------------

void Game_MA_MusicColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    if (const Handle<MapMusicManager> music = MapMusicManager::Instance()) music->Request(m_playMusicID);
}

void Game_MA_MusicColl::ExitPlayer(Handle<Game_Chara_MA_Player>) {
    if (const Handle<MapMusicManager> music = MapMusicManager::Instance()) music->Request(eMusicID::None);
}

void Game_MA_SoundColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(m_playSoundKind);
}

void Game_MA_ReverbZone::HitPlayer(Handle<Game_Chara_MA_Player>) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->SetReverb(true);
}

void Game_MA_ReverbZone::ExitPlayer(Handle<Game_Chara_MA_Player>) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->SetReverb(false);
}

// --- Light and hours ---------------------------------------------------------------------------------------------

FilterLight Game_MA_ForceLight::FilterLight(eLightKind kind) {
    switch (kind) {
        // The filter's names count from midnight and from noon, so Day is Night0, the light from
        // 12 to 16, and Night is Night8, from 20 on. Default gives EnumMax, which lifts the
        // override.
        case eLightKind::Day: return FilterLight::Night0;
        case eLightKind::Sunset: return FilterLight::Night4;
        case eLightKind::Night:
        case eLightKind::Cave: return FilterLight::Night8;
        case eLightKind::Yousei: return FilterLight::Day8;
        default: return FilterLight::EnumMax;
    }
}

void Game_MA_ForceLight::OnTriggerEnter(Handle<Collider> other) {
    if (!Game_MA_HitColl_Base::LocalPlayerOf(other)) return;
    if (const Handle<Game_Sunlight_FilterManager> light = Game_Sunlight_FilterManager::GetInst())
        light->SetForceLightKind(FilterLight(m_forceLightKind), m_forceWeatherKind);
}

void Game_MA_ActiveTimeChange::MoverUpdate_Normal() {
    if (!m_goTarget) return;
    // The list has one entry for each two-hour slot: at 13 o'clock the slot is 6, T1214.
    const int slot = static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind());
    // A list that leaves the slot out keeps the target as it is.
    if (slot < 0 || slot >= m_bActiveTimeAry.Count()) return;
    const bool shown = m_bActiveTimeAry[slot];
    if (m_goTarget->IsActive() != shown) m_goTarget->SetActive(shown);
}

void Game_MA_CarriageColl::OnWake() {
    Game_MA_HitColl_Base::OnWake();
    // A hit at night or in the rain must not use the trigger up; m_bLot limits the draw instead.
    m_hitIsOnce = false;
}

bool Game_MA_CarriageColl::IsCarriageTime(eTimeKind slot, eWeather weather) {
    const int index = static_cast<int>(slot);
    // Leaves the slots 3 to 8, from 6 to 18 o'clock. AfterRain and Wind do not keep the carriage
    // away.
    const bool night = index <= static_cast<int>(eTimeKind::T0406) || index >= static_cast<int>(eTimeKind::T1820);
    return !night && weather != eWeather::Rain && weather != eWeather::Snow;
}

void Game_MA_CarriageColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    if (m_bLot) return;
    const Handle<Game_Gimmick_Carriage> carriage = FieldCarriageManager::GetCarriage(m_iCarriageId);
    if (!carriage) return;
    const Handle<Game_Sunlight_FilterManager> light = Game_Sunlight_FilterManager::GetInst();
    if (!IsCarriageTime(Game_Sunlight_TimeManager::GetTimeKind(), light ? light->GetWeather() : eWeather::Sun)) return;
    // Set only once a carriage exists and the hour and weather suit it, and before the draw, so a
    // losing draw counts as well.
    m_bLot = true;
    const int lot = Random::Range(0, 100);
    Log::Warning("CarriageLot {}", lot);
    if (lot < sr_iSuccessPer) carriage->Appear();
}
