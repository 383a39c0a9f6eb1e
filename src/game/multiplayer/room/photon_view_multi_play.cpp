#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/hud/chara_info_bar_manager.h"
#include "game/hud/game_ui_chat_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/encoding.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/multi_play_id_table.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/room_calls.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_photon_driver.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/information_manager.h"

COMPONENT(PhotonView_MultiPlay, Component,
          METHODS(Receive_SetRoomIndex, Receive_FinishRoomIndex, Receive_JoinRoom, Receive_FinishJoinRoom,
                  Receive_LeaveRoom, Receive_FinishLeaveRoom, Receive_Living, Receive_NotCharaExist, Receive_CharaData,
                  Func_ChatData, Func_DayTime, Func_RainTime, Receive_RoomData, Receive_InformationMessage,
                  Receive_BattleData, Receive_BattleData_Update, Receive_BattleJoin, Func_BattleTurn,
                  Func_BattleStrategy, Func_BattleInterruptSkill, Func_BattleInterruptSkillCancel,
                  Func_BattleInterruptItem, Func_BattleInterruptItemCancel, Func_BattleUseItem, Func_BattleStartSkill,
                  Func_ZoneChange, Func_BattleEscapeRemove, Func_BattleTurnCountUpdate, Func_BattleContinue,
                  Func_BattleContinueJoin, Receive_BattleEncount, Receive_CharaWarpFlag, Receive_CharaWarpSwitch,
                  Receive_CharaDungeonReady, Receive_UpdateAbnormalState, Receive_CharaAnimation, Receive_CharaItemUse,
                  Receive_CreateCharaEffect, Receive_RemoveCharaEffect, Receive_RequestProfile, Receive_MyProfile,
                  Receive_EnemyData, Receive_EnemyCheck, Receive_EffectData, Receive_RequestEffectData,
                  Receive_PerfectEffectData, Func_GimmickData, Receive_RequestGimmickData, Receive_PerfectGimmickData,
                  Func_GimmickReserveListAdd, Func_GimmickReserveListRemove, Func_GimmickExec, Receive_AlchemyData,
                  Receive_AlchemyData_Update, Receive_AlchemyMaterialSelectStart, Receive_QuestData,
                  Receive_QuestData_Update, Receive_QuestOrder, Receive_DungeonData, Receive_RequestDungeonData,
                  Receive_PerfectDungeonData, Receive_Dungeon, Receive_DungeonExit, Receive_CoroutineStart,
                  Receive_CoroutineEnd))

int PhotonView_MultiPlay::PlayerID() {
    return SyncData_MultiPlay::m_playerID;
}

OrderedMap<int, Ref<MultiPlay_CharaData>>& PhotonView_MultiPlay::CharaList() {
    return SyncData_MultiPlay::m_charaList;
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::GetCharaDataFromID(int id) {
    return SyncData_MultiPlay::m_charaList.At(id);
}

Ref<MultiPlay_BattleData> PhotonView_MultiPlay::GetBattleData(int battleID) {
    return SyncData_MultiPlay::m_battleList.At(battleID);
}

Ref<MultiPlay_CharaData> PhotonView_MultiPlay::CurrentCharaData() {
    return SyncData_MultiPlay::m_charaList.At(SyncData_MultiPlay::m_playerID);
}

void PhotonView_MultiPlay::UpdateFieldName() {
    if (!IsEnabled()) return;
    for (const auto& [key, chara] : CharaList()) {
        if (!chara) continue;
        chara->IsUpdateInfoUI = true;
        if (chara->CharaMA) chara->CharaMA->UpdateName(*chara);
    }
}

// --- The room object

namespace {

using namespace VORN;
namespace Store = SyncData_MultiPlay;

Handle<PhotonView_MultiPlay> s_instance;

std::string RoomIndexKey(int playerId) {
    return GameDefine::GetRoomIndexHashKey(playerId);
}

std::string Key(EPhotonHashKey key) {
    return GameDefine::GetPhotonHashKey(key);
}

using RoomCalls::Send;
using RoomCalls::SpeaksForItself;
using RoomCalls::Unpack;

bool FromMaster(int sender, std::string_view call) {
    if (sender == RoomClient::MasterActorNumber()) return true;
    Log::Warning("{} from {}, who is not the master: dropped", call, sender);
    return false;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::ranges::find(list, item) != list.end();
}

float Delta() {
    return Time::Delta();
}

// A player whom the room had taken for gone is here after all: its record is no longer leaving nor waits for a leave.
void TakeBack(MultiPlay_CharaData& chara) {
    chara.SetIsLeaving(false);
    chara.IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave)] = false;
}

bool IsHere(int actor) {
    const RoomPlayer* player = RoomClient::Player(actor);
    return player && !player->isInactive;
}

// A player is the user that the room server knows it as, by its login ticket: a record of it that names another user is
// dropped, so that nobody is drawn, listed, chatted with or let past the block list under another's id. A server that
// keeps no accounts vouches for nobody, and then the record's word is all there is.
bool NamesItsOwnUser(const ValueMap& record, int player, int sender, std::string_view call) {
    const RoomPlayer* known = RoomClient::Player(player);
    const Value* user = record.Find("UID");
    if (!known || !user || known->userId == RoomWire::kAccountsUnknown || user->ToLong() == known->userId) return true;
    Log::Warning("{} from {}: player {} named as user {}, who it is not: dropped", call, sender, player,
                 user->ToLong().value_or(0));
    return false;
}

// A player shows under the name that its user enrolled with, where the room server knows it: a record that gives the
// player, or its hero, another name, such as that of a player who stands beside it, is shown under its own. A server
// that keeps no accounts vouches for no name, and then the record's word is all there is.
void ShowUnderItsOwnName(MultiPlay_CharaData& chara, int player, int sender) {
    const RoomPlayer* known = RoomClient::Player(player);
    if (!known || known->userId <= 0 || known->userName.empty()) return;
    const std::string claimed(chara.Name());
    if (chara.KeepEnrolledName(known->userName))
        Log::Warning("record of {} from {}: named \"{}\", shown as the name its user enrolled with", player, sender,
                     claimed);
}

// Whether `text` is the line a member posts of itself as it enters a dungeon: its own name and the area name of a
// dungeon of the table, where that is loaded.
bool IsOwnDungeonEntry(std::string_view text, const MultiPlay_CharaData& speaker) {
    constexpr std::string_view kEnd = "に入りました。";
    const std::string name(speaker.Name());
    const std::string head = name + "が";
    if (name.empty() || text.size() <= head.size() + kEnd.size() || !text.starts_with(head) || !text.ends_with(kEnd))
        return false;
    const std::string_view area = text.substr(head.size(), text.size() - head.size() - kEnd.size());
    if (!MasterData::DungeonInfo || !MasterData::FieldName) return true;
    for (const Ref<DungeonInfo>& dungeon : MasterData::DungeonInfo->List) {
        const Ref<FieldName> field = dungeon ? dungeon->GetFieldName() : nullptr;
        if (field && std::string(field->strAreaName) == area) return true;
    }
    return false;
}

// The room's line that a member came in (system message 0) or left (1), under that name.
std::string MemberLine(int systemMessage, std::string_view name) {
    return fmt::format(fmt::runtime(Game_UI_Chat_Manager::GetSystemMessage(systemMessage)), name);
}

