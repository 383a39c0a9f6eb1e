// The room's dungeons: the synced record of each dungeon with its floor seeds, the room-wide queue that lets one player
// at a time enter a floor or leave a dungeon, the jobs that build a floor from the shared seed, and the local player's
// way into a floor and out of a dungeon behind the loading curtain.
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/util/ui_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/environment/game_ma_env_sound.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/area_name_text.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/messages/explore/dungeon.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/room_calls.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/api/network_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/information_manager.h"
#include "game/ui/loading_manager.h"

namespace {

using namespace VORN;
namespace Store = SyncData_MultiPlay;
using Job = DungeonCoroutine;
using Enter = PhotonView_MultiPlay::eDungeonEnterProgress;
using Exit = PhotonView_MultiPlay::eDungeonExitProgress;

// Seconds of the fade when the loading curtain goes down and again when it lifts; both ways
// through a dungeon use it.
constexpr float kCurtainSeconds = 0.5f;
// How often DungeonInit looks again for players on the target floor while it still has no seed.
// They may come or go during the wait, and the answer decides whether a seed is awaited or drawn.
constexpr float kMateCheckSeconds = 1.0f;
// Where each stage of entering ends on the gauge; a stage begins where the one before it ended.
// Entry 2 therefore runs from 0.40 to 0.80, and half of it done shows 0.60. The values must rise,
// or the gauge would run backwards.
constexpr std::array<float, 5> m_dEnterProgressPer{0.15f, 0.40f, 0.80f, 0.95f, 1.0f};
// The same for leaving. Entry 4 is the widest, from 0.35 to 0.75. The order has to match
// eDungeonExitProgress, whose value is the index into this table.
constexpr std::array<float, 8> m_dExitProgressPer{0.10f, 0.20f, 0.30f, 0.35f, 0.75f, 0.80f, 0.95f, 1.0f};
// The colour of floors 11 to 20 and of the deeper ones, when the dungeon's row brings none.
constexpr FilterRows kMiddleFloors{{{55, -5, 2, 0}, {-9, 55, 33, -2}, {10, 58, 120, 0}}};
constexpr FilterRows kDeepFloors{{{80, -3.8f, 2, 0}, {8.5f, 58, 31.3026f, -2}, {15, 55, 100.5f, 0}}};
// Both limits belong to the band they close: floor 10 still has no filter, 11 to 20 take the
// middle colours, and 21 is the first deep floor.
constexpr int kShallowFloorMax = 10;
constexpr int kMiddleFloorMax = 20;
// DungeonInit replaces {0} with the player's name and {1} with the dungeon's, three characters
// each, so both marks have to stay in the text.
constexpr const char* kEnterChat = "{0}が{1}に入りました。";
constexpr int kSystemChat = 2;

using RoomCalls::Send;
using RoomCalls::SpeaksForItself;
using RoomCalls::Unpack;

// A dungeon move of a player who is still in the room, queued for the master once however often it is asked for, and
// not at all once the queue is full.
void QueueJob(const Job& job) {
    // A full queue drops the request without a word to the player who asked. That player's
    // WaitDungeonReady then runs into its time limit and the move ends as an error.
    const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(job.charaId);
    if (!chara || !chara->IsActive() || Store::m_coroutineList.size() >= Store::kMaxQueued) return;
    if (std::ranges::any_of(Store::m_coroutineList, [&](const Job& queued) {
            return queued.IsMatch(job.kind, job.charaId, job.dungeonId, job.floorId);
        }))
        return;
    Store::m_coroutineList.push_back(job);
}

float Delta() {
    return Time::Delta();
}

void SetGauge(float value) {
    LoadingManager::SetProgress(value);
}

// The local enemies belong to the place being left; the next one brings its own.
void ForgetLocalEnemies() {
    // The avatars are destroyed before the list is cleared, because the list is what leads to them
    // here.
    for (const Ref<MultiPlay_EnemyData>& enemy : Store::m_enemyLocalList.Values())
        if (enemy) enemy->DestroyAvatar();
    Store::m_enemyLocalList.Clear();
}

// Null both when the master table is not loaded and when it has no such row. Callers have to work
// without a row: flow, area and the parts flag then fall back to 0 or false.
Ref<DungeonInfo> DungeonRow(int dungeonID) {
    return MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(dungeonID) : nullptr;
}

// A dungeon's record, made when the room has none.
Ref<MultiPlay_DungeonData> TakeDungeon(int dungeonID) {
    // Only the local table is written here. A new record starts with its ID and no floor seeds
    // from this function; DungeonInit and the routines it calls fill in the rest.
    Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(dungeonID);
    if (!dungeon) {
        dungeon = MakeRef<MultiPlay_DungeonData>(dungeonID);
        Store::m_dungeonList[dungeonID] = dungeon;
    }
    return dungeon;
}

// The area's music: its day music, its night music when it differs, then its others, each once.
List<std::string> AreaMusicBundles(int areaID) {
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(areaID) : nullptr;
    return area ? area->GetMusicAssetNameList() : List<std::string>::Empty();
}

// The avatar lives under the map-area root, which a field clear destroys; it waits beside the roots meanwhile.
void KeepAvatar(bool keep) {
    // Called in pairs around ClearField: true before the clear, false after Initialize has run. If
    // the second call finds no map-area root, the avatar stays under the field manager's object.
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    if (!player || !field) return;
    if (keep) {
        // Out of the way of the next floor's triggers until it stands, and with nothing of the old one in reach.
        player->ClearExecutableGimmickReq();
        player->StopAutoMove();
        player->SetAgent(false);
        // The lift is not taken back when the avatar returns to the root; the later SetWarp_Pos
        // puts it on the new ground. The agent is switched off first and comes back on only after
        // that warp.
        player->Object()->SetPosition(player->Object()->Position() + Vec3{0, Game_Chara_MA_Player::m_warpTempY, 0});
        player->Object()->SetParent(field->Object(), Keep::World);
    } else if (const Handle<SceneObject> root = field->GetFieldRootTransform(eAreaKind::MapArea)) {
        player->Object()->SetParent(root, Keep::World);
    }
}

// The floor of `dungeonID` on which the local player stands, or is coming down to, or 0.
int OwnFloorIn(int dungeonID) {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own && own->DungeonID() == dungeonID ? own->FloorID() : 0;
}

// Merges a peer's keys into a dungeon's record. A floor stands while a player is on it: a peer who left the floor and
// took it for empty, before it heard of the one coming down, gives up its seed under that player. This client keeps
// the seed of its own floor then, and sends it again.
// A call about a player is believed only from that player; another's word for it is dropped with a line.
void MergeDungeon(MultiPlay_DungeonData& dungeon, const ValueMap& obj) {
    // The seed is read before the merge, since the merge may overwrite it. Say the local player
    // stands on floor 3 with seed 812 and a peer sends 0 for it: 812 is put back. A peer's
    // non-zero seed is taken as it comes, and so are the seeds of other floors.
    const int floor = OwnFloorIn(dungeon.ID());
    const int kept = floor > 0 ? dungeon.GetSeed(floor) : 0;
    dungeon.UpdateFromDictionary(obj);
    dungeon.UpdateInfo();
    if (kept != 0 && dungeon.GetSeed(floor) == 0) dungeon.SetSeed(floor, kept);
}

void PlaySound(eSoundID sound) {
    if (const Handle<Sound_Manager> manager = Sound_Manager::GetInst()) manager->PlaySound(sound);
}

}  // namespace

// --- The records (the room's table of dungeons)

OrderedMap<int, Ref<MultiPlay_DungeonData>>& PhotonView_MultiPlay::DungeonList() {
    return Store::m_dungeonList;
}

// Needs both a dungeon ID on the player's record and an entry in the table. Between the two, for
// instance when the ID is set but the record has not come, the player counts as outside, and
// IsDungeon and CurrentFloor follow that answer.
Ref<MultiPlay_DungeonData> PhotonView_MultiPlay::CurrentDungeon() {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    return own && own->DungeonID() != 0 ? Store::m_dungeonList.At(own->DungeonID()) : nullptr;
}

bool PhotonView_MultiPlay::IsDungeon() {
    return static_cast<bool>(CurrentDungeon());
}

// FloorID alone does not tell a floor: DungeonEnd stores the field's stage ID there once the
// player is out. Hence the check for a current dungeon, which turns that stage ID into 0 here.
int PhotonView_MultiPlay::CurrentFloor() {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    return own && CurrentDungeon() ? own->FloorID() : 0;
}

