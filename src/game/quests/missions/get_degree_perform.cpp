/*
 * Plays the plate of one title and hides itself when the tween ends. SetDegree activates the
 * object and starts the tween; OnEndTween switches it off again.
 */
#include "game/quests/missions/get_degree_perform.h"

#include "engine/scene/component_type.h"
#include "game/quests/missions/degree_icon.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(GetDegreePerform, Component, FIELDS(m_scrTween, m_trIconRoot), METHODS(OnEndTween))

void GetDegreePerform::OnWake() {
    SingletonBase::OnWake();
    if (m_scrTween) m_scrTween->SetOnFinish({this, &GetDegreePerform::OnEndTween});
    // Woken by a title that is being shown, it stays.
    if (!m_bShowing) Object()->SetActive(false);
}

void GetDegreePerform::SetDegree(const Ref<MasterDegreeInfo>& row) {
    if (!row) return;
    // Set before SetActive, because the first activation can run OnWake, which would hide the
    // object again if the flag were still false.
    m_bShowing = true;
    Object()->SetActive(true);
    if (!m_scrIcon) m_scrIcon = DegreeIcon::Create(m_trIconRoot);
    m_scrIcon->Init(row);
    if (m_scrTween) m_scrTween->ResetTweenForward();
}

void GetDegreePerform::OnEndTween() {
    m_bShowing = false;
    Object()->SetActive(false);
}
