// QuestSelectWindow: asks which of several quests a conversation is to be about.
#pragma once

#include "engine/scene/component.h"

class QuestSelectWindow : public Component {};
