// The field: rooms on the server's side, entering and reloading a map area with its gathering points, enemies,
// characters and gimmicks, picking the points and setting the gimmicks off, towns, gates and dungeon floors.
#include <map>
#include <vector>

#include "engine/base/date_time.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/messages/explore/room.h"
#include "game/net/api/dungeon_api.h"
#include "game/net/api/field_api.h"
#include "game/net/api/network_define.h"
#include "sandbox/server/action.h"
#include "sandbox/server/advent.h"
#include "sandbox/server/spots.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

constexpr int kRoomPlaces = 4;
// A floor reports how many rows stand at each of its places; more than this at one place is not believed.
constexpr int kRowsAPlace = 4;
// Gems for a night at an inn.
constexpr int kInnPrice = 5;

FieldVisit& RequireRoom(Account& account, int64_t roomId) {
    if (!account.field || account.field->RID == 0 || account.field->RID != roomId)
        throw Refusal{"その部屋には入っていません。"};
    return *account.field;
}

// A player who joined another's room on the room service enters it here too, while anyone is still in it: the room
// service keeps a room once its maker has left, and hands its master on, so its maker may be gone, or come back. The
// room's id names its maker in its upper half, who is looked at first.
FieldVisit& JoinOrRequireRoom(Call& call, int64_t roomId) {
    Account& account = *call.account;
    if (account.field && account.field->RID == roomId && roomId != 0) return *account.field;
    if (roomId == 0) throw Refusal{"その部屋には入っていません。"};
    const auto inRoom = [&](int64_t user) -> Ref<Account> {
        if (user <= 0 || user == account.user.ID) return nullptr;
        const Ref<Account> other = call.store.LoadAccount(user);
        return other && other->field && other->field->RID == roomId ? other : nullptr;
    };
    Ref<Account> mate = inRoom(roomId >> 32);
    for (const int64_t user : mate ? std::vector<int64_t>{} : call.store.UserIds())
        if ((mate = inRoom(user))) break;
    if (!mate) throw Refusal{"その部屋には入っていません。"};
    account.field = MakeRef(FieldVisit{.RID = roomId, .PHO = mate->field->PHO, .AREA = mate->field->AREA});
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

// The other players whose visit names the same room.
std::vector<Ref<Account>> RoomMates(Call& call, const FieldVisit& visit) {
    std::vector<Ref<Account>> mates;
    if (visit.RID == 0) return mates;
    for (const int64_t id : call.store.UserIds()) {
        if (id == call.account->user.ID) continue;
        const Ref<Account> mate = call.store.LoadAccount(id);
        if (mate && mate->field && mate->field->RID == visit.RID) mates.push_back(mate);
    }
    return mates;
}

// A dungeon is the room's: whoever of the room made it, the others enter it without making it again.
FieldVisit& RequireRoomDungeon(Call& call, int df) {
    Account& account = *call.account;
    if (account.field && account.field->RID != 0 && account.field->DGN != df)
        for (const Ref<Account>& mate : RoomMates(call, *account.field))
            if (mate->field->DGN == df) {
                account.field->DGN = df;
                account.field->FLR = 0;
                break;
            }
    return RequireDungeon(account, df);
}

List<PickupPlace> PickupsOf(int area) {
    const AreaSpots* spots = SpotsOf(area);
    return spots ? spots->pickups : List<PickupPlace>::Empty();
}

List<GimmickPlace> GimmicksOf(int area) {
    const AreaSpots* spots = SpotsOf(area);
    return spots && !spots->gimmicks.IsNull() ? spots->gimmicks : List<GimmickPlace>::Empty();
}

// Gimmicks are booked as taken beside the gathering points, with numbers of their own.
constexpr int kGimmickNumbers = 100000;

// A spot stays taken while its return time lies ahead.
Ref<TakenSpot> TakenOf(const Account& account, int area, int no) {
    const Ref<TakenSpot> taken = account.takenSpots.Find(
        [&](const Ref<TakenSpot>& entry) { return entry && entry->AREA == area && entry->NO == no; });
    if (!taken) return nullptr;
    const std::optional<DateTime> back = DateTime::Parse(taken->PK);
    return back && *back > DateTime::Now() ? taken : nullptr;
}

Ref<PickupSpot> SpotRecord(const Account& account, int area, const PickupPlace& place) {
    auto spot = MakeRef<PickupSpot>();
    spot->NO = place.NO;
    spot->POS = place.POS;
    ShowAtAllTimes(*spot);
    ShowInAllWeathers(*spot);
    spot->TL = List<Ref<PickupSpot::Tool>>::Empty();
    for (const int tool : place.TL) spot->TL.Add(MakeRef(PickupSpot::Tool{.DF = tool}));
    const Ref<TakenSpot> taken = TakenOf(account, area, place.NO);
    spot->PK = taken ? taken->PK : Text("");
    return spot;
}

// A beaten enemy comes back at its respawn time, which the spot carries until then; empty for one that stands.
Text BackOf(const Account& account, int area, int no, int dungeon, int floor) {
    const Ref<TakenSpot> beaten = account.beatenEnemies.Find([&](const Ref<TakenSpot>& entry) {
        return entry && entry->AREA == area && entry->NO == no && entry->DGN == dungeon && entry->FLR == floor;
    });
    const std::optional<DateTime> back = beaten ? DateTime::Parse(beaten->PK) : std::nullopt;
    return back && *back > DateTime::Now() ? beaten->PK : Text("");
}

Ref<EnemySpot> EnemyRecord(const Account& account, int area, const EnemyPlace& place) {
    auto spot = MakeRef<EnemySpot>();
    spot->NO = place.NO;
    spot->POS = place.POS;
    spot->DF = place.DF;
    spot->LV = EnemyLevelOf(place);
    ShowAtAllTimes(*spot);
    ShowInAllWeathers(*spot);
    spot->RP = BackOf(account, area, place.NO, 0, 0);
    return spot;
}

Ref<NPCSpot> CharaRecord(const CharaPlace& place) {
    auto spot = MakeRef<NPCSpot>();
    spot->NO = place.NO;
    spot->POS = place.POS;
    spot->DF = place.DF;
    ShowAtAllTimes(*spot);
    ShowInAllWeathers(*spot);
    return spot;
}

Ref<FieldData> EmptyField();

Ref<FieldData> AreaField(const Call& call, int area) {
    const Account& account = *call.account;
    const Ref<FieldData> field = EmptyField();
    field->EXPR = account.fairyEnd;
    const AreaSpots* spots = SpotsOf(area);
    if (!spots) return field;
    for (const PickupPlace& place : spots->pickups) field->SPT.Add(SpotRecord(account, area, place));
    for (const EnemyPlace& place : spots->enemies)
        if (StandsFor(call, place.DF)) field->ENS.Add(EnemyRecord(account, area, place));
    for (const CharaPlace& place : spots->npcs) field->NPC.Add(CharaRecord(place));
    // A gimmick that has been set off is left out until it stands again.
    for (const GimmickPlace& place : GimmicksOf(area)) {
        if (TakenOf(account, area, kGimmickNumbers + place.NO)) continue;
        auto spot = MakeRef<GimmickSpot>();
        spot->NO = place.NO;
        spot->POS = place.POS;
        spot->DF = place.DF;
        ShowAtAllTimes(*spot);
        ShowInAllWeathers(*spot);
        field->GIM.Add(spot);
    }
    return field;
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

// How many players stand in a room of each map area, the asker included; areas without anyone are left out.
void CountRooms(Call& call, const APIExploreRoomInfo::Request&, ExploreRoomInfoResponse& reply) {
    std::map<int, int> counts;
    for (const int64_t user : call.store.UserIds()) {
        const Ref<Account> account = user == call.account->user.ID ? call.account : call.store.LoadAccount(user);
        if (account && account->field && account->field->RID != 0) ++counts[account->field->AREA];
    }
    reply.API = MakeRef<ExploreRoomInfo>();
    reply.API->FD = List<Ref<DfCntInfo>>::Empty();
    for (const auto& [area, count] : counts) reply.API->FD.Add(MakeRef(DfCntInfo{.DF = area, .CNT = count}));
}

void EnterField(Call& call, const APIExploreFieldEnter2::Request& request, FieldEnter2Response& reply) {
    JoinOrRequireRoom(call, request.RID);
    if (request.RNO < 1 || request.RNO > kRoomPlaces) throw Refusal{"部屋の席がありません。"};
    FillEntry(*call.account, reply);
    reply.API = AreaField(call, call.account->field->AREA);
}

void ReloadField(Call& call, const APIExploreFieldReload::Request& request, FieldReloadResponse& reply) {
    RequireRoom(*call.account, request.RID);
    FillEntry(*call.account, reply);
    reply.API = AreaField(call, call.account->field->AREA);
}

void LeaveRoom(Call& call, ResponseDataCommon&) {
    if (!call.account->field || call.account->field->RID == 0) throw Refusal{"部屋に入っていません。"};
    call.account->field = nullptr;
}

// The items go into the rucksack while it has room, and the spot is gone until its return time.
void PickSpot(Call& call, const APISpotPick::Request& request, APISpotPickResponse& reply) {
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0 || account.field->DGN != 0)
        throw Refusal{"その採取場所はありません。"};
    const int area = account.field->AREA;
    const PickupPlace place = PickupsOf(area).Find([&](const PickupPlace& entry) { return entry.NO == request.PP; });
    if (place.NO == 0) throw Refusal{"その採取場所はありません。"};
    if (TakenOf(account, area, place.NO)) throw Refusal{"まだ採取できません。"};
    // A gathering tool from the rucksack that the point takes loses one use, and is gone with its last.
    if (request.US > 0) {
        const Ref<InventoryInfo> tool = account.inventory.Find(request.US, false);
        if (!tool || !account.inventory.RCK.Contains(tool) || tool->QUA < 1 || !place.TL.Contains(tool->DF))
            throw Refusal{"その道具はここでは使えません。"};
        if (--tool->QUA < 1) account.inventory.Remove(tool->ID);
    }
    reply.INV_ADD = MakeRef<InventoryList>();
    for (int i = 0; i < place.QTY; ++i) account.Obtain(account.MakeItem(place.DF, place.QUA), *reply.INV_ADD);
    const Text back = DateTime::Now().AddSeconds(place.BACK).ToString(NetworkDefine::ssDATE_FORMAT);
    account.takenSpots.RemoveAll(
        [&](const Ref<TakenSpot>& entry) { return !entry || (entry->AREA == area && entry->NO == place.NO); });
    account.takenSpots.Add(MakeRef(TakenSpot{.AREA = area, .NO = place.NO, .PK = back}));
    reply.API = MakeRef<APISpotPickData>();
    reply.API->SPT_UP = {SpotRecord(account, area, place)};
}

// The bomb is used up, whatever the gimmick leaves goes into the rucksack, and the gimmick is gone until its time.
void ActivateGimmick(Call& call, const GimmickActivate::Request& request, GimmickActivateResponse& reply) {
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0 || account.field->DGN != 0)
        throw Refusal{"そのギミックはありません。"};
    const int area = account.field->AREA;
    const GimmickPlace place = GimmicksOf(area).Find([&](const GimmickPlace& entry) { return entry.NO == request.GI; });
    if (place.NO == 0) throw Refusal{"そのギミックはありません。"};
    if (TakenOf(account, area, kGimmickNumbers + place.NO)) throw Refusal{"このギミックは起動済みです。"};
    if (place.NEED != 0) {
        const Ref<InventoryInfo> bomb = account.inventory.Find(request.ITEM, false);
        const bool fits =
            bomb && bomb->DF >= place.NEED && bomb->DF <= place.NEED + 2 && account.inventory.RCK.Contains(bomb);
        if (!fits) throw Refusal{"爆弾がありません"};
        account.inventory.Remove(request.ITEM);
    }
    reply.INV_ADD = MakeRef<InventoryList>();
    if (place.DROP != 0) account.Obtain(account.MakeItem(place.DROP, place.QUA), *reply.INV_ADD);
    const Text back = DateTime::Now().AddSeconds(place.BACK).ToString(NetworkDefine::ssDATE_FORMAT);
    const int booked = kGimmickNumbers + place.NO;
    account.takenSpots.RemoveAll(
        [&](const Ref<TakenSpot>& entry) { return !entry || (entry->AREA == area && entry->NO == booked); });
    account.takenSpots.Add(MakeRef(TakenSpot{.AREA = area, .NO = booked, .PK = back}));
    reply.API = MakeRef(Activate{.ACT = true});
}

