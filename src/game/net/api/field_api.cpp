/*
 * Sends the requests for map areas, rooms, towns, gates, item use and the fairy, and stands in for
 * the server during the tutorial. While the tutorial's field is active, entering it, creating a
 * room and picking a spot are answered on the device and handed straight to the callback. No
 * request object exists on that path, so neither Analysis nor PostProcess runs. On the normal
 * path, area replies replace the inventory, and used tools, bombs and items are taken out of it
 * from the ids in the request.
 */
#include "game/net/api/field_api.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/home/academy_define.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

// Until its last battle is over, the tutorial's field is played without the server.
bool IsTutorialField() {
    return !Tutorial::IsDone(eTutorial::Main04_Battle011);
}

// Spots are numbered from 1 within their own kind, because each is added before Count is read: the
// second NPC row becomes spot 2 however many enemy rows precede it.
template <class Spot>
List<Ref<Spot>> TutorialSpots(const List<Ref<SpawnerData>>& rows, eSpawnerKind kind) {
    auto spots = List<Ref<Spot>>::Empty();
    for (const Ref<SpawnerData>& row : rows) {
        if (row->makeKind != kind) continue;
        spots.Add(MakeRef<Spot>());
        spots.back()->MakeTutorialData(spots.Count(), row->pos);
    }
    return spots;
}

// The server names each enemy's kind; on the tutorial's field the enemy is the one its row draws, by the kind and
// variant that begin the row's option.
List<Ref<EnemySpot>> TutorialEnemySpots(const List<Ref<SpawnerData>>& rows) {
    List<Ref<EnemySpot>> spots = TutorialSpots<EnemySpot>(rows, eSpawnerKind::Enemy);
    // Counts enemy rows only. The filter below must match the one in TutorialSpots, or index would
    // point at another row's spot.
    int index = 0;
    for (const Ref<SpawnerData>& row : rows) {
        if (row->makeKind != eSpawnerKind::Enemy) continue;
        // The added slash gives even an empty option a separator to split at. An option of
        // "12/3/x" yields kind 12 and variant 3, and anything after them is ignored.
        const std::vector<std::string> option = Strings::Split(row->optionData + "/", '/');
        const std::optional<int> kind = Parse::Int(option[0]);
        const std::optional<int> variant = option.size() > 1 ? Parse::Int(option[1]) : std::nullopt;
        const Ref<EnemyInfo> enemy =
            kind && variant && MasterData::Enemy ? MasterData::Enemy->Find(*kind, *variant) : nullptr;
        // A row that matches no enemy keeps its spot and is only logged, so the later spots stay
        // in step with their rows.
        if (enemy)
            spots[index]->DF = enemy->DF;
        else
            Log::Problem(fmt::format("the tutorial's enemy at {} draws no enemy of the table", row->pos));
        ++index;
    }
    return spots;
}

// The picked items travel in INV_ADD, as additions, and the held inventory is not touched here.
Ref<APISpotPickResponse> TutorialPick(int spotID) {
    const auto reply = APISupport::LocalReply<APISpotPickResponse>();
    reply->API = MakeRef<APISpotPickData>();
    reply->API->MakeTutorialData(spotID);
    reply->INV_ADD = MakeRef<InventoryList>();
    // Spots 1 and 3 give two separate RCK entries, and other spots give one.
    const int count = spotID == 1 || spotID == 3 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        const auto item = MakeRef<InventoryInfo>();
        item->MakeTutorialData(spotID);
        reply->INV_ADD->RCK.Add(item);
    }
    return reply;
}

ItemUseRequest Using(const List<int64_t>& ids) {
    // A null id list is passed on as a null USE and does not go through ListOf.
    return {ids.IsNull() ? nullptr : IdRecord::ListOf(ids)};
}

}  // namespace

void NetworkManager::FieldEnter(int fieldID, MsgPackResponse<FieldEnterResponse> callback) {
    Regist(MakeAPI<APIExploreFieldEnter>(callback, {fieldID}));
}

