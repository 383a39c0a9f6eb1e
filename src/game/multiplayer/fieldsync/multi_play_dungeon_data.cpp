/*
 * Links a dungeon's synced id to its master row, which supplies the name, and checks players and
 * server flag before the record may go.
 */
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"

#include <fmt/format.h>

#include "game/assets/master/master_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

MultiPlay_DungeonData::MultiPlay_DungeonData(const ValueMap& dictionary) {
    UpdateFromDictionary(dictionary);
    UpdateInfo();
}

MultiPlay_DungeonData::MultiPlay_DungeonData(int id) {
    SetID(id);
    UpdateInfo();
}

std::string MultiPlay_DungeonData::FloorKey(int index) {
    // Floor 7 gives 007 and floor 1234 stays 1234.
    return fmt::format("{:03}", index);
}

void MultiPlay_DungeonData::UpdateInfo() {
    // Setting the id does not refresh the row, so call this again after the id changes.
    Info = MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(ID()) : nullptr;
}

bool MultiPlay_DungeonData::IsRemoveOK() const {
    for (const auto& [key, chara] : SyncData_MultiPlay::m_charaList)
        if (chara && !chara->IsLeaving() && chara->DungeonID() == ID()) return false;
    return !IsEnable();
}

std::string MultiPlay_DungeonData::DungeonJPName() const {
    const Ref<FieldName> name = Info ? Info->GetFieldName() : nullptr;
    return name ? std::string(name->strAreaName) : std::string();
}
