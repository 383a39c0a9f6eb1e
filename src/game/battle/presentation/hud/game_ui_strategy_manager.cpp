/*
 * Runs the tactics menu as a four-step machine driven by one request flag. Button presses go
 * through SetStrategyKind, which either toggles that flag or stores and sends a chosen tactic and
 * drops the flag. OnUpdate compares the flag with the current step and starts the slides, so
 * nothing else moves the step. The list's buttons are rebuilt at each opening from an inactive
 * template, leaving out the tactic in force.
 */
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/audiofx/sound_ids.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_Strategy_Button, NGUI_ClickButton, FIELDS(m_textLabel_StrategyName, m_Arrow), METHODS(DecideCallback))
COMPONENT(Game_UI_Strategy_Manager, Component, FIELDS(m_uiTween, m_tweenAnim_Parent, m_listitem_Child, m_mainButton))

// --- A button

void Game_UI_Strategy_Button::DecideButton() {
    // The same handler serves both uses: a button never given SetData keeps OpenList and so
    // toggles the list, while the list's copies carry a tactic and choose it.
    if (const Handle<Game_UI_Strategy_Manager> menu = Game_UI_Strategy_Manager::GetInst())
        menu->SetStrategyKind(m_strategyKind_Now, false);
    SystemSound::Play(eSoundID::system_001);
}

void Game_UI_Strategy_Button::SetData(eStrategyKind kind) {
    m_strategyKind_Now = kind;
    SetText(kind);
}

// Changes the label only, not the kind, so the main button can show the chosen tactic and still
// act as the toggle.
void Game_UI_Strategy_Button::SetText(eStrategyKind kind) {
    if (m_textLabel_StrategyName) m_textLabel_StrategyName->text = Game_UI_Strategy_Manager::GetStrategyName(kind);
}

void Game_UI_Strategy_Button::ChangeArrow(bool reset) {
    if (!m_Arrow) return;
    if (reset) {
        m_Arrow->SetLocalEuler(Vec3(0));
        m_UpArrow = true;
        return;
    }
    // Turns first and flips the flag after: from the reset state the first call gives 180 degrees,
    // the second 0 again.
    m_Arrow->SetLocalEuler(Vec3(0, 0, m_UpArrow ? 180.0f : 0.0f));
    m_UpArrow = !m_UpArrow;
}

// --- The menu

std::string Game_UI_Strategy_Manager::GetStrategyName(eStrategyKind kind) {
    const int index = static_cast<int>(kind);
    // The range check covers negative kinds as well as those past the array, and both give an
    // empty name.
    return index >= 0 && index < static_cast<int>(m_strategyNameArray.size()) ? m_strategyNameArray[index] : "";
}

Handle<Game_UI_Strategy_Manager> Game_UI_Strategy_Manager::GetInst() {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    return hud ? hud->m_strategyManager : nullptr;
}

eStrategyKind Game_UI_Strategy_Manager::GetStrategyKind() const {
    return GameStateManager::Instance()->Strategy();
}

void Game_UI_Strategy_Manager::SetStrategyKind(eStrategyKind kind, bool isReset) {
    const Ref<MultiPlay_BattleData> battle = BattleHud::CurrentBattle();
    // Outside a battle nothing changes: neither the request, the stored tactic nor the label.
    if (!battle) return;
    // OpenList is a command here, not a tactic, so it returns before anything is stored or sent. A
    // second press takes the request back.
    if (kind == eStrategyKind::OpenList) {
        m_menuOpenReqFlag = !m_menuOpenReqFlag;
        return;
    }
    m_menuOpenReqFlag = false;
    GameStateManager::Instance()->SetStrategy(kind);
    // Reads the kind back from the state manager, so the label shows what is stored there.
    if (m_mainButton) m_mainButton->SetText(GetStrategyKind());
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        PhotonView_MultiPlay::Send_BattleStrategy(battle->Index(), own->ID(), static_cast<int>(kind), isReset);
}