void NetworkManager::FieldEnter2(int64_t roomID, int roomIndex, MsgPackResponse<FieldEnter2Response> callback) {
    Log::Info("field/Enter2\nroomID : {}\n roomIndex : {}", roomID, roomIndex);
    // The tutorial branch starts a routine, as the spawn list has to load first, so its callback
    // may come some frames later.
    if (IsTutorialField())
        System_MenuManager::GetInst()->StartRoutine(TutorialFieldEnter2(callback));
    else
        Regist(MakeAPI<APIExploreFieldEnter2>(callback, {roomID, roomIndex}), false, false);
}

// The callback is taken by value so that the routine holds its own copy across the frames it
// waits, after FieldEnter2 has returned.
Routine NetworkManager::TutorialFieldEnter2(MsgPackResponse<FieldEnter2Response> callback) {
    const std::string path = SpawnerData::GetSpawnTextAssetPath(Academy::kTrainingArea, Academy::kTrainingStage, false);
    Game_Spawner_Manager::LoadSpawnerList(path);
    // A list that cannot be loaded leaves the training field empty rather than holding its entry for ever.
    while (!Game_Spawner_Manager::IsLoadSpawnerList(path) && !AssetBundleManager::IsLoadAll()) co_await NextFrame{};
    if (!Game_Spawner_Manager::IsLoadSpawnerList(path)) Log::Problem(fmt::format("spawn list {} did not load", path));

    const List<Ref<SpawnerData>> rows = Game_Spawner_Manager::MakeSpawnerList(path);
    const auto reply = APISupport::LocalReply<FieldEnter2Response>();
    // Each call picks its own kind out of the same rows. GIM is not set, so it keeps its default.
    reply->API = MakeRef(FieldData{
        .SPT = TutorialSpots<PickupSpot>(rows, eSpawnerKind::Item),
        .ENS = TutorialEnemySpots(rows),
        .NPC = TutorialSpots<NPCSpot>(rows, eSpawnerKind::NPC),
    });
    // The reply carries an empty inventory list rather than a null one.
    reply->INV = MakeRef<InventoryList>();
    callback(reply);
}

void NetworkManager::FieldReload(int64_t roomId, MsgPackResponse<FieldReloadResponse> callback, bool autoDispPop,
                                 bool autoDispAcheive) {
    Regist(MakeAPI<APIExploreFieldReload>(callback, {roomId}), autoDispPop, autoDispAcheive);
}

// NPCs do not keep hours, whatever the server says.
void APIFieldPopulation::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    // Without a decoded area there are no NPCs to adjust, so the method leaves the reply as the
    // base class left it.
    if (!m_sResponse || !m_sResponse->API) return;
    for (const Ref<NPCSpot>& npc : m_sResponse->API->NPC)
        if (npc) ShowAtAllTimes(*npc);
}

// Both entering and reloading an area bring the full inventory, so the held one is replaced.
void APIFieldPopulation::PostProcess() {
    APISupport::ReplaceInventory(m_sResponse->INV);
}

void NetworkManager::RoomCreate(Text roomName, int fieldID, MsgPackResponse<ExploreRoomCreateResponse> callback) {
    // The local room always has id 1, and the callback runs before RoomCreate returns.
    if (IsTutorialField()) {
        const auto reply = APISupport::LocalReply<ExploreRoomCreateResponse>();
        reply->API = MakeRef(ExploreRoomCreate{.RID = 1});
        callback(reply);
        return;
    }
    Regist(MakeAPI<APIExploreRoomCreate>(callback, {roomName, fieldID}));
}

void NetworkManager::RoomInfo(MsgPackResponse<ExploreRoomInfoResponse> callback) {
    Regist(MakeAPI<APIExploreRoomInfo>(callback, {.DF = 1}));
}

void NetworkManager::RoomLeave(Response callback) {
    // This waits for a later flag than the other local replies do: IsTutorialField tests
    // Main04_Battle011, while leaving a room stays local until Main07_Gacha001 is done.
    if (Tutorial::IsDone(eTutorial::Main07_Gacha001))
        Regist(MakeAPI<APIExploreRoomLeave>(callback));
    else
        callback(APISupport::LocalReply<ResponseDataCommon>());
}

