/*
 * Switches automatic gathering on and off from a toggle. On and Off only set the toggle; its
 * change runs OnChange, which checks whether gathering is allowed and lets SetAutoPick attach or
 * kill the DebugAllPick component and run the dots. The end of gathering comes back through
 * OnAutoPickEnd, which is just another Off.
 */
#include "game/hud/auto_pick_ui.h"

#include "engine/scene/component_type.h"
#include "engine/scene/routine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/debug_all_pick.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(AutoPickUI, Component, FIELDS(m_goLabelRoot, m_sLabel, m_sToggle, m_sButton, m_sTween),
          METHODS(OnChange, OnClick))

namespace {

constexpr float kDotSeconds = 0.5f;
constexpr int kDots = 3;

bool IsLauncherOpen() {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    return hud && hud->m_launcher && hud->m_launcher->IsOpen();
}

}  // namespace

void AutoPickUI::OnStart() {
    // Must come before SetAutoPick(false), which writes m_sOrgText back into the label; the other
    // way round the label would end up blank.
    if (m_sLabel) m_sOrgText = m_sLabel->text;
    m_bAutoPick = false;
    SetAutoPick(false);
    if (m_sToggle) m_sToggle->SetValue(false, Notify::Yes);
    if (m_goLabelRoot) m_goLabelRoot->SetActive(false);
    if (m_sToggle) {
        // The toggle's own handlers are kept aside and replaced by OnChange, which fires them only
        // for a change it accepts. The reset to false above still went to them directly.
        m_dToggleDelList = m_sToggle->onChange;
        m_sToggle->onChange.Set({this, &AutoPickUI::OnChange});
    }
    if (m_sButton) m_sButton->onClick.Add({this, &AutoPickUI::OnClick});
}

void AutoPickUI::On() {
    if (m_sToggle) m_sToggle->SetValue(true, Notify::Yes);
}

void AutoPickUI::Off() {
    if (m_sToggle) m_sToggle->SetValue(false, Notify::Yes);
}

void AutoPickUI::UseBomb(bool bUse) {
    if (m_sAutoPick) m_sAutoPick->SetUseBomb(bUse);
}

void AutoPickUI::SetActive(bool bActive) {
    Object()->SetActive(bActive);
    if (m_goLabelRoot) m_goLabelRoot->SetActive(bActive && m_bAutoPick);
}

void AutoPickUI::OnChange() {
    const bool on = m_sToggle && m_sToggle->Value();
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->IsAutoPickOnOK() && !IsLauncherOpen()) {
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::system_001);
    } else if (on) {
        // Switching on is not allowed now: the switch goes back, and that change runs this again.
        StopPick();
        // The run for the way back has already fired the handlers and stopped gathering, so this
        // one must not go on with its value still true.
        return;
    }
    m_dToggleDelList.Fire();
    m_bAutoPick = on;
    SetAutoPick(m_bAutoPick);
    if (!m_sTween) return;
    if (on) {
        m_sTween->ResetTweenForward();
    } else {
        m_sTween->SetFinish(false);
        m_sTween->SetStart(false);
    }
}

void AutoPickUI::SetAutoPick(bool bStart) {
    if (m_goLabelRoot) m_goLabelRoot->SetActive(bStart);
    if (bStart) {
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        if (field) m_sAutoPick = field->Object()->GetOrAdd<DebugAllPick>();
        if (m_sAutoPick) {
            m_sAutoPick->Init({this, &AutoPickUI::OnAutoPickEnd});
            const Handle<GameStateManager> state = GameStateManager::Instance();
            m_sAutoPick->SetUseBomb(state && state->AutoPickBomb());
        }
        StartRoutine(TextAnim());
    } else {
        if (m_sAutoPick) {
            // The member is cleared before Kill, so if Kill reports an end, the nested
            // SetAutoPick(false) finds nothing left to kill.
            const Handle<DebugAllPick> engine = m_sAutoPick;
            m_sAutoPick = nullptr;
            engine->Kill();
        }
        // TextAnim loops for ever and has to be stopped before the text is restored, or dots could
        // remain.
        StopAllRoutines();
        if (m_sLabel) m_sLabel->text = m_sOrgText;
    }
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) player->UpdateNotifyIcon(true);
}

Routine AutoPickUI::TextAnim() {
    while (true) {
        // The dots run 0, 1, 2, 3 at half a second each, so a round takes two seconds.
        for (int dots = 0; dots <= kDots; ++dots) {
            if (m_sLabel) m_sLabel->text = m_sOrgText + std::string(dots, '.');
            co_await WaitSeconds{kDotSeconds};
        }
    }
}