// The room's own notes, the joins and leaves, are the master's, and each tells of one that the master finished here; a
// member's system line only tells that it entered a dungeon. Anything else in that form would read as the room's word:
// that a player who stands here left, or that the connection is lost.
bool MaySayAsTheRoom(std::string_view text, int sender) {
    const auto owed = std::ranges::find_if(SyncData_MultiPlay::m_owedLines, [&](const auto& line) {
        return line.master == sender && std::ranges::find(line.texts, text) != line.texts.end();
    });
    if (owed != SyncData_MultiPlay::m_owedLines.end()) {
        SyncData_MultiPlay::m_owedLines.erase(owed);
        return true;
    }
    const Ref<MultiPlay_CharaData> speaker = SyncData_MultiPlay::m_charaList.At(sender);
    return speaker && IsOwnDungeonEntry(text, *speaker);
}

// The master `master` finished a join (system message 0) or a leave (1) of a player known by `names` here, and may tell
// the room of it once: under any of those names, or as a player it blocks.
void OweLine(int master, int systemMessage, std::vector<std::string> names) {
    names.emplace_back(MultiPlay_CharaData::sc_blockedName);
    std::vector<std::string> texts;
    for (const std::string& name : names)
        if (!name.empty()) texts.push_back(MemberLine(systemMessage, name));
    auto& owed = SyncData_MultiPlay::m_owedLines;
    if (static_cast<int>(owed.size()) >= SyncData_MultiPlay::kMaxQueued) owed.erase(owed.begin());
    owed.push_back({.master = master, .texts = std::move(texts)});
}

// The names that a master may show a player by: that of its record, and the one its user enrolled with.
std::vector<std::string> NamesOf(int player, const MultiPlay_CharaData* record) {
    std::vector<std::string> names;
    if (record) names.emplace_back(record->Name());
    if (const RoomPlayer* known = RoomClient::Player(player)) names.push_back(known->userName);
    return names;
}

// A join is served from a record that the game can show: one that reads and names only what the tables hold. The
// master would otherwise take in a blank player, with no name and no leader, and tell the room of it.
bool MayBeServed(const ValueMap& record, int player) {
    MultiPlay_CharaData trial;
    try {
        trial.UpdateFromDictionary(record);
    } catch (const ConvertError& error) {
        Log::Warning("Receive_JoinRoom of {}: {}, refused", player, error.what());
        return false;
    }
    // The game always joins with its full record: one without a name, such as an empty one, is nobody's.
    if (trial.Name().empty()) {
        Log::Warning("Receive_JoinRoom of {}: a record without a name, refused", player);
        return false;
    }
    return true;
}

// The room's line that a member came in (system message 0) or left (1), under the name the room shows for it; none for
// a record that names nobody, of which the line would tell nothing.
void TellOfMember(int systemMessage, const MultiPlay_CharaData& member) {
    if (member.Name().empty()) return;
    PhotonView_MultiPlay::Send_ChatData(2, MemberLine(systemMessage, std::string(member.DispName())), 0);
}

}  // namespace

Handle<PhotonView_MultiPlay> PhotonView_MultiPlay::SharedInstance() {
    return s_instance;
}

bool PhotonView_MultiPlay::RPC(std::string_view method, RoomTarget target, const Bytes& payload, int targetActor) {
    const Handle<PhotonView_MultiPlay> self = s_instance;
    const Handle<RoomView> view = self ? self->Object()->Get<RoomView>() : nullptr;
    if (VornUtil::IsUpdateProcOn()) VornUtil::UpdateProc().CheckSend(std::string(method));
    return view && RoomClient::Call(view->ViewId(), method, target, payload, targetActor);
}

bool PhotonView_MultiPlay::IsEnabled() {
    return static_cast<bool>(s_instance);
}

bool PhotonView_MultiPlay::IsMultiMode() {
    return PhotonManager::Instance() && !RoomClient::IsOffline();
}

bool PhotonView_MultiPlay::IsMasterClient() {
    return RoomClient::IsMasterClient();
}

void PhotonView_MultiPlay::OnWake() {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) Object()->SetParent(field->Object());
    if (!s_instance) s_instance = Handle<PhotonView_MultiPlay>(this);
    RoomEvents& events = RoomClient::Events();
    events.playerLeft.Add({this, &PhotonView_MultiPlay::OnPlayerLeft});
    events.masterClientSwitched.Add({this, &PhotonView_MultiPlay::OnMasterSwitched});
    events.playerActiveChanged.Add({this, &PhotonView_MultiPlay::OnPlayerActiveChanged});
}

void PhotonView_MultiPlay::OnDestroy() {
    if (s_instance.Get() == this) s_instance = nullptr;
}

void PhotonView_MultiPlay::OnAppPause(bool paused) {
    m_afterSuspend = true;
}

void PhotonView_MultiPlay::OnUpdate() {
    if (s_instance.Get() != this) {
        if (s_instance) {
            RoomClient::DestroyRoomObject(Object());
            Destroy(Object());
            return;
        }
        s_instance = Handle<PhotonView_MultiPlay>(this);
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    Figures& figures = GetFigures();
    const bool measured = VornUtil::IsUpdateProcOn();
    if (measured) VornUtil::UpdateProc().Start();
    const auto count = [&] {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++figures.frames;
        figures.logicSeconds += seconds;
        figures.logicMaxSeconds = std::max(figures.logicMaxSeconds, seconds);
        if (measured) VornUtil::UpdateProc().End();
    };
    UpdateRoomQueue();
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!own) {
        ArraivalCheck(false);
        count();
        return;
    }
    UpdateChara();
    UpdateEnemy();
    UpdateEnemyLocal();
    UpdateBattle();
    UpdateGimmick();
    UpdateEffect();
    UpdateDungeon();
    if (const Handle<CharaInfoBarManager> bars = CharaInfoBarManager::Instance()) bars->UpdateList(CharaList());
    UpdateAlchemy();
    SyncAlchemyData();
    SyncData();
    ArraivalCheck(own->HasAvatar());
    count();
}

PhotonView_MultiPlay::Figures& PhotonView_MultiPlay::GetFigures() {
    static Figures figures;
    return figures;
}

void PhotonView_MultiPlay::CountDelta(std::size_t bytes) {
    ++GetFigures().deltas;
    GetFigures().deltaBytes += static_cast<int64_t>(bytes);
}

// A player who comes back after a drop has lost the others' records: each hands it its own, the master the room's.
void PhotonView_MultiPlay::OnPlayerActiveChanged(int actor) {
    for (auto& [key, taken] : m_takenBackPlace)
        if (taken.actor == actor) taken.away = true;
    if (actor == PlayerID() || !IsHere(actor)) return;
    if (const Ref<MultiPlay_CharaData> back = CharaList().At(actor); back && back->IsLeaving()) TakeBack(*back);
    if (IsMasterClient()) {
        Send_All(actor);
    } else if (const Ref<MultiPlay_CharaData> own = CurrentCharaData()) {
        Send_CharaData(own->ID(), own->ToDictionary(false), actor);
    }
}

// A master that took over must not wait for a finish call that the old one never sent.
void PhotonView_MultiPlay::OnMasterSwitched(int actor, std::string) {
    if (actor != RoomClient::LocalActorNumber()) return;
    Store::m_assignIdxNow = false;
    Store::m_joinCharaNow = false;
    Store::m_leaveCharaNow = false;
}

// --- Room properties

bool PhotonView_MultiPlay::IsFixedPlayerRoomIndex(int playerId) {
    return RoomClient::IsInRoom() && RoomClient::RoomProperties().Contains(RoomIndexKey(playerId));
}

bool PhotonView_MultiPlay::IsFixedRoomIndex() {
    return IsFixedPlayerRoomIndex(PlayerID());
}

