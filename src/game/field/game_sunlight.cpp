/*
 * Runs the in-game day, the field's weather and the colour filter on its camera. The clock moves
 * the day on and rolls for rain, which it hands over as seconds through SetRainTime; the weather
 * side turns those into a state, a fading effect and a looping sound. The light either samples a
 * clip at the share of the day that has passed or holds fixed rows, and OverwriteFilter and
 * OverwriteEnd blend between such looks. The time is static and shared, with hour and slot stored
 * beside it, so a change has to go through SetDayTime to keep the three in step.
 */
#include "game/field/game_sunlight.h"

#include <cmath>

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/device/clipboard.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_Sunlight_TimeManager, System_Mover_Base)
COMPONENT(Game_Sunlight_FilterManager, System_Mover_Base, FIELDS(m_colorFilter, m_colorAnim, m_defaultFilter))
COMPONENT(CameraColorControl, ColorMatrixEffect,
          FIELDS(red_R, red_G, red_B, red_Constant, green_R, green_G, green_B, green_Constant, blue_R, blue_G, blue_B,
                 blue_Constant))

namespace {

using eLightKind = Game_Sunlight_FilterManager::eLightKind;

// Indexed by the clock's hour, 0 to 23. Night0 begins at noon here, not in the evening: hour 13
// gives Night0, hour 21 gives Night8. The lengths of the runs have to agree with kLightChangeHour.
constexpr std::array<eLightKind, 24> kLightCycle = {
    eLightKind::Day0,   eLightKind::Day0,   eLightKind::Day0,   eLightKind::Day0,   eLightKind::Day4,
    eLightKind::Day4,   eLightKind::Day6,   eLightKind::Day6,   eLightKind::Day8,   eLightKind::Day8,
    eLightKind::Day8,   eLightKind::Day8,   eLightKind::Night0, eLightKind::Night0, eLightKind::Night0,
    eLightKind::Night0, eLightKind::Night4, eLightKind::Night4, eLightKind::Night6, eLightKind::Night6,
    eLightKind::Night8, eLightKind::Night8, eLightKind::Night8, eLightKind::Night8,
};
// The starting hour of each light kind, in enum order. The ninth entry closes the last kind, so
// GetLightPercent can read kind + 1 even for Night8, which runs from 20 to 24.
constexpr std::array<int, 9> kLightChangeHour = {0, 4, 6, 8, 12, 16, 18, 20, 24};
constexpr const char* kSunlightFolder = "Game/Field/Sunlight/";
// The blend cases hand the elapsed seconds straight to Lerp as its factor, so a blend reaches its
// target after one second whatever stands here; the two agree as long as this is 1.
constexpr float kBlendSeconds = 1;
constexpr Vec3 kRainAt{0, 0.1f, 0};

// A room object keeps the clock and the rain in step with the master; alone, the field does.
bool IsRoomClock() {
    return PhotonView_MultiPlay::IsEnabled();
}

bool IsRainRoller() {
    return !IsRoomClock() || PhotonView_MultiPlay::IsMasterClient();
}

FilterRows Lerp(const FilterRows& from, const FilterRows& to, float t) {
    t = Math::Clamp01(t);
    FilterRows rows;
    for (int i = 0; i < 3; ++i) rows[i] = from[i] + (to[i] - from[i]) * t;
    return rows;
}

// An effect can spread its particles over child objects, so the limit goes down the whole tree.
// Each system gets the full count, not a share of it.
void SetMaxParticles(Handle<SceneObject> object, int count) {
    if (const Handle<ParticleSystem> particles = object->Get<ParticleSystem>()) particles->maxParticles = count;
    for (const Handle<SceneObject>& child : object->Children()) SetMaxParticles(child, count);
}

}  // namespace

// --- Clock -------------------------------------------------------------------------------------------------------