// A negative target means all the other clients. A target who is no longer in the room gets
// nothing, and the call is dropped quietly.
void PhotonView_MultiPlay::Send_DungeonData(int key, const ValueMap& obj, int targetId) {
    const RpcDungeonData call{.key = key, .obj = obj};
    if (targetId < 0)
        Send("Receive_DungeonData", RoomTarget::Others, call);
    else if (RoomClient::Player(targetId))
        Send("Receive_DungeonData", RoomTarget::Player, call, targetId);
}

// Sent to all others because the caller doesn't know who holds a complete record. Several may
// answer; the first answer fills the record and later ones are merged into it.
void PhotonView_MultiPlay::Send_RequestDungeonData(int key, int playerId) {
    Send("Receive_RequestDungeonData", RoomTarget::Others, RpcRequestDungeonData{.key = key, .playerId = playerId});
}

// The answer also goes to all others, with the asker's ID inside. Receive_PerfectDungeonData drops
// it on clients that did not ask.
void PhotonView_MultiPlay::Send_PerfectDungeonData(int key, int playerId, const ValueMap& obj) {
    Send("Receive_PerfectDungeonData", RoomTarget::Others,
         RpcPerfectDungeonData{.key = key, .playerId = playerId, .obj = obj});
}

// Takes a peer's changed keys for one dungeon. A known dungeon is merged; an unknown one is stored
// as it came, and if that turns out to be only a part, the full record is asked for from the room.
void PhotonView_MultiPlay::Receive_DungeonData(Bytes payload, int sender) {
    const Ref<RpcDungeonData> call = Unpack<RpcDungeonData>(payload);
    if (!call || call->key < 1 || call->obj.IsNull()) return;
    // The check runs before the record is touched, so a refused dictionary leaves the table as it
    // was.
    if (std::string why; !VornUtil::IsSaneRecord(call->obj, &why))
        return (void)Log::Warning("Receive_DungeonData from {}: {}, dropped", sender, why);
    try {
        if (const Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(call->key)) {
            MergeDungeon(*dungeon, call->obj);
            return;
        }
        // A peer chooses the key, so the table has a ceiling. New dungeons beyond it are ignored,
        // while updates to known ones still pass through the branch above.
        if (Store::m_dungeonList.Count() >= Store::kMaxRecordsPerKind) return;
        const Ref<MultiPlay_DungeonData> dungeon = MakeRef<MultiPlay_DungeonData>(call->obj);
        Store::m_dungeonList[call->key] = dungeon;
        if (dungeon->IsEnableData()) return;
        // The partial record is already in the table when the request goes out, so the answer
        // finds it and merges. The partial keys may lack the ID, so it is set from the call's key
        // before UpdateInfo looks up the dungeon's row.
        Send_RequestDungeonData(call->key, PlayerID());
        dungeon->SetID(call->key);
        dungeon->UpdateInfo();
    } catch (const ConvertError& error) {
        Log::Warning("Receive_DungeonData from {}: {}", sender, error.what());
    }
}

// Only a client whose own record is complete answers, so a partial record is not handed on as a
// full one. A client without it stays silent and leaves the answer to others.
void PhotonView_MultiPlay::Receive_RequestDungeonData(Bytes payload, int sender) {
    const Ref<RpcRequestDungeonData> call = Unpack<RpcRequestDungeonData>(payload);
    if (!call || !SpeaksForItself(call->playerId, sender, "Receive_RequestDungeonData")) return;
    const Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(call->key);
    if (dungeon && dungeon->IsEnableData())
        Send_PerfectDungeonData(call->key, call->playerId, dungeon->ToDictionary(false));
}

void PhotonView_MultiPlay::Receive_PerfectDungeonData(Bytes payload, int sender) {
    const Ref<RpcPerfectDungeonData> call = Unpack<RpcPerfectDungeonData>(payload);
    if (!call || call->playerId != PlayerID() || call->key < 1 || call->obj.IsNull()) return;
    if (std::string why; !VornUtil::IsSaneRecord(call->obj, &why))
        return (void)Log::Warning("Receive_PerfectDungeonData from {}: {}, dropped", sender, why);
    try {
        // Unlike Receive_DungeonData this asks for nothing further when the dungeon is unknown,
        // since the answer is meant to be whole. The table's ceiling holds here too.
        if (const Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(call->key)) {
            MergeDungeon(*dungeon, call->obj);
        } else if (Store::m_dungeonList.Count() < Store::kMaxRecordsPerKind) {
            Store::m_dungeonList[call->key] = MakeRef<MultiPlay_DungeonData>(call->obj);
        }
    } catch (const ConvertError& error) {
        Log::Warning("Receive_PerfectDungeonData from {}: {}", sender, error.what());
    }
}

// Keys are gathered first and removed afterwards, because removing from the table while walking it
// would upset the walk.
void PhotonView_MultiPlay::DungeonRemoveCheck() {
    std::vector<int> removable;
    for (const auto& [key, dungeon] : Store::m_dungeonList)
        if (dungeon && dungeon->IsRemoveOK()) removable.push_back(key);
    for (const int key : removable) Store::m_dungeonList.Remove(key);
}

// Settles what a leaver leaves behind on a floor. It runs on the leaver's client, from
// DungeonFloorRemoveAPI, once the server has accepted the leave. It first looks for somebody to
// inherit the floor and then either hands over the enemies or closes the floor.
void PhotonView_MultiPlay::UpdateDungeonSyncData_OnRemoveFloor(int charaId, int oldDungeonID, int oldDungeonFloor) {
    int heir = 0;
    for (const auto& [key, chara] : CharaList()) {
        // Players who are themselves leaving are passed over, or the enemies could go to someone
        // about to vanish. That is why both DungeonEnterReady and Event_DungeonExit raise the
        // removing flag before they call the server.
        if (!chara || !chara->IsActive() || key == charaId || chara->IsFloorRemoving()) continue;
        if (!chara->IsSameArea(oldDungeonID, oldDungeonFloor)) continue;
        heir = key;
        break;
    }
    const auto onThatFloor = [&](const auto& record) {
        return record && record->DungeonID() == oldDungeonID && record->FloorID() == oldDungeonFloor;
    };
    // Whoever stays on the floor runs the leaver's enemies there; the floor itself stays as it was built.
    if (heir) {
        // Enemies already run by another player keep their owner. The seed is left alone as well,
        // so a newcomer builds the same floor as the player who stayed.
        for (const Ref<MultiPlay_EnemyData>& enemy : Store::m_enemyList.Values())
            if (onThatFloor(enemy) && enemy->OwnerPlayer() == charaId) enemy->SetOwnerPlayer(heir);
        return;
    }
    // The floor is empty now: the leaver's enemies end, its gimmicks go, and the next one down builds it anew.
    for (const Ref<MultiPlay_EnemyData>& enemy : Store::m_enemyList.Values())
        if (onThatFloor(enemy) && enemy->OwnerPlayer() == charaId) enemy->SetIsDead(true);
    for (const Ref<MultiPlay_GimmickData>& gimmick : Store::m_gimmickList.Values())
        if (onThatFloor(gimmick)) gimmick->SetIsEnable(false);
    // Seed 0 stands for a floor nobody is on. The next player down finds no seed to share and has
    // a new one drawn in DungeonInit.
    if (const Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(oldDungeonID))
        dungeon->SetSeed(oldDungeonFloor, 0);
}

// --- The queue

void PhotonView_MultiPlay::Send_Dungeon(int charaID, int dungeonID, int dungeonFloor, bool fieldDungeon, int areaId,
                                        int stageId, int spawnId) {
    // Sent through the server to everyone, this client included, so that all clients receive the
    // requests in one order and hold the same queue. The player's own client acts only when the
    // master starts the job.
    Send("Receive_Dungeon", RoomTarget::AllViaServer,
         RpcDungeon{.charaID = charaID,
                    .dungeonID = dungeonID,
                    .dungeonFloor = dungeonFloor,
                    .fieldDungeon = fieldDungeon,
                    .areaId = areaId,
                    .stageId = stageId,
                    .spawnId = spawnId});
}

// `stageID` is the field stage the player is going to. It travels in the job because DungeonEnd
// writes it into the player's floor field.
void PhotonView_MultiPlay::Send_DungeonExit(int charaID, int dungeonID, int dungeonFloor, int stageID) {
    Send("Receive_DungeonExit", RoomTarget::AllViaServer,
         RpcDungeonExit{.charaID = charaID, .dungeonID = dungeonID, .dungeonFloor = dungeonFloor, .stageID = stageID});
}

