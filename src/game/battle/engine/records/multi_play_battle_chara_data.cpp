/*
 * Caches a participant's room record once a lookup succeeds, and extends the base record's change
 * tracking to the items in RckList.
 */
#include "game/battle/engine/records/multi_play_battle_chara_data.h"

#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

Ref<MultiPlay_CharaData> MultiPlay_BattleCharaData::CharaData() {
    if (!m_charaData) m_charaData = PhotonView_MultiPlay::GetCharaDataFromID(CharaID());
    return m_charaData;
}

void MultiPlay_BattleCharaData::ClearUpdateSyncData() {
    PhotonView_SyncData::ClearUpdateSyncData();
    // Items keep their own change marks, so clearing the base alone would leave HasDirtyItem
    // reporting them.
    for (const auto& [id, item] : RckList) item->ClearUpdateSyncData();
}

bool MultiPlay_BattleCharaData::HasDirtyItem() const {
    for (const auto& [id, item] : RckList)
        if (item->HasDirtyKey()) return true;
    return false;
}
