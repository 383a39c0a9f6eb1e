/*
 * Drives one audio source from the mover updates: the delay runs out, the source starts, and a
 * one-shot cleans up after itself once the source is no longer playing. Initialize must be called
 * first, since the other methods use the source it finds. Sound_Loop shares the delay and the
 * distance volume but leaves out the check for the end.
 */
#include "game/audiofx/sound_one_shot.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/system/system_time_manager.h"

COMPONENT(Sound_OneShot, System_Mover_Base, FIELDS(m_bIgnorePause))
COMPONENT(Sound_Loop, Sound_OneShot)

namespace {

constexpr float kReverbTailSeconds = 2;
constexpr float kNarrowestFalloff = 0.01f;

}  // namespace

void Sound_OneShot::Initialize() {
    m_asTargetSource = Get<AudioSource>();
    m_asTargetSource->volume = Sound_Manager::SEVolume();
}

void Sound_OneShot::SetPlayTiming(float fWaitSec) {
    m_fWaitSec_Start = fWaitSec;
    m_bStartedFlag = false;
}

void Sound_OneShot::Stop() {
    m_asTargetSource->Stop();
    // Marking it as started keeps a waiting sound from beginning and lets the next update see a
    // silent source and end it.
    m_bStartedFlag = true;
}

void Sound_OneShot::SetReverb(bool enableFlag) {
    m_bReverbFlag = enableFlag;
    if (const Handle<ReverbFilter> reverb = Get<ReverbFilter>()) reverb->SetEnabled(enableFlag);
    if (const Handle<EchoFilter> echo = Get<EchoFilter>()) echo->SetEnabled(enableFlag);
}

void Sound_OneShot::SetDistanceVolume(Handle<SceneObject> speaker, Handle<SceneObject> listener, float near, float far,
                                      List<LocalLine> lines) {
    m_goSpeakerObj = speaker;
    m_goListenerObj = listener;
    m_fVolumeDist_Near = near;
    m_fVolumeDist_Far = far;
    m_cLines = std::move(lines);
    SetVolume(0);
}

float Sound_OneShot::GetVolumePercent() const {
    if (!m_goSpeakerObj || !m_goListenerObj) return 0;
    const Vec3 listener = m_goListenerObj->Position();
    const float distance = m_cLines.empty() ? glm::distance(m_goSpeakerObj->Position(), listener)
                                            : std::ranges::min(m_cLines.Map([&](const LocalLine& line) {
                                                  return line.Distance(m_goSpeakerObj, listener, true);
                                              }));
    // A range this narrow would make the interpolation divide by almost zero, so it becomes a hard
    // edge at the near distance.
    if (m_fVolumeDist_Far - m_fVolumeDist_Near < kNarrowestFalloff) return distance <= m_fVolumeDist_Near ? 1 : 0;
    // With near 2 and far 10, a distance of 4 gives 1 - 0.25, or 0.75.
    return 1 - Math::InverseLerp(m_fVolumeDist_Near, m_fVolumeDist_Far, distance);
}

void Sound_OneShot::SetVolume(float volNow) {
    m_asTargetSource->volume = Sound_Manager::SEVolume() * volNow * (m_bEnvSe ? s_fEnvSeScale : 1);
}

// Leaves a volume set by hand untouched when there is no speaker or listener, whereas UpdateVolume
// would reset it to full.
void Sound_OneShot::CheckVolume() {
    if (m_goSpeakerObj && m_goListenerObj) UpdateVolume();
}

void Sound_OneShot::UpdateVolume() {
    SetVolume(m_goSpeakerObj && m_goListenerObj ? GetVolumePercent() : 1);
    FollowTimeScale();
}

void Sound_OneShot::FollowTimeScale() {
    if (m_bTimeScale) m_asTargetSource->pitch = System_TimeManager::GetMoverTimeScale();
}

bool Sound_OneShot::WaitForStart() {
    m_fWaitSec_Start -= GetDeltaTime_Real();
    return m_fWaitSec_Start <= 0;
}

void Sound_OneShot::StartPlaying() {
    FollowTimeScale();
    m_asTargetSource->Play();
    m_bStartedFlag = true;
}

void Sound_OneShot::MoverUpdate_Normal() {
    if (m_bStartedFlag) {
        CheckVolume();
        if (!m_asTargetSource->IsPlaying()) End();
    } else if (WaitForStart()) {
        // SetDistanceVolume left the volume at 0, so it is worked out before the first sample
        // plays.
        CheckVolume();
        StartPlaying();
    }
}

void Sound_OneShot::MoverUpdate_Pause() {
    // Without the flag, the delay does not count down here and a finished sound is not removed.
    // For a loop, the call reaches Sound_Loop's own version.
    if (m_bIgnorePause) MoverUpdate_Normal();
}

void Sound_OneShot::End() {
    // Only this component goes at once. The object stays with a timer of 2 seconds, so the reverb
    // and echo filters can ring out.
    if (m_bReverbFlag) {
        Object()->Add<FX_Timer>()->SetTimer(kReverbTailSeconds);
        Destroy(this);
    } else {
        Destroy(Object());
    }
}

void Sound_Loop::MoverUpdate_Normal() {
    if (m_bStartedFlag) {
        CheckVolume();
    } else if (WaitForStart()) {
        StartPlaying();
    }
}