// Carries just the four values that identify a job. Area, stage and spawn are read from the queued
// entry on the client that runs it.
void PhotonView_MultiPlay::Send_CoroutineStart(int kind, int charaId, int dungeonId, int floorId) {
    Send("Receive_CoroutineStart", RoomTarget::AllViaServer,
         RpcDungeonCoroutine{.kind = kind, .charaId = charaId, .dungeonId = dungeonId, .floorId = floorId});
}

void PhotonView_MultiPlay::Send_CoroutineEnd(int kind, int charaId, int dungeonId, int floorId) {
    // The next job reads what this one wrote: the player's dungeon and floor and the floor's seed. The sync scheduler
    // might send them only after the end, and the next player would then take the floor for empty and draw a seed
    // of its own; sent now, they reach every client before the end does, since a sender's calls keep their order.
    if (const Handle<PhotonView_MultiPlay> room = SharedInstance()) {
        // Characters and dungeons are both pushed out: the next job's CheckExistDungeonFloor looks
        // at who stands where, and GetSeed needs the seed that belongs to that floor.
        room->SendChanged(ESyncKind::Chara);
        room->SendChanged(ESyncKind::Dungeon);
    }
    Send("Receive_CoroutineEnd", RoomTarget::AllViaServer,
         RpcDungeonCoroutine{.kind = kind, .charaId = charaId, .dungeonId = dungeonId, .floorId = floorId});
}

void PhotonView_MultiPlay::Receive_Dungeon(Bytes payload, int sender) {
    const Ref<RpcDungeon> call = Unpack<RpcDungeon>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_Dungeon")) return;
    // Every client queues the job, not just the master, so a client that becomes master later has
    // the same list to carry on from. QueueJob drops a repeated request.
    QueueJob(Job{.kind = Job::eKind::Init,
                 .charaId = call->charaID,
                 .dungeonId = call->dungeonID,
                 .floorId = call->dungeonFloor,
                 .fieldDungeon = call->fieldDungeon,
                 .areaId = call->areaId,
                 .stageId = call->stageId,
                 .spawnId = call->spawnId});
}

void PhotonView_MultiPlay::Receive_DungeonExit(Bytes payload, int sender) {
    const Ref<RpcDungeonExit> call = Unpack<RpcDungeonExit>(payload);
    if (!call || !SpeaksForItself(call->charaID, sender, "Receive_DungeonExit")) return;
    QueueJob(Job{.kind = Job::eKind::End,
                 .charaId = call->charaID,
                 .dungeonId = call->dungeonID,
                 .floorId = call->dungeonFloor,
                 .stageId = call->stageID});
}

// Called on each UpdateDungeon pass, but acts only on the master. With no job running it starts
// the head of the queue; with one running it waits, unless the head's player has left the room.
void PhotonView_MultiPlay::DungeonCoroutineProc() {
    if (!IsMasterClient() || Store::m_coroutineList.empty()) return;
    const Job head = Store::m_coroutineList.front();
    const int kind = static_cast<int>(head.kind);
    if (Store::m_dungeonCoroutineNow) {
        const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(head.charaId);
        // A player who has gone can't report the end, so the master does it, or the queue would
        // stand still for the whole room. A job whose player left before its start is first
        // started, which nobody carries out, and then ended by this branch on a later pass.
        if (chara && chara->IsActive()) return;
        Send_CoroutineEnd(kind, head.charaId, head.dungeonId, head.floorId);
        return;
    }
    // The running flag goes up when this call comes back through the server, not here. Until then
    // further passes send the start again, and Receive_CoroutineStart ignores those that arrive
    // while the flag is up.
    Send_CoroutineStart(kind, head.charaId, head.dungeonId, head.floorId);
}

// Raises the running flag on all clients and runs the job on just one, the client of the player
// who is moving. Only the master may start a job; otherwise two could run at once and both take an
// empty floor for theirs.
void PhotonView_MultiPlay::Receive_CoroutineStart(Bytes payload, int sender) {
    if (sender != RoomClient::MasterActorNumber())
        return (void)Log::Warning("Receive_CoroutineStart from {}, who is not the master: dropped", sender);
    if (Store::m_dungeonCoroutineNow) return;
    const Ref<RpcDungeonCoroutine> call = Unpack<RpcDungeonCoroutine>(payload);
    if (!call) return;
    // Set before the test for the own player, because the other clients need it too: the master
    // reads it to hold back the next job, and UpdateDungeon to put off removing records.
    Store::m_dungeonCoroutineNow = true;
    if (call->charaId != PlayerID()) return;
    const auto job = std::ranges::find_if(Store::m_coroutineList, [&](const Job& entry) {
        return entry.IsMatch(static_cast<Job::eKind>(call->kind), call->charaId, call->dungeonId, call->floorId);
    });
    // With no matching entry there is nothing to run, yet the flag is already up. Reporting the
    // end at once brings it down again and lets the queue go on.
    if (job == Store::m_coroutineList.end() || (call->kind != 0 && call->kind != 1)) {
        Send_CoroutineEnd(call->kind, call->charaId, call->dungeonId, call->floorId);
        return;
    }
    // The routines receive plain copies of the entry's values. They run over many frames, and the
    // entry itself is erased from the queue when the job ends.
    if (job->kind == Job::eKind::End)
        StartRoutine(DungeonEnd(job->charaId, job->dungeonId, job->floorId, job->stageId));
    else
        StartRoutine(DungeonInit(job->charaId, job->dungeonId, job->floorId, job->fieldDungeon, job->areaId,
                                 job->stageId, job->spawnId));
}

void PhotonView_MultiPlay::Receive_CoroutineEnd(Bytes payload, int sender) {
    const Ref<RpcDungeonCoroutine> call = Unpack<RpcDungeonCoroutine>(payload);
    // Only the job's own client, or the master for a player who has gone, ends a job.
    if (!call) return;
    if (call->charaId != sender && sender != RoomClient::MasterActorNumber())
        return (void)Log::Warning("Receive_CoroutineEnd from {} for {}: dropped", sender, call->charaId);
    const auto job = std::ranges::find_if(Store::m_coroutineList, [&](const Job& entry) {
        return entry.IsMatch(static_cast<Job::eKind>(call->kind), call->charaId, call->dungeonId, call->floorId);
    });
    // Erased on all clients, which keeps their queues alike. With the flag down, the master's next
    // pass starts whatever has moved to the front.
    if (job != Store::m_coroutineList.end()) Store::m_coroutineList.erase(job);
    Store::m_dungeonCoroutineNow = false;
}

void PhotonView_MultiPlay::UpdateDungeon() {
    m_dungeonRemoveCheckTime += Delta();
    // The timer is not reset while a job holds the check back, so the check runs on the first pass
    // after the job has ended. A running DungeonInit has its dungeon's record in hand, and that
    // record should not drop out of the table meanwhile.
    if (m_dungeonRemoveCheckTime > m_dungeonRemoveChackTimeMax && !Store::m_dungeonCoroutineNow) {
        DungeonRemoveCheck();
        m_dungeonRemoveCheckTime = 0;
    }
    DungeonCoroutineProc();
}

// --- The jobs

