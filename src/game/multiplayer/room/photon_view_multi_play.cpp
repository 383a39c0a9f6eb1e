#include "game/multiplayer/room/photon_view_multi_play.h"

#include "engine/scene/component_type.h"

COMPONENT(PhotonView_MultiPlay, Component)

bool PhotonView_MultiPlay::IsEnabled() {
    NOT_BUILT();
    return false;
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::CurrentCharaData() {
    NOT_BUILT();
    return nullptr;
}

bool PhotonView_MultiPlay::IsDungeon() {
    NOT_BUILT();
    return false;
}

void PhotonView_MultiPlay::EnemyInfoUpdate() {
    NOT_BUILT();
}

void PhotonView_MultiPlay::UpdateFieldName() {
    NOT_BUILT();
}
