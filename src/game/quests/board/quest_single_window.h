// QuestSingleWindow: the quest board's page of one quest, as a character of the field offers it: the quest's pane,
// from which it is ordered, and a close button. Its close ends with the board's root.
#pragma once

#include "game/quests/board/quest_window_base.h"
#include "game/ui/widgets/spawn_prefab_data.h"

struct QuestDetail;

class QuestSingleWindow : public QuestWindowBase {
public:
    void Init(Ref<QuestDetail> quest);

private:
    SpawnPrefabData m_sDetail;
    Handle<SceneObject> m_goButton;
};