Routine PhotonView_MultiPlay::DungeonInit(int charaID, int dungeonID, int dungeonFloor, bool fieldDungeon, int areaId,
                                          int stageId, int spawnId) {
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(charaID);
    const auto end = [=] { Send_CoroutineEnd(static_cast<int>(Job::eKind::Init), charaID, dungeonID, dungeonFloor); };
    if (!chara) {
        end();
        co_return;
    }
    const Ref<MultiPlay_DungeonData> dungeon = TakeDungeon(dungeonID);
    // Read before the record is overwritten: a different old dungeon is what calls for
    // DungeonCreate and later for the chat line. Going from floor 3 to 4 of one dungeon does
    // neither.
    const int oldDungeonID = chara->DungeonID();
    chara->SetDungeonID(dungeonID);
    chara->SetFloorID(dungeonFloor);
    bool existFloor = false;
    bool calledDungeonCreate = false;
    int seed = 0;
    auto mates = List<Ref<MultiPlay_CharaData>>::Empty();
    // Marks the players already on the floor as being in use by this entry. Whoever is marked must
    // be unmarked again, so the loop clears those who drop out of the list and the later exits
    // clear the rest.
    const auto setAccess = [](const List<Ref<MultiPlay_CharaData>>& list, bool on) {
        for (const Ref<MultiPlay_CharaData>& mate : list)
            mate->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Dungeon)] = on;
    };
    // A negative start makes the first pass look at once instead of after a second.
    float mateCheck = -1;
    float waitedForSeed = 0;
    // Turns once per frame until the seed is 1 or more. Values below 1 mean that no seed is known
    // yet.
    while (seed < 1) {
        if (mateCheck < 0 || mateCheck > kMateCheckSeconds) {
            const List<Ref<MultiPlay_CharaData>> found = CheckExistDungeonFloor(dungeonID, dungeonFloor, existFloor);
            for (const Ref<MultiPlay_CharaData>& old : mates)
                if (!found.Contains(old))
                    old->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Dungeon)] = false;
            setAccess(found, true);
            mates = found;
            mateCheck = 0;
        }
        mateCheck += Delta();
        // The server is asked to open the dungeon only when nobody is on the floor and the player
        // comes from elsewhere. The flag keeps this to one request, however many frames the loop
        // takes.
        if (!calledDungeonCreate && mates.empty() && dungeonID != oldDungeonID) {
            dungeon->SetSeed(dungeonFloor, 0);
            calledDungeonCreate = true;
            co_await APIDungeonCreate(chara, dungeonID);
            if (chara->IsDungeonError) {
                // Ready is reported on failure too. WaitDungeonReady watches only that flag, and
                // its caller reads IsDungeonError afterwards; without the report the player would
                // sit behind the curtain until the time limit.
                Send_CharaDungeonReady(charaID, true);
                end();
                co_return;
            }
        }
        chara->DungeonReadyProgress = 0.1f;
        if (existFloor) {
            // A field dungeon is a stage from the map data and is not built from a seed, so 1
            // merely ends the loop. For a generated floor 0 means that its seed has not arrived,
            // and the next frame looks again.
            seed = fieldDungeon ? 1 : dungeon->GetSeed(dungeonFloor);
            // A seed that its floor's player never sends would hold the whole room's queue: the floor is made anew.
            waitedForSeed += Delta();
            if (seed < 1 && waitedForSeed > sc_fExistSeedWaitMax) {
                Log::Warning("DungeonInit: no seed for floor {} of {}: a new one", dungeonFloor, dungeonID);
                existFloor = false;
            }
        }
        // Not an else of the branch above: when the wait has just run out, existFloor has turned
        // false, and a seed is drawn in this same pass.
        if (!existFloor) {
            const Ref<DungeonInfo> row = dungeon->Info;
            seed = KEL::DungeonManager::MakeSeed(dungeonID, row ? row->GetFlow(dungeonFloor) : 0, false);
        }
        co_await NextFrame{};
    }
    // From here on the progress is the player's own measure of the job, 0 to 1. WaitDungeonReady,
    // running beside this routine on the same record, turns it into a position on the gauge.
    chara->DungeonReadyProgress = 0.2f;
    if (fieldDungeon)
        co_await CreateFieldDungeon(chara, areaId, stageId, spawnId);
    else
        co_await CreateDungeon(chara, dungeon, dungeonID, dungeonFloor, seed, existFloor);
    chara->DungeonReadyProgress = 0.7f;
    // Read after the floor is built, since both builders move the player to its start. Without an
    // avatar the origin is used.
    if (const Handle<KEL::DungeonManager> manager = KEL::DungeonManager::SharedInstance()) {
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        manager->SetRestartPos(player ? player->Object()->Position() : Vec3{0});
    }
    // Only a floor built anew is reported; one that already stood was reported by whoever built
    // it. It has to come after the building, because the report counts the spawn points found on
    // the finished floor.
    if (!existFloor && !chara->IsDungeonError) co_await APIDungeonFloorCreate(chara, dungeonID, dungeonFloor);
    if (chara->IsDungeonError) {
        Send_CharaDungeonReady(charaID, true);
        end();
        setAccess(mates, false);
        co_return;
    }
    // Announced only on coming in from outside or from another dungeon, so walking between floors
    // does not fill the chat.
    if (dungeonID != oldDungeonID) {
        std::string line = kEnterChat;
        line.replace(line.find("{0}"), 3, chara->DispName());
        line.replace(line.find("{1}"), 3, dungeon->DungeonJPName());
        Send_ChatData(kSystemChat, line, 0);
    }
    setAccess(mates, false);
    Send_CharaDungeonReady(charaID, true);
    chara->DungeonReadyProgress = 1;
    end();
}

// The leaving job. It takes the player out of the dungeon on the shared record, switches the
// dungeon off when nobody else is in it and frees the queue. If the player's record is gone, the
// tidying and the end report still happen.
Routine PhotonView_MultiPlay::DungeonEnd(int charaID, int dungeonID, int dungeonFloor, int stageID) {
    Log::Info("DungeonEnd {} {} {}", charaID, dungeonID, dungeonFloor);
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(charaID);
    if (chara) {
        // Outside a dungeon the floor field holds the field stage. Both values are written before
        // the end is sent, so the next job no longer counts this player as being on the floor.
        chara->SetDungeonID(0);
        chara->SetFloorID(stageID);
    }
    if (dungeonID > 0) {
        bool existDungeon = false;
        bool existFloor = false;
        for (const auto& [key, other] : CharaList()) {
            // Counts the others still active in this dungeon, on whatever floor. One of them is
            // enough to keep it enabled; existFloor only goes into the log line.
            if (!other || !other->IsActive() || key == charaID || other->DungeonID() != dungeonID) continue;
            existDungeon = true;
            if (other->FloorID() == dungeonFloor) {
                existFloor = true;
                break;
            }
        }
        Log::Info("existDungeon\t{}\nexistFloor\t{}", existDungeon, existFloor);
        if (!existDungeon)
            if (const Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(dungeonID))
                dungeon->SetIsEnable(false);
    }
    if (chara) {
        // Wakes WaitDungeonReady on this client, which stands in Event_DungeonExit.
        chara->DungeonReadyProgress = 1;
        Send_CharaDungeonReady(charaID, true);
    }
    Send_CoroutineEnd(static_cast<int>(Job::eKind::End), charaID, dungeonID, dungeonFloor);
    co_return;
}

Routine PhotonView_MultiPlay::APIDungeonCreate(Ref<MultiPlay_CharaData> charaData, int dungeonID) {
    // -1 means no reply yet, 0 accepted, and a positive number an error. The value is shared with
    // the reply's callback, so it outlives whichever of the two finishes first. The other server
    // calls here wait in the same way.
    const Ref<int> answer = MakeRef(-1);
    NetworkManager::DungeonCreate(dungeonID, {this, [answer](Ref<ResponseDataCommon> reply) { *answer = reply->ERR; }});
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    charaData->IsDungeonError = *answer != 0;
    // A dungeon that the server refused is not the room's.
    if (!charaData->IsDungeonError) TakeDungeon(dungeonID)->SetIsEnable(true);
}

// Builds a generated floor and puts the player on it. A missing manager or a failed build ends as
// IsDungeonError, which DungeonInit picks up after this returns.
Routine PhotonView_MultiPlay::CreateDungeon(Ref<MultiPlay_CharaData> charaData, Ref<MultiPlay_DungeonData> dungeonData,
                                            int dungeonID, int dungeonFloor, int dungeonSeed, bool existFloor) {
    const Handle<KEL::DungeonManager> manager = KEL::DungeonManager::SharedInstance();
    if (!manager) {
        Log::Problem("CreateDungeon: the field has no dungeon manager");
        charaData->IsDungeonError = true;
        co_return;
    }
    const Ref<DungeonInfo> row = dungeonData->Info;
    const int flow = row ? row->GetFlow(dungeonFloor) : 0;
    // Filled in by GenerateTested with the seed that worked. It stays 0 if none did, and the test
    // below reads that as failure.
    const Ref<int> used = MakeRef(0);
    co_await manager->GenerateTested(dungeonID, flow, dungeonSeed, existFloor, used);
    charaData->DungeonReadyProgress = 0.3f;
    Log::Info("Seed : {}\nNavMeshPathOK : {}", *used, *used > 0);
    // A floor that no seed could make sends the player home rather than holding the room's queue.
    if (*used < 1) {
        charaData->IsDungeonError = true;
        co_return;
    }
    // The seed actually used is recorded, not the one passed in. Had 500 been passed and 501
    // reported back, 501 is what the next player must read to build the same floor.
    dungeonData->SetSeed(dungeonFloor, *used);
    // The player now belongs to the new floor, so another leaver may pick this player as heir to
    // its enemies.
    charaData->SetIsFloorRemoving(false);
    charaData->DungeonReadyProgress = 0.4f;
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) {
        // Warp first, then the agent, which KeepAvatar had switched off: it should start on the
        // new floor and not at the lifted waiting spot.
        player->SetWarp_Pos(Vec3{0});
        player->SetAgent(true);
    }
    // The rooms have to stand before this, as the spawn points are looked for under their root.
    // APIDungeonFloorCreate reads the result.
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst())
        spawner->SearchDungeonSpawner(manager->DungeonRoomRoot());
}

