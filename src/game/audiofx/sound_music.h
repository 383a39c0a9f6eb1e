// The music player: fades the old music out, then starts the requested clip and fades it in.
#pragma once

#include "engine/scene/component.h"

class AudioClip;
class AudioSource;

class Sound_Music : public Component {
public:
    static constexpr float sc_fWaitSec_FadeOut = 0.2f;

    // The request waits until the old music has ended. `sample` is the start position in seconds.
    void PlayStart(Ref<AudioClip> acLoop, bool bLoop, float sample);
    void CancelRequest() { m_acReq_LoopPart = nullptr; }
    bool IsOK_MusicReq() const { return !m_acReq_LoopPart; }

    void SetFadeout();
    void Stop();
    void SetVolume_Percent(float fPercent);
    void UpdateVolume();
    float GetTime() const;
    bool IsPlayEnd() const;

private:
    enum class eMusicStep { Initialize, RequestWait, LoopPart, FadeOut };

    // Not a step of its own frame, so that music can be asked for as soon as the player exists.
    void OnWake() override { Initialize(); }
    void OnUpdate() override;

    void Initialize();
    void StepRequestWait();
    void StepLoopPart();
    void StepFadeOut();
    void LoopMusic();
    void AdvanceFade(float seconds);

    Ref<AudioClip> m_acReq_LoopPart;
    bool m_bReq_LoopFlag = false;
    float m_fSample = 0;
    float m_fFadeSec_Now = 0;
    float m_fFadeSec_Max = 0;
    bool m_bFadeReqFlag = false;
    float m_fVolume_Percent = 0;
    eMusicStep m_eMainStep = eMusicStep::Initialize;
    Handle<AudioSource> m_asAudio;
};
