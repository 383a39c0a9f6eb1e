// QuestListWindow: the quest board.
#pragma once

#include "engine/scene/component.h"

struct QuestDetail;

class QuestListWindow : public Component {
public:
    // eAUTO lets the board choose.
    enum class ETabKind { eMAIN, eSIDE, eCHARA, eFREE, eEVENT, eTICKET, eEVENT_SELECT, eAUTO };

    // The preference that exists while the launchers are to show their quest badge.
    static constexpr const char* kBadgeKey = "QUEST_BADGE_KEY";

    // The tab that the board showed last.
    static ETabKind GetLastTabKind();
    // Notes whether a key side quest waits to be ordered.
    static void SetUpdateQuestBadge(const List<Ref<QuestDetail>>& questList);
};
