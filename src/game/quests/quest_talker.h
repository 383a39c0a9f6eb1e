// QuestTalker: a conversation with a character about some quests.
#pragma once

#include "engine/scene/component.h"

class QuestTalker : public Component {
public:
    void Init(List<int> questList);
    bool IsEnd() const;
    // It ordered or delivered a quest.
    bool IsComplete() const;
};
