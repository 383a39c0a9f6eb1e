/*
 * Ties an object to the tutorial done-flags: OnWake hides the children of one whose appear
 * condition is unmet, and OnUpdate keeps asking until it can show them, or destroys the object
 * once its other condition is met.
 */
#include "game/tutorial/tutorial_object.h"

#include "engine/scene/component_type.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(TutorialObject, Component, FIELDS(m_eAppearCondition, m_eDestroyCondition))

namespace {

bool IsDone(eTutorialCondition condition) {
    return Tutorial::IsDone(Tutorial::Define::GetConditionTutorial(condition));
}

}  // namespace

void TutorialObject::OnWake() {
    if (m_eAppearCondition != eTutorialCondition::None) ShowChildren(IsDone(m_eAppearCondition));
}

void TutorialObject::OnUpdate() {
    if (!m_bActiveChild && IsDone(m_eAppearCondition)) ShowChildren(true);
    if (m_eDestroyCondition != eTutorialCondition::None && IsDone(m_eDestroyCondition)) Destroy(Object());
}

// Switches the children only; the object itself has to go on updating to notice the flags.
void TutorialObject::ShowChildren(bool show) {
    m_bActiveChild = show;
    for (const Handle<SceneObject>& child : Object()->Children()) child->SetActive(show);
}