Routine PhotonView_MultiPlay::CreateFieldDungeon(Ref<MultiPlay_CharaData> charaData, int areaId, int stageId,
                                                 int spawnId) {
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    if (!field) {
        charaData->IsDungeonError = true;
        co_return;
    }
    field->CreateField_MapArea(areaId, stageId);
    while (!field->IsEndCreateField()) {
        // Loading the stage fills 0.2 to 0.6 of the job's progress: half loaded gives 0.2 + 0.4 *
        // 0.5 = 0.4.
        charaData->DungeonReadyProgress = 0.2f + 0.4f * field->GetCreateFieldProgress();
        co_await NextFrame{};
    }
    charaData->DungeonReadyProgress = 0.6f;
    // If the area, the spawn point or the avatar is missing, the player is not moved and the agent
    // stays off; this is not treated as an error.
    if (const Handle<Game_MapArea_Base> area = field->GetCurrentMapArea())
        if (const Handle<SceneObject> spawn = area->GetSpawnPos(spawnId))
            if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) {
                player->SetWarp_Pos(spawn->Position());
                player->SetAgent(true);
            }
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst()) {
        spawner->StartLoadSpawner(areaId, stageId);
        // The spawner list has to be finished before DungeonInit reports the floor, since the
        // counts come from it. The handle is tested on each check, so the wait also ends if the
        // spawner disappears.
        co_await WaitUntil{[spawner] { return !spawner || spawner->IsEndMakeSpawnerList(); }};
    }
    charaData->SetIsFloorRemoving(false);
}

// Tells the server how many spawn points of each sort the new floor has at each position. Without
// a spawner three empty lists are sent.
Routine PhotonView_MultiPlay::APIDungeonFloorCreate(Ref<MultiPlay_CharaData> charaData, int dungeonID,
                                                    int dungeonFloor) {
    const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst();
    const SpawnPosInfo counts = spawner ? spawner->GetFloorPosInfo() : SpawnPosInfo{};
    const Ref<FloorPosInfo> info = MakeRef<FloorPosInfo>();
    const auto copy = [](const List<SpawnPosCount>& from, List<Ref<FloorPosInfo::PosCount>>& to) {
        to = List<Ref<FloorPosInfo::PosCount>>::Empty();
        for (const SpawnPosCount& entry : from)
            to.Add(MakeRef(FloorPosInfo::PosCount{.POS = entry.POS, .CNT = entry.CNT}));
    };
    copy(counts.SPT, info->SPT);
    copy(counts.GIM, info->GIM);
    copy(counts.ENS, info->ENS);
    const Ref<int> answer = MakeRef(-1);
    NetworkManager::DungeonFloorCreate(dungeonID, dungeonFloor, info,
                                       {this, [answer](Ref<ResponseDataCommon> reply) { *answer = reply->ERR; }});
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    charaData->IsDungeonError = *answer != 0;
}

// --- Into a floor

void PhotonView_MultiPlay::DungeonEnter(int dungeonID, int floor) {
    const Handle<PhotonView_MultiPlay> room = SharedInstance();
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!room || !own)
        return Log::Problem(fmt::format("DungeonEnter {} {}: no room or no own record", dungeonID, floor));
    room->StartRoutine(room->Event_DungeonEnter(own, dungeonID, floor));
}

// For dungeons that are stages of the map data. It also needs the area, stage and spawn point,
// which the generated kind does not.
void PhotonView_MultiPlay::DungeonEnter(int areaId, int stageId, int spawnId, int dungeonID, int floor) {
    const Handle<PhotonView_MultiPlay> room = SharedInstance();
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!room || !own)
        return Log::Problem(fmt::format("DungeonEnter {} {}: no room or no own record", dungeonID, floor));
    room->StartRoutine(room->Event_FieldDungeonEnter(own, areaId, stageId, spawnId, dungeonID, floor));
}

// A relative move; GoDungeonFloor judges the result. From floor 1 with -1 the target is 0, which
// leaves the dungeon.
void PhotonView_MultiPlay::DungeonAddFloor(int add) {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (own) GoDungeonFloor(own->FloorID() + add);
}

void PhotonView_MultiPlay::GoDungeonFloor(int floor) {
    const Ref<MultiPlay_DungeonData> dungeon = CurrentDungeon();
    if (!dungeon || !dungeon->Info) return;
    // Floors 1 to MaxFloor are entered, and everything outside that range is a way out. With 20
    // floors, both 0 and 21 lead back to the place of the latest gate.
    if (floor > 0 && floor <= dungeon->MaxFloor()) return DungeonEnter(dungeon->ID(), floor);
    ExitDungeon(Game_MA_GateManager::s_iLatestAreaId, Game_MA_GateManager::s_iLatestStageId,
                Game_MA_GateManager::s_iLatestSpawnId, IsMultiMode(), true);
}

void PhotonView_MultiPlay::ResumeUpdates() {
    SetIsCharaUpdate(true);
    SetIsGimmickUpdate(true);
}

// Runs a whole entry into a generated floor on the entering client. The first half clears the old
// place and waits for the queued job; the second, skipped after an error, enters the floor on the
// server and lifts the curtain.
Routine PhotonView_MultiPlay::Event_DungeonEnter(Ref<MultiPlay_CharaData> charaData, int dungeonID, int dungeonFloor) {
    SetIsCharaUpdate(false);
    SetIsGimmickUpdate(false);
    Send_CharaWarpSwitch(charaData->ID(), true);
    const Ref<DungeonInfo> row = DungeonRow(dungeonID);
    const int areaID = row ? row->iAreaId : 0;
    co_await DungeonEnterReady(charaData, dungeonID, dungeonFloor, false, areaID, 0, 0, false);
    if (!charaData->IsDungeonError)
        co_await DungeonEnterReady2(charaData, false, areaID, 0, dungeonID, dungeonFloor, charaData->Date(), false);
    if (charaData->IsDungeonError) {
        // The flag has to be cleared for the next try. When the player comes from the field,
        // DungeonFloorRemoveAPI returns without touching it, so an old error would make
        // DungeonEnterReady give up at once.
        charaData->IsDungeonError = false;
        LoadingManager::SetDownload(false);
        Send_CharaWarpSwitch(charaData->ID(), false);
    }
}

Routine PhotonView_MultiPlay::Event_FieldDungeonEnter(Ref<MultiPlay_CharaData> charaData, int areaID, int stageID,
                                                      int spawnId, int dungeonID, int dungeonFloor) {
    SetIsCharaUpdate(false);
    SetIsGimmickUpdate(false);
    Send_CharaWarpSwitch(charaData->ID(), true);
    const Ref<DungeonInfo> row = DungeonRow(dungeonID);
    // With isParts set, the dungeon is treated as a piece of its area: it plays the area's music,
    // and its title shows no floor name.
    const bool isParts = row && row->IsParts();
    co_await DungeonEnterReady(charaData, dungeonID, dungeonFloor, true, areaID, stageID, spawnId, isParts);
    if (!charaData->IsDungeonError)
        co_await DungeonEnterReady2(charaData, true, areaID, stageID, dungeonID, dungeonFloor, charaData->Date(),
                                    isParts);
    if (charaData->IsDungeonError) {
        charaData->IsDungeonError = false;
        LoadingManager::SetDownload(false);
        Send_CharaWarpSwitch(charaData->ID(), false);
    }
}