// A gate of the master table is opened once; opening it again books nothing. Its map area opens with it, as the first
// gates of a new account open theirs, so that the gate map names the area at once.
void StampGate(Call& call, const GateRequest& request, ResponseDataCommon& reply) {
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    const Ref<GateInfo> gate = MasterData::GateInfo ? MasterData::GateInfo->Find(request.GT) : nullptr;
    if (!gate || gate->bDummy) throw Refusal{"そのゲートはありません。"};
    if (account.gates.IsNull()) account.gates = List<Ref<UnlockGate>>::Empty();
    const bool open =
        account.gates.Find([&](const Ref<UnlockGate>& entry) { return entry && entry->DF == request.GT; }) != nullptr;
    if (!open) account.gates.Add(MakeRef(UnlockGate{.DF = request.GT, .NA = gate->strName}));
    if (account.areas.IsNull()) account.areas = List<Ref<UnlockAreaInfo>>::Empty();
    if (!account.areas.Exists([&](const Ref<UnlockAreaInfo>& area) { return area && area->DF == gate->iArea; }))
        account.areas.Add(MakeRef(UnlockAreaInfo{gate->iArea}));
    reply.GT = MakeRef(UnlockGateList{account.gates});
    reply.REG = MakeRef(UnlockAreaList{account.areas});
}

