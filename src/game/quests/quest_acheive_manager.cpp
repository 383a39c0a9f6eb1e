#include "game/quests/quest_acheive_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(QuestAcheiveManager, Component)

void QuestAcheiveManager::Regist(Ref<QuestDetail> quest) {
    NOT_BUILT();
}

void QuestAcheiveManager::Init() {
    NOT_BUILT();
}

bool QuestAcheiveManager::IsEnd() {
    NOT_BUILT();
    return true;
}

void QuestAcheiveManager::ResetExec() {
    NOT_BUILT();
}

void QuestAcheiveManager::AddIgnoreStartDF(int iDF) {
    NOT_BUILT();
}
