// One sound effect or voice on an object of its own. It waits for its delay, plays once and destroys the object.
// Its volume can follow the distance between a speaker and a listener.
#pragma once

#include "game/core/boot/system_mover_base.h"
#include "game/core/util/local_line.h"

class AudioSource;

class Sound_OneShot : public System_Mover_Base {
public:
    // Multiplies the volume of environment sounds; scenarios lower it.
    static inline float s_fEnvSeScale = 1;

    void Initialize();
    void SetPlayTiming(float fWaitSec);
    // Also before it has started. A one-shot then removes itself.
    void Stop();
    // Whether the pitch follows the game's time scale.
    void SetTimeScale(bool sw) { m_bTimeScale = sw; }
    void SetReverb(bool enableFlag);
    bool EnvSe() const { return m_bEnvSe; }
    void SetEnvSe(bool value) { m_bEnvSe = value; }

    // Full up to `near`, silent from `far` on, and silent until the next update. With lines, which are offsets from
    // the speaker, the nearest point on them counts.
    void SetDistanceVolume(Handle<SceneObject> speaker, Handle<SceneObject> listener, float near, float far,
                           List<LocalLine> lines = nullptr);
    float GetVolumePercent() const;
    void CheckVolume();
    void SetVolume(float volNow);
    void UpdateVolume();

protected:
    void MoverUpdate_Normal() override;
    void MoverUpdate_Pause() override;
    // Counts the start delay down; true once it is over.
    bool WaitForStart();
    void StartPlaying();

    bool m_bStartedFlag = false;

private:
    void FollowTimeScale();
    void End();

    Handle<SceneObject> m_goSpeakerObj;
    Handle<SceneObject> m_goListenerObj;
    float m_fVolumeDist_Near = 0;
    float m_fVolumeDist_Far = 1;
    List<LocalLine> m_cLines;
    bool m_bTimeScale = false;
    Handle<AudioSource> m_asTargetSource;
    bool m_bIgnorePause = false;
    bool m_bReverbFlag = false;
    float m_fWaitSec_Start = 0;
    bool m_bEnvSe = false;
};

// Plays until its owner destroys the object.
class Sound_Loop : public Sound_OneShot {
protected:
    void MoverUpdate_Normal() override;
};
