/*
 * Eases the amounts in the currency header towards those held by GameStateManager. The m_iDisp
 * integers hold what is on screen: UpdateStatus sets them at once, while OnUpdate moves them a
 * step each frame through Lerp. SpawnerPlayerStatus instantiates the header and hands its flags to
 * Init, which ends in UpdateStatus so that labels, colours and grid match the new choice.
 */
#include "game/hud/game_ui_status.h"

#include <cmath>

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/shop/product_manager.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_UI_Status_Base, Component, FIELDS(m_fLerpRate, m_sDefaultColor, m_sDecColor, m_sAddColor))
COMPONENT(Game_UI_Status, Game_UI_Status_Base,
          FIELDS(m_bEnablePurchase, m_sMana, m_sCall, m_sSpoon, m_goPurchaseButton, m_sGrid, m_bDispMana, m_bDispCall,
                 m_bDispSpoon),
          METHODS(OnProduct))
COMPONENT(SpawnerPlayerStatus, Component, FIELDS(m_bEnableBuyCall, m_bDispCall, m_bDispEther, m_bSpoon, m_trRoot))

namespace {

bool IsUnlocked() {
    return Tutorial::IsDone(eTutorial::Main12_QuestClear);
}

}  // namespace

void Game_UI_Status_Base::Lerp(Handle<Label> label, int& value, int target) const {
    if (value == target || !label) return;
    // In double precision: in single, a count above 2^24 would never arrive.
    const double next = std::ceil(value + (static_cast<double>(target) - value) * m_fLerpRate);
    // With a rate of 0.5, a count from 0 to 100 shows 50, 75, 88, 94, 97 and then 100, as 99 is
    // within 2 and snaps. Without the snap a falling count would stick at 1, because halfway from
    // 1 to 0 is rounded up to 1 again.
    value = std::abs(next - target) < 2 ? target : static_cast<int>(next);
    label->text = Format::Number(value, "N0");
    // The comparison uses the value after the step, so the frame that arrives also restores the
    // default colour; later frames return early and leave the label alone.
    label->color = value < target ? m_sAddColor : value > target ? m_sDecColor : m_sDefaultColor;
}

void Game_UI_Status::Init(bool ether, bool call, bool spoon, bool enablePurchase) {
    m_bDispMana = ether;
    m_bDispCall = call;
    m_bDispSpoon = spoon;
    m_bEnablePurchase = enablePurchase;
    m_goPurchaseButton->SetActive(IsUnlocked() && m_bEnablePurchase);
    UpdateStatus();
}

void Game_UI_Status::UpdateStatus() {
    // Without a state manager the amounts last displayed are kept and shown again.
    if (const Handle<GameStateManager> state = GameStateManager::Instance()) {
        m_iDispMana = state->Mana();
        m_iDispCall = state->Call();
        m_iDispSpoon = state->Spoon();
    }
    const auto show = [this](Handle<Label> label, bool wanted, int amount) {
        if (!label) return;
        label->Object()->Parent()->SetActive(wanted && IsUnlocked());
        label->text = Format::Number(amount, "N0");
        label->color = m_sDefaultColor;
    };
    show(m_sMana, m_bDispMana, m_iDispMana);
    show(m_sCall, m_bDispCall, m_iDispCall);
    show(m_sSpoon, m_bDispSpoon, m_iDispSpoon);
    // Comes after the parents have been switched, so that the grid arranges their final state.
    if (m_sGrid) m_sGrid->LayOut();
}

void Game_UI_Status::OnProduct() {
    ProductManager::Request();
}

void Game_UI_Status::OnUpdate() {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!state) return;
    Lerp(m_sMana, m_iDispMana, state->Mana());
    Lerp(m_sCall, m_iDispCall, state->Call());
    Lerp(m_sSpoon, m_iDispSpoon, state->Spoon());
}

void SpawnerPlayerStatus::OnWake() {
    const auto status = Util::InstantiateInChildren<Game_UI_Status>(Resources::LoadTemplate("UI/Player_Status_01"),
                                                                    m_trRoot ? m_trRoot : Object(), false, false, true);
    // The flags follow Init's order, not that of the fields. All four are bool, so a swap would
    // still compile.
    if (status) status->Init(m_bDispEther, m_bDispCall, m_bSpoon, m_bEnableBuyCall);
}