bool PhotonView_MultiPlay::IsFixedRoomId() {
    return RoomClient::IsInRoom() && RoomClient::RoomProperties().Contains(Key(EPhotonHashKey::eRoomID));
}

int PhotonView_MultiPlay::CurrentRoomIndex() {
    if (IsFixedRoomIndex()) return RoomClient::RoomProperties().At(RoomIndexKey(PlayerID())).ToInt().value_or(-1);
    return Store::m_roomIndex;
}

int PhotonView_MultiPlay::GetRoomIndex(int playerId) {
    if (playerId == PlayerID()) return CurrentRoomIndex();
    if (!IsFixedPlayerRoomIndex(playerId)) return -1;
    return RoomClient::RoomProperties().At(RoomIndexKey(playerId)).ToInt().value_or(-1);
}

int64_t PhotonView_MultiPlay::RoomID() {
    if (RoomClient::IsInRoom())
        if (const Value* id = RoomClient::RoomProperties().Find(Key(EPhotonHashKey::eRoomID)))
            return id->ToLong().value_or(-1);
    return s_instance ? s_instance->m_roomID : -1;
}

Ref<MultiPlay_RoomData> PhotonView_MultiPlay::RoomData() {
    return Store::m_roomData;
}

void PhotonView_MultiPlay::SetRoomInfoLocal() {
    if (!RoomClient::IsInRoom()) return;
    if (s_instance) s_instance->m_roomID = RoomID();
    Store::m_roomIndex = CurrentRoomIndex();
}

const RoomPlayer* PhotonView_MultiPlay::GetCharaDataFromRoomIndex(int roomIndex) {
    for (const RoomPlayer& player : RoomClient::Players()) {
        const Value* index = RoomClient::RoomProperties().Find(RoomIndexKey(player.actorNumber));
        if (index && index->ToInt() == roomIndex) return &player;
    }
    return nullptr;
}

int PhotonView_MultiPlay::SearchFreeRoomIndex() {
    constexpr int kIndices = 4;
    for (int index = 0; index < kIndices; ++index) {
        const bool held = std::ranges::any_of(RoomClient::Players(), [&](const RoomPlayer& player) {
            const Value* own = RoomClient::RoomProperties().Find(RoomIndexKey(player.actorNumber));
            return own && own->ToInt() == index;
        });
        if (!held) return index;
    }
    return 0;
}

// Only the key that changes is written, so that a stale local copy does not undo another's writes.
void PhotonView_MultiPlay::SetRoomIndexHash(int playerId, int roomIndex) {
    RoomClient::SetRoomProperties({{RoomIndexKey(playerId), roomIndex}});
}

void PhotonView_MultiPlay::RemoveRoomIndexHash(int playerId) {
    RoomClient::RoomProperties().Remove(RoomIndexKey(playerId));
}

void PhotonView_MultiPlay::UpdateUserIdList() {
    if (!RoomClient::IsInRoom()) return;
    std::string list;
    // A record that names no user, as a peer may send, lists nobody: the lobby would look for friends by it.
    for (const auto& [key, chara] : CharaList())
        if (chara && chara->IsActive() && chara->UserID() > 0) list += std::to_string(chara->UserID()) + ",";
    // The check every five seconds mostly finds it as it was; the lobby then hears of no change.
    const Value* now = RoomClient::RoomProperties().Find(Key(EPhotonHashKey::eUserIDList));
    if (now && now->GetKind() == Value::Kind::String && now->AsText() == list) return;
    RoomClient::SetRoomProperties({{Key(EPhotonHashKey::eUserIDList), list}});
}

// --- Membership queues

void PhotonView_MultiPlay::Send_SetRoomIndex() {
    Send("Receive_SetRoomIndex", RoomTarget::AllViaServer, RpcRoomIndex{.playerId = PlayerID()});
}

void PhotonView_MultiPlay::Send_FinishRoomIndex(int playerId) {
    Send("Receive_FinishRoomIndex", RoomTarget::AllViaServer, RpcRoomIndex{.playerId = playerId});
}

void PhotonView_MultiPlay::Send_JoinRoom(int key, const ValueMap& obj) {
    Send("Receive_JoinRoom", RoomTarget::AllViaServer, RpcJoinRoom{.key = key, .obj = obj});
}

void PhotonView_MultiPlay::Send_FinishJoinRoom(int key) {
    Send("Receive_FinishJoinRoom", RoomTarget::AllViaServer, RpcFinishJoinRoom{.key = key});
}

void PhotonView_MultiPlay::Send_LeaveRoom(int playerId) {
    Send("Receive_LeaveRoom", RoomTarget::AllViaServer, RpcLeaveRoom{.playerId = playerId});
}

void PhotonView_MultiPlay::Send_FinishLeaveRoom(int playerId) {
    Send("Receive_FinishLeaveRoom", RoomTarget::AllViaServer, RpcLeaveRoom{.playerId = playerId});
}

void PhotonView_MultiPlay::Receive_SetRoomIndex(Bytes payload, int sender) {
    const Ref<RpcRoomIndex> call = Unpack<RpcRoomIndex>(payload);
    if (!call || !SpeaksForItself(call->playerId, sender, "Receive_SetRoomIndex")) return;
    if (static_cast<int>(Store::m_assignIdxQue.size()) >= Store::kMaxQueued) return;
    Store::m_assignIdxQue.push_back(call->playerId);
}

void PhotonView_MultiPlay::Receive_FinishRoomIndex(Bytes payload, int sender) {
    const Ref<RpcRoomIndex> call = Unpack<RpcRoomIndex>(payload);
    if (!call || !FromMaster(sender, "Receive_FinishRoomIndex")) return;
    if (const auto found = std::ranges::find(Store::m_assignIdxQue, call->playerId);
        found != Store::m_assignIdxQue.end())
        Store::m_assignIdxQue.erase(found);
    Store::m_assignIdxNow = false;
}

void PhotonView_MultiPlay::Receive_JoinRoom(Bytes payload, int sender) {
    const Ref<RpcJoinRoom> call = Unpack<RpcJoinRoom>(payload);
    if (!call || !SpeaksForItself(call->key, sender, "Receive_JoinRoom")) return;
    if (call->obj.IsNull() || !NamesItsOwnUser(call->obj, call->key, sender, "Receive_JoinRoom")) return;
    if (!MayBeServed(call->obj, call->key)) return;
    const bool queued =
        std::ranges::any_of(Store::m_joinCharaQue, [&](const auto& entry) { return entry.first == call->key; });
    if (!queued && static_cast<int>(Store::m_joinCharaQue.size()) < Store::kMaxQueued)
        Store::m_joinCharaQue.emplace_back(call->key, call->obj);
}

void PhotonView_MultiPlay::Receive_FinishJoinRoom(Bytes payload, int sender) {
    const Ref<RpcFinishJoinRoom> call = Unpack<RpcFinishJoinRoom>(payload);
    if (!call || !FromMaster(sender, "Receive_FinishJoinRoom")) return;
    const auto queued =
        std::ranges::find_if(Store::m_joinCharaQue, [&](const auto& entry) { return entry.first == call->key; });
    const bool waited = queued != Store::m_joinCharaQue.end();
    // The master tells of a join that it took from the queue, of a player who is here, under the name it took in.
    if (waited && RoomClient::Player(call->key)) {
        std::vector<std::string> names = NamesOf(call->key, CharaList().At(call->key).Get());
        if (const Value* name = queued->second.Find("NM"); name && name->GetKind() == Value::Kind::String)
            names.emplace_back(name->AsText());
        OweLine(sender, 0, std::move(names));
    }
    std::erase_if(Store::m_joinCharaQue, [&](const auto& entry) { return entry.first == call->key; });
    Store::m_joinCharaNow = false;
    if (const Ref<MultiPlay_CharaData> joined = CharaList().At(call->key)) {
        // Told once, as a leave is: by the master whose own finish came back while it was still the master.
        if (sender == PlayerID() && waited) TellOfMember(0, *joined);
        joined->IsJoinServed = true;
        joined->IsShownJoined = true;
    }
    ServeAlchemyData(call->key);
}