Routine PhotonView_MultiPlay::DungeonEnterReady(Ref<MultiPlay_CharaData> charaData, int dungeonID, int dungeonFloor,
                                                bool fieldDungeon, int areaId, int stageId, int spawnId, bool isParts) {
    // The place being left, needed for the server's leave call. The record is changed to the new
    // floor later, by the job.
    const int oldDungeon = charaData->DungeonID();
    const int oldFloor = charaData->FloorID();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (hud && hud->m_dungeonName) hud->m_dungeonName->SetSpeed(1, AreaNameText::eUIKind::EnumMax);
    charaData->SetIsFloorRemoving(true);
    LoadingManager::Enable(kCurtainSeconds);
    // Waits for full black, so that the player doesn't see the field being taken apart.
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};

    const Handle<MapMusicManager> music = MapMusicManager::Instance();
    const bool priority = music && music->GetPriMusic() != eMusicID::None;
    const bool otherDungeon = oldDungeon != dungeonID;
    // Stops the music when a priority track plays or when the place really changes. Floor 3 to 4
    // of one dungeon doesn't stop it here, nor does stepping into a parts dungeon of the area the
    // player is already in.
    if (priority || (!isParts && otherDungeon) || (isParts && otherDungeon && Game_Manager::AreaID() != areaId))
        SetFieldMusic(false, 0, false, false);
    if (music) music->Request(eMusicID::None);
    if (!fieldDungeon) PlaySound(eSoundID::battle_032);
    LoadingManager::SetDownload(true);
    SetGauge(0);
    // Asked before the field is cleared, while a refusal can still be undone. The branch below
    // lifts the curtain again and leaves the player where they stood.
    co_await DungeonFloorRemoveAPI(oldDungeon, oldFloor, charaData->ID());
    if (charaData->IsDungeonError) {
        SetFieldMusic(true, Game_Manager::AreaID(), false, false);
        LoadingManager::Disable(kCurtainSeconds);
        ResumeUpdates();
        charaData->SetIsFloorRemoving(false);
        co_return;
    }
    SetGauge(GetLoadProgress(Enter::FloorRemove, 1));
    ForgetLocalEnemies();
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    KeepAvatar(true);
    if (field) {
        // The order matters: the avatar moves out, the clear runs to its end, Initialize prepares
        // the field again, and only then does the avatar go back under the map-area root.
        field->ClearField();
        co_await WaitUntil{[field] { return !field || field->IsEndClearField(); }};
    }
    SetGauge(GetLoadProgress(Enter::ClearField, 1));
    if (field) field->Initialize();
    KeepAvatar(false);
    // Ready is lowered before the request goes out. Left true from an earlier move, it would let
    // WaitDungeonReady return before the job had even started.
    Send_CharaDungeonReady(charaData->ID(), false);
    charaData->DungeonReadyProgress = 0;
    Send_Dungeon(charaData->ID(), dungeonID, dungeonFloor, fieldDungeon, areaId, stageId, spawnId);
    const Ref<bool> ready = MakeRef(false);
    co_await WaitDungeonReady(charaData, true, ready);
    SetGauge(GetLoadProgress(Enter::DungeonReady, 1));
    charaData->SetIsFloorRemoving(false);
    // Running out of time is turned into an ordinary dungeon error, so the caller has one thing to
    // check. The old field is gone by now, so the player is sent to the academy and not back.
    if (!*ready) charaData->IsDungeonError = true;
    if (charaData->IsDungeonError) Game_MA_GateManager::RequestAcademy();
}

// Waits for the job, which another routine on this client carries out, and moves the gauge by the
// progress that job writes. `ready` brings back the outcome: false when the time limit was passed.
Routine PhotonView_MultiPlay::WaitDungeonReady(Ref<MultiPlay_CharaData> charaData, bool enter, Ref<bool> ready) {
    // The job runs on this client, but a room that never starts it must not keep the curtain down for good.
    float waited = 0;
    while (!charaData->IsDungeonReady) {
        SetGauge(enter ? GetLoadProgress(Enter::DungeonReady, charaData->DungeonReadyProgress)
                       : GetLoadProgress(Exit::DungeonReady, charaData->DungeonReadyProgress));
        // Counted in unscaled time, so slowing or pausing the game's clock does not stretch the
        // limit.
        waited += Time::UnscaledDelta();
        if (waited > sc_fDungeonReadyWaitMax) {
            Log::Problem(fmt::format("the dungeon's floor did not get ready in {} s", sc_fDungeonReadyWaitMax));
            *ready = false;
            co_return;
        }
        co_await NextFrame{};
    }
    *ready = true;
}

Routine PhotonView_MultiPlay::DungeonFloorRemoveAPI(int oldDungeonID, int oldDungeonFloor, int charaId) {
    // Coming from the field there is no floor to leave. The error flag is then left as it was, not
    // cleared.
    if (oldDungeonID < 1) co_return;
    const Ref<int> answer = MakeRef(-1);
    NetworkManager::DungeonFloorLeave(oldDungeonID, oldDungeonFloor,
                                      {this, [answer](Ref<FieldDataResponse> reply) { *answer = reply->ERR; }});
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    // Looked up again after the wait, as the player's record may have gone while the server was
    // answering.
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(charaId);
    if (!chara) co_return;
    chara->IsDungeonError = *answer != 0;
    if (!chara->IsDungeonError) UpdateDungeonSyncData_OnRemoveFloor(charaId, oldDungeonID, oldDungeonFloor);
}

// The second half of an entry: the floor stands, and now the server's enemies and gimmicks, the
// light, the music and the title are added. The curtain lifts only when the light and music are
// settled.
Routine PhotonView_MultiPlay::DungeonEnterReady2(Ref<MultiPlay_CharaData> charaData, bool fieldDungeon, int areaId,
                                                 int stageId, int dungeonId, int dungeonFloor, int date, bool isParts) {
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    if (field) field->MakeField_BattleArea();
    co_await DungeonFloorEnterAPI(dungeonId, dungeonFloor, date, charaData->ID());
    SetGauge(GetLoadProgress(Enter::FloorEnter, 1));
    if (charaData->IsDungeonError) {
        Game_MA_GateManager::RequestAcademy();
        co_return;
    }
    // Has to follow DungeonFloorEnterAPI, which has just stored the difficulty from the server's
    // answer in that static.
    charaData->SetDungeonDifficulty(KEL::DungeonManager::s_nowDifficulty);
    const Ref<MultiPlay_DungeonData> dungeon = Store::m_dungeonList.At(dungeonId);
    const Ref<DungeonInfo> info = dungeon ? dungeon->Info : nullptr;
    // The object the random ambient sound is attached to: the area for a field dungeon, the
    // generated root otherwise. The sound therefore goes when that object is destroyed.
    Handle<SceneObject> root;
    if (fieldDungeon) {
        const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
        root = area ? area->Object() : nullptr;
    } else if (const Handle<KEL::DungeonManager> manager = KEL::DungeonManager::SharedInstance()) {
        root = manager->DungeonRoot();
    }
    // A row with bEnableFilter takes its area's colours; the others, and a dungeon without a row,
    // are coloured by depth.
    if (info && info->bEnableFilter)
        InitSunlightFilter2PartsDungeon(areaId);
    else
        InitSunlightFilter2Dungeon(dungeonId, dungeonFloor);
    if (field) field->SetEnableField(eAreaKind::MapArea, 0);
    ResumeUpdates();
    const std::string musicBundle = info && !isParts ? info->GetMusicAssetName() : std::string();
    if (!musicBundle.empty()) {
        AssetBundleManager::Load(musicBundle);
        while (!AssetBundleManager::IsLoad(musicBundle)) {
            // The loader has nothing left to do and the bundle is still missing, so the request
            // was lost or failed. An existing bundle is asked for again and the loop goes on.
            if (AssetBundleManager::IsLoadAll() && !AssetBundleManager::IsLoad(musicBundle)) {
                // A music bundle that cannot come leaves the floor silent rather than the curtain down.
                if (!AssetBundleManager::IsExistAsset(musicBundle)) break;
                AssetBundleManager::Load(musicBundle);
            }
            co_await NextFrame{};
        }
    }
    SetGauge(GetLoadProgress(Enter::LoadBGM, 1));
    if (const Handle<MapMusicManager> music = MapMusicManager::Instance()) music->ClearLog();
    SetFieldMusic(true, dungeonId, true, isParts);
    if (root && info && info->eRandomSE != eSoundID::None)
        root->Add<Game_MA_EnvSound_Sometimes>()->Init(info->eRandomSE, info->fRandomSEPer, info->fRandomSECheckSec,
                                                      false);
    LoadingManager::Disable(kCurtainSeconds);
    co_await WaitUntil{[] { return LoadingManager::IsEnd(); }};
    // Told to the others only once the curtain is fully open, as the warp was in force from the
    // start of the entry.
    Send_CharaWarpSwitch(charaData->ID(), false);
    if (const Handle<Game_Manager> manager = Game_Manager::GetInst()) manager->SetMoveOKFlag(true);
    if (!isParts) {
        co_await WaitUntil{[] { return QuestAcheiveManager::IsEnd(); }};
        // A scene may take the player down for a look and up again while a quest's clear is shown: the floor's lesson
        // and its name are for a player who still stands on it, not for the battle that may follow.
        if (!charaData->IsSameArea(dungeonId, dungeonFloor)) co_return;
        if (const Handle<TutorialManager> tutorial = TutorialManager::Instance())
            tutorial->ExecTutorial(eTutorial::First_Dungeon_001);
    }
    // The name waits until no information panel is moving, so the two are not shown over each
    // other.
    if (const Handle<InformationManager> information = InformationManager::Instance())
        co_await WaitUntil{[information] { return !information || !information->IsMove(); }};
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Ref<FieldName> name = info ? info->GetFieldName() : nullptr;
    if (!hud || !hud->m_dungeonName || !name) co_return;
    hud->m_dungeonName->SetSpeed(1, AreaNameText::eUIKind::EnumMax);
    const AreaNameText::eUIKind kind = name->GetUIKind();
    std::string title = std::string(name->strAreaName);
    if (!isParts) {
        const Ref<MapInfo> map =
            fieldDungeon && MasterData::MapInfo ? MasterData::MapInfo->Find(areaId, stageId) : nullptr;
        // A field dungeon takes the floor's name from the map row, and a generated one has it made
        // from the floor number. If the map row is missing, the number serves for both.
        title += " " + (map ? std::string(map->strFloorName) : UIDefine::GetFloorName(dungeonFloor));
    }
    hud->m_dungeonName->SetEndDeactive(kind, false);
    hud->m_dungeonName->Play(title, std::string(name->strAreaNameSub), kind);
}

