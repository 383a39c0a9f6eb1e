#include "game/quests/quest_list_window.h"

#include "engine/scene/component_type.h"

COMPONENT(QuestListWindow, Component)

void QuestListWindow::SetUpdateQuestBadge(const List<Ref<QuestDetail>>& questList) {
    NOT_BUILT();
}

QuestListWindow::ETabKind QuestListWindow::GetLastTabKind() {
    NOT_BUILT();
    return ETabKind::eMAIN;
}