void Game_UI_Strategy_Manager::Reset() {
    // Chooses the stored tactic again, which refreshes the label and sends it with the reset mark
    // if there is a battle and an own character.
    SetStrategyKind(GetStrategyKind(), true);
    if (m_mainButton) m_mainButton->ChangeArrow(true);
    m_menuOpenReqFlag = false;
    if (m_uiTween) {
        m_uiTween->ResetTweenReverse();
        m_uiTween->SetStart(false);
    }
    if (m_tweenAnim_Parent) m_tweenAnim_Parent->SetActive(false);
    SetDraw(true);
}

void Game_UI_Strategy_Manager::SetDraw(bool enableFlag) {
    // Showing the HUD again must not bring up a closed list, so in Wait the list's parent stays
    // inactive whatever the flag says.
    if (m_tweenAnim_Parent) m_tweenAnim_Parent->SetActive(enableFlag && m_mainStep != eMainStep::Wait);
    if (m_mainButton) m_mainButton->Object()->SetActive(enableFlag);
}

// Leaves the step alone: a list that is Visible sees the dropped request at its next update and
// slides out from there.
void Game_UI_Strategy_Manager::BattleEnd() {
    m_menuOpenReqFlag = false;
    if (m_mainButton) m_mainButton->ChangeArrow(true);
}

// The list shows the four tactics not chosen, in kind order.
void Game_UI_Strategy_Manager::OpenList() {
    if (!m_listitem_Child) return;
    const Handle<SceneObject> grid = m_listitem_Child->Parent();
    // Clears the copies of the last opening but spares the template, which is a child of the same
    // grid and is needed for the next one.
    for (const Handle<SceneObject>& sibling : grid->Children())
        if (sibling != m_listitem_Child) Destroy(sibling);
    m_listitem_Child->SetActive(false);
    const eStrategyKind chosen = GetStrategyKind();
    for (int kind = 0; kind < static_cast<int>(eStrategyKind::eEnumMax); ++kind) {
        // With kind 2 chosen, for example, the copies made are Strategy_0, 1, 3 and 4.
        if (kind == static_cast<int>(chosen)) continue;
        const Handle<SceneObject> copy = Instantiate(m_listitem_Child, grid);
        copy->SetName("Strategy_" + std::to_string(kind));
        copy->SetActive(true);
        if (const Handle<Game_UI_Strategy_Button> button = copy->Get<Game_UI_Strategy_Button>())
            button->SetData(static_cast<eStrategyKind>(kind));
    }
    if (m_tweenAnim_Parent) m_tweenAnim_Parent->SetActive(true);
    // Comes last, when the copies are in the grid and active.
    if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) layout->LayOut();
}

// The request is read only in Wait and Visible. A press during a slide therefore waits until the
// slide has ended, and two presses during it cancel out. Without a tween each slide step lasts a
// single update.
void Game_UI_Strategy_Manager::OnUpdate() {
    switch (m_mainStep) {
        case eMainStep::Wait:
            if (!m_menuOpenReqFlag) return;
            OpenList();
            if (m_uiTween) m_uiTween->ResetTweenForward();
            if (m_mainButton) m_mainButton->ChangeArrow(false);
            m_mainStep = eMainStep::Slide_I;
            return;
        case eMainStep::Slide_I:
            if (!m_uiTween || m_uiTween->IsAnimEnd()) m_mainStep = eMainStep::Visible;
            return;
        case eMainStep::Visible:
            if (m_menuOpenReqFlag) return;
            if (m_uiTween) m_uiTween->ResetTweenReverse();
            if (m_mainButton) m_mainButton->ChangeArrow(false);
            m_mainStep = eMainStep::Slide_O;
            return;
        case eMainStep::Slide_O:
            if (m_uiTween && !m_uiTween->IsAnimEnd()) return;
            // Hidden only once the reverse slide has ended, or the list would vanish before
            // sliding out.
            if (m_tweenAnim_Parent) m_tweenAnim_Parent->SetActive(false);
            m_mainStep = eMainStep::Wait;
            return;
    }
}
