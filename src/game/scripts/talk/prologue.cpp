/*
 * Shows a screen whose text clip starts when its opening tween finishes, and closes it under the
 * LoadingManager curtain. OnWake wires the events and lowers the curtain, Play starts the tween
 * and lifts the curtain, and Dismiss lowers it again and runs the tween backwards. The tween has
 * one finish callback for both directions, and m_bOutAnim tells them apart. IsEnd turns true only
 * when LastFadeIn is through, and the screen object stays until Kill is called.
 */
#include "game/scripts/talk/prologue.h"

#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "game/audiofx/sound_manager.h"
#include "game/ui/loading_manager.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(Prologue, Component,
          FIELDS(m_scrInOutAnim, m_scrTextAnim, m_scrLongTap, m_goBlack, m_scrNextBtn, m_fSkipSpeed),
          METHODS(OnInAnimEnd, OnOutAnimEnd, OnLongTap, OnRelease, OnNext))

namespace {

constexpr const char* kTextClip = "Prologue_Text";
constexpr float kFadeSeconds = 0.5f;
constexpr float kFadeLimit = 3;

}  // namespace

Handle<Prologue> Prologue::Create(Handle<SceneObject> goParent) {
    const Handle<SceneObject> screen = Resources::Instantiate(kTemplate, goParent);
    if (!screen) return nullptr;
    // The new screen takes its parent's layer, children included; without a parent it keeps the
    // template's own.
    if (goParent) ChangeLayer(screen, goParent->Layer());
    return screen->Get<Prologue>();
}

void Prologue::ChangeLayer(Handle<SceneObject> trParent, int iLayer) {
    if (trParent) trParent->SetLayerRecursively(iLayer);
}

void Prologue::OnWake() {
    if (m_scrTextAnim) m_scrTextAnim->Stop();
    if (m_scrInOutAnim)
        m_scrInOutAnim->SetOnFinish({this, [this] {
                                         if (m_bOutAnim)
                                             OnOutAnimEnd();
                                         else
                                             OnInAnimEnd();
                                     }});
    if (m_scrLongTap) {
        m_scrLongTap->m_sLongEvent.Add({this, &Prologue::OnLongTap});
        m_scrLongTap->m_sReleaseEvent.Add({this, &Prologue::OnRelease});
    }
    if (m_scrNextBtn) m_scrNextBtn->onClick.Add({this, &Prologue::OnNext});
    LoadingManager::Enable(0);
    if (m_goBlack) m_goBlack->SetActive(true);
}

void Prologue::Play() {
    if (m_scrInOutAnim) m_scrInOutAnim->ResetTweenForward();
    if (m_scrTextAnim) m_scrTextAnim->Stop();
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayMusic(eMusicID::Title, true);
    LoadingManager::Disable(kFadeSeconds);
    if (m_scrLongTap) m_scrLongTap->IsCheckTutorial = false;
}

// Behind the black curtain the cover over the game goes, and the curtain lifts onto what follows the prologue.
Routine Prologue::LastFadeIn() {
    // Each wait is bounded: a curtain that someone else moves must not keep the scenario waiting for good.
    for (float waited = 0; !LoadingManager::IsBlackOut() && waited < kFadeLimit; waited += Time::Delta())
        co_await NextFrame{};
    // By now the curtain is normally fully black, so the removal of m_goBlack is not seen.
    if (m_goBlack) m_goBlack->SetActive(false);
    LoadingManager::Disable(kFadeSeconds);
    for (float waited = 0; !LoadingManager::IsEnd() && waited < kFadeLimit; waited += Time::Delta())
        co_await NextFrame{};
    // Each wait gives up after kFadeLimit, so the end is reported after about 6 seconds at worst.
    m_bEnd = true;
}

void Prologue::Kill() {
    Destroy(Object());
}

void Prologue::Skip(bool bSkip) {
    if (!m_scrTextAnim) return;
    // With the default m_fSkipSpeed of 10, text that needs 20 seconds rolls past in 2 while the
    // press lasts.
    if (const Ref<ClipState> roll = m_scrTextAnim->State(kTextClip)) roll->speed = bSkip ? m_fSkipSpeed : 1;
}

void Prologue::Dismiss() {
    if (m_bOutAnim) return;
    LoadingManager::Enable(kFadeSeconds);
    // Set before the reverse tween starts, because the finish callback reads it to choose
    // OnOutAnimEnd. It is not cleared again, so a further Dismiss returns at once and cannot start
    // a second LastFadeIn.
    m_bOutAnim = true;
    // Without a tween no finish event would come, so the closing step is called directly.
    if (m_scrInOutAnim)
        m_scrInOutAnim->ResetTweenReverse();
    else
        OnOutAnimEnd();
}

void Prologue::OnInAnimEnd() {
    if (m_scrTextAnim) m_scrTextAnim->Play(kTextClip);
}

// The screen has gone behind the curtain: the last fade ends the prologue, or the curtain would stay down.
void Prologue::OnOutAnimEnd() {
    StartRoutine(LastFadeIn());
}

void Prologue::OnLongTap() {
    if (!m_bOutAnim) Skip(true);
}

void Prologue::OnRelease() {
    // Unlike OnLongTap this does not test m_bOutAnim: a finger lifted after closing has begun
    // still restores the normal speed.
    Skip(false);
}

void Prologue::OnNext() {
    Dismiss();
}
