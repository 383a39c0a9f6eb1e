/*
 * Runs the screen's curtain as a small state machine on one shared instance. The static calls only
 * set fields and panels; OnUpdate advances the steps, from fading in, through a covered wait, to
 * fading out and deactivating the object. Enable starts the cycle, and Disable leaves a request
 * that is read only in the covered wait, so Enable has to come first.
 */
#include "game/ui/loading_manager.h"

#include "engine/animation/tween.h"
#include "engine/base/format.h"
#include "engine/device/input.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "game/assets/master/master_texts.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(LoadingManager, Component,
          FIELDS(m_sBlackAnim, m_sBlackAnimColor, m_goTextRoot, m_sTextEng, m_sTextJp, m_sTextAnim, m_goDownloadRoot,
                 m_sDownloadText, m_sDownloadGauge, m_goTipsRoot, m_sTipsTitleText, m_sTipsText, m_sLocalTips))

namespace {

constexpr std::string_view kWaitWord = "Loading";

bool DidAnythingGoDown() {
    // Key::None serves as the upper bound, so only keys numbered below it are polled.
    for (int key = 0; key < static_cast<int>(Key::None); ++key)
        if (Input::WasKeyPressed(static_cast<Key>(key))) return true;
    return !Input::Keystrokes().empty() ||
           std::ranges::any_of(Input::Touches(), [](const Touch& touch) { return touch.phase == TouchPhase::Began; });
}

}  // namespace

void LoadingManager::Enable(float duration) {
    Enable(Color::Black(), duration);
}

void LoadingManager::Enable(Color color, float duration) {
    LoadingManager& curtain = *Instance();
    curtain.m_fDuration = duration;
    curtain.Object()->SetActive(true);
    curtain.m_goTextRoot->SetActive(false);
    curtain.m_eStep = EStep::eIN;
    // Drops any earlier request to close; a Disable issued before this Enable has no effect on the
    // new curtain.
    curtain.m_bExitReq = false;
    // Only the alpha differs between the two ends, and the alpha of the given color is ignored.
    curtain.m_sBlackAnimColor->from = color.WithAlpha(0);
    curtain.m_sBlackAnimColor->to = color.WithAlpha(1);
}

void LoadingManager::Disable(float duration) {
    // The duration is read when a fade starts. If Enable(0.5) and Disable(1) both come before the
    // first step, both fades last 1.
    Instance()->m_fDuration = duration;
    Instance()->m_bExitReq = true;
    SetDownload(false);
}

bool LoadingManager::IsBlackOut() {
    return Instance()->m_eStep == EStep::eWAIT;
}

bool LoadingManager::IsEnd() {
    // Enable activates the object at once, so this turns false before the fade has begun.
    return !Instance()->Object()->IsActive();
}

void LoadingManager::SetDownload(bool sw) {
    LoadingManager& curtain = *Instance();
    curtain.m_goDownloadRoot->SetActive(sw);
    // Hiding leaves the tip and the gauge as they are; showing sets the gauge back to 0, so that
    // it does not start at the last download's rate.
    if (!sw) return;
    curtain.ShowRandomTip();
    curtain.m_goTipsRoot->SetActive(true);
    curtain.m_sDownloadGauge->SetValue(0);
}

void LoadingManager::SetFirstDownload(bool sw) {
    Instance()->m_goDownloadRoot->SetActive(sw);
    Instance()->m_goTipsRoot->SetActive(false);
}

void LoadingManager::SetProgress(float rate, std::string_view text) {
    Instance()->m_sDownloadGauge->SetValue(rate);
    Instance()->m_sDownloadText->text =
        text.empty() ? "DOWNLOADING..." + Format::Number(rate, "P2") : std::string(text);
}

void LoadingManager::OnWake() {
    SingletonBase::OnWake();
    Object()->SetActive(false);
}

// One step runs per update, and a change of step takes effect in the next. Even a fade of no
// length therefore needs two updates to reach eWAIT.
void LoadingManager::OnUpdate() {
    switch (m_eStep) {
        case EStep::eIN: return StepIn();
        case EStep::eTEXT_IN: return StepTextIn();
        case EStep::eWAIT: return StepWait();
        case EStep::eTEXT_OUT: return StepTextOut();
        case EStep::eOUT: return StepOut();
        case EStep::eNONE: return;
    }
}

void LoadingManager::StepIn() {
    PlayFade(true);
    m_eStep = EStep::eTEXT_IN;
}

void LoadingManager::StepTextIn() {
    if (!m_sBlackAnim->IsAnimEnd()) return;
    if (m_goTextRoot->IsActive()) m_sTextAnim->TweenForward();
    m_eStep = EStep::eWAIT;
}

void LoadingManager::StepWait() {
    // A covered screen is a wait, so its mark shows. A caller with its own word for the wait (Connecting, Downloading)
    // asks later in the frame, from its routine or the scene's update, and that word is the one shown.
    if (!m_goTextRoot->IsActive()) ConnectingIcon::DispRequest(kWaitWord);
    // Any new key or touch changes the tip, but only while the download panel is up.
    if (m_goDownloadRoot->IsActive() && DidAnythingGoDown()) {
        SystemSound::Play(SystemSound::kPress);
        ShowRandomTip();
    }
    // The request stays set until the next Enable, so one made during the fade in is still found
    // here.
    if (!m_bExitReq) return;
    if (m_goTextRoot->IsActive()) m_sTextAnim->TweenReverse();
    m_eStep = EStep::eTEXT_OUT;
}

void LoadingManager::StepTextOut() {
    // A text that was hidden in the middle of its tween never ends it.
    if (m_goTextRoot->IsActive() && !m_sTextAnim->IsAnimEnd()) return;
    PlayFade(false);
    m_eStep = EStep::eOUT;
}

void LoadingManager::StepOut() {
    if (!m_sBlackAnim->IsAnimEnd()) return;
    // Deactivating the object is what makes IsEnd true.
    m_eStep = EStep::eNONE;
    Object()->SetActive(false);
}

// The same tweens cover the screen forward and uncover it backward. The duration is written before
// each start, since Enable and Disable may give different ones.
void LoadingManager::PlayFade(bool forward) {
    m_sBlackAnim->FindTweener();
    for (const Handle<Tween>& tween : m_sBlackAnim->Tweens()) tween->duration = m_fDuration;
    m_sBlackAnim->ResetTween(forward, false);
}

void LoadingManager::ShowRandomTip() {
    Ref<MasterTips> tip = MasterData::Tips ? MasterData::Tips->GetLoading() : nullptr;
    // The local tips also step in when the master data is loaded but yields no tip. If neither has
    // one, the labels keep their last text.
    if (!tip && m_sLocalTips) tip = m_sLocalTips->GetLoading();
    if (!tip) return;
    m_sTipsTitleText->text = tip->sTitle;
    m_sTipsText->text = tip->sContent;
}
