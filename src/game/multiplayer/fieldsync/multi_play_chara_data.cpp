#include "game/multiplayer/fieldsync/multi_play_chara_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

bool MultiPlay_CharaData::IsRemoveOK() const {
    return std::ranges::none_of(IsAccess, [](bool set) { return set; }) &&
           !PhotonView_MultiPlay::GetBattleDataFromCharaID(ID(), true);
}

void MultiPlay_CharaData::SaveMemberState() {
    NOT_BUILT();
}

void MultiPlay_CharaData::DestroyAvatar() {
    NOT_BUILT();
}

bool MultiPlay_CharaData::HasAvatar() const {
    NOT_BUILT();
    return false;
}