void Game_Sunlight_TimeManager::SetDayTime(float value) {
    // The time is stored as given, even past a full day, and GetDayTimePercent wraps it. The hour
    // is worked out from the stored time and the slot from the hour, so the order counts: 150
    // gives hour 10 and slot 5, T1012.
    m_dayTime_Now = value;
    m_hourNow = CalcHour();
    m_timeKindNow = CalcTimeKind(m_hourNow);
}

float Game_Sunlight_TimeManager::GetDayTimePercent() {
    // A time of 390 wraps to 30 of 360, a twelfth of the day. fmod keeps the sign of a negative
    // time, which the clamp then turns into the day's start.
    return Math::Clamp01(std::fmod(m_dayTime_Now, m_dayTime_Max) / m_dayTime_Max);
}

int Game_Sunlight_TimeManager::CalcHour() {
    // The upper bound keeps the result usable as an index into the 24 entries of kLightCycle, even
    // for a share of exactly 1.
    return std::clamp(static_cast<int>(GetDayTimePercent() * m_dayTime_Hour_Max), 0, m_dayTime_Hour_Max - 1);
}

void Game_Sunlight_TimeManager::OnWake() {
    System_Mover_Base::OnWake();
    m_rainTime_CheckSec = Random::Range(0.0f, m_rainTime_CheckHitWait);
}

void Game_Sunlight_TimeManager::MoverUpdate_Normal() {
    if (!IsRoomClock()) SetDayTime(m_dayTime_Now + GetDeltaTime());
    CheckRain();
}

void Game_Sunlight_TimeManager::CheckRain() {
    // In a room the master alone rolls, so guests do not start rains of their own. Until the
    // tutorial step is done the countdown stands still as well.
    if (!IsRainRoller() || !Tutorial::IsDone(eTutorial::Main13_ManualItem)) return;
    if (m_rainTime_CheckSec > 0) {
        m_rainTime_CheckSec -= GetDeltaTime();
        return;
    }
    m_rainTime_CheckSec = m_rainTime_CheckInterval;
    if (Random::Value() >= m_rainTime_Percent) return;
    const int seconds = Random::Range(m_rainSec_Min, m_rainSec_Max);
    if (Game_Sunlight_FilterManager::GetInst()) Game_Sunlight_FilterManager::SetRainTime(static_cast<float>(seconds));
    // Replaces the ten seconds set above, so that the wait covers the rain and a dry spell after
    // it: a rain of 45 seconds puts the next roll 205 seconds away. Without a filter manager the
    // rain is lost, but the wait still holds.
    m_rainTime_CheckSec = static_cast<float>(seconds) + m_rainTime_CheckHitWait;
}

// --- Weather -----------------------------------------------------------------------------------------------------

float Game_Sunlight_FilterManager::RainTime() {
    return m_inst ? m_inst->m_rainTime_Now : 0;
}

void Game_Sunlight_FilterManager::SetRainTime(float value) {
    if (m_inst) m_inst->m_rainTime_Now = value;
}

void Game_Sunlight_FilterManager::OnWake() {
    System_Mover_Base::OnWake();
    m_inst = this;
}

void Game_Sunlight_FilterManager::OnDestroy() {
    // A newer manager may have taken the slot in its own OnWake, and it must not be cleared by the
    // old one going away.
    if (m_inst == this) m_inst = nullptr;
}

void Game_Sunlight_FilterManager::OnDisable() {
    // Only the effect and the sound go. State, alpha and rain time stay, so a rain still running
    // gets a new effect from UpdateRainFilter at the strength it had.
    DestroyRain();
}

void Game_Sunlight_FilterManager::MoverUpdate_Normal() {
    UpdateColorFilter();
    UpdateWeather();
}

void Game_Sunlight_FilterManager::RainActive(bool active) {
    m_rainActive = active;
    if (m_rainEffect_Log) m_rainEffect_Log->SetActive(active);
}

void Game_Sunlight_FilterManager::DestroyRain() {
    if (m_rainSound_Log) m_rainSound_Log->SetVolume(0);
    if (m_rainEffect_Log) Destroy(m_rainEffect_Log);
    m_rainEffect_Log = nullptr;
    m_rainSound_Log = nullptr;
}

