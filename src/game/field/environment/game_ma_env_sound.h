// The map's sound emitters: an ambience that loops in some hours and weathers, a sound at a given hour, a sound now and
// then at random. Each fades with the distance to the player unless told otherwise. Beside them, the surface zones
// that change the footsteps of the characters walking in them.
#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/audiofx/sound_ids.h"
#include "game/core/util/local_line.h"
#include "game/field/player/game_chara_ma_base.h"

class Sound_OneShot;

class Game_MA_EnvSound_Base : public Component {
public:
    // field_000 to field_069; EnumMax is none.
    static constexpr int sc_iKindCount = 70;
    using eEnvSoundKind = int;

    // The sound of a kind: the one of the same name, but field_019 to field_026 and field_034 play their "_1" take.
    // None for a kind without a sound.
    static eSoundID SoundOfKind(eEnvSoundKind kind);
    // How loud the nearest music-limited ambience is, 0 to 1.
    static float GetMaxVolumePercent();

    virtual void SetEnvSound();

    eEnvSoundKind m_callEnvSoundKind = sc_iKindCount;
    float m_hearDist_Near = 5;
    float m_hearDist_Far = 10;
    bool m_limitMusicVolumeFlag = false;
    List<LocalLine> m_checkDistLines = List<LocalLine>::Empty();
    bool m_useDistVolmue = true;
    eSoundID m_directSoundId = eSoundID::None;

protected:
    eSoundID SoundId() const;
    // Fades, limits and marks a sound made here.
    void Prepare(const Handle<Sound_OneShot>& sound);

    static inline List<Handle<Sound_OneShot>> m_limitMusicSoundList = List<Handle<Sound_OneShot>>::Empty();
};

// Plays once when the clock reaches its hour.
class Game_MA_EnvSound_Hour : public Game_MA_EnvSound_Base {
public:
    int m_callHour = 16;
    bool m_isADVOK = true;

protected:
    void OnUpdate() override;

private:
    int m_hourLog = -1;
};

// Loops while its hours and weathers allow.
class Game_MA_EnvSound_Loop : public Game_MA_EnvSound_Base {
public:
    // Twelve slots and five weathers; an empty list restricts nothing.
    List<bool> m_activeTimeAry = List<bool>::Empty();
    List<bool> m_activeWeatherAy = List<bool>::Empty();

    bool IsActiveTimeOK() const;
    void DestroySound();
    void SetEnvSound() override;
    bool IsSounding() const { return static_cast<bool>(m_soundLoop); }

protected:
    void OnUpdate() override;

private:
    Handle<Sound_OneShot> m_soundLoop;
};

// Plays now and then: a chance at each check.
class Game_MA_EnvSound_Sometimes : public Game_MA_EnvSound_Base {
public:
    float m_rondomPer = 0.5f;
    float m_checkTime = 5;

    void Init(eSoundID sound, float chance, float interval, bool distance);
    void Init(eEnvSoundKind kind, float chance, float interval, bool distance);

protected:
    void OnUpdate() override;

private:
    float m_waitTime = 0;
};

// A patch of stone, brush, boards or water: the field characters in it step with its sound.
class Game_MA_FootSound : public Component {
public:
    using eFootSoundKind = Game_Chara_MA_Base::eFootSoundKind;
    static constexpr std::array<eSoundID, 5> m_soundExchangeArray{eSoundID::field_019_1, eSoundID::field_020_1,
                                                                  eSoundID::field_022_1, eSoundID::field_025_1,
                                                                  eSoundID::field_064};
    // None for a kind outside the table.
    static eSoundID SoundOf(eFootSoundKind kind);

    eFootSoundKind m_footSoundKind = eFootSoundKind::Stone;

protected:
    void OnTriggerEnter(Handle<Collider> other) override;
    void OnTriggerExit(Handle<Collider> other) override;
};
