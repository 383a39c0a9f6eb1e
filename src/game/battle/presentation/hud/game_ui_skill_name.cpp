/*
 * Plays a banner's bring-in and dismiss animations through one shared tween, and switches captions
 * on with their animation replayed. The tween's group records which of the two ran last, and its
 * finish callback sets one flag for both, so whether the banner is gone is read from the pair.
 */
#include "game/battle/presentation/hud/game_ui_skill_name.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_SkillName, Component, FIELDS(m_sName, m_sElementIcon, m_sTween), METHODS(OnFinished))
COMPONENT(Game_UI_Pursuit, Component)

// A banner that wakes because it is being brought in stays shown.
void Game_UI_SkillName::OnWake() {
    if (!m_bShowing) Object()->SetActive(false);
}

void Game_UI_SkillName::SetInfo(const std::string& skillName) {
    if (m_sName) m_sName->text = skillName;
}

void Game_UI_SkillName::Bringin() {
    // Set before activation, because waking checks this flag and would switch the banner off
    // again.
    m_bShowing = true;
    Object()->SetActive(true);
    StartTween(ETweenKind::eBRINGIN);
}

void Game_UI_SkillName::Dismiss() {
    StartTween(ETweenKind::eDISMISS);
}

void Game_UI_SkillName::StartTween(ETweenKind kind) {
    // Cleared even without a tween; such a banner never finishes and counts as shown while its
    // object is active.
    m_bFinish = false;
    if (!m_sTween) return;
    if (m_sTween->m_tweenGroup != static_cast<int>(kind)) m_sTween->Clear();
    m_sTween->m_tweenGroup = static_cast<int>(kind);
    m_sTween->SetOnFinish({this, &Game_UI_SkillName::OnFinished});
    m_sTween->FindTweener();
    m_sTween->ResetTweenForward();
}

bool Game_UI_SkillName::IsShown() const {
    // The end of the bring-in also sets m_bFinish, so the group must be eDISMISS too.
    const bool gone = m_bFinish && m_sTween && m_sTween->m_tweenGroup == static_cast<int>(ETweenKind::eDISMISS);
    return Object()->IsActiveInHierarchy() && !gone;
}

void Game_UI_SkillName::OnFinished() {
    m_bFinish = true;
}

void Game_UI_Pursuit::OnWake() {
    m_sTween = Object()->Get<UITweenReset>();
    if (m_sTween) m_sTween->m_onActive = false;
}

void Game_UI_Pursuit::SetEnable(bool sw) {
    Object()->SetActive(sw);
    if (sw && m_sTween) m_sTween->ResetTweenForward();
}