void Game_Sunlight_FilterManager::UpdateWeather() {
    // Just these three kinds count as forced. EnumMax stands for no override, and Snow or Wind set
    // as the override leave the weather to its own course.
    const bool forced = m_forceWeeather_Now == eWeather::Sun || m_forceWeeather_Now == eWeather::Rain ||
                        m_forceWeeather_Now == eWeather::AfterRain;
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    const bool fairy = field && Game_Manager::IsFairyArea();
    if (fairy) {
        // Clearing the time on each update keeps a rain rolled in the meantime from starting in a
        // fairy area. A forced weather still gets through, as this branch goes on to the code
        // below.
        SetRainTime(0);
    } else if (m_weatherNow == eWeather::AfterRain) {
        // Refilling the timer holds this state for as long as it is forced; otherwise it runs out
        // after eight seconds and the rain objects are destroyed.
        if (m_forceWeeather_Now == eWeather::AfterRain)
            m_rainTime_After_Now = m_rainTime_After_Max;
        else
            m_rainTime_After_Now -= GetDeltaTime();
        if (m_rainTime_After_Now < 0) {
            DestroyRain();
            m_weatherNow = eWeather::Sun;
        }
        return;
    } else if (m_weatherNow == eWeather::Rain) {
        float time = m_rainTime_Now;
        eWeather weather = eWeather::Rain;
        switch (m_forceWeeather_Now) {
            case eWeather::Sun: time = 0, weather = eWeather::AfterRain; break;
            case eWeather::Rain: time = 1; break;
            case eWeather::AfterRain: time = 0, weather = eWeather::AfterRain; break;
            default: break;
        }
        // False means the rain has faded out completely, and the wet spell after it begins. A
        // forced Sun skips that spell: the timer starts at -0.1, so the next update finds it below
        // zero and goes on to Sun.
        if (!UpdateRainFilter(time)) {
            m_rainTime_After_Now = m_forceWeeather_Now == eWeather::Sun ? -0.1f : m_rainTime_After_Max;
            weather = eWeather::AfterRain;
        }
        m_weatherNow = weather;
        return;
    } else if (m_weatherNow == eWeather::Snow || m_weatherNow == eWeather::Wind) {
        return;
    }

    if (forced) {
        m_weatherNow = m_forceWeeather_Now;
    } else if (m_rainTime_Now > 0) {
        m_weatherNow = eWeather::Rain;
        // Sent on the switch from Sun to Rain and not on later updates, because the Rain branch
        // above returns first.
        if (IsRoomClock() && PhotonView_MultiPlay::IsMasterClient())
            PhotonView_MultiPlay::Send_RainTime(m_rainTime_Now);
    }
}

