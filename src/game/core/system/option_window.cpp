/*
 * Connects the settings widgets to the owners of the values: the game state manager, the sound
 * manager and ADVManager. Init carries stored values into the widgets, and the handlers bound in
 * OnWake carry changes back. Init runs on waking, on each Bringin and after a confirmed reset, so
 * loading a value must not count as the player changing it. Closing saves the preferences and
 * destroys the window, so each opening needs a new one from Create.
 */
#include "game/core/system/option_window.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/progress_bar.h"
#include "game/audiofx/camera_aspect.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(OptionWindow, UIWindowBase,
          FIELDS(m_vControlToggle, m_sBGMVolume, m_goBGMMuteMark, m_sSEVolume, m_goSEMuteMark, m_sAutoContainer,
                 m_vTextEffectToggle, m_vResolutionToggle, m_sPickupDirection, m_sAutoPickBomb, m_sUseContainerItem),
          METHODS(OnReset))

namespace {

constexpr eSoundID kSwitchSound = eSoundID::system_001;
constexpr float kBlackOutSeconds = 0.2f;

GameStateManager& State() {
    return *GameStateManager::Instance();
}

// Leaves on just the choice at the index and runs no change handlers. An index outside the list,
// such as -1 from a stored value of 0, turns every choice off.
void Select(const List<Handle<Toggle>>& choices, int index) {
    for (int i = 0; i < choices.Count(); ++i) choices[i]->SetValue(i == index, Notify::No);
}

// Gives feedback only; storing the setting is left to the caller.
void AcknowledgeSwitch(const Toggle& toggle) {
    Log::Info("ButtonSwitch {}", toggle.Value());
    SystemSound::Play(kSwitchSound);
}

// Not on the window, which may be gone before the black-out is lifted.
void StartResolutionChange(EResolutionLevel level) {
    State().StartRoutine(OptionWindow::ChangeResolution(level));
}

}  // namespace

Handle<OptionWindow> OptionWindow::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<OptionWindow>(Resources::LoadTemplate("UI/UI_Option_Wid"),
                                                     root ? root : Game_UI_Common::Instance()->m_trAlwaysRoot, false,
                                                     false, true);
}

void OptionWindow::OnWake() {
    const auto bindChoices = [this](const List<Handle<Toggle>>& choices, auto handler) {
        // The handler and the toggle are captured by copy, because the click comes long after this
        // loop has ended. Each button passes its own toggle, and the handler works out the
        // position from it with IndexOf.
        for (const Handle<Toggle>& choice : choices)
            choice->Get<Button>()->onClick.Add({this, [this, handler, choice] { (this->*handler)(choice); }});
    };
    bindChoices(m_vControlToggle, &OptionWindow::OnChangeControlType);
    bindChoices(m_vTextEffectToggle, &OptionWindow::OnChangeTextEffect);
    bindChoices(m_vResolutionToggle, &OptionWindow::OnChangeResolution);

    m_sBGMVolume->onChange.Add({this, &OptionWindow::OnChangeBGMVolume});
    m_sSEVolume->onChange.Add({this, &OptionWindow::OnChangeSEVolume});
    // Bound to the end of the drag and not to onChange, so the sample sound plays once instead of
    // at every step of the slider.
    m_sSEVolume->onDragFinished.Add({this, &OptionWindow::OnMoveEndSEVolume});

    m_sAutoContainer->Get<Button>()->onClick.Add({this, &OptionWindow::OnSwitchAutoStore4Container});
    // Storing into the container is not offered, so its switch answers a click with a sound and never shows on.
    m_sAutoContainer->onChange.Add({this, [this] { m_sAutoContainer->SetValue(false, Notify::No); }});
    m_sPickupDirection->Get<Button>()->onClick.Add({this, &OptionWindow::OnSwitchPickupDirection});
    m_sAutoPickBomb->Get<Button>()->onClick.Add({this, &OptionWindow::OnSwitchAutoPickBomb});
    m_sUseContainerItem->Get<Button>()->onClick.Add({this, &OptionWindow::OnSwitchUseContainerItem});
    Init();
}

void OptionWindow::Bringin() {
    UIWindowBase::Bringin();
    Init();
}

void OptionWindow::Init() {
    // List positions count from 0 but the stored control type and resolution count from 1, hence
    // the -1: a stored 2 selects position 1. The click handlers add the 1 back.
    Select(m_vControlToggle, static_cast<int>(State().ControlType()) - 1);
    Select(m_vTextEffectToggle, ADVManager::TexEffect() ? 1 : 0);
    Select(m_vResolutionToggle, static_cast<int>(State().eResolution) - 1);
    m_sBGMVolume->SetValue(Sound_Manager::BGMVolume(), Notify::No);
    m_sSEVolume->SetValue(Sound_Manager::SEVolume(), Notify::No);
    // These three switches store their setting on the button's click, not through onChange, so
    // loading a value here flips nothing.
    m_sPickupDirection->SetValue(State().RareItemAnim());
    m_sAutoPickBomb->SetValue(State().AutoPickBomb());
    m_sUseContainerItem->SetValue(State().UseContainerItem());
}

