/*
 * Runs one audio source through a cycle of waiting for a request, playing with a fade-in and
 * fading out. PlayStart and SetFadeout only leave a clip and a flag, which the step methods pick
 * up in OnUpdate, so the old track can end before the source gets its new clip. There is one
 * request slot, and a newer clip replaces the waiting one. Both fades share m_fFadeSec_Now and
 * m_fFadeSec_Max, whose ratio is the volume.
 */
#include "game/audiofx/sound_music.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/system/system_global_value.h"
#include "game/core/system/system_time_manager.h"

COMPONENT(Sound_Music, Component)

namespace {

constexpr float kFadeInSpeed = 2;

}  // namespace

void Sound_Music::PlayStart(Ref<AudioClip> acLoop, bool bLoop, float sample) {
    if (m_acReq_LoopPart) Log::Warning("BGM 二重登録？");
    m_acReq_LoopPart = std::move(acLoop);
    m_bReq_LoopFlag = bLoop;
    m_fSample = sample;
}

void Sound_Music::SetFadeout() {
    m_bFadeReqFlag = true;
    m_fFadeSec_Now = m_fFadeSec_Max = sc_fWaitSec_FadeOut;
}

void Sound_Music::Stop() {
    m_asAudio->Stop();
    SetVolume_Percent(0);
}

void Sound_Music::SetVolume_Percent(float fPercent) {
    m_fVolume_Percent = fPercent;
    UpdateVolume();
}

void Sound_Music::UpdateVolume() {
    const float base = System_GlobalValue::GetUserInfo().stOptionData.GetSound_Volume(DB_OptionData::eSoundKind::Music);
    // With a fade of 0.5, an option volume of 0.8 and a BGM volume of 0.5, the source gets 0.2.
    m_asAudio->volume = Math::Clamp01(m_fVolume_Percent * base) * Sound_Manager::BGMVolume();
}

float Sound_Music::GetTime() const {
    return m_asAudio->Position();
}

bool Sound_Music::IsPlayEnd() const {
    return !m_asAudio->IsPlaying();
}

void Sound_Music::OnUpdate() {
    switch (m_eMainStep) {
        case eMusicStep::Initialize: Initialize(); break;
        case eMusicStep::RequestWait: StepRequestWait(); break;
        case eMusicStep::LoopPart: StepLoopPart(); break;
        case eMusicStep::FadeOut: StepFadeOut(); break;
    }
}

void Sound_Music::Initialize() {
    // The source has to exist before Stop, which writes its volume.
    m_asAudio = Object()->GetOrAdd<AudioSource>();
    Stop();
    CancelRequest();
    m_eMainStep = eMusicStep::RequestWait;
}

void Sound_Music::StepRequestWait() {
    if (!m_acReq_LoopPart) return;
    LoopMusic();
    // Drops a fade-out asked for while nothing was playing, which would otherwise end the new
    // track at once.
    m_bFadeReqFlag = false;
    m_eMainStep = eMusicStep::LoopPart;
}

void Sound_Music::LoopMusic() {
    m_asAudio->clip = std::exchange(m_acReq_LoopPart, nullptr);
    m_asAudio->loop = m_bReq_LoopFlag;
    m_asAudio->SetPosition(m_fSample);
    m_asAudio->Play();
    // The fade-in climbs from 0 to 1 at kFadeInSpeed, so it takes half a second.
    m_fFadeSec_Now = 0;
    m_fFadeSec_Max = 1;
}

void Sound_Music::StepLoopPart() {
    AdvanceFade(kFadeInSpeed * System_TimeManager::GetDeltaTime());
    if (m_bFadeReqFlag) {
        m_eMainStep = eMusicStep::FadeOut;
    } else if (m_acReq_LoopPart && IsPlayEnd()) {
        // Stopped without a fade: no fade-out will come to let the request through.
        Stop();
        m_eMainStep = eMusicStep::RequestWait;
    }
}

void Sound_Music::StepFadeOut() {
    // Counts down from 0.2 seconds: after 0.05 seconds the volume is at 0.15 / 0.2, or 75 percent.
    AdvanceFade(-System_TimeManager::GetDeltaTime());
    if (m_fFadeSec_Now > 0) return;
    Stop();
    m_eMainStep = eMusicStep::RequestWait;
}

void Sound_Music::AdvanceFade(float seconds) {
    m_fFadeSec_Now = Math::Clamp(m_fFadeSec_Now + seconds, 0.0f, m_fFadeSec_Max);
    SetVolume_Percent(m_fFadeSec_Now / m_fFadeSec_Max);
}