bool Game_Sunlight_FilterManager::UpdateRainFilter(float rainTime) {
    // The sign alone decides the direction: with time left the alpha rises by 0.2 a second,
    // otherwise it falls at the same rate, so a full fade takes five seconds.
    const float delta = rainTime > 0 ? GetDeltaTime() : -GetDeltaTime();
    m_rainAlpha_Now = Math::Clamp01(m_rainAlpha_Now + delta * m_rainAlphaChangePerSec);
    // Near zero the answer depends on the direction: a rain just starting reports true and waits
    // for more alpha before it builds anything, while one that is fading reports false and is
    // over.
    if (m_rainAlpha_Now <= 0.01f) return rainTime > 0;

    // Effect and sound are built on demand and tried again on each update, so a manager that comes
    // later is no obstacle.
    if (!m_rainEffect_Log) {
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst()) {
            m_rainEffect_Log = effects->MakeEffect(eEffectKind::FilterRain, kRainAt, 0);
            if (m_rainEffect_Log) {
                m_rainEffect_Log->SetParent(Object(), Keep::World);
                if (const Handle<Game_Manager> field = Game_Manager::GetInst())
                    field->AddDestroyObjList(m_rainEffect_Log);
                if (!m_rainActive) m_rainEffect_Log->SetActive(false);
            }
        }
    }
    if (!m_rainSound_Log && m_rainEffect_Log) {
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) {
            m_rainSound_Log = sound->PlayLoopSound(eSoundID::field_029, 0, nullptr, 1, false);
            if (m_rainSound_Log) m_rainSound_Log->Object()->SetParent(m_rainEffect_Log);
        }
    }
    // Below ground, on a dungeon's floor, the rain of the map area above goes on unseen and unheard.
    const bool underground = PhotonView_MultiPlay::IsDungeon();
    if (m_rainEffect_Log) {
        m_rainEffect_Log->SetActive(m_rainActive && !underground);
        // Squaring makes the drops thicken late in the fade: alpha 0.5 allows 256 particles, a
        // quarter of 1024, while the sound below follows the alpha itself.
        SetMaxParticles(m_rainEffect_Log, static_cast<int>(m_rainAlpha_Now * m_rainAlpha_Now * sc_iRainParticleMax));
        Vec3 at{0};
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        // The rain falls round the field camera's rig, which hangs over the player.
        const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
        if (field && field->GetNowAreaKind() == eAreaKind::MapArea && rig) {
            const Vec3 eye = rig->Object()->Position();
            at = {eye.x, 0.02f, eye.z};
        }
        m_rainEffect_Log->SetPosition(at);
    }
    // The rain is not heard while a scene holds the sound effects back.
    const bool sceneQuiet = ADVManager::IsExist() && !ADVManager::Instance()->IsSEOK();
    if (m_rainSound_Log) m_rainSound_Log->SetVolume(sceneQuiet || underground ? 0 : m_rainAlpha_Now);
    return true;
}

// --- Light -------------------------------------------------------------------------------------------------------

eLightKind Game_Sunlight_FilterManager::GetLightKind() {
    return kLightCycle[Game_Sunlight_TimeManager::GetHour()];
}

eLightKind Game_Sunlight_FilterManager::GetLightKind_Filter() const {
    return m_forceLight_Now != eLightKind::EnumMax ? m_forceLight_Now : GetLightKind();
}

float Game_Sunlight_FilterManager::GetLightPercent() {
    const int kind = static_cast<int>(GetLightKind());
    const float from = static_cast<float>(kLightChangeHour[kind]);
    const float to = static_cast<float>(kLightChangeHour[kind + 1]);
    // At 17 o'clock the kind is Night4, from 16 to 18, which gives 0.5. The kind comes from the
    // stored hour and the share from the time, another reason to set both through SetDayTime.
    return Math::Clamp01((Game_Sunlight_TimeManager::GetDayTimePercent() * 24 - from) / (to - from));
}

void Game_Sunlight_FilterManager::SetForceLightKind(eLightKind kind, eWeather weather) {
    m_forceLight_Now = kind;
    m_forceWeeather_Now = weather;
}

void Game_Sunlight_FilterManager::SetFilterDefaultAnimation() {
    m_colorBlendPlayType = ESunlightKind::eDEFAULT;
    m_playClip = m_defaultFilter;
    if (m_colorAnim) m_colorAnim->clip = m_playClip;
}

void Game_Sunlight_FilterManager::SetFilterAnimation(const std::string& path) {
    // An empty path gives no clip. SampleAnimation then does nothing, and the effect keeps the
    // values it last had.
    SetFilterAnimation(path.empty() ? nullptr : Resources::Load<Clip>(kSunlightFolder + path));
}

void Game_Sunlight_FilterManager::SetFilterAnimation(Ref<Clip> clip) {
    m_colorBlendPlayType = ESunlightKind::eANIM;
    m_playClip = std::move(clip);
    if (m_colorAnim) m_colorAnim->clip = m_playClip;
}

