// QuestAcheiveManager: presents the quests that were achieved, one after the other.
#pragma once

#include "engine/scene/component.h"

struct QuestDetail;

class QuestAcheiveManager : public Component {
public:
    static void Regist(Ref<QuestDetail> quest);
    // Starts presenting what is registered, unless a presentation runs.
    static void Init();
    static bool IsEnd();
    static void ResetExec();
    // The next presentation skips that quest's start.
    static void AddIgnoreStartDF(int iDF);
};