// Enters the floor on the server and hands its answer to the spawner, the room's enemy and gimmick
// spots, and the dungeon manager's statics.
Routine PhotonView_MultiPlay::DungeonFloorEnterAPI(int dungeonID, int dungeonFloor, int date, int charaId) {
    const Ref<int> answer = MakeRef(-1);
    // The reply stores the data before the answer code. The wait below ends on the code, so by
    // then the data is in place.
    const Ref<Ref<DungeonFieldData>> data = MakeRef<Ref<DungeonFieldData>>();
    NetworkManager::DungeonFloorEnter(dungeonID, dungeonFloor,
                                      {this, [answer, data](Ref<DungeonFieldDataResponse> reply) {
                                           *data = reply->API;
                                           *answer = reply->ERR;
                                       }});
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    const Ref<MultiPlay_CharaData> chara = GetCharaDataFromID(charaId);
    if (!chara) co_return;
    // An answer without its floor is no entry either.
    chara->IsDungeonError = *answer != 0 || !*data;
    if (chara->IsDungeonError) co_return;
    // A reply without floor data counts as an empty floor: the calls below receive an empty set
    // and do not have to test for null.
    const Ref<FieldData> floor = (*data)->DGN ? (*data)->DGN : MakeRef<FieldData>();
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst()) {
        spawner->SetServerData(floor);
        // The spawners have to be set up with the server's data before the spots are handed to the
        // room.
        co_await WaitUntil{[spawner] { return !spawner || spawner->IsEndSpawnerInit(); }};
    }
    // The floor's enemies and gimmicks are the room's, as a map area's are.
    SetEnemySpot(floor->ENS, false, dungeonID, dungeonFloor, date);
    SetGimmickSpot(floor->GIM, false, dungeonID, dungeonFloor, date, true);
    KEL::DungeonManager::s_nowDifficulty = (*data)->DTY;
    KEL::DungeonManager::SetUnlockDifficulty((*data)->ULK);
    KEL::DungeonManager::s_reachedMax = (*data)->REACH_FLR_MAX;
}

// --- Out of the dungeon

void PhotonView_MultiPlay::ExitDungeon(int areaId, int stageId, int spawnId, bool multi, bool storeMulti) {
    const Handle<PhotonView_MultiPlay> room = SharedInstance();
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    // Outside a dungeon the call does nothing, which also covers a second request made after the
    // player is already out.
    if (!room || !own || !CurrentDungeon()) return;
    room->StartRoutine(room->Event_DungeonExit(own, areaId, stageId, spawnId, multi, storeMulti));
}

// The whole way out on the leaving client: leave the floor, clear the field, leave the dungeon,
// run the queued end job, and then either pass the player to the gate manager or load the same
// area again right here.
Routine PhotonView_MultiPlay::Event_DungeonExit(Ref<MultiPlay_CharaData> charaData, int areaID, int stageID,
                                                int spawnID, bool multi, bool storeMulti) {
    const int charaID = charaData->ID();
    const auto warpOff = [charaID] { Send_CharaWarpSwitch(charaID, false); };
    SetIsCharaUpdate(false);
    SetIsGimmickUpdate(false);
    Send_CharaWarpSwitch(charaID, true);
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (hud && hud->m_dungeonName) hud->m_dungeonName->SetSpeed(1, AreaNameText::eUIKind::EnumMax);
    const Ref<MultiPlay_DungeonData> current = CurrentDungeon();
    const bool currentParts = current && current->Info && current->Info->IsParts();
    const Handle<MapMusicManager> music = MapMusicManager::Instance();
    const bool priority = music && music->GetPriMusic() != eMusicID::None;
    // The music plays on when a parts dungeon leads back into its own area and no priority track
    // is on. currentParts is true only with a record and a row, so the row can be read here
    // without another test.
    if (!(currentParts && current->Info->iAreaId == areaID && !priority)) {
        SetFieldMusic(false, 0, false, false);
        PlaySound(eSoundID::menu_002);
    }
    charaData->SetIsFloorRemoving(true);
    LoadingManager::Enable(kCurtainSeconds);
    co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    // An area of 0 or less shows no download gauge at this point.
    if (areaID > 0) {
        LoadingManager::SetDownload(true);
        SetGauge(0);
    }
    ForgetLocalEnemies();
    // Kept as a copy, because DungeonEnd sets the record's dungeon to 0 while this routine waits,
    // and the calls below and the refusal branch still need the old one.
    const int dungeonID = charaData->DungeonID();
    co_await DungeonFloorRemoveAPI(dungeonID, charaData->FloorID(), charaID);
    SetGauge(GetLoadProgress(Exit::FloorRemove, 1));
    // Nothing of the floor has been cleared yet apart from the local enemies, so a refusal
    // restores the dungeon's music and lets the player stay.
    if (charaData->IsDungeonError) {
        SetFieldMusic(true, dungeonID, true, currentParts);
        LoadingManager::Disable(kCurtainSeconds);
        warpOff();
        charaData->SetIsFloorRemoving(false);
        ResumeUpdates();
        co_return;
    }
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    KeepAvatar(true);
    if (field) {
        field->ClearField();
        co_await WaitUntil{[field] { return !field || field->IsEndClearField(); }};
    }
    if (const Handle<KEL::DungeonManager> manager = KEL::DungeonManager::SharedInstance()) manager->KillDungeon();
    SetGauge(GetLoadProgress(Exit::ClearField, 1));
    const Ref<int> answer = MakeRef(-1);
    // Leaving the dungeon is a call of its own, after the one for the floor. By now the floor is
    // gone on this client, so a refusal can only end at the academy.
    NetworkManager::DungeonLeave(dungeonID, {this, [answer](Ref<ResponseDataCommon> reply) { *answer = reply->ERR; }});
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    if (*answer != 0) {
        Game_MA_GateManager::RequestAcademy();
        LoadingManager::SetDownload(false);
        warpOff();
        charaData->SetIsFloorRemoving(false);
        co_return;
    }
    SetGauge(GetLoadProgress(Exit::DungeonRemove, 1));
    Send_CharaDungeonReady(charaID, false);
    charaData->DungeonReadyProgress = 0;
    // The floor field still holds the floor being left here; the job replaces it with stageID.
    Send_DungeonExit(charaID, dungeonID, charaData->FloorID(), stageID);
    const Ref<bool> ready = MakeRef(false);
    co_await WaitDungeonReady(charaData, false, ready);
    // Lowered again after use, so that the next move does not begin with a flag that already says
    // ready.
    Send_CharaDungeonReady(charaID, false);
    SetGauge(GetLoadProgress(Exit::DungeonReady, 1));
    charaData->SetIsFloorRemoving(false);
    if (!*ready || charaData->IsDungeonError) {
        charaData->IsDungeonError = false;
        Game_MA_GateManager::RequestAcademy();
        LoadingManager::SetDownload(false);
        warpOff();
        co_return;
    }
    PhotonManager::SetIsTimeOut(false);
    if (field) field->Initialize();
    KeepAvatar(false);
    if (areaID == Game_MA_GateManager::sc_iAcademyAreaId) {
        Game_MA_GateManager::RequestAcademy();
        LoadingManager::SetDownload(false);
        warpOff();
        co_return;
    }
    // Another area, or a change between single and multiplayer, is a full change of place. The
    // gate manager takes over from here, and this routine leaves the curtain down.
    if (IsMultiMode() != multi || areaID != Game_Manager::AreaID()) {
        Game_MA_GateManager::RequestJump(areaID, stageID, spawnID);
        Game_MA_GateManager::SetMultiRequest(multi, storeMulti);
        SetGauge(1);
        warpOff();
        co_return;
    }
    Game_MA_GateManager::RequestJump(areaID, stageID, spawnID);
    // The jump is recorded and its request closed at once, because the loading is done below and
    // not by the gate manager.
    Game_MA_GateManager::SetRequestEnd();

    // The same area in the same room: it is loaded again where the player stands.
    const Ref<Ref<FieldData>> reload = MakeRef<Ref<FieldData>>();
    *answer = -1;
    // The answer was set back to -1 first. The 0 left by DungeonLeave would otherwise end the wait
    // below before the reload had replied.
    NetworkManager::FieldReload(RoomID(),
                                {this,
                                 [answer, reload](Ref<FieldReloadResponse> reply) {
                                     *reload = reply->API;
                                     *answer = reply->ERR;
                                     if (reply->GT) Game_MA_GateManager::UpdateFieldGateList(reply->GT);
                                 }},
                                true, true);
    co_await WaitUntil{[answer] { return *answer >= 0; }};
    // A reload that the server refused, or that brings no field, is not built upon.
    if (*answer != 0 || !*reload) {
        Game_MA_GateManager::RequestAcademy();
        LoadingManager::SetDownload(false);
        warpOff();
        co_return;
    }
    SetGauge(GetLoadProgress(Exit::FieldReload, 1));
    auto started = List<std::string>::Empty();
    for (const std::string& bundle : AreaMusicBundles(areaID))
        if (!AssetBundleManager::IsLoad(bundle) && AssetBundleManager::IsExistAsset(bundle)) {
            AssetBundleManager::Load(bundle);
            started.Add(bundle);
        }
    // Ends when the loader is idle, not when each bundle is in, so one that fails does not hold
    // the curtain. An empty list skips the loop and with it the division by its count. With 1 of 4
    // loaded the stage stands at 0.25.
    while (!started.empty() && !AssetBundleManager::IsLoadAll()) {
        const int loaded = static_cast<int>(std::ranges::count_if(
            started, [](const std::string& bundle) { return AssetBundleManager::IsLoad(bundle); }));
        SetGauge(GetLoadProgress(Exit::LoadBGM, static_cast<float>(loaded) / static_cast<float>(started.Count())));
        co_await NextFrame{};
    }
    SetGauge(GetLoadProgress(Exit::LoadBGM, 1));
    if (field) {
        field->CreateField_MapArea(areaID, stageID);
        // The field is tested on each frame, as it may go away while the area is being built.
        while (field && !field->IsEndCreateField()) {
            SetGauge(GetLoadProgress(Exit::CreateField, field->GetCreateFieldProgress()));
            co_await NextFrame{};
        }
    }
    SetGauge(GetLoadProgress(Exit::CreateField, 1));
    if (const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst()) {
        // The server's data goes in before the loading starts, and the wait covers both. The spots
        // below are set only once the spawners are ready.
        spawner->SetServerData(*reload);
        spawner->StartLoadSpawner(areaID, stageID);
        co_await WaitUntil{[spawner] { return !spawner || spawner->IsEndSpawnerInit(); }};
    }
    SetGauge(GetLoadProgress(Exit::SpawnerList, 1));
    // The area's enemies and gimmicks are the room's again, as at the field's entry.
    SetEnemySpot((*reload)->ENS, false, charaData->DungeonID(), charaData->FloorID(), charaData->Date());
    // DungeonEnd has set the record by now: dungeon 0, and the stage in the floor field. The spots
    // are therefore filed under the field and not under the floor just left.
    SetGimmickSpot((*reload)->GIM, false, charaData->DungeonID(), charaData->FloorID(), charaData->Date(), true);
    if (const Handle<Game_Manager> manager = Game_Manager::GetInst()) manager->SetIsFilter(true);
    const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
    if (area)
        if (const Handle<SceneObject> spawn = area->GetSpawnPos(spawnID))
            if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) {
                // Brings the avatar down from its waiting spot. The agent, off since KeepAvatar,
                // is switched on last, when position and facing are set.
                player->SetWarp_Pos(spawn->Position());
                player->SetRotationY(Game_Chara_MA_Base::GetRotationY(spawn->Rotation()));
                player->StopAutoMove();
                player->SetAgent(true);
            }
    if (field) field->SetEnableField(eAreaKind::MapArea, 0);
    ResumeUpdates();
    InitSunlightFilter2PartsDungeon(areaID);
    if (music) music->ClearLog();
    SetFieldMusic(true, areaID, false, false);
    PhotonManager::SetIsTimeOut(true);
    LoadingManager::Disable(kCurtainSeconds);
    co_await WaitUntil{[] { return LoadingManager::IsEnd(); }};
    warpOff();
}

