// The field: rooms on the server's side, entering and reloading a map area, towns, gates and dungeon floors. The map
// areas hold no gathering spots or enemies yet, so their lists are empty and a pick is refused.
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/net/api/dungeon_api.h"
#include "game/net/api/field_api.h"
#include "sandbox/server/action.h"

namespace sandbox {
namespace {

constexpr int kRoomPlaces = 4;
// Gems for a night at an inn.
constexpr int kInnPrice = 5;

FieldVisit& RequireRoom(Account& account, int64_t roomId) {
    if (!account.field || account.field->RID == 0 || account.field->RID != roomId)
        throw Refusal{"その部屋には入っていません。"};
    return *account.field;
}

Ref<DungeonInfo> DungeonRow(int df) {
    const Ref<DungeonInfo> row = MasterData::DungeonInfo->Find(df);
    if (!row) throw Refusal{"そのダンジョンはありません。"};
    return row;
}

FieldVisit& RequireDungeon(Account& account, int df) {
    if (!account.field || account.field->RID == 0 || account.field->DGN != df)
        throw Refusal{"そのダンジョンには入っていません。"};
    return *account.field;
}

Ref<FieldData> EmptyField() {
    return MakeRef(FieldData{
        .SPT = List<Ref<PickupSpot>>::Empty(),
        .GIM = List<Ref<GimmickSpot>>::Empty(),
        .ENS = List<Ref<EnemySpot>>::Empty(),
        .NPC = List<Ref<NPCSpot>>::Empty(),
        .EXPR = "",
    });
}

// The client takes the whole inventory, the party and the open gates from every entry.
void FillEntry(const Account& account, ResponseDataCommon& reply) {
    reply.INV = account.InventoryBlock();
    reply.PTY = MakeRef(account.party);
    reply.GT = MakeRef(UnlockGateList{account.gates.IsNull() ? List<Ref<UnlockGate>>::Empty() : account.gates});
}

int ReachedFloor(const Account& account, int df) {
    const Ref<DungeonReach> reach =
        account.dungeonReach.Find([&](const Ref<DungeonReach>& entry) { return entry && entry->DF == df; });
    return reach ? reach->FLR : 0;
}

void CreateRoom(Call& call, const APIExploreRoomCreate::Request& request, ExploreRoomCreateResponse& reply) {
    if (!MasterData::AreaInfo->Find(request.DF)) throw Refusal{"その領区には入れません。"};
    if (request.PHO.empty()) throw Refusal{"部屋の名前がありません。"};
    Account& account = *call.account;
    // Unique over every account: the user's id above, the account's own counter below.
    const int64_t roomId = (account.user.ID << 32) + account.NextId();
    account.field = MakeRef(FieldVisit{.RID = roomId, .PHO = request.PHO, .AREA = request.DF});
    reply.API = MakeRef(ExploreRoomCreate{.RID = roomId, .PHO = request.PHO});
}

void EnterField(Call& call, const APIExploreFieldEnter2::Request& request, FieldEnter2Response& reply) {
    RequireRoom(*call.account, request.RID);
    if (request.RNO < 1 || request.RNO > kRoomPlaces) throw Refusal{"部屋の席がありません。"};
    FillEntry(*call.account, reply);
    reply.API = EmptyField();
}

void ReloadField(Call& call, const APIExploreFieldReload::Request& request, FieldReloadResponse& reply) {
    RequireRoom(*call.account, request.RID);
    FillEntry(*call.account, reply);
    reply.API = EmptyField();
}

void LeaveRoom(Call& call, ResponseDataCommon&) {
    if (!call.account->field || call.account->field->RID == 0) throw Refusal{"部屋に入っていません。"};
    call.account->field = nullptr;
}

void PickSpot(Call&, const APISpotPick::Request&, APISpotPickResponse&) {
    throw Refusal{"その採取場所はありません。"};
}

void ShowFieldGates(Call& call, const GateRequest&, GateInfoResponse& reply) {
    reply.GT =
        MakeRef(UnlockGateList{call.account->gates.IsNull() ? List<Ref<UnlockGate>>::Empty() : call.account->gates});
    reply.INV = call.account->InventoryBlock();
    reply.API = MakeRef(GateOpenInfo{.GT = reply.GT});
}

void ShowVillage(Call&, const ResponseBase& request, VillageInfoResponse& reply) {
    if (!MasterData::TownInfo->Find(request.DF)) throw Refusal{"その町はありません。"};
    reply.API = MakeRef(VillageInfo{.DF = request.DF, .CNT = kInnPrice});
}

void CreateDungeon(Call& call, const ResponseBase& request, ResponseDataCommon&) {
    DungeonRow(request.DF);
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    account.field->DGN = request.DF;
    account.field->FLR = 0;
}

void EnterFloor(Call& call, const FloorRequest& request, DungeonFieldDataResponse& reply) {
    const Ref<DungeonInfo> row = DungeonRow(request.DF);
    Account& account = *call.account;
    FieldVisit& visit = RequireDungeon(account, request.DF);
    // One floor down at a time, or back to one already reached.
    const int reached = ReachedFloor(account, request.DF);
    if (request.NO < 1 || request.NO > row->iMaxFloor || request.NO > std::max(visit.FLR, reached) + 1)
        throw Refusal{"そのフロアには行けません。"};
    visit.FLR = request.NO;
    Ref<DungeonReach> reach =
        account.dungeonReach.Find([&](const Ref<DungeonReach>& entry) { return entry && entry->DF == request.DF; });
    if (!reach) {
        reach = MakeRef(DungeonReach{.DF = request.DF});
        account.dungeonReach.Add(reach);
    }
    reach->FLR = std::max(reach->FLR, request.NO);
    FillEntry(account, reply);
    reply.API = MakeRef(DungeonFieldData{
        .DGN = EmptyField(), .DTY = 1, .ULK = List<Ref<DungeonUnlock>>::Empty(), .REACH_FLR_MAX = reach->FLR});
}

void LeaveFloor(Call& call, const FloorRequest& request, FieldDataResponse& reply) {
    FieldVisit& visit = RequireDungeon(*call.account, request.DF);
    if (visit.FLR != request.NO) throw Refusal{"そのフロアにはいません。"};
    visit.FLR = 0;
    FillEntry(*call.account, reply);
    reply.API = EmptyField();
}

void LeaveDungeon(Call& call, const ResponseBase& request, ResponseDataCommon&) {
    FieldVisit& visit = RequireDungeon(*call.account, request.DF);
    visit.DGN = 0;
    visit.FLR = 0;
}

const ActionTable kActions{
    Serve<APIExploreRoomCreate>(CreateRoom),
    Serve<APIExploreFieldEnter2>(EnterField),
    Serve<APIExploreFieldReload>(ReloadField),
    Serve<APIExploreRoomLeave>(LeaveRoom),
    Serve<APIExploreFieldSpotPick, APIExploreDungeonSpotPick>(PickSpot),
    Serve<APIExploreFieldGateInfo>(ShowFieldGates),
    Serve<APIExploreVillageInfo>(ShowVillage),
    Serve<APIExploreDungeonCreate>(CreateDungeon),
    Serve<APIExploreDungeonFloorEnter>(EnterFloor),
    Serve<APIExploreDungeonFloorLeave>(LeaveFloor),
    Serve<APIExploreDungeonLeave>(LeaveDungeon),
};

}  // namespace
}  // namespace sandbox