void Game_Sunlight_FilterManager::SetFilter(const FilterRows& rows, eWeather forceWeather) {
    m_fixedFilter = rows;
    m_colorBlendPrev = rows;
    m_colorBlendTarget = rows;
    WriteFilter(rows);
    m_colorBlendType = EColorFilterBlendType::eNONE;
    m_colorBlendPlayType = ESunlightKind::eFIXED;
    m_forceWeeather_Now = forceWeather;
}

void Game_Sunlight_FilterManager::OverwriteFilter(const FilterRows& rows) {
    // While an overwrite is still blending in, the play type is already eFIXED. Saving it then
    // would lose the kind of light that OverwriteEnd has to return to.
    if (m_colorBlendType == EColorFilterBlendType::eNONE) m_playTypeBeforeOverwrite = m_colorBlendPlayType;
    m_colorBlendTime = 0;
    m_colorBlendTarget = rows;
    // Starting from the values on screen keeps the picture from jumping, even when this interrupts
    // another blend.
    m_colorBlendPrev = NowFilter();
    m_colorBlendType = EColorFilterBlendType::eANIM2FIX;
    m_colorBlendPlayType = ESunlightKind::eFIXED;
}

void Game_Sunlight_FilterManager::OverwriteEnd() {
    m_colorBlendTime = 0;
    m_colorBlendPrev = NowFilter();
    if (m_playTypeBeforeOverwrite == ESunlightKind::eFIXED) {
        // An area with a fixed light goes back to its own values, not to an animation it does not have.
        m_colorBlendTarget = m_fixedFilter;
        m_colorBlendType = EColorFilterBlendType::eANIM2FIX;
        m_colorBlendPlayType = ESunlightKind::eFIXED;
        return;
    }
    m_colorBlendType = EColorFilterBlendType::eFIX2ANIM;
    m_colorBlendPlayType = m_playTypeBeforeOverwrite;
}

void Game_Sunlight_FilterManager::SetEnable(bool enable) {
    SetEnabled(enable);
    // The effect shares its object with the field camera, which must go on drawing without it.
    if (m_colorFilter) m_colorFilter->SetEnabled(enable);
}

void Game_Sunlight_FilterManager::ApplyArea(const Ref<AreaInfo>& area) {
    SetEnable(true);
    if (!area) return;
    switch (area->eSunlightKind) {
        case ESunlightKind::eDEFAULT: SetFilterDefaultAnimation(); break;
        case ESunlightKind::eANIM: SetFilterAnimation(std::string(area->sSunlightAnimPath)); break;
        case ESunlightKind::eFIXED: {
            // Begins as the unchanged image, so an area that lists fewer than three rows keeps the
            // remaining colours as they are; rows past the third are ignored.
            FilterRows rows{Vec4{100, 0, 0, 0}, Vec4{0, 100, 0, 0}, Vec4{0, 0, 100, 0}};
            for (int i = 0; i < 3 && i < area->aFixedSunlight.Count(); ++i) rows[i] = area->aFixedSunlight[i];
            SetFilter(rows, eWeather::Sun);
            break;
        }
        default: break;
    }
}

FilterRows Game_Sunlight_FilterManager::NowFilter() const {
    if (m_colorFilter) return m_colorFilter->GetNowParam();
    return {Vec4{100, 0, 0, 0}, Vec4{0, 100, 0, 0}, Vec4{0, 0, 100, 0}};
}

void Game_Sunlight_FilterManager::WriteFilter(const FilterRows& rows) {
    if (m_colorFilter) m_colorFilter->SetParam(rows);
}

void Game_Sunlight_FilterManager::SampleAnimation() {
    if (!m_colorAnim || !m_playClip) return;
    // A clip can be chosen before the camera's player has been found, so the player is brought
    // into line here.
    if (m_colorAnim->clip != m_playClip) m_colorAnim->clip = m_playClip;
    const Ref<Clip>& clip = m_colorAnim->clip;
    if (!m_colorAnim->State(clip->name)) m_colorAnim->AddClip(clip);
    // The whole clip spans one day, whatever its length: at time 150 a clip of 24 seconds is
    // sampled at second 10.
    m_colorAnim->Sample(clip->name, Game_Sunlight_TimeManager::GetDayTimePercent() * clip->length);
}

