// QuestListWindow: the quest board.
#pragma once

#include "engine/scene/component.h"

struct QuestDetail;

class QuestListWindow : public Component {
public:
    // Notes whether a key side quest waits to be ordered.
    static void SetUpdateQuestBadge(const List<Ref<QuestDetail>>& questList);
};
