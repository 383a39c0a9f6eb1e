/*
 * Runs the choice of gender and name from the first tap to the end of the closing presentation.
 * Init takes the look from the salon info, and later input edits that same object, which is what
 * gets sent. OnDecideConfirm asks, OnDecide sends, and OnChosen either unlocks the screen for
 * another try or starts the decision clip. The clip's end event calls PlayDecideMotion, whose two
 * timers play a sound and set the flag behind IsFinish. Init has to run before a choice is shown
 * or sent, since it supplies both the look and a valid gender.
 */
#include "game/home/chara_select_manager.h"

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text_input.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/messages/home/salon.h"
#include "game/net/api/network_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(CharaSelectManager, Component, FIELDS(m_asGenderInfo, m_sStartButton, m_sDecideAnim, m_sName),
          METHODS(OnChangeName, OnDecideConfirm, PlayDecideMotion))

namespace {

constexpr int kMale = static_cast<int>(eRaceKind::Human_Male);
constexpr int kFemale = static_cast<int>(eRaceKind::Human_Female);
constexpr int kMaleHair = 2;
constexpr int kFemaleHair = 1;
constexpr int kEyeColor = 2;

// From the end of the decision clip.
constexpr float kFanfareSeconds = 1.35f;
constexpr float kFinishSeconds = 2.5f;

void PlayVoice(const Ref<AudioClip>& voice) {
    if (voice) Sound_Manager::GetInst()->PlaySound_AudioClip(voice);
}

}  // namespace

void CharaSelectManager::OnWake() {
    for (int i = 0; i < m_asGenderInfo.Count(); ++i)
        m_asGenderInfo[i].sDecideButton->onClick.Add({this, [this, i] { OnChangeGender(i + 1); }});
    // The event is looked up by its name, so PlayDecideMotion must stay in the METHODS list above.
    // Each state gets it at its own length, so either gender's clip leads on.
    for (const Ref<ClipState>& state : m_sDecideAnim->States())
        state->events.Add({.time = state->Length(), .method = "PlayDecideMotion"});
}

void CharaSelectManager::Init(const Ref<SalonInfo>& info) {
    m_sAppearanceInfo = info->MAKE;
    m_sAppearanceInfo->GEN = m_iGender = kFemale;
    m_sAppearanceInfo->EYE = kEyeColor;

    m_sName->SetValue(m_sAppearanceInfo->NAME, Notify::No);
    // The name was set without notifying, so the start button's state is worked out here by hand;
    // an empty name locks it.
    OnChangeName(m_sName->Value());
    for (int i = 0; i < m_asGenderInfo.Count(); ++i)
        m_asGenderInfo[i].sDecideButton->Get<Toggle>()->SetValue(i + 1 == m_iGender, Notify::No);
    SetModel();
}

void CharaSelectManager::SetModel() {
    for (int i = 0; i < m_asGenderInfo.Count(); ++i) m_asGenderInfo[i].goModel->SetActive(i + 1 == m_iGender);
}

void CharaSelectManager::OnChangeGender(int gender) {
    SystemSound::Play(eSoundID::system_001);
    // A tap on the gender already chosen still clicks, but does not repeat the voice.
    if (gender == m_iGender) return;
    m_sAppearanceInfo->GEN = m_iGender = gender;
    m_sAppearanceInfo->HAI = gender == kFemale ? kFemaleHair : kMaleHair;
    SetModel();
    PlaySelectVoice(gender);
}

void CharaSelectManager::PlaySelectVoice(int gender) {
    PlayVoice(m_asGenderInfo[gender - 1].sSelectVoice);
}

void CharaSelectManager::OnChangeName(std::string value) {
    m_sStartButton->interactable = !value.empty();
}

void CharaSelectManager::OnDecideConfirm() {
    if (m_bSent) return;
    const std::string gender = m_iGender == kMale ? "男性" : m_iGender == kFemale ? "女性" : "";
    DialogCommon::CreateYesNODialog(gender + "でよろしいですか？", {this, &CharaSelectManager::OnDecide});
}

void CharaSelectManager::OnDecide(EButtonKind result) {
    // The flag is tested again because it may have been set while the dialog was open.
    if (result != EButtonKind::eDECIDE || m_bSent) return;
    m_bSent = true;
    m_sAppearanceInfo->NAME = m_sName->Value();
    NetworkManager::SalonChoose(GameUtil::kPlayerDF, m_sAppearanceInfo, {this, &CharaSelectManager::OnChosen});
}

void CharaSelectManager::OnChosen(Ref<SalonChooseResponse> res) {
    if (res->ERR != 0) {
        // Clearing the flag lets the player confirm again; after a success it stays set.
        m_bSent = false;
        return;
    }
    m_sName->SetEnabled(false);
    Util::SetEnableButton(Object(), false);
    // The stored name wins when the reply carries one at every level; otherwise the name that was
    // sent is used.
    const bool named = res->API && res->API->CH && res->API->CH->MK;
    GameStateManager::Instance()->SetUserName(named ? res->API->CH->MK->NAME : m_sAppearanceInfo->NAME);
    StartRoutine(DecideDirection());
}

Routine CharaSelectManager::DecideDirection() {
    co_await NextFrame{};
    m_sDecideAnim->SetEnabled(true);
    m_sDecideAnim->Play(m_iGender == kFemale ? "CharaSelect_Decision_W" : "CharaSelect_Decision_M");
}

void CharaSelectManager::PlayDecideMotion() {
    const GenderInfo& chosen = Chosen();
    PlayVoice(chosen.sDecideVoice);
    chosen.sDecideButton->Object()->SetActive(true);
    chosen.goDecideEffect->SetActive(true);
    chosen.sAnim->Play("confirm");
    // Both timers start now, so the end follows the sound by 2.5 - 1.35 = 1.15 seconds.
    CallLater(kFanfareSeconds, {this, &CharaSelectManager::PlayDeicideSE});
    CallLater(kFinishSeconds, {this, &CharaSelectManager::OnDecideFinish});
}

void CharaSelectManager::PlayDeicideSE() {
    SystemSound::Play(eSoundID::menu_006);
}

void CharaSelectManager::OnDecideFinish() {
    Log::Info("演出終わり");
    m_bFinish = true;
}
