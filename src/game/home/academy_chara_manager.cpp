#include "game/home/academy_chara_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(Academy_CharaManager, Component)

Routine Academy_CharaManager::InitLocation(bool update) {
    NOT_BUILT();
    co_return;
}

bool Academy_CharaManager::IsNeedUpdate() const {
    NOT_BUILT();
    return false;
}

void Academy_CharaManager::UpdateEquip() {
    NOT_BUILT();
}

void Academy_CharaManager::UpdateTalk() {
    NOT_BUILT();
}

void Academy_CharaManager::SetTalkIcon(bool enable) {
    NOT_BUILT();
}