void Game_Sunlight_FilterManager::UpdateColorFilter() {
    // The field camera comes with the map area's root, after the scene has woken.
    if (!m_colorFilter) m_colorFilter = SceneObject::FindFirst<CameraColorControl>();
    // The player that samples the day's light onto the effect lies beside it.
    if (!m_colorAnim && m_colorFilter) m_colorAnim = m_colorFilter->Object()->Get<ClipPlayer>();
    switch (m_colorBlendType) {
        case EColorFilterBlendType::eFIX2ANIM:
            m_colorBlendTime += System_Mover_Base::GetDeltaTime_Real();
            // Sampling writes the clip's values onto the effect, NowFilter reads them back as the
            // target, and the blended rows then replace them. In another order the blend would
            // chase its own last result. The target is taken anew each time because the clip moves
            // on with the day.
            SampleAnimation();
            m_colorBlendTarget = NowFilter();
            WriteFilter(Lerp(m_colorBlendPrev, m_colorBlendTarget, m_colorBlendTime));
            if (m_colorBlendTime >= kBlendSeconds) m_colorBlendType = EColorFilterBlendType::eNONE;
            break;
        case EColorFilterBlendType::eANIM2FIX:
            m_colorBlendTime += System_Mover_Base::GetDeltaTime_Real();
            WriteFilter(Lerp(m_colorBlendPrev, m_colorBlendTarget, m_colorBlendTime));
            if (m_colorBlendTime >= kBlendSeconds) m_colorBlendType = EColorFilterBlendType::eNONE;
            break;
        case EColorFilterBlendType::eNONE:
            // A fixed light needs no work here: its rows were written when it was set or at the
            // end of its blend.
            if (m_colorBlendPlayType != ESunlightKind::eFIXED) SampleAnimation();
            break;
    }
}

std::optional<FilterRows> Game_Sunlight_FilterManager::Convert(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string> parts = Strings::Split(text, ",");
    FilterRows rows{};
    if (parts.size() != 12) return rows;
    // Four numbers to a row: the seventh, index 6, lands in row 1, column 2, the weight of blue in
    // the green row. std::stoi drops a fraction, so 12.5 becomes 12, and throws on a part that
    // does not begin with a number.
    for (int i = 0; i < 12; ++i) rows[i / 4][i % 4] = static_cast<float>(std::stoi(parts[i]));
    return rows;
}

// --- Image effect ------------------------------------------------------------------------------------------------

FilterRows CameraColorControl::GetNowParam() const {
    return {Vec4{red_R, red_G, red_B, red_Constant}, Vec4{green_R, green_G, green_B, green_Constant},
            Vec4{blue_R, blue_G, blue_B, blue_Constant}};
}

void CameraColorControl::SetParam(const FilterRows& rows) {
    red_R = rows[0].x, red_G = rows[0].y, red_B = rows[0].z, red_Constant = rows[0].w;
    green_R = rows[1].x, green_G = rows[1].y, green_B = rows[1].z, green_Constant = rows[1].w;
    blue_R = rows[2].x, blue_G = rows[2].y, blue_B = rows[2].z, blue_Constant = rows[2].w;
}

void CameraColorControl::ExportParam() const {
    std::string text;
    // The order and the comma are those Convert reads. The cast cuts off fractions, so 85.5 comes
    // back as 85.
    for (const Vec4& row : GetNowParam())
        for (int i = 0; i < 4; ++i) text += (text.empty() ? "" : ",") + std::to_string(static_cast<int>(row[i]));
    Clipboard::SetText(text);
}

ColorMatrix CameraColorControl::Matrix() const {
    constexpr float kPercent = 100;
    const FilterRows rows = GetNowParam();
    return {rows[0] / kPercent, rows[1] / kPercent, rows[2] / kPercent};
}
