#include "game/quests/quest_talker.h"

#include "engine/scene/component_type.h"

COMPONENT(QuestTalker, Component)

void QuestTalker::Init(List<int> questList) {
    NOT_BUILT();
}

bool QuestTalker::IsEnd() const {
    NOT_BUILT();
    return true;
}

bool QuestTalker::IsComplete() const {
    NOT_BUILT();
    return false;
}
