/*
 * Plays the map's ambience and sets the footstep surface of characters. Each emitter decides in
 * its own OnUpdate when to sound; SetEnvSound then asks the sound manager for the sound, and
 * Prepare sets up its distance fade and hands its object to the field's destroy list. Emitters
 * flagged to limit the music share one static list, from which GetMaxVolumePercent reads the
 * loudest. The surface zones stand apart and act only on trigger enter and exit.
 */
#include "game/field/environment/game_ma_env_sound.h"

#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/scripts/adv_manager.h"

COMPONENT(Game_MA_EnvSound_Base, Component,
          FIELDS(m_callEnvSoundKind, m_hearDist_Near, m_hearDist_Far, m_limitMusicVolumeFlag, m_checkDistLines,
                 m_useDistVolmue, m_directSoundId))
COMPONENT(Game_MA_EnvSound_Hour, Game_MA_EnvSound_Base, FIELDS(m_callHour, m_isADVOK))
COMPONENT(Game_MA_EnvSound_Loop, Game_MA_EnvSound_Base, FIELDS(m_activeTimeAry, m_activeWeatherAy))
COMPONENT(Game_MA_EnvSound_Sometimes, Game_MA_EnvSound_Base, FIELDS(m_rondomPer, m_checkTime))
COMPONENT(Game_MA_FootSound, Component, FIELDS(m_footSoundKind))

namespace {

// Ambience runs from the area's title through play to the fade-out.
bool IsFieldPlaying() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field) return false;
    const auto step = field->GetNowMainStep();
    // This range test relies on the order of the eMainStep values.
    return step >= Game_Manager::eMainStep::AreaTitle_Init && step <= Game_Manager::eMainStep::FadeO_Wait;
}

Handle<SceneObject> Listener() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    return player ? player->Object() : nullptr;
}

}  // namespace

eSoundID Game_MA_EnvSound_Base::SoundOfKind(eEnvSoundKind kind) {
    if (kind < 0 || kind >= sc_iKindCount) return eSoundID::None;
    const bool take = (kind >= 19 && kind <= 26) || kind == 34;
    // Kind 7 becomes field_007 and kind 19 field_019_1; a name that the sound enum lacks falls
    // back to None.
    return ParseEnum<eSoundID>(fmt::format("field_{:03}{}", kind, take ? "_1" : "")).value_or(eSoundID::None);
}

eSoundID Game_MA_EnvSound_Base::SoundId() const {
    // A direct id of zero or more wins over the kind.
    return static_cast<int>(m_directSoundId) >= 0 ? m_directSoundId : SoundOfKind(m_callEnvSoundKind);
}

float Game_MA_EnvSound_Base::GetMaxVolumePercent() {
    // The list is static and outlives its sounds, so handles of destroyed ones are dropped before
    // they are read.
    std::erase_if(m_limitMusicSoundList, [](const Handle<Sound_OneShot>& sound) { return !sound; });
    float loudest = 0;
    for (const Handle<Sound_OneShot>& sound : m_limitMusicSoundList) {
        if (!sound->Object()->IsActiveInHierarchy()) continue;
        loudest = std::max(loudest, sound->GetVolumePercent());
    }
    return loudest;
}

void Game_MA_EnvSound_Base::Prepare(const Handle<Sound_OneShot>& sound) {
    if (m_limitMusicVolumeFlag) m_limitMusicSoundList.Add(sound);
    if (m_useDistVolmue)
        sound->SetDistanceVolume(Object(), Listener(), m_hearDist_Near, m_hearDist_Far,
                                 m_checkDistLines.empty() ? nullptr : m_checkDistLines);
    sound->SetEnvSe(true);
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->AddDestroyObjList(sound->Object());
}

void Game_MA_EnvSound_Base::SetEnvSound() {
    const Handle<Sound_Manager> manager = Sound_Manager::GetInst();
    const Handle<Sound_OneShot> sound = manager ? manager->PlaySound(SoundId()) : nullptr;
    if (sound) Prepare(sound);
}