void PhotonView_MultiPlay::Receive_LeaveRoom(Bytes payload, int sender) {
    const Ref<RpcLeaveRoom> call = Unpack<RpcLeaveRoom>(payload);
    if (!call) return;
    // Only a player whom the service has let go can have left.
    if (RoomClient::Player(call->playerId)) {
        Log::Warning("Receive_LeaveRoom from {} for {}, who is still here: dropped", sender, call->playerId);
        return;
    }
    if (!Contains(Store::m_leaveCharaQue, call->playerId) &&
        static_cast<int>(Store::m_leaveCharaQue.size()) < Store::kMaxQueued)
        Store::m_leaveCharaQue.push_back(call->playerId);
}

void PhotonView_MultiPlay::Receive_FinishLeaveRoom(Bytes payload, int sender) {
    const Ref<RpcLeaveRoom> call = Unpack<RpcLeaveRoom>(payload);
    if (!call || !FromMaster(sender, "Receive_FinishLeaveRoom")) return;
    if (const auto found = std::ranges::find(Store::m_leaveCharaQue, call->playerId);
        found != Store::m_leaveCharaQue.end())
        Store::m_leaveCharaQue.erase(found);
    Store::m_leaveCharaNow = false;
    constexpr int kLeave = static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave);
    if (const Ref<MultiPlay_CharaData> leaver = CharaList().At(call->playerId)) {
        // A leave that the room server told this client of, of a player it no longer holds, may be told once.
        if (call->playerId > 0 && leaver->IsAccess[kLeave] && !RoomClient::Player(call->playerId))
            OweLine(sender, 1, NamesOf(call->playerId, leaver.Get()));
        // The master tells the room of a leave once its own finish has come back while it is still the master, so
        // every client has taken the leave as done. A master whose role passed on, or whose connection dropped, while
        // its finish was on the way serves the leave again or leaves it to the next master, and the room reads of it
        // once however often it was served.
        if (sender == PlayerID() && call->playerId > 0 && leaver->IsAccess[kLeave] && leaver->IsShownJoined)
            TellOfMember(1, *leaver);
        leaver->IsAccess[kLeave] = false;
    }
    for (const auto& [key, chara] : CharaList())
        if (chara) chara->IsUpdateInfoUI = true;
}

void PhotonView_MultiPlay::OnPlayerLeft(int actor) {
    if (const Ref<MultiPlay_CharaData> chara = CharaList().At(actor)) {
        chara->SetIsLeaving(true);
        chara->DestroyAvatar();
        chara->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave)] = true;
    }
    Send_LeaveRoom(actor);
}

void PhotonView_MultiPlay::UpdateRoomQueue() {
    RoomIndexProc();
    UntakenPlaceProc();
    JoinRoomCharaProc();
    LeaveRoomCharaProc();
    SuspendCharaProc();
}

void PhotonView_MultiPlay::RoomIndexProc() {
    if (Store::m_assignIdxNow || Store::m_assignIdxQue.empty() || !IsMasterClient()) return;
    std::vector<int> done;
    std::optional<int> serve;
    for (const int id : Store::m_assignIdxQue) {
        if (!IsFixedPlayerRoomIndex(id)) {
            serve = id;
            break;
        }
        done.push_back(id);
    }
    for (const int id : done) {
        Log::Warning("RemoveIdx {}", id);
        std::erase(Store::m_assignIdxQue, id);
    }
    if (!serve) return;
    // One whose place was taken back gets it again with its join, and no other meanwhile. A player that comes back,
    // as after a crash while its field loaded, is given one more once the member it was has been away.
    const TakenBack* back = *serve != PlayerID() ? m_takenBackPlace.Find(PlaceHolderKey(*serve)) : nullptr;
    if (back && (back->times > 1 || !back->away)) {
        Log::Warning("RemoveIdx {}: its last place was not taken up", *serve);
        std::erase(Store::m_assignIdxQue, *serve);
        return;
    }
    Store::m_assignIdxNow = true;
    int index = SearchFreeRoomIndex();
    if (*serve == PlayerID() && Store::m_roomIndex >= 0) index = Store::m_roomIndex;
    SetRoomIndexHash(*serve, index);
    if (*serve != PlayerID()) m_untakenPlaceTime[*serve] = 0;
    Send_FinishRoomIndex(*serve);
}

int64_t PhotonView_MultiPlay::PlaceHolderKey(int playerId) {
    const RoomPlayer* player = RoomClient::Player(playerId);
    return player && player->userId > 0 ? player->userId : -static_cast<int64_t>(playerId);
}

// A place is taken up once its player's join has come: the master holds its record, or has it queued. A frame that
// stood still, such as the master's own loading, counts for a second at most, so that joins that waited meanwhile
// arrive before their places are taken back.
void PhotonView_MultiPlay::UntakenPlaceProc() {
    const float delta = std::min(Delta(), 1.0f);
    for (auto& [key, back] : m_takenBackPlace) {
        if (const RoomPlayer* player = RoomClient::Player(back.actor); !player || player->isInactive) back.away = true;
        if ((back.time += delta) >= c_takenBackWithheldMax) m_takenBackPlace.Remove(key);
    }
    if (!IsMasterClient()) {
        m_untakenPlaceTime.Clear();
        return;
    }
    std::vector<int> settled, untaken;
    for (auto& [id, time] : m_untakenPlaceTime) {
        const RoomPlayer* player = RoomClient::Player(id);
        const bool queued =
            std::ranges::any_of(Store::m_joinCharaQue, [&](const auto& entry) { return entry.first == id; });
        if (!player || !IsFixedPlayerRoomIndex(id) || CharaList().Contains(id) || queued) {
            settled.push_back(id);
            continue;
        }
        if (!player->isInactive) time += delta;
        if (time >= c_untakenPlaceWaitMax) untaken.push_back(id);
    }
    for (const int id : settled) m_untakenPlaceTime.Remove(id);
    for (const int id : untaken) {
        Log::Problem(fmt::format("the place given to player {} was not taken up: taken back", id));
        const TakenBack* before = m_takenBackPlace.Find(PlaceHolderKey(id));
        m_takenBackPlace[PlaceHolderKey(id)] =
            TakenBack{.index = GetRoomIndex(id), .actor = id, .times = before ? before->times + 1 : 1};
        m_untakenPlaceTime.Remove(id);
        RoomClient::SetRoomProperties({{RoomIndexKey(id), Value()}});
    }
}