// Fairy powder: one is used up, and its time runs from now, or on from a powder still in force.
constexpr int kFairyPowder = 10510001;
constexpr int kFairySeconds = 30 * 60;

void SprinkleFairy(Call& call, const ItemUseRequest& request, ItemSprinkleResponse& reply) {
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    const InventoryList::Items used = Pick(request.USE, account.inventory.RCK);
    if (used.Count() != 1 || used[0]->DF != kFairyPowder) throw Refusal{"妖精の粉を所持していません。"};
    account.inventory.Remove(used);
    const std::optional<DateTime> running = DateTime::Parse(account.fairyEnd);
    const DateTime from = running && *running > DateTime::Now() ? *running : DateTime::Now();
    account.fairyEnd = from.AddSeconds(kFairySeconds).ToString(NetworkDefine::ssDATE_FORMAT);
    reply.INV = account.InventoryBlock();
    reply.API = MakeRef(Sprinkle{.EXPR = account.fairyEnd});
}

// Field items are used up whole, one entry an item, and only those of the kind asked for: the party's recovery is the
// room's business, which the client announces once this is done.
void UseFieldItems(Call& call, const ItemUseRequest& request, ResponseDataCommon& reply, eFieldItemUse use) {
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    const InventoryList::Items used = Pick(request.USE, account.inventory.RCK);
    if (used.empty() || used.Count() != request.USE.Count()) throw Refusal{"アイテムを所持していません。"};
    for (const Ref<InventoryInfo>& item : used) {
        const Ref<FieldItem> row = MasterData::FieldItem->List.Find(
            [&](const Ref<FieldItem>& field) { return field->iItemId == item->DF && field->eUse == use; });
        if (!row) throw Refusal{"そのアイテムはここでは使えません。"};
    }
    account.inventory.Remove(used);
    reply.INV = account.InventoryBlock();
}