// --- The gauge, the music and the light

float PhotonView_MultiPlay::GetLoadProgress(float prevProgressMax, float nowProgressMax, float insideProgress) {
    // Blends between the end of the last stage and the end of this one. From 0.40 to 0.80 with
    // 0.25 done: 0.25 * 0.80 + 0.75 * 0.40 = 0.50. Clamping keeps progress outside 0 to 1 from
    // pushing the gauge out of its stage.
    const float c = std::clamp(insideProgress, 0.0f, 1.0f);
    return c * nowProgressMax + (1 - c) * prevProgressMax;
}

namespace {

template <size_t N>
float StageProgress(const std::array<float, N>& table, int kind, float insideProgress) {
    // A stage before the first shows an empty gauge and one past the table a full one, so the
    // table is not read outside its bounds. Stage 0 has no predecessor and starts at 0.
    if (kind < 0) return 0;
    if (kind >= static_cast<int>(N)) return 1;
    return PhotonView_MultiPlay::GetLoadProgress(kind == 0 ? 0 : table[kind - 1], table[kind], insideProgress);
}

}  // namespace

float PhotonView_MultiPlay::GetLoadProgress(eDungeonEnterProgress kind, float insideProgress) {
    return StageProgress(m_dEnterProgressPer, static_cast<int>(kind), insideProgress);
}

float PhotonView_MultiPlay::GetLoadProgress(eDungeonExitProgress kind, float insideProgress) {
    return StageProgress(m_dExitProgressPer, static_cast<int>(kind), insideProgress);
}

void PhotonView_MultiPlay::SetFieldMusic(bool enable, int id, bool dungeon, bool parts) {
    const Handle<MapMusicManager> music = MapMusicManager::Instance();
    // Switching off ignores the other arguments: the playing track stops, and the manager is
    // disabled so that it doesn't start another.
    if (!enable) {
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->StopMusic(true);
        if (music) music->SetEnable(false);
        return;
    }
    if (!music) return;
    // Enabled before the request, as the manager may have been switched off at the start of the
    // move. `id` is a dungeon's when `dungeon` is true and an area's otherwise.
    music->SetEnable(true);
    music->Request(eAreaKind::MapArea, id, dungeon, parts);
}

void PhotonView_MultiPlay::InitSunlightFilter2PartsDungeon(int df) {
    if (const Handle<Game_Manager> manager = Game_Manager::GetInst()) manager->SetIsFilter(true);
    // `df` is an area ID here, unlike in InitSunlightFilter2Dungeon, where it is a dungeon ID. If
    // the area has no row, the filter is switched on but keeps the colours it had.
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(df) : nullptr;
    const Handle<Game_Sunlight_FilterManager> filter = Game_Sunlight_FilterManager::GetInst();
    if (area && filter) filter->ApplyArea(area);
}

void PhotonView_MultiPlay::InitSunlightFilter2Dungeon(int df, int floor) {
    const Handle<Game_Manager> manager = Game_Manager::GetInst();
    const Handle<Game_Sunlight_FilterManager> filter = Game_Sunlight_FilterManager::GetInst();
    // Shallow floors are shown without a filter and under forced sun, so the weather of the field
    // outside does not carry over.
    if (floor <= kShallowFloorMax) {
        if (manager) manager->SetIsFilter(false);
        if (filter) filter->SetForceWeatherKind(eWeather::Sun);
        return;
    }
    if (manager) manager->SetIsFilter(true);
    if (!filter) return;
    const Ref<DungeonInfo> row = DungeonRow(df);
    // Floors 11 to 20 read the row's first list and deeper ones the second. Without a row the list
    // is empty, and the built-in colours below are used.
    const List<Vec4> rows = row ? (floor <= kMiddleFloorMax ? row->a11FSunlight : row->a21FSunlight) : List<Vec4>{};
    // A list of fewer than three rows cannot colour the screen: the built-in rows stand in for it.
    if (rows.Count() >= 3)
        filter->SetFilter(FilterRows{rows[0], rows[1], rows[2]}, eWeather::Sun);
    else
        filter->SetFilter(floor <= kMiddleFloorMax ? kMiddleFloors : kDeepFloors, eWeather::Sun);
}