void PhotonView_MultiPlay::JoinRoomCharaProc() {
    if (Store::m_joinCharaNow || Store::m_joinCharaQue.empty() || !IsMasterClient()) return;
    std::vector<int> done;
    std::optional<std::pair<int, ValueMap>> serve;
    // A joiner's first delta may come in the same frame as its join: a record made from that is not yet served.
    for (const auto& entry : Store::m_joinCharaQue) {
        const Ref<MultiPlay_CharaData> known = CharaList().At(entry.first);
        if (entry.first != PlayerID() && (!known || !known->IsJoinServed)) {
            serve = entry;
            break;
        }
        done.push_back(entry.first);
    }
    for (const int key : done) {
        Log::Warning("RemoveJoin {}", key);
        std::erase_if(Store::m_joinCharaQue, [&](const auto& entry) { return entry.first == key; });
    }
    if (!serve) return;
    Store::m_joinCharaNow = true;
    Ref<MultiPlay_CharaData> chara = CharaList().At(serve->first);
    if (!chara) {
        chara = MakeRef<MultiPlay_CharaData>();
        try {
            chara->UpdateFromDictionary(serve->second);
        } catch (const ConvertError& error) {
            Log::Warning("Receive_JoinRoom of {}: {}", serve->first, error.what());
        }
        CharaList()[serve->first] = chara;
    }
    chara->SetID(serve->first);  // the service's number, whatever the record says
    // A player slow to take up its place has it again as it comes, the same where nobody took that one meanwhile.
    if (const auto back = m_takenBackPlace.Find(PlaceHolderKey(serve->first))) {
        const int index = back->index;
        m_takenBackPlace.Remove(PlaceHolderKey(serve->first));
        if (!IsFixedPlayerRoomIndex(serve->first)) {
            const bool held = std::ranges::any_of(RoomClient::Players(), [&](const RoomPlayer& player) {
                return player.actorNumber != serve->first && GetRoomIndex(player.actorNumber) == index;
            });
            SetRoomIndexHash(serve->first, held || index < 0 ? SearchFreeRoomIndex() : index);
        }
    }
    ShowUnderItsOwnName(*chara, serve->first, serve->first);
    chara->ClearUpdateSyncData();
    chara->IsJoinServed = true;
    chara->IsShownJoined = true;
    UpdateUserIdList();
    Send_All(serve->first);
    Send_FinishJoinRoom(serve->first);
}

void PhotonView_MultiPlay::LeaveRoomCharaProc() {
    if (Store::m_leaveCharaNow || Store::m_leaveCharaQue.empty() || !IsMasterClient()) return;
    // A leave is served while its record waits for it; the others' copies of the same leave may arrive after the
    // finish call, and must not serve it twice.
    constexpr int kLeave = static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave);
    std::vector<int> done;
    std::optional<int> serve;
    for (const int id : Store::m_leaveCharaQue) {
        const Ref<MultiPlay_CharaData> leaver = CharaList().At(id);
        if (leaver && leaver->IsAccess[kLeave]) {
            serve = id;
            break;
        }
        done.push_back(id);
    }
    for (const int id : done) std::erase(Store::m_leaveCharaQue, id);
    if (!serve) return;
    Store::m_leaveCharaNow = true;
    const Ref<MultiPlay_CharaData> leaver = CharaList().At(*serve);
    if (leaver && leaver->IsDungeon()) LeaveDungeonOfLeaver(*serve, *leaver);
    UpdateUserIdList();
    RemoveRoomIndexHash(*serve);
    Send_FinishLeaveRoom(*serve);
}

void PhotonView_MultiPlay::LeaveDungeonOfLeaver(int leaverId, const MultiPlay_CharaData& leaver) {
    const Ref<MultiPlay_DungeonData> dungeon = DungeonList().At(leaver.DungeonID());
    if (!dungeon) return;
    for (const auto& [key, chara] : CharaList())
        if (key != leaverId && chara && chara->IsActive() && chara->DungeonID() != leaver.DungeonID())
            dungeon->SetIsEnable(false);
    UpdateDungeonSyncData_OnRemoveFloor(leaverId, leaver.DungeonID(), leaver.FloorID());
}

void PhotonView_MultiPlay::SuspendCharaProc() {
    if (Store::m_suspendNow || Store::m_suspendQueue.empty()) return;
    const auto [sendCharaId, suspendCharaId] = Store::m_suspendQueue.front();
    Log::Warning("SuspendCharaProc {} {}", sendCharaId, PlayerID());
    if (sendCharaId != PlayerID()) return;
    Store::m_suspendNow = true;
    Log::Warning("Send_ExistKey");
    Send_ExistKey(suspendCharaId);
    Send_Time();
    Send_FinishSuspend(sendCharaId, suspendCharaId);
}

void PhotonView_MultiPlay::Send_SuspendRequest(int, int) {}
void PhotonView_MultiPlay::Send_FinishSuspend(int, int) {}
void PhotonView_MultiPlay::Send_ExistKey(int) {}

void PhotonView_MultiPlay::Receive_SuspendRequest(int sendCharaId, int suspendCharaId) {
    Log::Warning("Receive_SuspendRequest {} {}", sendCharaId, suspendCharaId);
    if (!Store::m_suspendQueue.empty()) {
        Log::Warning("SyncData_MultiPlay.m_suspendQueue.Count {}", Store::m_suspendQueue.size());
        return;
    }
    Store::m_suspendQueue.emplace_back(sendCharaId, suspendCharaId);
}

void PhotonView_MultiPlay::Receive_FinishSuspend(int sendCharaId, int suspendCharaId) {
    std::erase(Store::m_suspendQueue, std::pair{sendCharaId, suspendCharaId});
    Store::m_suspendNow = false;
}

// --- Heartbeat

void PhotonView_MultiPlay::Send_Living() {
    Send("Receive_Living", RoomTarget::Others, RpcLiving{.userId = PlayerID()});
}

void PhotonView_MultiPlay::Send_NotCharaExist() {
    Send("Receive_NotCharaExist", RoomTarget::Others,
         RpcNotCharaExist{.userId = PlayerID(), .time = m_notCharaTimeDic.At(PlayerID())});
}

// Each speaks for itself: the server's sender counts, not the number in the payload.
void PhotonView_MultiPlay::Receive_Living(Bytes payload, int sender) {
    const Ref<RpcLiving> call = Unpack<RpcLiving>(payload);
    if (!call || !SpeaksForItself(call->userId, sender, "Receive_Living")) return;
    if (RoomClient::Player(sender)) m_livingTimeDic[sender] = 0;
}

void PhotonView_MultiPlay::Receive_NotCharaExist(Bytes payload, int sender) {
    const Ref<RpcNotCharaExist> call = Unpack<RpcNotCharaExist>(payload);
    if (!call || !SpeaksForItself(call->userId, sender, "Receive_NotCharaExist")) return;
    if (RoomClient::Player(sender) && std::isfinite(call->time)) m_notCharaTimeDic[sender] = call->time;
}