void HealWithItems(Call& call, const ItemUseRequest& request, ResponseDataCommon& reply) {
    UseFieldItems(call, request, reply, eFieldItemUse::HPHeal);
}

void CureWithItems(Call& call, const ItemUseRequest& request, ResponseDataCommon& reply) {
    UseFieldItems(call, request, reply, eFieldItemUse::Recovery);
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

// A stay at a town's inn, paid in gems. The party's health lives in the room, so the server books only the price.
void StayAtInn(Call& call, const ResponseBase& request, VillageHealResponse& reply) {
    if (!MasterData::TownInfo->Find(request.DF)) throw Refusal{"その町はありません。"};
    Account& account = *call.account;
    if (!account.Pay(static_cast<int>(EWealthKind::eCALL), kInnPrice))
        throw Refusal{"ジェムが不足しているため、宿屋を利用できません。"};
    reply.WTH = account.WealthBlock();
    reply.API = MakeRef(VillageHeal{.HEAL = 1});
}

void CreateDungeon(Call& call, const ResponseBase& request, ResponseDataCommon&) {
    DungeonRow(request.DF);
    Account& account = *call.account;
    if (!account.field || account.field->RID == 0) throw Refusal{"部屋に入っていません。"};
    account.field->DGN = request.DF;
    account.field->FLR = 0;
}

bool IsOpenWayPoint(const Account& account, int df, int floor) {
    return account.wayPoints.Exists(
        [&](const Ref<OpenWayPoint>& entry) { return entry && entry->DF == df && entry->FLR == floor; });
}

// One difficulty, open to all, and the way points that the player has opened.
void ShowDungeon(Call& call, const ResponseBase& request, DungeonInfoResponse& reply) {
    DungeonRow(request.DF);
    auto difficulties = List<Ref<DungeonDifficulty>>::Empty();
    difficulties.Add(
        MakeRef(DungeonDifficulty{.NO = 1, .NAME = "ふつう", .ULK = 1, .QST = List<Ref<ResponseBase>>::Empty()}));
    auto wayPoints = List<Ref<DungeonWayPoint>>::Empty();
    for (const Ref<OpenWayPoint>& open : call.account->wayPoints)
        if (open && open->DF == request.DF) wayPoints.Add(MakeRef(DungeonWayPoint{.FLR = open->FLR, .DTY = 1}));
    reply.API = MakeRef(DungeonInfoData{
        .DTY = difficulties, .WPT = wayPoints, .REACH_FLR_MAX = ReachedFloor(*call.account, request.DF)});
}

// The floor where the player stands: whether its way point is open. Opening one costs nothing here.
void ShowFloor(Call& call, const FloorRequest& request, DungeonFloorInfoResponse& reply) {
    DungeonRow(request.DF);
    const FieldVisit& visit = RequireDungeon(*call.account, request.DF);
    if (visit.FLR < 1 || visit.FLR != request.NO) throw Refusal{"そのフロアにはいません。"};
    reply.API = MakeRef(DungeonFloorInfoData{.OPN = IsOpenWayPoint(*call.account, request.DF, request.NO) ? 1 : 0});
}

// The way point of the floor where the player stands is opened once; opening it again books nothing.
void StampFloor(Call& call, const FloorRequest& request, ResponseDataCommon&) {
    DungeonRow(request.DF);
    Account& account = *call.account;
    const FieldVisit& visit = RequireDungeon(account, request.DF);
    if (visit.FLR < 1 || visit.FLR != request.NO) throw Refusal{"そのフロアにはいません。"};
    const DungeonSpots* spots = DungeonSpotsOf(request.DF);
    if (!spots || !spots->WAYPOINTS.Contains(request.NO)) throw Refusal{"このフロアには中間ポイントがありません。"};
    if (IsOpenWayPoint(account, request.DF, request.NO)) return;
    if (account.wayPoints.IsNull()) account.wayPoints = List<Ref<OpenWayPoint>>::Empty();
    account.wayPoints.Add(MakeRef(OpenWayPoint{.DF = request.DF, .FLR = request.NO}));
}

// A floor that the room builds anew: one already reached, or the next below it. Its enemy places are kept for the
// floor's entries.
void CreateFloor(Call& call, const APIExploreDungeonFloorCreate::Request& request, ResponseDataCommon&) {
    const Ref<DungeonInfo> row = DungeonRow(request.DF);
    FieldVisit& visit = RequireRoomDungeon(call, request.DF);
    const int reached = ReachedFloor(*call.account, request.DF);
    if (request.NO < 1 || request.NO > row->iMaxFloor || request.NO > std::max(visit.FLR, reached) + 1)
        throw Refusal{"そのフロアは作れません。"};
    auto places = MakeRef(FloorPlaces{.DGN = request.DF, .FLR = request.NO, .ENS = List<int>::Empty()});
    if (request.PI && !request.PI->ENS.IsNull())
        for (const Ref<FloorPosInfo::PosCount>& entry : request.PI->ENS)
            for (int i = 0; entry && i < std::min(entry->CNT, kRowsAPlace); ++i) places->ENS.Add(entry->POS);
    if (visit.FLOORS.IsNull()) visit.FLOORS = List<Ref<FloorPlaces>>::Empty();
    visit.FLOORS.RemoveAll(
        [&](const Ref<FloorPlaces>& kept) { return !kept || (kept->DGN == request.DF && kept->FLR == request.NO); });
    visit.FLOORS.Add(places);
}

// The places of a floor that the player's room built: kept by the player, or by whoever of the room built it.
Ref<FloorPlaces> PlacesOf(Call& call, const FieldVisit& visit, int dungeon, int floor) {
    const auto find = [&](const FieldVisit* kept) -> Ref<FloorPlaces> {
        if (!kept || kept->FLOORS.IsNull()) return nullptr;
        return kept->FLOORS.Find(
            [&](const Ref<FloorPlaces>& entry) { return entry && entry->DGN == dungeon && entry->FLR == floor; });
    };
    if (const Ref<FloorPlaces> own = find(&visit)) return own;
    for (const Ref<Account>& mate : RoomMates(call, visit))
        if (const Ref<FloorPlaces> kept = find(mate->field.Get())) return kept;
    return nullptr;
}

// A floor's enemies stand at its enemy places, taking the floor's enemies in turn.
Ref<FieldData> FloorField(Call& call, const FieldVisit& visit, int dungeon, int floor) {
    const Ref<FieldData> field = EmptyField();
    const Ref<FloorPlaces> places = PlacesOf(call, visit, dungeon, floor);
    const DungeonSpots* spots = DungeonSpotsOf(dungeon);
    if (!places || !spots) return field;
    const List<EnemyPlace>& kinds = spots->EnemiesOf(floor);
    if (kinds.Count() == 0) return field;
    for (int i = 0; i < places->ENS.Count(); ++i) {
        const EnemyPlace& kind = kinds[i % kinds.Count()];
        auto spot = MakeRef<EnemySpot>();
        spot->NO = i + 1;
        spot->POS = places->ENS[i];
        spot->DF = kind.DF;
        spot->LV = EnemyLevelOf(kind, floor);
        ShowAtAllTimes(*spot);
        ShowInAllWeathers(*spot);
        spot->RP = BackOf(*call.account, visit.AREA, spot->NO, dungeon, floor);
        field->ENS.Add(spot);
    }
    return field;
}

void EnterFloor(Call& call, const FloorRequest& request, DungeonFieldDataResponse& reply) {
    const Ref<DungeonInfo> row = DungeonRow(request.DF);
    Account& account = *call.account;
    FieldVisit& visit = RequireRoomDungeon(call, request.DF);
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
    reply.API = MakeRef(DungeonFieldData{.DGN = FloorField(call, visit, request.DF, request.NO),
                                         .DTY = 1,
                                         .ULK = List<Ref<DungeonUnlock>>::Empty(),
                                         .REACH_FLR_MAX = reach->FLR});
}

// The floor where the player stands, once more: after a quest has changed what stands on it.
void ReloadFloor(Call& call, const FloorRequest& request, DungeonFieldDataResponse& reply) {
    DungeonRow(request.DF);
    Account& account = *call.account;
    FieldVisit& visit = RequireDungeon(account, request.DF);
    if (visit.FLR < 1 || visit.FLR != request.NO) throw Refusal{"そのフロアにはいません。"};
    FillEntry(account, reply);
    reply.API = MakeRef(DungeonFieldData{.DGN = FloorField(call, visit, request.DF, request.NO),
                                         .DTY = 1,
                                         .ULK = List<Ref<DungeonUnlock>>::Empty(),
                                         .REACH_FLR_MAX = ReachedFloor(account, request.DF)});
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

const ActionTable kFieldActions{
    Serve<APIExploreRoomCreate>(CreateRoom),
    Serve<APIExploreFieldEnter2>(EnterField),
    Serve<APIExploreFieldReload>(ReloadField),
    Serve<APIExploreRoomLeave>(LeaveRoom),
    Serve<APIExploreRoomInfo>(CountRooms),
    Serve<APIExploreFieldSpotPick, APIExploreDungeonSpotPick>(PickSpot),
    Serve<APIExploreFieldGateInfo>(ShowFieldGates),
    Serve<APIExploreFieldGateStamp>(StampGate),
    Serve<APIExploreFieldGimmickActivate>(ActivateGimmick),
    Serve<APIExploreFieldItemSprinkle, APIExploreDungeonItemSprinkle>(SprinkleFairy),
    Serve<APIExploreFieldItemHeal, APIExploreDungeonItemHeal>(HealWithItems),
    Serve<APIExploreFieldItemCure, APIExploreDungeonItemCure>(CureWithItems),
    Serve<APIExploreVillageInfo>(ShowVillage),
    Serve<APIExploreVillageHeal>(StayAtInn),
    Serve<APIExploreDungeonInfo>(ShowDungeon),
    Serve<APIExploreDungeonCreate>(CreateDungeon),
    Serve<APIExploreDungeonFloorCreate>(CreateFloor),
    Serve<APIExploreDungeonFloorEnter>(EnterFloor),
    Serve<APIExploreDungeonFloorReload>(ReloadFloor),
    Serve<APIExploreDungeonFloorLeave>(LeaveFloor),
    Serve<APIExploreDungeonFloorInfo>(ShowFloor),
    Serve<APIExploreDungeonFloorStamp>(StampFloor),
    Serve<APIExploreDungeonLeave>(LeaveDungeon),
};

}  // namespace
}  // namespace sandbox
