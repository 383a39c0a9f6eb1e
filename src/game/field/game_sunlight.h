// The field's clock, its weather and its light. A day lasts six minutes of play; the light follows the hour through a
// colour filter on the field camera, and a rain comes now and then.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/math.h"
#include "engine/render/image_effect.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/system_mover_base.h"

class CameraColorControl;
struct Clip;
class ClipPlayer;
class Sound_Loop;

// The two-hour slots of the in-game day.
NAMED_ENUM(eTimeKind, T0002, T0204, T0406, T0608, T0810, T1012, T1214, T1416, T1618, T1820, T2022, T2224, EnumMax)
NAMED_ENUM(eWeather, Sun, Rain, AfterRain, Snow, Wind, EnumMax)

// The rows red, green and blue of a colour-mixing matrix, in percent: x, y, z weigh the source's red, green and blue,
// w is the row's constant.
using FilterRows = std::array<Vec4, 3>;

class Game_Sunlight_TimeManager : public System_Mover_Base {
public:
    static constexpr int m_dayTime_Hour_Max = 24;
    static constexpr float s_dayTime_Default = 150.0f;
    static constexpr float m_dayTime_Max = 360.0f;
    static constexpr float m_rainTime_CheckInterval = 10.0f;
    static constexpr float m_rainTime_CheckHitWait = 160.0f;
    static constexpr float m_rainTime_Percent = 0.1f;
    static constexpr int m_rainSec_Min = 40;
    static constexpr int m_rainSec_Max = 60;

    static float DayTime() { return m_dayTime_Now; }
    static void SetDayTime(float value);
    static float GetDayTimePercent();
    static int CalcHour();
    static eTimeKind CalcTimeKind() { return CalcTimeKind(CalcHour()); }
    static eTimeKind CalcTimeKind(int hour) { return static_cast<eTimeKind>(hour / 2); }
    static int GetHour() { return m_hourNow; }
    static eTimeKind GetTimeKind() { return m_timeKindNow; }

    // Rolls for a rain every ten seconds; public for the room, which keeps the clock itself.
    void CheckRain();

    static inline float m_dayTime_Now = s_dayTime_Default;
    static inline int m_hourNow = 10;
    static inline eTimeKind m_timeKindNow = eTimeKind::T1012;

protected:
    void OnWake() override;
    void MoverUpdate_Normal() override;

private:
    float m_rainTime_CheckSec = 0;
};

class Game_Sunlight_FilterManager : public System_Mover_Base {
public:
    enum class eLightKind { Day0, Day4, Day6, Day8, Night0, Night4, Night6, Night8, EnumMax };
    enum class EColorFilterBlendType { eNONE, eANIM2FIX, eFIX2ANIM };

    static constexpr float m_rainTime_After_Max = 8.0f;
    static constexpr float m_rainAlphaChangePerSec = 0.2f;
    static constexpr int sc_iRainParticleMax = 1024;

    // Empty outside the field scene.
    static Handle<Game_Sunlight_FilterManager> GetInst() { return m_inst; }

    // Weather.
    static float RainTime();
    static void SetRainTime(float value);
    eWeather GetWeather() const { return m_weatherNow; }
    bool IsRain() const { return m_weatherNow == eWeather::Rain; }
    bool IsAfterRain() const { return m_weatherNow == eWeather::AfterRain; }
    void SetForceWeatherKind(eWeather weather) { m_forceWeeather_Now = weather; }
    eWeather GetForceWeatherKind() const { return m_forceWeeather_Now; }
    void RainActive(bool active);
    Handle<SceneObject> RainEffect() const { return m_rainEffect_Log; }

    // Light.
    static eLightKind GetLightKind();
    eLightKind GetLightKind_Filter() const;
    static float GetLightPercent();
    void SetForceLightKind(eLightKind kind, eWeather weather);
    eLightKind GetForceLightKind() const { return m_forceLight_Now; }
    void SetFilterDefaultAnimation();
    void SetFilterAnimation(const std::string& path);
    void SetFilterAnimation(Ref<Clip> clip);
    void SetFilter(const FilterRows& rows, eWeather forceWeather);
    void OverwriteFilter(const FilterRows& rows);
    void OverwriteEnd();
    void SetEnable(bool enable);
    ESunlightKind PlayType() const { return m_colorBlendPlayType; }
    // The values on screen; the unchanged image without an effect.
    FilterRows NowFilter() const;
    // Twelve whole numbers joined by commas. Null for an empty text, zero rows for any other count.
    static std::optional<FilterRows> Convert(std::string_view text);
    // The area's way of lighting, on entering it.
    void ApplyArea(const Ref<AreaInfo>& area);

    Handle<CameraColorControl> m_colorFilter;
    Handle<ClipPlayer> m_colorAnim;
    Ref<Clip> m_defaultFilter;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void MoverUpdate_Normal() override;

private:
    void UpdateColorFilter();
    void UpdateWeather();
    bool UpdateRainFilter(float rainTime);
    void SampleAnimation();
    void WriteFilter(const FilterRows& rows);
    void DestroyRain();

    static inline Handle<Game_Sunlight_FilterManager> m_inst;

    eWeather m_forceWeeather_Now = eWeather::EnumMax;
    eWeather m_weatherNow = eWeather::Sun;
    bool m_rainActive = true;
    float m_rainAlpha_Now = 0;
    float m_rainTime_Now = 0;
    float m_rainTime_After_Now = 0;
    Handle<SceneObject> m_rainEffect_Log;
    Handle<Sound_Loop> m_rainSound_Log;

    ESunlightKind m_colorBlendPlayType = ESunlightKind::eDEFAULT;
    // What OverwriteEnd returns to: a fixed light stays fixed.
    ESunlightKind m_playTypeBeforeOverwrite = ESunlightKind::eDEFAULT;
    FilterRows m_fixedFilter{};
    EColorFilterBlendType m_colorBlendType = EColorFilterBlendType::eNONE;
    float m_colorBlendTime = 0;
    FilterRows m_colorBlendTarget{};
    FilterRows m_colorBlendPrev{};
    // The clip the animated light plays, kept also while the camera and its player are not there yet.
    Ref<Clip> m_playClip;
    eLightKind m_forceLight_Now = eLightKind::EnumMax;
};

// The colour-mixing image effect of the field camera: twelve percentages, the unchanged image by default.
class CameraColorControl : public ColorMatrixEffect {
public:
    FilterRows GetNowParam() const;
    void SetParam(const FilterRows& rows);
    // The twelve values as text, on the clipboard, for whoever authors a light.
    void ExportParam() const;

    float red_R = 100, red_G = 0, red_B = 0, red_Constant = 0;
    float green_R = 0, green_G = 100, green_B = 0, green_Constant = 0;
    float blue_R = 0, blue_G = 0, blue_B = 100, blue_Constant = 0;

    // The percentages as the effect draws them.
    ColorMatrix Matrix() const override;
};