void PhotonView_MultiPlay::ArraivalCheck(bool existCharaMA) {
    m_livingCheckWait += Delta();
    if (m_livingCheckWait < c_livingCheckTime) return;
    if (!RoomClient::IsInRoom()) return;
    const int self = RoomClient::LocalActorNumber();
    const int master = RoomClient::MasterActorNumber();
    int candidate = -1;
    bool candidatePlaced = false;
    for (const RoomPlayer& player : RoomClient::Players()) {
        if (player.isInactive) continue;
        const int id = player.actorNumber;
        m_livingTimeDic.Add(id, 0);
        m_notCharaTimeDic.Add(id, 0);
        if (id == self) {
            m_livingTimeDic[id] = m_afterSuspend ? c_livingRestTimeMax : 0;
            m_afterSuspend = false;
            m_notCharaTimeDic[id] = existCharaMA ? 0 : m_notCharaTimeDic[id] + m_livingCheckWait;
        } else {
            m_livingTimeDic[id] += m_livingCheckWait;
        }
        const bool eligible = !player.isMaster && m_livingTimeDic[id] < c_livingRestTimeMax &&
                              m_notCharaTimeDic[id] < c_notCharaWaitMax && CharaList().Contains(id);
        // The highest number: every client that finds the master silent elects the same one from its own tables.
        // One with its room index comes first, as the room server takes a successor with a place before one without.
        const bool placed = IsFixedPlayerRoomIndex(id);
        if (eligible && (placed > candidatePlaced || (placed == candidatePlaced && id >= candidate))) {
            candidate = id;
            candidatePlaced = placed;
        }
    }
    m_livingCheckWait = 0;
    Send_Living();
    Send_NotCharaExist();
    if (candidate < 0) return;
    if (IsMasterClient()) {
        if (m_notCharaTimeDic.At(self) > c_notCharaWaitMax) RoomClient::SetMasterClient(candidate);
        return;
    }
    // A master that has dropped is counted from its last word; one never heard of is not taken for silent.
    const float* masterSilence = m_livingTimeDic.Find(master);
    if (!masterSilence || *masterSilence < c_livingRestTimeMax) return;
    Log::Warning("!isMasterLiving {} {} {}", master, self, candidate);
    if (candidate == self) RoomClient::SetMasterClient(self);
    m_livingTimeDic.Clear();
    m_livingCheckWait = c_livingCheckTime;
}

int PhotonView_MultiPlay::GetMostArrivalCharaID() const {
    int result = -1;
    float lowest = std::numeric_limits<float>::max();
    bool first = true;
    for (const auto& [id, silence] : m_livingTimeDic) {
        const float* noAvatar = m_notCharaTimeDic.Find(id);
        if (id == PlayerID() || !noAvatar) continue;
        if (first) {
            result = id;
            first = false;
        }
        if (*noAvatar <= 2.5f && silence < lowest) {
            lowest = silence;
            result = id;
        }
    }
    return result;
}

// --- Records, chat and the clock

void PhotonView_MultiPlay::Send_CharaData(int key, const ValueMap& dict, int targetId) {
    if (key < 1) return;
    const RpcCharaData record{.key = key, .obj = dict};
    CountDelta(VornUtil::GetMsgPack(record).size());
    if (targetId < 0)
        Send("Receive_CharaData", RoomTarget::Others, record);
    else if (RoomClient::Player(targetId))
        Send("Receive_CharaData", RoomTarget::Player, record, targetId);
}

void PhotonView_MultiPlay::Receive_CharaData(Bytes payload, int sender) {
    const Ref<RpcCharaData> call = Unpack<RpcCharaData>(payload);
    if (!call || call->key < 1 || call->obj.IsNull()) return;
    if (std::string why; !VornUtil::IsSaneRecord(call->obj, &why)) {
        Log::Warning("Receive_CharaData from {}: {}, dropped", sender, why);
        return;
    }
    // A player writes its own record; the master also hands a newcomer the others'.
    if (call->key != sender && sender != RoomClient::MasterActorNumber()) {
        Log::Warning("Receive_CharaData from {} for {}: dropped", sender, call->key);
        return;
    }
    if (call->key == PlayerID()) {
        TakeOwnBattleValues(*call, sender);
        return;
    }
    if (!NamesItsOwnUser(call->obj, call->key, sender, "Receive_CharaData")) return;
    // A record names the player whose entry it comes under: one that named another would be taken for that player's,
    // this client's own player's too, whose record carries the camera and the controls.
    if (const Value* id = call->obj.Find("ID"); id && id->ToLong() != call->key) {
        Log::Warning("Receive_CharaData from {} for {}: a record of player {}, dropped", sender, call->key,
                     id->ToLong().value_or(0));
        return;
    }
    Ref<MultiPlay_CharaData> chara = CharaList().At(call->key);
    if (!chara) {
        if (CharaList().Count() >= Store::kMaxRecordsPerKind) return;
        chara = MakeRef<MultiPlay_CharaData>();
        CharaList()[call->key] = chara;
    }
    // A trial copy takes the values first, so that a record that does not fit leaves the stored one as it was.
    MultiPlay_CharaData trial;
    try {
        trial.UpdateFromDictionary(call->obj);
        chara->UpdateFromDictionary(call->obj);
    } catch (const ConvertError& error) {
        Log::Warning("Receive_CharaData from {}: {}, dropped", sender, error.what());
        return;
    }
    ShowUnderItsOwnName(*chara, call->key, sender);
    // What the master hands on is the room's: a newcomer finds its players in it.
    if (sender == RoomClient::MasterActorNumber()) chara->IsShownJoined = true;
    // A player's own word that it is here: a record that the room had given up for it comes back.
    if (call->key == sender && chara->IsLeaving() && IsHere(sender)) TakeBack(*chara);
}

// The own record is this client's to write, with one exception: in a battle the master computes the party's HP,
// skill gauges and states, and its copy of them is the one every client shows, this one included.
void PhotonView_MultiPlay::TakeOwnBattleValues(const RpcCharaData& call, int sender) {
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!own || sender == PlayerID() || sender != RoomClient::MasterActorNumber() ||
        !GetBattleDataFromCharaIDContinue(PlayerID()))
        return;
    try {
        own->UpdateBattleValuesFromDictionary(call.obj);
    } catch (const ConvertError& error) {
        Log::Warning("Receive_CharaData from {} for the own party: {}, dropped", sender, error.what());
    }
}

void PhotonView_MultiPlay::Send_ChatData(int type, const std::string& text, int situation) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    Send("Func_ChatData", RoomTarget::AllViaServer,
         RpcChatData{.playerId = PlayerID(),
                     .type = type,
                     .text = Encoding::EscapeUrl(text),
                     .situation = situation,
                     .userId = state ? state->iUserID : 0});
}

void PhotonView_MultiPlay::Func_ChatData(Bytes payload, int sender) {
    const Ref<RpcChatData> call = Unpack<RpcChatData>(payload);
    if (!call || !SpeaksForItself(call->playerId, sender, "Func_ChatData")) return;
    if (call->type < 0 || call->type > static_cast<int>(eChatType::System) || call->situation < 0 ||
        call->situation > static_cast<int>(Game_UI_Chat_Manager::eMode::UI))
        return (void)Log::Warning("Func_ChatData from {}: a line of kind {} in mode {}, dropped", sender, call->type,
                                  call->situation);
    std::string text = Encoding::UnescapeUrl(std::string(call->text));
    if (call->type == static_cast<int>(eChatType::System) && !MaySayAsTheRoom(text, sender))
        return (void)Log::Warning("Func_ChatData from {}, who is not the master: a line of the room's own, dropped",
                                  sender);
    // A stamp travels as its picture name; one that the chat table has not would show every player an empty box.
    if (call->type == static_cast<int>(eChatType::Stamp) && !Game_UI_Chat_Manager::IsStampSpriteName(text))
        return (void)Log::Warning("Func_ChatData from {}: a stamp that the game does not have, dropped", sender);
    // The user is the one the sender's record names, so that a line cannot pass the block list under another's id.
    const Ref<MultiPlay_CharaData> speaker = GetCharaDataFromID(sender);
    Store::AddChat({.PlayerID = sender,
                    .UserID = speaker ? speaker->UserID() : call->userId,
                    .Type = call->type,
                    .Text = Game_UI_Chat_Manager::ShownText(std::move(text)),
                    .Situation = call->situation});
    const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst();
    if (chat && chat->IsActive()) chat->AddLog(Store::m_chatList.back());
}

void PhotonView_MultiPlay::Send_DayTime(float daytime) {
    Send("Func_DayTime", RoomTarget::Others, RpcTime{.time = daytime});
}