void Game_MA_EnvSound_Hour::OnUpdate() {
    if (!Game_Sunlight_FilterManager::GetInst() || !Game_Chara_MA_Player::GetInst()) return;
    const int hour = Game_Sunlight_TimeManager::GetHour();
    if (hour == m_hourLog) return;
    // An emitter that is not for scenes keeps quiet while a scene holds the sound effects back.
    const bool sceneQuiet = ADVManager::IsExist() && !ADVManager::Instance()->IsSEOK();
    if (hour == m_callHour && (m_isADVOK || !sceneQuiet)) SetEnvSound();
    // Logged even when the sound was held back, so a missed hour is not made up once the scene
    // ends. As the log starts at -1, an emitter that first updates during its hour plays at once.
    m_hourLog = hour;
}

bool Game_MA_EnvSound_Loop::IsActiveTimeOK() const {
    const int slot = static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind());
    // A slot beyond the end of the list counts as allowed.
    if (!m_activeTimeAry.empty() && slot < m_activeTimeAry.Count() && !m_activeTimeAry[slot]) return false;
    if (m_activeWeatherAy.empty()) return true;
    const Handle<Game_Sunlight_FilterManager> weather = Game_Sunlight_FilterManager::GetInst();
    // Only reached when the weather is restricted: without a weather to check, the loop stays
    // silent.
    if (!weather) return false;
    const int now = static_cast<int>(weather->GetWeather());
    return now < m_activeWeatherAy.Count() ? m_activeWeatherAy[now] : true;
}

void Game_MA_EnvSound_Loop::DestroySound() {
    if (m_soundLoop) Destroy(m_soundLoop->Object());
    m_soundLoop = nullptr;
}

void Game_MA_EnvSound_Loop::SetEnvSound() {
    if (!Game_Chara_MA_Player::GetInst()) return;
    const Handle<Sound_Manager> manager = Sound_Manager::GetInst();
    const Handle<Sound_Loop> sound = manager ? manager->PlayLoopSound(SoundId()) : nullptr;
    if (!sound) return;
    Prepare(sound);
    sound->Object()->SetParent(Object());
    // This handle keeps OnUpdate from starting a second loop; once the sound is gone it turns
    // false and a new loop may start.
    m_soundLoop = sound;
}

void Game_MA_EnvSound_Loop::OnUpdate() {
    if (!IsActiveTimeOK()) {
        DestroySound();
        return;
    }
    // Leaving field play only prevents a new start; here a running loop is stopped by hours and
    // weather alone.
    if (IsFieldPlaying() && !m_soundLoop) SetEnvSound();
}

void Game_MA_EnvSound_Sometimes::Init(eSoundID sound, float chance, float interval, bool distance) {
    m_directSoundId = sound;
    m_rondomPer = chance;
    m_checkTime = interval;
    m_useDistVolmue = distance;
    m_waitTime = 0;
}

void Game_MA_EnvSound_Sometimes::Init(eEnvSoundKind kind, float chance, float interval, bool distance) {
    // None clears a direct id left from before, which SoundId would otherwise prefer to the kind.
    Init(eSoundID::None, chance, interval, distance);
    m_callEnvSoundKind = kind;
}

void Game_MA_EnvSound_Sometimes::OnUpdate() {
    if (static_cast<int>(m_directSoundId) < 0 && (m_callEnvSoundKind < 0 || m_callEnvSoundKind >= sc_iKindCount))
        return;
    m_waitTime += Time::Delta();
    if (m_waitTime < m_checkTime) return;
    // The time past the interval is dropped, and at most one check falls in a frame. With the
    // defaults of 5 seconds and 0.5, a sound comes about every 10 seconds on average.
    m_waitTime = 0;
    if (Random::Value() <= m_rondomPer) SetEnvSound();
}

// ---- Surface zones

eSoundID Game_MA_FootSound::SoundOf(eFootSoundKind kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(m_soundExchangeArray.size()) ? m_soundExchangeArray[index]
                                                                               : eSoundID::None;
}

void Game_MA_FootSound::OnTriggerEnter(Handle<Collider> other) {
    // The collider may sit on a part below the character, so the character is sought up through
    // the parents; other colliders are ignored.
    if (const Handle<Game_Chara_MA_Base> chara = other ? other->GetInParents<Game_Chara_MA_Base>() : nullptr)
        chara->SetFootSoundKind(m_footSoundKind, false);
}

void Game_MA_FootSound::OnTriggerExit(Handle<Collider> other) {
    if (const Handle<Game_Chara_MA_Base> chara = other ? other->GetInParents<Game_Chara_MA_Base>() : nullptr)
        chara->SetFootSoundKind(eFootSoundKind::Default, false);
}