void OptionWindow::OnCloseEnd() {
    Preferences::Save();
    // If automatic pick-up is running, it is handed the bomb setting here, so a switch flipped in
    // this window reaches it on closing.
    if (Game_UI_MA_Manager::IsAutoPick()) Game_UI_MA_Manager::AutoPickUseBomb(State().AutoPickBomb());
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}

void OptionWindow::OnChangeControlType(Handle<Toggle> target) {
    SystemSound::Play(kSwitchSound);
    // A toggle that is not in the list gives -1 and stores nothing. Position 0 is stored as
    // control type 1.
    if (const int index = m_vControlToggle.IndexOf(target); index >= 0)
        State().SetControlType(static_cast<EControler>(index + 1));
    Log::Info("ChangeControleType {}", target->Name());
}

void OptionWindow::OnChangeBGMVolume() {
    const float volume = m_sBGMVolume->Value();
    Log::Info("BGM Volume :{}", volume);
    m_goBGMMuteMark->SetActive(volume <= 0);
    Sound_Manager::SetBGMVolume(volume);
    Sound_Manager::GetInst()->UpdateVolume();
}

void OptionWindow::OnChangeSEVolume() {
    const float volume = m_sSEVolume->Value();
    Log::Info("SE Volume :{}", volume);
    m_goSEMuteMark->SetActive(volume <= 0);
    Sound_Manager::SetSEVolume(volume);
    // The new volume is stored before this loop, so that sounds which already exist under the
    // manager can take it up too.
    for (const Handle<Sound_OneShot>& sound : Sound_Manager::GetInst()->GetAllInChildren<Sound_OneShot>())
        sound->UpdateVolume();
}

// Lets the player hear the new volume.
void OptionWindow::OnMoveEndSEVolume() {
    SystemSound::Play(SystemSound::kDecide);
}

void OptionWindow::OnSwitchAutoStore4Container() {
    AcknowledgeSwitch(*m_sAutoContainer);
}

void OptionWindow::OnSwitchPickupDirection() {
    AcknowledgeSwitch(*m_sPickupDirection);
    // Inverts the stored setting without looking at the toggle. The two stay in step because Init
    // loads the toggle from the same stored value.
    State().SetRareItemAnim(!State().RareItemAnim());
}

void OptionWindow::OnSwitchAutoPickBomb() {
    AcknowledgeSwitch(*m_sAutoPickBomb);
    State().SetAutoPickBomb(!State().AutoPickBomb());
}

void OptionWindow::OnSwitchUseContainerItem() {
    AcknowledgeSwitch(*m_sUseContainerItem);
    State().SetUseContainerItem(!State().UseContainerItem());
}

void OptionWindow::OnChangeTextEffect(Handle<Toggle> target) {
    // Position 0 is off and position 1 is on. A toggle that is not found gives -1 and so counts as
    // off.
    ADVManager::SetTexEffect(m_vTextEffectToggle.IndexOf(target) > 0);
}

void OptionWindow::OnChangeResolution(Handle<Toggle> target) {
    StartResolutionChange(static_cast<EResolutionLevel>(m_vResolutionToggle.IndexOf(target) + 1));
}

Routine OptionWindow::ChangeResolution(EResolutionLevel level) {
    const Handle<CameraAspectFrame> frame = SceneObject::FindAll<CameraAspectFrame>().At(0);
    if (!frame) co_return;
    // The screen goes black before the level changes, so the switch itself is covered.
    frame->SetBlackOut(true);
    State().SetResolution(level);
    co_await WaitSeconds{kBlackOutSeconds};
    // The frame can be destroyed during the 0.2 seconds of waiting, so its handle is tested again.
    if (frame) frame->SetBlackOut(false);
}

// Only asks the question; no setting changes until the answer reaches OnResetConfirmResult.
void OptionWindow::OnReset() {
    SystemSound::Play(SystemSound::kPress);
    DialogCommon::CreateYesNODialog("初期設定に戻しますか？", {this, &OptionWindow::OnResetConfirmResult});
}

void OptionWindow::OnResetConfirmResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) return;
    // Set without Notify::No, unlike in Init, so that the sliders' own change handlers store the
    // full volume. This has to come before Init, which reads the volumes back from Sound_Manager.
    m_sBGMVolume->SetValue(1);
    m_sSEVolume->SetValue(1);
    State().SetRareItemAnim(true);
    State().SetAutoPickBomb(false);
    State().SetUseContainerItem(false);
    State().SetControlType(EControler::OnlyPad);
    ADVManager::SetTexEffect(true);
    StartResolutionChange(EResolutionLevel::eMIDDLE);
    // The settings above went straight to their owners, so the switches and choices still show the
    // old values until they are loaded again.
    Init();
}