void PhotonView_MultiPlay::Send_RainTime(float time) {
    Send("Func_RainTime", RoomTarget::Others, RpcTime{.time = time});
}

void PhotonView_MultiPlay::Send_Time() {
    Send_DayTime(Game_Sunlight_TimeManager::DayTime());
    Send_RainTime(Game_Sunlight_FilterManager::RainTime());
}

// The clock is the master's.
void PhotonView_MultiPlay::Func_DayTime(Bytes payload, int sender) {
    const Ref<RpcTime> call = Unpack<RpcTime>(payload);
    if (!call || !FromMaster(sender, "Func_DayTime") || !std::isfinite(call->time)) return;
    Game_Sunlight_TimeManager::SetDayTime(call->time);
}

void PhotonView_MultiPlay::Func_RainTime(Bytes payload, int sender) {
    const Ref<RpcTime> call = Unpack<RpcTime>(payload);
    if (!call || !FromMaster(sender, "Func_RainTime") || !std::isfinite(call->time)) return;
    Game_Sunlight_FilterManager::SetRainTime(call->time);
}

void PhotonView_MultiPlay::Send_RoomData(const ValueMap& obj) {
    Send("Receive_RoomData", RoomTarget::Others, RpcRoomData{.obj = obj});
}

void PhotonView_MultiPlay::Receive_RoomData(Bytes payload, int sender) {
    const Ref<RpcRoomData> call = Unpack<RpcRoomData>(payload);
    if (!call || call->obj.IsNull() || !Store::m_roomData) return;
    Store::m_roomData->UpdateFromDictionary(call->obj);
}

void PhotonView_MultiPlay::Send_InformationMessage(const std::string& msg) {
    Send("Receive_InformationMessage", RoomTarget::Others, RpcInformationMessage{.msg = Encoding::EscapeUrl(msg)});
}

void PhotonView_MultiPlay::Receive_InformationMessage(Bytes payload, int sender) {
    const Ref<RpcInformationMessage> call = Unpack<RpcInformationMessage>(payload);
    if (!call) return;
    if (const Handle<InformationManager> ticker = InformationManager::Instance())
        ticker->Init(Encoding::UnescapeUrl(std::string(call->msg)), 0);
}

// --- Sync scheduler

namespace {

// The update counts of a map's records added in map order, the adding stopping once the sum reaches 11.
template <class Map>
int SumUpdateCount(const Map& map) {
    constexpr int kEnough = 11;
    int sum = 0;
    for (const auto& [key, record] : map) {
        if (sum >= kEnough) break;
        if (record) sum += record->GetUpdateCount();
    }
    return std::min(sum, kEnough);
}

}  // namespace

int PhotonView_MultiPlay::GetCharaUpdateCount() const {
    return SumUpdateCount(CharaList());
}
int PhotonView_MultiPlay::GetEnemyUpdateCount() const {
    return SumUpdateCount(Store::m_enemyList);
}
int PhotonView_MultiPlay::GetBattleUpdateCount() const {
    return SumUpdateCount(Store::m_battleList);
}
int PhotonView_MultiPlay::GetGimmickUpdateCount() const {
    return SumUpdateCount(Store::m_gimmickList);
}
int PhotonView_MultiPlay::GetDungeonUpdateCount() const {
    return SumUpdateCount(Store::m_dungeonList);
}
int PhotonView_MultiPlay::GetEffectUpdateCount() const {
    return SumUpdateCount(Store::m_effectList);
}

int PhotonView_MultiPlay::UpdateCount(ESyncKind kind) const {
    switch (kind) {
        case ESyncKind::Chara: return GetCharaUpdateCount();
        case ESyncKind::Enemy: return GetEnemyUpdateCount();
        case ESyncKind::Battle: return GetBattleUpdateCount();
        case ESyncKind::Gimmick: return GetGimmickUpdateCount();
        case ESyncKind::Dungeon: return GetDungeonUpdateCount();
        case ESyncKind::Effect: return GetEffectUpdateCount();
        default: return 0;
    }
}

// A player writes its own record; the master also what it marks of the others'.
void PhotonView_MultiPlay::SyncCharaData() {
    for (const auto& [key, chara] : CharaList()) {
        if (!chara || !chara->IsUpdateSyncData()) continue;
        if (chara->IsOwner()) {
            if (chara->Send_WarpFlag) {
                Send_CharaWarpFlag(key, chara->WarpFlag);
                chara->Send_WarpFlag = false;
            }
            Send_CharaData(key, chara->ToDictionary(true), -1);
        } else if (IsMasterClient()) {
            Send_CharaData(key, chara->ToDictionary(true), -1);
        }
        chara->ClearUpdateSyncData();
    }
}

void PhotonView_MultiPlay::SyncBattleData() {
    for (const auto& [key, battle] : Store::m_battleList) {
        if (!battle || !battle->IsUpdateSyncData()) continue;
        Send_BattleData(key, battle->ToDictionary(true), false, -1);
        battle->ClearUpdateSyncData();
    }
}

// Only the owner's writes travel, and the master's hand-overs; the others' copies follow them. The one exception is
// the player who beat an enemy that another runs: its victory tells everyone that the enemy is gone.
void PhotonView_MultiPlay::SyncEnemyData() {
    for (const auto& [key, enemy] : Store::m_enemyList) {
        if (!enemy || !enemy->HasDirtyKey()) continue;
        if (enemy->IsOwnedHere() || IsMasterClient())
            Send_EnemyData(key, enemy->ToDictionary(true), -1);
        else if (enemy->IsUpdateSyncData("IE") && enemy->IsDead())
            Send_EnemyData(key, ValueMap{{"IE", Value(true)}}, -1);
        enemy->ClearUpdateSyncData();
    }
}

void PhotonView_MultiPlay::SyncGimmickData() {
    for (const auto& [key, gimmick] : Store::m_gimmickList) {
        if (!gimmick || !gimmick->HasDirtyKey()) continue;
        Send_GimmickData(key, gimmick->ToDictionary(true), -1);
        gimmick->ClearUpdateSyncData();
    }
}

void PhotonView_MultiPlay::SyncEffectData() {
    for (const auto& [key, effect] : Store::m_effectList) {
        if (!effect || !effect->HasDirtyKey()) continue;
        Send_EffectData(key, effect->ToDictionary(true), -1);
        effect->ClearUpdateSyncData();
    }
}

void PhotonView_MultiPlay::SyncDungeonData() {
    for (const auto& [key, dungeon] : Store::m_dungeonList) {
        if (!dungeon || !dungeon->IsUpdateSyncData()) continue;
        Send_DungeonData(key, dungeon->ToDictionary(true), -1);
        dungeon->ClearUpdateSyncData();
    }
}

void PhotonView_MultiPlay::SendChanged(ESyncKind kind) {
    switch (kind) {
        case ESyncKind::Chara: return SyncCharaData();
        case ESyncKind::Enemy: return SyncEnemyData();
        case ESyncKind::Battle: return SyncBattleData();
        case ESyncKind::Gimmick: return SyncGimmickData();
        case ESyncKind::Dungeon: return SyncDungeonData();
        case ESyncKind::Effect: return SyncEffectData();
        default: return;
    }
}

void PhotonView_MultiPlay::SyncData(ESyncKind kind) {
    int& counter = m_syncCounterAry[static_cast<int>(kind)];
    counter = counter % m_syncCountMax + 1;
    if (UpdateCount(kind) * counter < m_syncCountMax) return;
    SendChanged(kind);
    counter = 0;
}

