#include "game/quests/quest_select_window.h"

#include "engine/scene/component_type.h"

COMPONENT(QuestSelectWindow, Component)