void NetworkManager::VillageInfo(int townId, MsgPackResponse<VillageInfoResponse> callback, bool autoDispPop,
                                 bool autoDispAcheive) {
    Regist(MakeAPI<APIExploreVillageInfo>(callback, {townId}), autoDispPop, autoDispAcheive);
}

void NetworkManager::VillageHeal(int townId, MsgPackResponse<VillageHealResponse> callback) {
    Regist(MakeAPI<APIExploreVillageHeal>(callback, {townId}));
}

void NetworkManager::FieldGateInfo(int gateID, MsgPackResponse<GateInfoResponse> callback) {
    Regist(MakeAPI<APIExploreFieldGateInfo>(callback, {gateID}));
}

void NetworkManager::GateStamp(int gateID, Response callback) {
    Regist(MakeAPI<APIExploreFieldGateStamp>(callback, {gateID}));
}

void NetworkManager::GateJump(int gateID, Response callback) {
    Regist(MakeAPI<APIExploreFieldGateJump>(callback, {gateID}));
}

// An item id of zero or below is sent as 0, meaning no tool, so -1 and 0 make the same request.
void NetworkManager::SpotPick(int spotID, int64_t item, MsgPackResponse<APISpotPickResponse> callback) {
    if (IsTutorialField()) {
        callback(TutorialPick(spotID));
        return;
    }
    Regist(DungeonOrField<APIExploreDungeonSpotPick, APIExploreFieldSpotPick>(callback, {spotID, item > 0 ? item : 0}),
           false, false);
}

void APISpotPick::PostProcess() {
    if (m_sRequest.US <= 0) return;
    const Ref<InventoryInfo> tool = APISupport::Inventory()->Find(m_sRequest.US, false);
    // A pick costs one use of the tool. With QUA 3 it drops to 2 and the tool stays; with QUA 1 it
    // reaches 0 and the tool is removed.
    if (tool && --tool->QUA <= 0) APISupport::Inventory()->Remove(tool->ID);
}

void NetworkManager::GimmickActivate(int no, int64_t useItemID, MsgPackResponse<GimmickActivateResponse> callback) {
    Regist(DungeonOrField<APIExploreDungeonGimmickActivate, APIExploreFieldGimmickActivate>(callback, {no, useItemID}),
           false, false);
}

void GimmickActivate::PostProcess() {
    // Unlike a picking tool, the item is removed outright, with no count taken down first.
    if (m_sRequest.ITEM > 0) APISupport::Inventory()->Remove(m_sRequest.ITEM);
}

void NetworkManager::ItemHeal(const List<int64_t>& itemIdList, Response callback) {
    // Healing, curing and sprinkling all send a USE list, and APIItemUse removes the same ids in
    // its PostProcess.
    Regist(DungeonOrField<APIExploreDungeonItemHeal, APIExploreFieldItemHeal>(callback, Using(itemIdList)));
}

void NetworkManager::ItemCure(const List<int64_t>& itemIdList, Response callback) {
    Regist(DungeonOrField<APIExploreDungeonItemCure, APIExploreFieldItemCure>(callback, Using(itemIdList)));
}

void NetworkManager::ItemSprinkle(const List<int64_t>& itemIdList, MsgPackResponse<ItemSprinkleResponse> callback) {
    Regist(DungeonOrField<APIExploreDungeonItemSprinkle, APIExploreFieldItemSprinkle>(callback, Using(itemIdList)));
}

void NetworkManager::FairyArea(MsgPackResponse<FairyAreaResponse> callback) {
    Regist(MakeAPI<APIComFairyArea>(callback));
}

void NetworkManager::FairyItem(int df, MsgPackResponse<FairyItemResponse> callback) {
    Regist(MakeAPI<APIComFairyItem>(callback, {df}));
}

void NetworkManager::FairyPick(int ticket, int area, int dungeon, MsgPackResponse<FairyPickResponse> callback) {
    // The request's order differs from the parameters': FairyPick(2, 5, 0) sends FLD 5, DGN 0 and
    // CNT 2. All three are ints, so a swap would still compile.
    Regist(MakeAPI<APIComFairyPick>(callback, {area, dungeon, ticket}));
}
