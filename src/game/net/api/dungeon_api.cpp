/*
 * Sends the requests for dungeons and their floors, and prepares a floor's reply for use. Entering
 * and reloading a floor share APIFloorPopulation: its Analysis decodes the reply and lifts the
 * time and weather limits from the spots, and its PostProcess swaps in the inventory that came
 * along. The other senders only fill a request and register it.
 */
#include "game/net/api/dungeon_api.h"

#include "game/assets/master/master_world.h"
#include "game/core/rules/lookup.h"
#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"

namespace {

// The callback takes the common SpotBase, so one function serves lists of different spot types.
// Blank entries are skipped.
template <class Spot>
void ShowAll(const List<Ref<Spot>>& spots, void (*show)(SpotBase&)) {
    for (const Ref<Spot>& spot : spots)
        if (spot) show(*spot);
}

}  // namespace

void NetworkManager::DungeonInfo(int dangeonID, MsgPackResponse<DungeonInfoResponse> callback) {
    Regist(MakeAPI<APIExploreDungeonInfo>(callback, {dangeonID}));
}

void NetworkManager::DungeonCreate(int dangeonID, Response callback) {
    Regist(MakeAPI<APIExploreDungeonCreate>(callback, {dangeonID}));
}

void NetworkManager::DungeonLeave(int dangeonID, Response callback) {
    Regist(MakeAPI<APIExploreDungeonLeave>(callback, {dangeonID}));
}

void NetworkManager::DungeonFloorInfo(int dangeonID, int floor, MsgPackResponse<DungeonFloorInfoResponse> callback) {
    Regist(MakeAPI<APIExploreDungeonFloorInfo>(callback, {dangeonID, floor}));
}

void NetworkManager::DungeonFloorCreate(int dangeonID, int floor, Ref<FloorPosInfo> posInfo, Response callback) {
    // The inner braces fill the FloorRequest base with DF and NO, and posInfo goes to PI.
    Regist(MakeAPI<APIExploreDungeonFloorCreate>(callback, {{dangeonID, floor}, posInfo}));
}

void NetworkManager::DungeonFloorEnter(int dangeonID, int floor, MsgPackResponse<DungeonFieldDataResponse> callback) {
    Regist(MakeAPI<APIExploreDungeonFloorEnter>(callback, {dangeonID, floor}));
}

void NetworkManager::DungeonFloorReload(int dangeonID, int floor, MsgPackResponse<DungeonFieldDataResponse> callback,
                                        bool autoDispPop, bool autoDispAcheive) {
    Regist(MakeAPI<APIExploreDungeonFloorReload>(callback, {dangeonID, floor}), autoDispPop, autoDispAcheive);
}

// Unless the dungeon is built from parts, nothing in it depends on the hour, nor its pickups and gimmicks on the
// weather.
void APIFloorPopulation::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    // The reply is decoded first, but the dungeon is looked up by the DF that was sent. A dungeon
    // without a master row is treated as one not built from parts.
    const Ref<DungeonInfo> dungeon = FindRow(MasterData::DungeonInfo, m_sRequest.DF);
    if (dungeon && dungeon->IsParts()) return;
    if (!m_sResponse || !m_sResponse->API || !m_sResponse->API->DGN) return;

    const FieldData& floor = *m_sResponse->API->DGN;
    ShowAll(floor.SPT, ShowAtAllTimes);
    ShowAll(floor.SPT, ShowInAllWeathers);
    // Enemies and NPCs get only the time limit lifted; their weather conditions stay as the server
    // sent them.
    ShowAll(floor.ENS, ShowAtAllTimes);
    ShowAll(floor.GIM, ShowAtAllTimes);
    ShowAll(floor.GIM, ShowInAllWeathers);
    ShowAll(floor.NPC, ShowAtAllTimes);
}

// The reply carries the whole inventory, so it replaces the held one instead of being merged into
// it.
void APIFloorPopulation::PostProcess() {
    APISupport::ReplaceInventory(m_sResponse->INV);
}

void NetworkManager::DungeonFloorStamp(int dangeonID, int floor, Response callback) {
    Regist(MakeAPI<APIExploreDungeonFloorStamp>(callback, {dangeonID, floor}));
}

void NetworkManager::DungeonFloorLeave(int dangeonID, int floor, MsgPackResponse<FieldDataResponse> callback) {
    Regist(MakeAPI<APIExploreDungeonFloorLeave>(callback, {dangeonID, floor}));
}
