/*
 * Runs the base class's close and then destroys the whole root object.
 */
#include "game/quests/board/quest_window_base.h"

#include "engine/scene/component_type.h"

COMPONENT(QuestWindowBase, UIWindowBase, FIELDS(m_goRoot, m_trTargetDetailRoot))

void QuestWindowBase::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    Destroy(m_goRoot);
}