void PhotonView_MultiPlay::SyncData() {
    for (int kind = 0; kind < static_cast<int>(ESyncKind::EnumMax); ++kind) SyncData(static_cast<ESyncKind>(kind));
    CountTime();
}

void PhotonView_MultiPlay::Send_All(int targetId) {
    for (const auto& [key, chara] : CharaList()) {
        if (!chara || (!chara->IsActive() && chara->IsRemoveOK())) continue;
        // What the master hands on counts on the newcomer as a player the room was told of: a record that a member
        // sent of itself without joining stays that member's own word, else the newcomer, once master, would tell
        // its leave. A player whose join still waits is handed on to all once the join is served.
        if (key != targetId && key != PlayerID() && !chara->IsShownJoined) continue;
        if (key == targetId)
            Send_CharaData(key, chara->ToDictionary(false), -1);
        else
            Send_CharaData(key, chara->ToDictionary(false), targetId);
    }
    for (const auto& [key, enemy] : Store::m_enemyList)
        if (enemy) Send_EnemyData(key, enemy->ToDictionary(false), targetId);
    for (const auto& [key, gimmick] : Store::m_gimmickList)
        if (gimmick && gimmick->IsEnableData()) Send_GimmickData(key, gimmick->ToDictionary(false), targetId);
    // The start skills already fired are not in the record: without them a newcomer who later became the master
    // would fire them again.
    for (const auto& [key, battle] : Store::m_battleList) {
        if (!battle) continue;
        Send_BattleData(key, battle->ToDictionary(false), false, targetId);
        for (const int skillID : battle->StartSkillList) Send_BattleStartSkill(key, skillID, targetId);
    }
    for (const auto& [key, dungeon] : Store::m_dungeonList)
        if (dungeon && dungeon->IsEnableData()) Send_DungeonData(key, dungeon->ToDictionary(false), targetId);
    for (const auto& [key, effect] : Store::m_effectList)
        if (effect && effect->IsEnableData()) Send_EffectData(key, effect->ToDictionary(false), targetId);
    Send_Time();
}

void PhotonView_MultiPlay::CountTime() {
    if (!Tutorial::IsDone(eTutorial::Main12_QuestClear)) return;
    const float delta = Delta();
    if (!Game_Manager::IsFairyArea())
        Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::DayTime() + delta);
    const int slot = static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind());
    if (IsMasterClient() && slot != m_timeKind_Log) {
        m_timeKind_Log = slot;
        Send_DayTime(Game_Sunlight_TimeManager::DayTime());
    }
    const float rain = Game_Sunlight_FilterManager::RainTime();
    if (rain > 0) {
        Game_Sunlight_FilterManager::SetRainTime(rain - delta);
        if (rain - delta <= 0 && IsMasterClient()) Send_RainTime(rain - delta);
    }
}

// --- Players

bool PhotonView_MultiPlay::IsCharaUpdate() {
    return !s_instance || s_instance->m_charaUpdate == 0;
}

void PhotonView_MultiPlay::SetIsCharaUpdate(bool update) {
    if (s_instance) s_instance->m_charaUpdate = std::max(0, s_instance->m_charaUpdate + (update ? -1 : 1));
}

void PhotonView_MultiPlay::UpdateChara() {
    m_checkPlayerTime += Delta();
    if (m_checkPlayerTime > sr_checkPlayerTimeMax) {
        m_checkPlayerTime = 0;
        CharaRemoveCheck();
        CheckPlayer();
    }
    const bool update = IsCharaUpdate();
    for (const Ref<MultiPlay_CharaData>& chara : CharaList().Values()) {
        if (!chara) continue;
        if (update)
            chara->UpdateChara();
        else
            chara->UpdateChara_OthersOnly();
    }
}

void PhotonView_MultiPlay::CharaRemoveCheck() {
    std::vector<int> removable;
    for (const auto& [key, chara] : CharaList()) {
        if (!chara || chara->IsActive()) continue;
        chara->DestroyAvatar();
        if (chara->IsRemoveOK()) {
            Log::Warning("{} {} isRemoveOK", key, std::string(chara->Name()));
            removable.push_back(key);
        }
    }
    for (const int key : removable) CharaList().Remove(key);
}

void PhotonView_MultiPlay::CheckPlayer() {
    // Without a room there is no list to hold the others against, as while the connection is down.
    if (!RoomClient::IsInRoom()) return;
    for (const auto& [key, chara] : CharaList()) {
        if (!chara || !chara->IsActive() || key == PlayerID() || RoomClient::Player(key)) continue;
        chara->SetIsLeaving(true);
        RemoveRoomIndexHash(key);
    }
    // Also when nobody went: a record taken back after a drop is in the list again only from here.
    if (IsMasterClient()) UpdateUserIdList();
}

void PhotonView_MultiPlay::Init(Ref<FieldData> fieldData, bool changeStage) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (changeStage)
        if (const Ref<MultiPlay_CharaData> old = CurrentCharaData()) old->SaveMemberState();
    const bool keep = PhotonManager::IsTimeOut_Log() && CharaList().Contains(PlayerID());
    Ref<MultiPlay_CharaData> own = CurrentCharaData();
    if (!keep) {
        const Ref<MultiPlay_CharaData> old = own;
        own = MakeRef<MultiPlay_CharaData>(PlayerID(), state ? state->GetNowFieldDate() : 0);
        // The avatar walks on into the new stage; the field places it.
        if (old && changeStage) {
            own->CharaMA = old->CharaMA;
            old->CharaMA = nullptr;
        } else if (old) {
            old->DestroyAvatar();
        }
        const List<Ref<PartyCharaData>>& party = GameStateManager::GetPartyCharaDataList();
        const Ref<PartyCharaData> leader = state ? state->GetLeader() : nullptr;
        for (int i = 0; i < party.Count(); ++i) {
            const auto member = MakeRef<MultiPlay_CharaMemberData>(i, party[i]);
            if (party[i] && party[i]->makeCharaData) member->SetLevel(party[i]->makeCharaData->lv);
            member->LoadState();
            own->MemberList[member->Index()] = member;
            if (party[i] && party[i] == leader) own->SetLeaderDF(member->CharaID());
        }
        if (state) own->SetName(state->UserName());
        if (const Handle<Game_Manager> field = Game_Manager::GetInst())
            if (const Handle<SceneObject> root = field->GetRootTransform()) {
                own->SetPosition(field->ArrivalPosition());
                own->SetRotationY(Math::ToEuler(root->Rotation()).y);
            }
        own->SetInvisibleTime(2.0f);
        CharaList()[PlayerID()] = own;
        EnemyInfoUpdate();
    } else {
        // Back after a drop: nobody may still take the own player for gone.
        own->SetIsLeaving(false);
    }
    if (state) own->SetUserID(state->iUserID);
    own->SetFloorID(Game_Manager::StageID());
    if (keep)
        Send_CharaData(own->ID(), own->ToDictionary(false), -1);
    else if (!changeStage)
        Send_JoinRoom(own->ID(), own->ToDictionary(false));
    if (IsMasterClient() && !Tutorial::IsDone(eTutorial::Main12_QuestClear))
        Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::s_dayTime_Default);
    if (keep) return;
    Store::m_enemyLocalList.Clear();
    if (fieldData) {
        SetEnemySpot(fieldData->ENS, false, own->DungeonID(), own->FloorID(), own->Date());
        SetGimmickSpot(fieldData->GIM, false, own->DungeonID(), own->FloorID(), own->Date(), true);
    }
}
