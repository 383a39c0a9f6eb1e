#include "game/multiplayer/room/photon_view_multi_play.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/frame.h"
#include "engine/scene/world.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/util/game_define.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_spawner_prefab.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/fieldsync/multi_play_profile.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/tutorial/tutorial_manager.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "sandbox/server/room_accounts.h"
#include "sandbox/server/store.h"
#include "support/game_fixture.h"
#include "support/room_fixture.h"

namespace {

using namespace RoomWire;
using VORN::VornUtil::GetMsgPack;
namespace Store = SyncData_MultiPlay;

class RoomObjectTest : public InRoom<GameTest> {
protected:
    // A multiplayer room of this server. Multiplayer needs its tutorial: without it the room would be a closed solo
    // room.
    void EnterMultiplayerRoom(sandbox::RoomServer& server) {
        RoomClient::SetAddress(server.Address());
        TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
        EnterRoom(false, true);
    }
};

// In a room, also one of a player alone, the room keeps the clock: it stands until the lesson of clearing a quest is
// done, then runs with the frames, but not in the fairies' area.
TEST_F(RoomObjectTest, TheRoomsClockRunsAfterItsLessonAndStandsInTheFairiesArea) {
    EnterRoom(true, false);
    Game_Sunlight_TimeManager::SetDayTime(100);
    PhotonView_MultiPlay::Init(nullptr, false);
    EXPECT_FLOAT_EQ(Game_Sunlight_TimeManager::DayTime(), Game_Sunlight_TimeManager::s_dayTime_Default)
        << "the master sets the clock back on entering before the lesson";
    Game_MA_GateManager::s_iLatestAreaId = 1;
    Game_Sunlight_TimeManager::SetDayTime(100);
    Step(30);
    EXPECT_FLOAT_EQ(Game_Sunlight_TimeManager::DayTime(), 100) << "before the lesson";
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    Step(30);
    EXPECT_NEAR(Game_Sunlight_TimeManager::DayTime(), 101, 1e-3f);
    Game_MA_GateManager::s_iLatestAreaId = Game_MA_GateManager::sc_iFairyAreaId;
    Step(30);
    EXPECT_NEAR(Game_Sunlight_TimeManager::DayTime(), 101, 1e-3f) << "in the fairies' area";
    Game_MA_GateManager::s_iLatestAreaId = 0;
}

// A kind's changes go out once their count times the frames since its last sending reaches ten: ten or more at once,
// five by the second frame, three by the fourth, one by the tenth; the frames run on while nothing waits.
TEST_F(RoomObjectTest, ChangesWaitFramesByHowManyArePending) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    PhotonView_MultiPlay& view = *PhotonView_MultiPlay::SharedInstance();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    EXPECT_FLOAT_EQ(own->InvisibleTime, 2.0f) << "enemies spare a player who has just come in for two seconds";
    own->ClearUpdateSyncData();
    int floor = 100;
    const auto framesUntilSent = [&](int changes) {
        for (int i = 0; i < changes; ++i) own->SetFloorID(++floor);
        for (int frame = 1; frame <= 20; ++frame) {
            view.SyncData(PhotonView_MultiPlay::ESyncKind::Chara);
            if (!own->IsUpdateSyncData()) return frame;
        }
        return -1;
    };
    const std::pair<int, int> cases[] = {{1, 10}, {3, 4}, {5, 2}, {10, 1}, {12, 1}, {2, 5}};
    for (const auto& [changes, frames] : cases) EXPECT_EQ(framesUntilSent(changes), frames) << changes << " changes";
    for (int i = 0; i < 15; ++i) view.SyncData(PhotonView_MultiPlay::ESyncKind::Chara);
    EXPECT_EQ(framesUntilSent(1), 5) << "fifteen idle frames count as five";
}

// A newcomer is sent every player still in the room, a leaving one too while something still holds it, but not one
// that may go, nor a member's record of itself that it never joined with, and only the gimmicks that stand; the others
// are sent the newcomer's record. The master tells the room the day's time only as its two hours change, and when the
// rain has run out, beside the weather's word of its start; a warp goes ahead of the record that carries it.
TEST_F(RoomObjectTest, ANewcomerIsSentWhatStandsAndTheRoomTheTimeAndTheWarps) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    PhotonView_MultiPlay::Init(nullptr, false);
    const auto join = [&](WireClient& peer, int key, const char* name) {
        ASSERT_EQ(peer.Enter(RoomClient::CurrentRoom()->name).actor, key);
        ASSERT_TRUE(StepUntilReal([&] { return RoomClient::Players().size() == static_cast<std::size_t>(key); }));
        peer.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = key}));
        peer.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = key, .obj = {{"NM", name}}}));
        ASSERT_TRUE(StepUntilReal([&] { return PhotonView_MultiPlay::CharaList().Contains(key); }));
    };
    WireClient carl(server.Address(), "User_801");
    join(carl, 2, "Carl");
    for (const auto [key, held] : {std::pair{7, true}, {8, false}}) {
        const auto leaving = MakeRef<MultiPlay_CharaData>();
        leaving->SetID(key);
        leaving->SetIsLeaving(true);
        leaving->IsAccess[0] = held;
        leaving->IsShownJoined = true;
        leaving->ClearUpdateSyncData();
        Store::m_charaList[key] = leaving;
    }
    // A member that sent its own record and never joined.
    WireClient rogue(server.Address(), "User_802");
    ASSERT_EQ(rogue.Enter(RoomClient::CurrentRoom()->name).actor, 3);
    rogue.Send(Call("Receive_CharaData", RpcCharaData{.key = 3, .obj = {{"NM", "Rogue"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(3); }));
    for (const int64_t id : {int64_t{21}, int64_t{0}}) {
        const auto gimmick = MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", id}});
        gimmick->ClearUpdateSyncData();
        Store::m_gimmickList[id == 0 ? 22 : id] = gimmick;
    }
    // A floor built and told to the room long ago.
    const auto dungeon = MakeRef<MultiPlay_DungeonData>(10001);
    dungeon->SetSeed(1, 4321);
    dungeon->ClearUpdateSyncData();
    Store::m_dungeonList[10001] = dungeon;
    Step(12);
    carl.Collect(200);

    WireClient bob(server.Address(), "User_800");
    join(bob, 4, "Bob");
    std::vector<int> keys;
    std::vector<int64_t> gimmicks;
    std::string carlsName;
    int floorSeed = 0;
    for (const Message& m : bob.CollectUntil(
             [](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived, "Func_RainTime") > 0; },
             300)) {
        if (m.op != kCallArrived) continue;
        if (m.name == "Receive_CharaData")
            if (const auto record = VORN::VornUtil::Analysis<Ref<RpcCharaData>>(m.data)) {
                keys.push_back(record->key);
                if (const Value* name = record->key == 2 ? record->obj.Find("NM") : nullptr) carlsName = name->AsText();
            }
        if (m.name == "Func_GimmickData")
            if (const auto record = VORN::VornUtil::Analysis<Ref<RpcGimmickData>>(m.data))
                gimmicks.push_back(record->key);
        if (m.name == "Receive_DungeonData")
            if (const auto record = VORN::VornUtil::Analysis<Ref<RpcDungeonData>>(m.data))
                if (const Value* seed = record->key == 10001 ? record->obj.Find("001") : nullptr)
                    floorSeed = seed->ToInt().value_or(0);
    }
    EXPECT_EQ(floorSeed, 4321) << "the dungeon's floors reach the newcomer whole, not as their last changes";
    EXPECT_NE(std::ranges::find(keys, 1), keys.end()) << "the master's own";
    EXPECT_EQ(std::ranges::find(keys, 3), keys.end()) << "a member's own word is not the room's";
    EXPECT_NE(std::ranges::find(keys, 7), keys.end()) << "still held";
    EXPECT_EQ(std::ranges::find(keys, 8), keys.end()) << "free to go";
    EXPECT_EQ(gimmicks, std::vector<int64_t>{21}) << "only the standing gimmick";
    EXPECT_EQ(carlsName, "Carl") << "a player already in the room reaches the newcomer whole, not as its last changes";
    const auto bobsRecordFromTheMaster = [](const std::deque<Message>& in) {
        return std::ranges::any_of(in, [](const Message& m) {
            if (m.op != kCallArrived || m.name != "Receive_CharaData" || m.actor != 1) return false;
            const auto record = VORN::VornUtil::Analysis<Ref<RpcCharaData>>(m.data);
            return record && record->key == 4;
        });
    };
    EXPECT_TRUE(bobsRecordFromTheMaster(carl.CollectUntil(bobsRecordFromTheMaster, 300))) << "the others learn of Bob";

    SceneObject::Create("Weather")->Add<Game_Sunlight_FilterManager>();
    Game_Sunlight_FilterManager::SetRainTime(0);
    Step(10);
    bob.Collect(300);
    ASSERT_FALSE(std::ranges::any_of(bob.Collect(300), [](const Message& m) { return m.name == "Func_RainTime"; }));
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    Game_Sunlight_FilterManager::SetRainTime(0.05f);
    Step(5);
    EXPECT_LE(Game_Sunlight_FilterManager::RainTime(), 0);
    bool told = false;
    EXPECT_TRUE(StepUntilReal([&] {
        for (const Message& m : bob.Collect(50))
            if (m.name == "Func_RainTime")
                if (const auto time = VORN::VornUtil::Analysis<Ref<RpcTime>>(m.data)) told = told || time->time <= 0;
        return told;
    })) << "the rain's end told";
    Step(10);
    EXPECT_LE(std::ranges::count_if(bob.Collect(300), [](const Message& m) { return m.name == "Func_DayTime"; }), 1)
        << "within two hours, the day's time is not told again";

    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    own->WarpFlag = true;
    own->Send_WarpFlag = true;
    own->SetFloorID(77);
    Step(12);
    std::vector<std::string> names;
    for (const Message& m : bob.CollectUntil(
             [](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived, "Receive_CharaData") > 0; },
             300))
        if (m.op == kCallArrived && (m.name == "Receive_CharaWarpFlag" || m.name == "Receive_CharaData"))
            names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Receive_CharaWarpFlag", "Receive_CharaData"}));
}

TEST_F(RoomObjectTest, SoloPlayAssignsTheRoomIndexThroughTheSameQueueAsOnline) {
    EnterRoom(true, false);
    EXPECT_EQ(PhotonView_MultiPlay::PlayerID(), 1);
    EXPECT_FALSE(PhotonView_MultiPlay::IsFixedRoomIndex());
    PhotonView_MultiPlay::Send_SetRoomIndex();
    ASSERT_TRUE(StepUntil([] { return PhotonView_MultiPlay::IsFixedRoomIndex(); }, 10));
    EXPECT_EQ(PhotonView_MultiPlay::CurrentRoomIndex(), 0);
    Step();
    EXPECT_TRUE(Store::m_assignIdxQue.empty());
    EXPECT_FALSE(Store::m_assignIdxNow) << "the finish call came back";

    PhotonView_MultiPlay::Init(nullptr, false);
    ASSERT_TRUE(PhotonView_MultiPlay::CurrentCharaData());
    EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData()->UserID(), 700);
    Step(3);
    EXPECT_TRUE(Store::m_joinCharaQue.empty()) << "the master already holds its own record";
    EXPECT_FALSE(PhotonView_MultiPlay::IsMultiMode());
}

// An item used on the field shows its circle on the user's own player: the cure's for a cure, the heal's otherwise.
TEST_F(RoomObjectTest, AnItemUsedShowsTheCuresOrTheHealsEffectOnItsUser) {
    EnterRoom(true, false);
    Store::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    constexpr int kHeal = 0, kCure = 1, kHealEffect = 31, kCureEffect = 33;
    for (const auto [use, effect, other] :
         {std::tuple(kCure, kCureEffect, kHealEffect), std::tuple(kHeal, kHealEffect, kCureEffect)}) {
        Store::m_effectList.Clear();
        PhotonView_MultiPlay::Send_CharaItemUse(1, {0.1f}, List<int>::Empty(), use, 1, false);
        const int key = MultiPlay_FieldEffectData::GetIndex_LinkChara(1, effect);
        EXPECT_TRUE(StepUntil([&] { return Store::m_effectList.Contains(key); }, 10)) << "use " << use;
        EXPECT_FALSE(Store::m_effectList.Contains(MultiPlay_FieldEffectData::GetIndex_LinkChara(1, other)));
    }
}

// A master that asks for its index again, after a repair of the connection, keeps the one it had rather than the
// lowest free one.
TEST_F(RoomObjectTest, AMasterThatAsksForItsIndexAgainKeepsTheOneItHad) {
    EnterRoom(true, false);
    Store::m_roomIndex = 2;
    PhotonView_MultiPlay::Send_SetRoomIndex();
    ASSERT_TRUE(StepUntil([] { return PhotonView_MultiPlay::IsFixedRoomIndex(); }, 10));
    EXPECT_EQ(PhotonView_MultiPlay::CurrentRoomIndex(), 2);
}

// A player who was not the first of the room it lost goes on alone: the room of one makes it actor 1, and its kept
// record follows, so that its room index is assigned as for anyone alone.
TEST_F(RoomObjectTest, APlayerAloneAfterALostRoomKeepsItsRecordUnderItsNewNumber) {
    const auto own = MakeRef<MultiPlay_CharaData>(2, 0);
    own->SetUserID(700);
    const auto other = MakeRef<MultiPlay_CharaData>(1, 0);
    other->SetUserID(701);
    Store::m_charaList[1] = other;
    Store::m_charaList[2] = own;
    Store::m_playerID = 2;
    PhotonManager::SetIsTimeOut_Log(true);
    EnterRoom(true, false);
    EXPECT_EQ(PhotonView_MultiPlay::PlayerID(), 1);
    ASSERT_EQ(Store::m_charaList.Count(), 1);
    EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData(), own) << "the own record is kept, not made again";
    EXPECT_EQ(own->ID(), 1);
    PhotonView_MultiPlay::Send_SetRoomIndex();
    EXPECT_TRUE(StepUntil([] { return PhotonView_MultiPlay::IsFixedRoomIndex(); }, 10));
}

// The field's first load announces the player's join; a stage change in the same room does not, and a rejoin after a
// drop keeps the own record and sends it whole instead.
TEST_F(RoomObjectTest, OnlyTheFirstLoadOfAFieldAnnouncesTheJoin) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    WireClient bob(server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
    bob.Collect(300);
    const auto arrived = [&](const char* name) {
        StepUntilReal([] { return false; }, 1);
        return WireClient::Count(bob.Collect(300), kCallArrived, name);
    };
    PhotonView_MultiPlay::Init(nullptr, false);
    EXPECT_EQ(arrived("Receive_JoinRoom"), 1) << "the first load";
    PhotonView_MultiPlay::Init(nullptr, true);
    EXPECT_EQ(arrived("Receive_JoinRoom"), 0) << "a stage change";
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    PhotonManager::SetIsTimeOut_Log(true);
    PhotonView_MultiPlay::Init(nullptr, false);
    PhotonManager::SetIsTimeOut_Log(false);
    EXPECT_EQ(PhotonView_MultiPlay::CurrentCharaData(), own) << "a rejoin keeps the record";
    std::deque<Message> after;
    StepUntilReal([] { return false; }, 1);
    after = bob.Collect(300);
    EXPECT_EQ(WireClient::Count(after, kCallArrived, "Receive_JoinRoom"), 0);
    EXPECT_GE(WireClient::Count(after, kCallArrived, "Receive_CharaData"), 1);
}

// An effect on a player who leaves goes on every client, and the master ends it for the whole room.
TEST_F(RoomObjectTest, TheMasterEndsTheEffectOfAPlayerWhoLeaves) {
    EnterRoom(true, false);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    Store::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    const auto leaver = MakeRef<MultiPlay_CharaData>(3, 0);
    Store::m_charaList[3] = leaver;
    MultiPlay_FieldEffectData effect(MultiPlay_FieldEffectData::GetIndex_LinkChara(3, 5), 5);
    effect.CreateCharaEffect(3, Vec3(0));
    effect.Obj = SceneObject::Create("Fx");
    leaver->SetIsLeaving(true);
    effect.UpdateEffect();
    EXPECT_FALSE(effect.IsExist());
    EXPECT_TRUE(effect.RemoveFlag());
}

// The master waits while the player of the running dungeon job is here, and ends the job of a player who has gone so
// that the queue goes on.
TEST_F(RoomObjectTest, TheMasterEndsTheDungeonJobOfAPlayerWhoHasGone) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    using Job = DungeonCoroutine;
    Store::m_coroutineList.push_back(Job{.kind = Job::eKind::End, .charaId = 1, .dungeonId = 20001, .floorId = 1});
    Store::m_dungeonCoroutineNow = true;
    Step(10);
    EXPECT_EQ(Store::m_coroutineList.size(), 1u) << "its player is here";
    EXPECT_TRUE(Store::m_dungeonCoroutineNow);
    Store::m_coroutineList.front().charaId = 5;
    ASSERT_TRUE(StepUntilReal([] { return Store::m_coroutineList.empty(); }, 10));
    EXPECT_FALSE(Store::m_dungeonCoroutineNow);
}

// The master frees a reservation that its holder has kept for more than ten seconds of a spawned, unexecuted
// gimmick; a gimmick not spawned here, or one that went off, keeps its holder and its wait.
TEST_F(RoomObjectTest, AReservationHeldTooLongIsFreedOnlyWhileItsGimmickStandsUnexecuted) {
    EnterRoom(true, false);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    const auto gimmick = [](bool spawned, bool executed) {
        const auto record =
            MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", int64_t{901}}, {"IEN", true}, {"IEX", executed}, {"EC", 2}});
        if (spawned) record->Spawner = SceneObject::Create("Spawner")->Add<Game_Spawner_Gimmick>();
        return record;
    };
    const Ref<MultiPlay_GimmickData> held = gimmick(true, false);
    held->AddExecTime(5);
    held->AddExecTime(5);
    EXPECT_EQ(held->ExecCharaID(), 2) << "ten seconds are allowed";
    held->AddExecTime(0.1f);
    EXPECT_EQ(held->ExecCharaID(), 0);
    EXPECT_EQ(held->ExecWaitTime, 0);
    for (const auto& [spawned, executed] : {std::pair(false, false), std::pair(true, true)}) {
        const Ref<MultiPlay_GimmickData> kept = gimmick(spawned, executed);
        kept->AddExecTime(11);
        EXPECT_EQ(kept->ExecCharaID(), 2) << spawned << executed;
        EXPECT_EQ(kept->ExecWaitTime, 0);
    }
}

// While the gimmicks are held, their reservations' waits run on and nothing else changes; once let go, a gimmick on a
// floor the player is not on loses its spawner.
TEST_F(RoomObjectTest, HeldGimmicksKeepTheirWaitsRunningAndTheirSpawners) {
    EnterRoom(true, false);
    Store::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    const auto record =
        MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", int64_t{901}}, {"IEN", true}, {"EC", 2}, {"DI", 0}, {"FI", 3}});
    record->Spawner = SceneObject::Create("Spawner")->Add<Game_Spawner_Gimmick>();
    Store::m_gimmickList[901] = record;
    PhotonView_MultiPlay::SetIsGimmickUpdate(false);
    StepSeconds(3);
    EXPECT_GT(record->ExecWaitTime, 2.5f);
    EXPECT_TRUE(record->Spawner) << "nothing else while held";
    PhotonView_MultiPlay::SetIsGimmickUpdate(true);
    Step(2);
    EXPECT_FALSE(record->Spawner) << "another floor's gimmick";
}

// The master grants a gimmick to a new requester only when nobody holds it validly: a holder that is there, not
// leaving and in the gimmick's own area keeps it; one that left, is leaving or stands elsewhere gives it up.
TEST_F(RoomObjectTest, TheMasterGrantsAGimmickToNobodyElseWhileAValidHolderHasIt) {
    EnterRoom(true, false);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    PhotonView_MultiPlay::Init(nullptr, false);
    struct Case {
        const char* holder;
        int holderId;  // the record's holder; 3 is nobody in the room
        bool leaving;
        int floor;  // the gimmick stands on floor 0
        int expected;
    };
    const Case cases[] = {
        {"held by a player who is there", 2, false, 0, 2},
        {"by one who is leaving", 2, true, 0, 1},
        {"by one on another floor", 2, false, 5, 1},
        {"by one who left", 3, false, 0, 1},
        {"by nobody", 0, false, 0, 1},
    };
    int64_t id = 900;
    for (const Case& test : cases) {
        const auto other = MakeRef<MultiPlay_CharaData>(2, 0);
        other->SetIsLeaving(test.leaving);
        other->SetFloorID(test.floor);
        PhotonView_MultiPlay::CharaList()[2] = other;
        const auto record =
            MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", ++id}, {"IEN", true}, {"EC", test.holderId}});
        Store::m_gimmickList[id] = record;
        PhotonView_MultiPlay::Send_GimmickReserveListAdd(record, 1);
        ASSERT_TRUE(StepUntilReal([] { return Store::m_gimmickReserveList.empty() && !Store::m_gimmickReserveNow; }));
        EXPECT_EQ(record->ExecCharaID(), test.expected) << test.holder;
    }
}

// A reserve carries its gimmick's whole record, so that a master who has not met the gimmick yet, such as one who came
// later, makes it and grants it; what the room was sent of the record before does not thin it.
TEST_F(RoomObjectTest, AReserveBringsItsWholeGimmickToAMasterWhoHasNone) {
    EnterRoom(true, false);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    PhotonView_MultiPlay::Init(nullptr, false);
    constexpr int64_t kId = 950;
    const auto record = MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", kId}, {"IEN", true}, {"EC", 0}});
    record->ToDictionary(true);  // sent to the room already: nothing of it is marked changed
    PhotonView_MultiPlay::Send_GimmickReserveListAdd(record, 1);
    ASSERT_FALSE(Store::m_gimmickList.At(kId)) << "the master has none of its own";
    ASSERT_TRUE(StepUntilReal([&] {
        const Ref<MultiPlay_GimmickData> made = Store::m_gimmickList.At(kId);
        return made && made->ExecCharaID() == 1;
    })) << "the master made the gimmick from the reserve and granted it";
}

// So does a use: a client who has not met the gimmick, as one who came later, makes it from the use.
TEST_F(RoomObjectTest, AUseBringsItsWholeGimmickToAClientWhoHasNone) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    constexpr int64_t kId = 951;
    const auto record = MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", kId}, {"IEN", true}, {"EC", 1}});
    record->ToDictionary(true);  // sent to the room already: nothing of it is marked changed
    PhotonView_MultiPlay::Send_GimmickExec(1, record);
    ASSERT_FALSE(Store::m_gimmickList.At(kId)) << "this client has none of its own";
    ASSERT_TRUE(StepUntilReal([&] { return static_cast<bool>(Store::m_gimmickList.At(kId)); }))
        << "the gimmick made from the use";
    EXPECT_TRUE(Store::m_gimmickList.At(kId)->GetBool("IEN"));
}

// A gimmick that the room does not share has nothing to reserve: in a room too, where the player has a number, nobody
// holds it.
TEST_F(RoomObjectTest, AGimmickWithoutARoomRecordIsHeldByNobody) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Init(nullptr, false);
    ASSERT_EQ(PhotonView_MultiPlay::PlayerID(), 1);
    const Handle<Game_Gimmick_Base> gimmick = SceneObject::Create("Rock")->Add<Game_Gimmick_Base>();
    gimmick->Send_GimmickReserve(false);
    Step(2);
    EXPECT_EQ(gimmick->GetGimmickExecCharaId(), 0);
}

// The suspend queue holds one request at a time; its sender works it off and finishes it, the others only watch.
TEST_F(RoomObjectTest, TheSuspendQueueHoldsOneRequestWhichItsSenderFinishes) {
    EnterRoom(true, false);
    const int own = PhotonView_MultiPlay::PlayerID();
    PhotonView_MultiPlay::Receive_SuspendRequest(own + 1, 9);
    PhotonView_MultiPlay::Receive_SuspendRequest(own, 8);
    ASSERT_EQ(Store::m_suspendQueue.size(), 1u) << "a second request is dropped while one waits";
    Step(2);
    EXPECT_FALSE(Store::m_suspendNow) << "another player's request is its own to work";
    PhotonView_MultiPlay::Receive_FinishSuspend(own + 1, 9);
    EXPECT_TRUE(Store::m_suspendQueue.empty());

    PhotonView_MultiPlay::Receive_SuspendRequest(own, 8);
    Step(2);
    EXPECT_TRUE(Store::m_suspendNow);
    EXPECT_EQ(Store::m_suspendQueue.size(), 1u) << "it stays until its finish arrives";
    PhotonView_MultiPlay::Receive_FinishSuspend(own, 8);
    EXPECT_TRUE(Store::m_suspendQueue.empty());
    EXPECT_FALSE(Store::m_suspendNow);
}

// A chat line reaches the sender's log only when it comes back from the room, as it was written: a line break, a
// percent sign, an ampersand, a plus and what reads like an escape too. The log keeps the last hundred lines.
TEST_F(RoomObjectTest, ChatLinesComeBackAsWrittenAndTheLogKeepsTheLastHundred) {
    EnterRoom(true, false);
    const std::string said = "一行目\n100% & 二行目 %41+%2B";
    PhotonView_MultiPlay::Send_ChatData(0, said, 3);
    EXPECT_TRUE(Store::m_chatList.empty()) << "not before the room sends it back";
    ASSERT_TRUE(StepUntil([] { return !Store::m_chatList.empty(); }, 10));
    const Store::ChatLine& line = Store::m_chatList.back();
    EXPECT_EQ(line.Text, said);
    EXPECT_EQ(std::tuple(line.PlayerID, line.UserID, line.Type, line.Situation), std::tuple(1, int64_t{700}, 0, 3));

    const int sent = Store::kMaxChatLines + 5;
    for (int i = 0; i < sent; ++i) PhotonView_MultiPlay::Send_ChatData(0, std::to_string(i), 0);
    ASSERT_TRUE(StepUntil([&] { return Store::m_chatList.back().Text == std::to_string(sent - 1); }, 10));
    EXPECT_EQ(Store::m_chatList.size(), static_cast<size_t>(Store::kMaxChatLines));
    EXPECT_EQ(Store::m_chatList.front().Text, std::to_string(sent - Store::kMaxChatLines));
}

TEST_F(RoomObjectTest, TheMasterServesOthersAndRefusesPeersWhoSpeakForSomeoneElse) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    const std::string room = RoomClient::CurrentRoom()->name;
    PhotonView_MultiPlay::Init(nullptr, false);

    WireClient bob(server.Address(), "User_800"), eve(server.Address(), "User_900");
    const Message bobIn = bob.Enter(room);
    const Message eveIn = eve.Enter(room);
    ASSERT_EQ(bobIn.actor, 2);
    ASSERT_EQ(eveIn.actor, 3);
    ASSERT_EQ(bobIn.objects.Count(), 1);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 3; }));

    // Eve asks for Bob's index and announces Bob's join: both are dropped. Bob's own requests are served.
    eve.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 2}));
    eve.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "fake"}}}));
    eve.Send(Call("Receive_FinishJoinRoom", RpcFinishJoinRoom{.key = 2}));
    eve.Send(Call("Func_DayTime", RpcTime{.time = 1}, RoomTarget::Others));
    bob.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 2}));
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}, {"UID", int64_t{800}}}}));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::IsFixedPlayerRoomIndex(2); }));
    EXPECT_EQ(RoomClient::RoomProperties().At(GameDefine::GetRoomIndexHashKey(2)).ToInt(), 0)
        << "the lowest free index; the master has not asked for one";
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    EXPECT_EQ(PhotonView_MultiPlay::CharaList().At(2)->Name(), "Bob") << "not Eve's fake";
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(3));
    EXPECT_NE(Game_Sunlight_TimeManager::DayTime(), 1.0f) << "the clock is the master's";

    // Bob gets the room's records and the time; the others get Bob's record; everyone gets the chat line. The master
    // writes that line once its own finish of the join has come back, so its frames go on until the line is back too.
    ASSERT_TRUE(StepUntilReal([] { return !Store::m_chatList.empty(); }));
    std::vector<std::string> toBob;
    const auto served = [](const std::deque<Message>& in) {
        return WireClient::Count(in, kCallArrived, "Receive_CharaData") > 0 &&
               WireClient::Count(in, kCallArrived, "Func_DayTime") > 0 &&
               WireClient::Count(in, kCallArrived, "Func_ChatData") > 0;
    };
    for (const Message& m : bob.CollectUntil(served))
        if (m.op == kCallArrived) toBob.push_back(m.name);
    EXPECT_NE(std::ranges::find(toBob, "Receive_CharaData"), toBob.end());
    EXPECT_NE(std::ranges::find(toBob, "Func_DayTime"), toBob.end());
    EXPECT_NE(std::ranges::find(toBob, "Func_ChatData"), toBob.end());
    // Without a field the friend list has not been fetched, so every other player reads as blocked.
    EXPECT_EQ(Store::m_chatList.back().Text, "ブロックユーザーが入室しました。");
    EXPECT_EQ(Store::m_chatList.back().Type, static_cast<int>(eChatType::System));
    EXPECT_EQ(RoomClient::RoomProperties().At(GameDefine::GetPhotonHashKey(EPhotonHashKey::eUserIDList)).AsText(),
              "700,800,");
    // A join of a player whom the master has already taken in is dropped: no second push and no second line.
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}, {"UID", int64_t{800}}}}));
    Step(20);
    EXPECT_EQ(WireClient::Count(bob.Collect(200), kCallArrived, "Func_ChatData"), 0);
    Step(20);
    EXPECT_EQ(std::ranges::count_if(Store::m_chatList,
                                    [](const auto& line) { return line.Text == "ブロックユーザーが入室しました。"; }),
              1);
    EXPECT_TRUE(Store::m_joinCharaQue.empty());

    // A player's check of an enemy tells the master that it is no fake, on the word of the player who checked only.
    const auto checked = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{77}}, {"IF", true}});
    Store::m_enemyList[77] = checked;
    eve.Send(Call("Receive_EnemyCheck", RpcEnemyCheck{.charaId = 2, .enemyId = 77}));
    Step(20);
    EXPECT_TRUE(checked->IsFake()) << "a check in another's name";
    bob.Send(Call("Receive_EnemyCheck", RpcEnemyCheck{.charaId = 2, .enemyId = 77}));
    EXPECT_TRUE(StepUntilReal([&] { return !checked->IsFake(); }));

    // A leave claimed for a player who is still here changes nothing; a real leave is served once, and the leaver's
    // avatar goes as it leaves.
    eve.Send(Call("Receive_LeaveRoom", RpcLeaveRoom{.playerId = 2}));
    Step(20);
    EXPECT_TRUE(Store::m_leaveCharaQue.empty());
    const Ref<MultiPlay_CharaData> leaver = PhotonView_MultiPlay::CharaList().At(2);
    leaver->CharaMA = SceneObject::Create("Bob")->Add<Game_Chara_MA_MultiPlay>();
    Step(20);
    ASSERT_TRUE(leaver->HasAvatar());
    bob.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilReal([&] { return leaver->IsLeaving(); }));
    EXPECT_FALSE(leaver->HasAvatar());
    ASSERT_TRUE(StepUntilReal([] { return !PhotonView_MultiPlay::IsFixedPlayerRoomIndex(2); }));
    EXPECT_TRUE(PhotonView_MultiPlay::CharaList().At(2)->IsLeaving());
    ASSERT_TRUE(StepUntilReal([] { return Store::m_chatList.back().Text == "ブロックユーザーが退室しました。"; }));
    EXPECT_EQ(Store::m_chatList.back().Type, static_cast<int>(eChatType::System));
    EXPECT_FALSE(Store::m_leaveCharaNow);
    // Another client's copy of the same leave, arriving after the finish, is not served again.
    eve.Send(Call("Receive_LeaveRoom", RpcLeaveRoom{.playerId = 2}));
    Step(20);
    eve.Collect(200);
    Step(20);
    EXPECT_EQ(std::ranges::count_if(Store::m_chatList,
                                    [](const auto& line) { return line.Text == "ブロックユーザーが退室しました。"; }),
              1);

    // Garbage in a call's payload is dropped and nobody falls over.
    Message garbage = Call("Receive_CharaData", RpcLiving{});
    garbage.data = "\x92\x03\x93";
    eve.Send(garbage);
    eve.Send(Call("Receive_Unknown", RpcLiving{.userId = 3}));
    Step(20);
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(3));
}

// Every client holds the room's queues, but only the master serves them: with the role handed to Bob, Ann keeps Carl's
// requests for the master and serves none of them herself.
TEST_F(RoomObjectTest, OnlyTheMasterServesTheRoomsQueues) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800"), carl(server.Address(), "User_900");
    bob.Enter(RoomClient::CurrentRoom()->name);
    carl.Enter(RoomClient::CurrentRoom()->name);
    const auto pump = [&] {
        bob.Pump();
        carl.Pump();
    };
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return RoomClient::Players().size() == 3;
    }));
    RoomClient::SetMasterClient(2);
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return RoomClient::MasterActorNumber() == 2;
    }));

    const auto fake = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{77}}, {"IF", true}});
    Store::m_enemyList[77] = fake;
    carl.Send(Call("Receive_EnemyCheck", RpcEnemyCheck{.charaId = 3, .enemyId = 77}));
    carl.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 3}));
    carl.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 3, .obj = {{"NM", "Carl"}, {"UID", int64_t{900}}}}));
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return !Store::m_assignIdxQue.empty() && !Store::m_joinCharaQue.empty();
    }));
    carl.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return !Store::m_leaveCharaQue.empty();
    }));
    for (int i = 0; i < 30; ++i) {
        Step();
        pump();
    }
    EXPECT_FALSE(RoomClient::RoomProperties().Contains(GameDefine::GetRoomIndexHashKey(3)));
    EXPECT_FALSE(Store::m_assignIdxNow);
    EXPECT_FALSE(Store::m_joinCharaNow);
    EXPECT_FALSE(Store::m_leaveCharaNow);
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(3));
    EXPECT_TRUE(std::ranges::count(Store::m_assignIdxQue, 3)) << "kept for the master";
    EXPECT_TRUE(std::ranges::count_if(Store::m_joinCharaQue, [](const auto& entry) { return entry.first == 3; }));
    EXPECT_TRUE(std::ranges::count(Store::m_leaveCharaQue, 3));
    EXPECT_TRUE(fake->IsFake()) << "the master uncovers a shared fake";
}

// A leave or a join is told to the room once, by the master whose own finish of it came back while it was still the
// master: Ann tells of Carl's leave. Bob's she serves too, but her link stalls with the finish in it while Dave takes
// the role of a master who seems silent, so she tells nobody of that leave, and Dave's finish ends it for her; and so
// with Eve's join once Dave has handed the role back. A master that told as it served was, in such a case, followed by
// another that served the same leave or join again and told of it a second time.
TEST_F(RoomObjectTest, ALeaveOrAJoinIsToldOnceByTheMasterWhoseFinishCameBack) {
    // With no silence kept, a player may take the role for itself at any time, as from a master silent too long.
    sandbox::RoomServer server({.masterSilenceMilliseconds = 0});
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800"), carl(server.Address(), "User_900"),
        dave(server.Address(), "User_950");
    for (WireClient* peer : {&bob, &carl, &dave}) peer->Enter(RoomClient::CurrentRoom()->name);
    const auto pump = [&] {
        for (WireClient* peer : {&bob, &carl, &dave}) peer->Pump();
    };
    for (const auto& [peer, key, name] : {std::tuple{&bob, 2, "Bob"}, {&carl, 3, "Carl"}, {&dave, 4, "Dave"}})
        peer->Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = key, .obj = {{"NM", name}}}));
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return PhotonView_MultiPlay::CharaList().Contains(2) && PhotonView_MultiPlay::CharaList().Contains(3) &&
               PhotonView_MultiPlay::CharaList().Contains(4) && Store::m_joinCharaQue.empty();
    }));
    const auto toldByAnn = [] {
        return std::ranges::count_if(Store::m_chatList, [](const auto& line) {
            return line.PlayerID == 1 && line.Text.ends_with("が退室しました。");
        });
    };

    carl.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return toldByAnn() == 1 && Store::m_leaveCharaQue.empty();
    }));

    const Ref<MultiPlay_CharaData> leaver = PhotonView_MultiPlay::CharaList().At(2);
    bob.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return leaver->IsLeaving();
    }));
    RoomClient::HoldSending(true);
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return Store::m_leaveCharaNow;
    })) << "Ann serves Bob's leave as the master";
    dave.Send({.op = kSetMaster, .actor = 4});
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return RoomClient::MasterActorNumber() == 4;
    }));
    RoomClient::HoldSending(false);
    for (int i = 0; i < 30; ++i) {
        Step();
        pump();
    }
    EXPECT_EQ(toldByAnn(), 1) << "Ann's finish came after the role had passed on";
    ASSERT_EQ(Store::m_leaveCharaQue, std::vector<int>{2})
        << "her finish, from one no longer the master, ended nothing";
    dave.Send(Call("Receive_FinishLeaveRoom", RpcLeaveRoom{.playerId = 2}));
    EXPECT_TRUE(StepUntilReal([&] {
        pump();
        return Store::m_leaveCharaQue.empty();
    }));
    EXPECT_EQ(toldByAnn(), 1);

    const auto joinsToldByAnn = [] {
        return std::ranges::count_if(Store::m_chatList, [](const auto& line) {
            return line.PlayerID == 1 && line.Text.ends_with("が入室しました。");
        });
    };
    const auto joinsToldBefore = joinsToldByAnn();
    dave.Send({.op = kSetMaster, .actor = 1});
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return PhotonView_MultiPlay::IsMasterClient();
    }));
    WireClient eve(server.Address(), "User_990");
    ASSERT_EQ(eve.Enter(RoomClient::CurrentRoom()->name).actor, 5);
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        eve.Pump();
        return RoomClient::Players().size() == 3;
    }));
    RoomClient::HoldSending(true);
    eve.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 5, .obj = {{"NM", "Eve"}}}));
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        eve.Pump();
        return Store::m_joinCharaNow;
    })) << "Ann serves Eve's join as the master";
    dave.Send({.op = kSetMaster, .actor = 4});
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        eve.Pump();
        return RoomClient::MasterActorNumber() == 4;
    }));
    RoomClient::HoldSending(false);
    for (int i = 0; i < 30; ++i) {
        Step();
        pump();
        eve.Pump();
    }
    EXPECT_EQ(joinsToldByAnn(), joinsToldBefore) << "Ann's finish came after the role had passed on";
    dave.Send(Call("Receive_FinishJoinRoom", RpcFinishJoinRoom{.key = 5}));
    EXPECT_TRUE(StepUntilReal([&] {
        pump();
        eve.Pump();
        return Store::m_joinCharaQue.empty();
    }));
    EXPECT_EQ(joinsToldByAnn(), joinsToldBefore);

    // Fay's join Ann serves, and Dave, the master for a while, ends it; her own finish, held until the role has come
    // back to her, then finds it told already.
    WireClient fay(server.Address(), "User_991");
    ASSERT_EQ(fay.Enter(RoomClient::CurrentRoom()->name).actor, 6);
    const auto pumpAll = [&] {
        pump();
        eve.Pump();
        fay.Pump();
    };
    dave.Send({.op = kSetMaster, .actor = 1});
    ASSERT_TRUE(StepUntilReal([&] {
        pumpAll();
        return PhotonView_MultiPlay::IsMasterClient() && RoomClient::Players().size() == 4;
    }));
    RoomClient::HoldSending(true);
    fay.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 6, .obj = {{"NM", "Fay"}}}));
    ASSERT_TRUE(StepUntilReal([&] {
        pumpAll();
        return Store::m_joinCharaNow;
    })) << "Ann serves Fay's join as the master";
    dave.Send({.op = kSetMaster, .actor = 4});
    dave.Send(Call("Receive_FinishJoinRoom", RpcFinishJoinRoom{.key = 6}));
    dave.Send({.op = kSetMaster, .actor = 1});
    ASSERT_TRUE(StepUntilReal([&] {
        pumpAll();
        return Store::m_joinCharaQue.empty() && PhotonView_MultiPlay::IsMasterClient();
    })) << "Dave's finish ended the join for Ann, and the role came back to her";
    RoomClient::HoldSending(false);
    // A line that Ann says after her finish comes back after it; one she says then, after what she told of it.
    for (const char* line : {"after the finish", "after the telling"}) {
        PhotonView_MultiPlay::Send_ChatData(0, line, 0);
        ASSERT_TRUE(StepUntilReal([&] {
            pumpAll();
            return !Store::m_chatList.empty() && Store::m_chatList.back().Text == line;
        }));
    }
    EXPECT_EQ(joinsToldByAnn(), joinsToldBefore) << "Ann told of a join that another master had ended";
}

// A newcomer gets each battle's record and then the start skills it has fired, which the record does not hold: as a
// later master it must not fire them again.
TEST_F(RoomObjectTest, ANewcomerLearnsTheStartSkillsAlreadyFired) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    const std::string room = RoomClient::CurrentRoom()->name;
    PhotonView_MultiPlay::Init(nullptr, false);
    const int key = PhotonView_MultiPlay::PlayerID();
    const auto battle = MakeRef<MultiPlay_BattleData>(key);
    battle->StartSkillList = {1203, 1301};
    Store::m_battleList[key] = battle;

    WireClient bob(server.Address(), "User_800");
    ASSERT_EQ(bob.Enter(room).actor, 2);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
    bob.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 2}));
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}, {"UID", int64_t{800}}}}));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    std::vector<Message> toBob;
    const auto served = [](const std::deque<Message>& in) {
        return WireClient::Count(in, kCallArrived, "Receive_BattleData_Update") +
                   WireClient::Count(in, kCallArrived, "Func_BattleStartSkill") >=
               3;
    };
    for (Message& m : bob.CollectUntil(served, 300))
        if (m.op == kCallArrived && (m.name == "Receive_BattleData_Update" || m.name == "Func_BattleStartSkill"))
            toBob.push_back(std::move(m));
    ASSERT_EQ(toBob.size(), 3u);
    EXPECT_EQ(toBob[0].name, "Receive_BattleData_Update") << "the record comes first, so the calls find it";

    // Bob's side, with only what reached him: the record, and the calls from the master.
    Store::m_battleList.Clear();
    PhotonView_MultiPlay& view = *PhotonView_MultiPlay::SharedInstance();
    for (const Message& m : toBob) {
        if (m.name == "Receive_BattleData_Update")
            view.Receive_BattleData_Update(m.data, m.actor);
        else
            view.Func_BattleStartSkill(m.data, m.actor);
    }
    ASSERT_TRUE(Store::m_battleList.Contains(key));
    EXPECT_EQ(Store::m_battleList.At(key)->StartSkillList, (List<int>{1203, 1301}));
}

TEST_F(RoomObjectTest, ChangesTravelThrottledAndAMasterLongWithoutAvatarHandsItsRoleOver) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    const float entered = Time::Now();
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}}}));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    Step(12);  // the record's first, whole export
    bob.CollectUntil(
        [](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived, "Receive_CharaData") > 0; },
        200);

    // One changed value goes out within ten frames, alone.
    PhotonView_MultiPlay::CurrentCharaData()->SetFloorID(7);
    Step(10);
    const std::deque<Message> sent = bob.CollectUntil(
        [](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived, "Receive_CharaData") > 0; });
    const auto delta = std::ranges::find_if(sent, [](const Message& m) { return m.name == "Receive_CharaData"; });
    ASSERT_NE(delta, sent.end());
    EXPECT_EQ(delta->actor, 1);
    const Ref<RpcCharaData> record = VORN::VornUtil::Analysis<Ref<RpcCharaData>>(delta->data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->key, 1);
    EXPECT_EQ(record->obj.Count(), 2) << "the floor, and the party, which always travels and is unchanged";
    EXPECT_EQ(record->obj.At("FI").ToInt(), 7);
    EXPECT_EQ(record->obj.At("Mem").AsMap().Count(), 0);
    Step(20);
    EXPECT_FALSE(std::ranges::any_of(bob.Collect(200), [](const Message& m) { return m.name == "Receive_CharaData"; }))
        << "nothing changed, nothing sent";

    // The master has no avatar; after 15 s it hands the role to Bob, who keeps saying he is alive. The frames wait
    // for the server's answers, so the frame that learns of the switch tells its time whatever the machine's pace.
    float switchedAt = 0;
    for (int frame = 1; frame <= 25 * 30 && switchedAt == 0; ++frame) {
        Step();
        if (frame % 30 == 0) {
            bob.Send(Call("Receive_Living", RpcLiving{.userId = 2}, RoomTarget::Others));
            bob.Send(Call("Receive_NotCharaExist", RpcNotCharaExist{.userId = 2, .time = 0}, RoomTarget::Others));
        }
        bob.Pump();
        if (RoomClient::MasterActorNumber() == 2) switchedAt = Time::Now() - entered;
    }
    EXPECT_GT(switchedAt, 15) << "not before 15 s without an avatar";
    EXPECT_LT(switchedAt, 18);
    EXPECT_FALSE(PhotonView_MultiPlay::IsMasterClient());
    const std::optional<Message> told = bob.Expect(kMasterSwitched);
    ASSERT_TRUE(told) << "Bob is told";
    EXPECT_EQ(told->actor, 2);

    // A client that is not the master leaves the room's clock alone, also before the lesson.
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    Game_Sunlight_TimeManager::SetDayTime(100);
    PhotonView_MultiPlay::Init(nullptr, true);
    EXPECT_FLOAT_EQ(Game_Sunlight_TimeManager::DayTime(), 100);
}

// A client that has not heard from the master for ten seconds takes the role when it is the one to take it; in the
// check right after a pause it counts itself as silent too, so a client paused before every check never does.
TEST_F(RoomObjectTest, AMasterSilentForTenSecondsLosesItsRoleToAClientThatWasNotJustPaused) {
    // The heartbeat counts the frames' simulated seconds; the server's own wait for a silent master, in real ones, is
    // held by the server's tests.
    sandbox::RoomServer server({.masterSilenceMilliseconds = 0});
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}}}));
    // Bob's join is told once Ann's finish of it has come back; the line below must be his.
    ASSERT_TRUE(StepUntilReal([] {
        return PhotonView_MultiPlay::CharaList().Contains(2) && !Store::m_chatList.empty() &&
               Store::m_chatList.back().Text.ends_with("が入室しました。");
    }));
    ASSERT_TRUE(PhotonView_MultiPlay::CharaList().Contains(1)) << "the own record, without which it is no successor";
    // With an avatar, or after 15 s without one it would be no successor either.
    PhotonView_MultiPlay::CurrentCharaData()->CharaMA = SceneObject::Create("Ann")->Add<Game_Chara_MA_MultiPlay>();
    RoomClient::SetMasterClient(2);
    ASSERT_TRUE(StepUntilReal([&] {
        bob.Pump();
        return RoomClient::MasterActorNumber() == 2;
    }));

    // Bob's last word; once the chat line after it has come, so has the word, and his silence counts from here.
    Store::m_chatList.clear();
    bob.Send(Call("Receive_Living", RpcLiving{.userId = 2}, RoomTarget::Others));
    bob.Send(Call("Func_ChatData", RpcChatData{.playerId = 2, .text = "quiet"}));
    ASSERT_TRUE(StepUntilReal([&] {
        bob.Pump();
        return !Store::m_chatList.empty();
    }));
    const auto frames = [&](float seconds, bool paused, const std::function<bool()>& until) {
        for (int frame = 0; frame < seconds / Frame::kDefaultLength; ++frame) {
            if (paused) World::NotifyPause(true);
            Step();
            bob.Pump();
            if (until()) return frame + 1;
        }
        return -1;
    };
    const auto switched = [] { return RoomClient::MasterActorNumber() != 2; };
    EXPECT_EQ(frames(20, true, switched), -1) << "paused before every check, it never counts itself alive";
    EXPECT_EQ(RoomClient::MasterActorNumber(), 2);
    const int after = frames(3, false, switched);
    ASSERT_GT(after, 0) << "a check without a pause finds the master silent";
    EXPECT_LE(after * Frame::kDefaultLength, 2 * PhotonView_MultiPlay::c_livingCheckTime + 0.1f)
        << "the pause since the last check counts in the next one, and the one after it asks";
    EXPECT_EQ(RoomClient::MasterActorNumber(), 1);
    EXPECT_TRUE(PhotonView_MultiPlay::IsMasterClient());
}

// Three players: Ann (this client, actor 1), Bob (2), whom Ann makes the master and who then falls silent, and Carl
// (3), who keeps speaking. Every client elects the non-master with the highest number among those it heard from within
// 10 s, that have a record and were less than 15 s without an avatar, skipping the inactive; only the one elected asks.
// SilentMaster says when, after Bob's last word, Ann became the master, or a negative number when she did not within
// 16 s.
class ElectionTest : public RoomObjectTest {
public:
    // With `carlUnplaced`, Ann and Bob have their room indices and Carl has none.
    float SilentMaster(bool carlHasRecord, bool carlDrops, bool carlUnplaced = false) {
        // The heartbeat counts the frames' simulated seconds; the server's own wait, in real ones, is held apart.
        sandbox::RoomServer server({.masterSilenceMilliseconds = 0});
        EnterMultiplayerRoom(server);
        PhotonView_MultiPlay::Init(nullptr, false);
        PhotonView_MultiPlay::CurrentCharaData()->CharaMA = SceneObject::Create("Ann")->Add<Game_Chara_MA_MultiPlay>();
        WireClient bob(server.Address(), "User_800"), carl(server.Address(), "User_900");
        bob.Enter(RoomClient::CurrentRoom()->name, 4, 60000);
        carl.Enter(RoomClient::CurrentRoom()->name, 4, 60000);
        if (carlUnplaced) {
            PhotonView_MultiPlay::Send_SetRoomIndex();
            bob.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 2}));
        }
        bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}}}));
        if (carlHasRecord) carl.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 3, .obj = {{"NM", "Carl"}}}));
        const auto pump = [&] {
            bob.Pump();
            if (!carlDrops) carl.Pump();
        };
        // Each join is told once Ann's finish of it has come back, so the count of lines below starts after them.
        const auto joinsTold = [] {
            return std::ranges::count_if(Store::m_chatList,
                                         [](const auto& line) { return line.Text.ends_with("が入室しました。"); });
        };
        EXPECT_TRUE(StepUntilReal([&] {
            pump();
            return PhotonView_MultiPlay::CharaList().Contains(2) &&
                   PhotonView_MultiPlay::CharaList().Contains(3) == carlHasRecord &&
                   joinsTold() == (carlHasRecord ? 2 : 1) && PhotonView_MultiPlay::IsFixedRoomIndex() == carlUnplaced &&
                   PhotonView_MultiPlay::IsFixedPlayerRoomIndex(2) == carlUnplaced;
        }));
        RoomClient::SetMasterClient(2);
        EXPECT_TRUE(StepUntilReal([&] {
            pump();
            return RoomClient::MasterActorNumber() == 2;
        }));
        // Bob's last word: once the chat line after it has come, so has the word.
        Store::m_chatList.clear();
        bob.Send(Call("Receive_Living", RpcLiving{.userId = 2}, RoomTarget::Others));
        bob.Send(Call("Func_ChatData", RpcChatData{.playerId = 2, .text = "quiet"}));
        EXPECT_TRUE(StepUntilReal([&] {
            pump();
            return !Store::m_chatList.empty();
        }));
        const float silentFrom = Time::Now();
        int frames = 0;
        // Carl speaks a few checks after Bob, so that his own silence would make him the one elected were he counted,
        // then drops.
        if (carlDrops) {
            while (Time::Now() - silentFrom < 2.5f) {
                Step();
                pump();
            }
            carl.Send(Call("Receive_Living", RpcLiving{.userId = 3}, RoomTarget::Others));
            carl.Send(Call("Func_ChatData", RpcChatData{.playerId = 3, .text = "bye"}));
            EXPECT_TRUE(StepUntilReal([&] {
                bob.Pump();
                carl.Pump();
                return Store::m_chatList.size() == 2;
            }));
            // The server lets him go once he has answered nothing for a moment; the frames wait for that, so that
            // the heartbeat's seconds do not run on meanwhile.
            const int peers = server.GetCounts().peers;
            carl.Close();
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                 server.GetCounts().peers == peers && std::chrono::steady_clock::now() < end;) {
                bob.Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(StepUntilReal([&] {
                bob.Pump();
                const RoomPlayer* player = RoomClient::Player(3);
                return player && player->isInactive;
            }));
        }
        while (Time::Now() - silentFrom < 16) {
            Step();
            if (++frames % 30 == 0 && !carlDrops) {
                carl.Send(Call("Receive_Living", RpcLiving{.userId = 3}, RoomTarget::Others));
                carl.Send(Call("Receive_NotCharaExist", RpcNotCharaExist{.userId = 3, .time = 0}, RoomTarget::Others));
            }
            pump();
            if (RoomClient::MasterActorNumber() == 1) return Time::Now() - silentFrom;
        }
        return -1;
    }
};

// Worked from the rule: Carl, who speaks, has a record and the higher number, is the one, so Ann leaves the asking to
// him. Without him she is, and asks at the first check that finds Bob's silence at 10 s, which comes nine to ten
// checks of a second after his last word.
TEST_F(ElectionTest, OfThreeTheHighestNumberIsElected) {
    EXPECT_LT(SilentMaster(true, false), 0) << "Ann asked for the role that is Carl's";
}

TEST_F(ElectionTest, APlayerStillLoadingIsNotElected) {
    const float asked = SilentMaster(false, false);
    EXPECT_GE(asked, 9.0f) << "not before the master has been silent for 10 s of checks";
    EXPECT_LE(asked, 11.0f);
}

TEST_F(ElectionTest, AnInactivePlayerIsNotElected) {
    const float asked = SilentMaster(true, true);
    EXPECT_GE(asked, 9.0f);
    EXPECT_LE(asked, 11.0f);
}

// The room server takes a successor with a place before one without, so the heartbeat does too: Ann, not Carl.
TEST_F(ElectionTest, OneWithItsRoomIndexComesBeforeAHigherNumberWithout) {
    const float asked = SilentMaster(true, false, true);
    EXPECT_GE(asked, 9.0f);
    EXPECT_LE(asked, 11.0f);
}

// The room server keeps its own count of the silence, in real time, so here the frames follow the clock. Ann made the
// room and gave every place; Carl, the higher number, has his and speaks, but is still loading: no record of his has
// come. Ann is the one the heartbeat elects, and the server gives her the role rather than refuse her and hand it to
// Carl.
TEST_F(ElectionTest, TheOneElectedOverAPlayerStillLoadingGetsTheRoleFromTheServer) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    PhotonView_MultiPlay::CurrentCharaData()->CharaMA = SceneObject::Create("Ann")->Add<Game_Chara_MA_MultiPlay>();
    PhotonView_MultiPlay::Send_SetRoomIndex();
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::IsFixedRoomIndex(); }));
    WireClient bob(server.Address(), "User_800"), carl(server.Address(), "User_900");
    bob.Enter(RoomClient::CurrentRoom()->name, 4, 60000);
    carl.Enter(RoomClient::CurrentRoom()->name, 4, 60000);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 3; }));
    bob.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 2}));
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}}}));
    carl.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 3}));
    const auto pump = [&] {
        bob.Pump();
        carl.Pump();
    };
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return PhotonView_MultiPlay::CharaList().Contains(2) && PhotonView_MultiPlay::IsFixedPlayerRoomIndex(2) &&
               PhotonView_MultiPlay::IsFixedPlayerRoomIndex(3);
    }));
    ASSERT_FALSE(PhotonView_MultiPlay::CharaList().Contains(3));
    RoomClient::SetMasterClient(2);
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return RoomClient::MasterActorNumber() == 2;
    }));
    Store::m_chatList.clear();
    bob.Send(Call("Receive_Living", RpcLiving{.userId = 2}, RoomTarget::Others));
    bob.Send(Call("Func_ChatData", RpcChatData{.playerId = 2, .text = "quiet"}));
    ASSERT_TRUE(StepUntilReal([&] {
        pump();
        return !Store::m_chatList.empty();
    }));
    const auto lastWord = std::chrono::steady_clock::now();
    const float silentFrom = Time::Now();
    std::vector<int> masters;
    auto carlSpoke = lastWord;
    while (std::chrono::steady_clock::now() - lastWord < std::chrono::seconds(16)) {
        const float real = std::chrono::duration<float>(std::chrono::steady_clock::now() - lastWord).count();
        while (Time::Now() - silentFrom < real) Step();
        if (std::chrono::steady_clock::now() - carlSpoke > std::chrono::milliseconds(500)) {
            carl.Send(Call("Receive_Living", RpcLiving{.userId = 3}, RoomTarget::Others));
            carlSpoke = std::chrono::steady_clock::now();
        }
        pump();
        if (const int master = RoomClient::MasterActorNumber(); masters.empty() || masters.back() != master)
            masters.push_back(master);
        if (masters.back() != 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(masters, (std::vector<int>{2, 1})) << "Ann asked; the role went elsewhere or nowhere";
}

// The next dungeon job reads what the last one wrote, so a job's own writes, its player's floor and the floor's seed,
// reach the others before its end does rather than whenever the sync scheduler would have sent them.
TEST_F(RoomObjectTest, ADungeonJobsWritesReachTheOthersBeforeItsEnd) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}}}));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    Step(12);
    bob.Collect(200);

    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    own->SetDungeonID(10001);
    own->SetFloorID(1);
    const Ref<MultiPlay_DungeonData> dungeon = MakeRef<MultiPlay_DungeonData>(10001);
    Store::m_dungeonList[10001] = dungeon;
    dungeon->SetSeed(1, 4321);
    PhotonView_MultiPlay::Send_CoroutineEnd(0, own->ID(), 10001, 1);
    Step(2);
    const std::deque<Message> sent = bob.CollectUntil(
        [](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived, "Receive_CoroutineEnd") > 0; });
    const auto at = [&](const std::function<bool(const Message&)>& wanted) {
        return std::ranges::find_if(sent, wanted) - sent.begin();
    };
    const auto end = at([](const Message& m) { return m.name == "Receive_CoroutineEnd"; });
    const auto floor = at([](const Message& m) {
        const Ref<RpcCharaData> record =
            m.name == "Receive_CharaData" ? VORN::VornUtil::Analysis<Ref<RpcCharaData>>(m.data) : nullptr;
        return record && record->obj.At("DI").ToInt() == 10001 && record->obj.At("FI").ToInt() == 1;
    });
    const auto seed = at([](const Message& m) {
        const Ref<RpcDungeonData> record =
            m.name == "Receive_DungeonData" ? VORN::VornUtil::Analysis<Ref<RpcDungeonData>>(m.data) : nullptr;
        return record && record->key == 10001 && record->obj.At("001").ToInt() == 4321;
    });
    ASSERT_LT(end, std::ssize(sent));
    EXPECT_LT(floor, end) << "the player's dungeon and floor";
    EXPECT_LT(seed, end) << "the floor's seed";
}

// A full copy of a dungeon's record goes to the one who asks for it, and a move into or out of a dungeon joins the
// queue, only on that player's own word.
TEST_F(RoomObjectTest, ADungeonCopyOrMoveIsTakenOnlyFromThePlayerItNames) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    Store::m_dungeonList[10001] = MakeRef<MultiPlay_DungeonData>(10001);
    WireClient bob(server.Address(), "User_800"), eve(server.Address(), "User_900");
    const int bobActor = bob.Enter(RoomClient::CurrentRoom()->name).actor;
    const int eveActor = eve.Enter(RoomClient::CurrentRoom()->name).actor;
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = bobActor, .obj = {{"NM", "Bob"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([&] { return PhotonView_MultiPlay::CharaList().Contains(bobActor); }));
    bob.Collect(200);

    const auto ask = [&](int playerId) {
        eve.Send(Call("Receive_RequestDungeonData", RpcRequestDungeonData{.key = 10001, .playerId = playerId},
                      RoomTarget::Others));
    };
    ask(bobActor);
    eve.Send(Call("Receive_Dungeon", RpcDungeon{.charaID = bobActor, .dungeonID = 10001, .dungeonFloor = 1}));
    eve.Send(Call("Receive_DungeonExit", RpcDungeonExit{.charaID = bobActor, .dungeonID = 10001, .dungeonFloor = 1}));
    ask(eveActor);
    std::vector<int> answeredFor;
    ASSERT_TRUE(StepUntilReal([&] {
        for (const Message& m : bob.Collect(0))
            if (m.op == kCallArrived && m.name == "Receive_PerfectDungeonData")
                answeredFor.push_back(VORN::VornUtil::Analysis<Ref<RpcPerfectDungeonData>>(m.data)->playerId);
        return !answeredFor.empty();
    }));
    EXPECT_EQ(answeredFor, std::vector<int>{eveActor}) << "a copy asked for in another's name";
    EXPECT_TRUE(Store::m_coroutineList.empty()) << "a move in another's name";
}

// A shared enemy looks its battle up anew each frame: once the battle it stood in is over without its death, as when
// every player escaped, the enemy may be met again.
TEST_F(RoomObjectTest, ASharedEnemyIsFreeAgainTheFrameAfterItsBattleEnds) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{1203}}, {"OP", 1}, {"IDR", true}});
    Store::m_enemyList[1203] = enemy;
    const auto battle = MakeRef<MultiPlay_BattleData>(ValueMap{{"EI", int64_t{1203}}});
    const auto owner = MakeRef<MultiPlay_BattleCharaData>(PhotonView_MultiPlay::PlayerID());
    owner->SetIsOwner(true);
    battle->CharaList[PhotonView_MultiPlay::PlayerID()] = owner;
    Store::m_battleList[7] = battle;
    Step(2);
    ASSERT_TRUE(enemy->IsBattle()) << "the enemy stands in its battle";
    battle->SetData("IF", true);
    Step(2);
    EXPECT_FALSE(enemy->IsBattle()) << "the ended battle still held it";
    Store::m_battleList.Remove(7);
}

// Every five seconds the room's records are held against its players: a record of a player who is not in the room is
// leaving and loses its index, and the master writes the user list of the active records, which also brings back one
// that a player's own word took back after the room had given it up.
TEST_F(RoomObjectTest, ThePlayerCheckMarksTheVanishedAndKeepsTheUserListTrue) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800");
    bob.Enter(RoomClient::CurrentRoom()->name);
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}, {"UID", int64_t{800}}}}));
    const auto userList = [] {
        return std::string(
            RoomClient::RoomProperties().At(GameDefine::GetPhotonHashKey(EPhotonHashKey::eUserIDList)).AsText());
    };
    ASSERT_TRUE(StepUntilReal([&] { return userList() == "700,800,"; }));

    const Ref<MultiPlay_CharaData> bobs = PhotonView_MultiPlay::CharaList().At(2);
    ASSERT_TRUE(bobs);
    bobs->SetIsLeaving(true);
    PhotonView_MultiPlay::UpdateUserIdList();
    ASSERT_EQ(userList(), "700,");
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"NM", "Bob"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([&] { return bobs->IsActive(); })) << "Bob's own word takes his record back";
    EXPECT_TRUE(StepUntilReal([&] { return userList() == "700,800,"; })) << "the next check lists him again";

    const auto ghost = MakeRef<MultiPlay_CharaData>();
    ghost->UpdateFromDictionary({{"NM", "Gone"}, {"UID", int64_t{777}}});
    PhotonView_MultiPlay::CharaList()[7] = ghost;
    RoomClient::RoomProperties()[GameDefine::GetRoomIndexHashKey(7)] = 3;
    ASSERT_TRUE(StepUntilReal([&] { return ghost->IsLeaving(); })) << "player 7 is not in the room";
    EXPECT_FALSE(RoomClient::RoomProperties().Contains(GameDefine::GetRoomIndexHashKey(7)));
    EXPECT_EQ(userList(), "700,800,");
}

// A player who comes back before its record has reached this client is handed the room's records as any other is, a
// battle under way whole, and no record of it is made up here.
TEST_F(RoomObjectTest, APlayerBackBeforeItsRecordCameIsHandedTheRoomsRecords) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800");
    const int actor = bob.Enter(RoomClient::CurrentRoom()->name).actor;
    ASSERT_TRUE(StepUntilReal([&] { return RoomClient::Player(actor) != nullptr; }));
    ASSERT_FALSE(PhotonView_MultiPlay::CharaList().Contains(actor));
    // A battle under way, all of whose values the room has been sent before.
    const auto battle = MakeRef<MultiPlay_BattleData>(ValueMap{{"ID", 3}, {"AR", 12}});
    battle->ToDictionary(true);
    Store::m_battleList[3] = battle;
    bob.Collect(0);
    RoomClient::Events().playerActiveChanged.Fire(actor);
    ASSERT_TRUE(StepUntilReal([&] {
        return std::ranges::any_of(bob.Arrived(), [](const Message& m) {
            return m.op == kCallArrived && m.name == "Receive_CharaData" && m.actor == 1;
        });
    })) << "the master's own record";
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(actor));
    const auto sent = std::ranges::find_if(
        bob.Arrived(), [](const Message& m) { return m.op == kCallArrived && m.name == "Receive_BattleData_Update"; });
    ASSERT_NE(sent, bob.Arrived().end()) << "the battle under way";
    const auto record = VORN::VornUtil::Analysis<Ref<RpcBattleData>>(sent->data);
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->obj.Contains("ID") && record->obj.Contains("AR")) << "the whole of it";
    EXPECT_EQ(record->obj.At("ID").ToInt(), 3);
    EXPECT_EQ(record->obj.At("AR").ToInt(), 12);
}

// The master serves each player's index once: a second request, made before the first was served, is dropped once the
// index stands, rather than moving the player to the next free index.
TEST_F(RoomObjectTest, ARoomIndexAskedForTwiceIsServedOnce) {
    EnterRoom(true, false);
    PhotonView_MultiPlay::Send_SetRoomIndex();
    PhotonView_MultiPlay::Send_SetRoomIndex();
    ASSERT_TRUE(StepUntil([] { return PhotonView_MultiPlay::IsFixedRoomIndex(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Store::m_assignIdxQue.empty() && !Store::m_assignIdxNow; }, 20));
    Step(3);
    EXPECT_EQ(PhotonView_MultiPlay::CurrentRoomIndex(), 0);
}

// A finished leave frees the leaver's record, which the next player check then removes, tells every bar to refresh,
// and takes the leaver's index out of this client's copy of the room.
TEST_F(RoomObjectTest, AFinishedLeaveLetsTheNextCheckRemoveTheRecordAndRefreshesTheBars) {
    EnterRoom(true, false);
    const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
    own->SetUserID(700);
    Store::m_charaList[1] = own;
    const auto leaver = MakeRef<MultiPlay_CharaData>(5, 0);
    leaver->SetUserID(800);
    leaver->SetIsLeaving(true);
    leaver->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave)] = true;
    Store::m_charaList[5] = leaver;
    RoomClient::RoomProperties()[GameDefine::GetRoomIndexHashKey(5)] = 2;
    RoomClient::SetRoomProperties({{GameDefine::GetPhotonHashKey(EPhotonHashKey::eUserIDList), "700,800,"}});
    Step();
    own->IsUpdateInfoUI = false;
    leaver->IsUpdateInfoUI = false;

    Store::m_leaveCharaQue.push_back(5);
    ASSERT_TRUE(StepUntil([] { return Store::m_leaveCharaQue.empty() && !Store::m_leaveCharaNow; }, 10));
    EXPECT_FALSE(leaver->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave)]);
    EXPECT_TRUE(own->IsUpdateInfoUI);
    EXPECT_TRUE(leaver->IsUpdateInfoUI);
    EXPECT_FALSE(RoomClient::RoomProperties().Contains(GameDefine::GetRoomIndexHashKey(5)));
    EXPECT_EQ(RoomClient::RoomProperties().At(GameDefine::GetPhotonHashKey(EPhotonHashKey::eUserIDList)).AsText(),
              "700,")
        << "the lobby no longer lists the leaver";
    EXPECT_TRUE(Store::m_charaList.Contains(5)) << "until the next check";
    StepSeconds(5.5f);
    EXPECT_FALSE(Store::m_charaList.Contains(5));
    EXPECT_TRUE(Store::m_charaList.Contains(1));
}

// The master hands an enemy whose owner is gone or inactive to the first active player on its floor, in the list's
// order, which may be the master itself; a present owner keeps it. An enemy of this client's on a floor it has left
// ends.
TEST_F(RoomObjectTest, TheMasterHandsAnOrphanedEnemyToTheFirstPlayerOnItsFloor) {
    EnterRoom(true, false);
    constexpr int kDungeon = 5, kFloor = 2;
    struct Case {
        const char* what;
        int owner;
        bool ownerLeaving;
        std::vector<std::pair<int, int>> players;  // number and floor, in the list's order; 1 is this client
        int expected;
    };
    const Case cases[] = {
        {"an owner who left, another first on the floor", 7, false, {{3, kFloor}, {1, kFloor}}, 3},
        {"an owner who left, this client first", 7, false, {{1, kFloor}, {3, kFloor}}, 1},
        {"one first in the list but on another floor", 7, false, {{3, kFloor + 1}, {1, kFloor}}, 1},
        {"a present owner", 3, false, {{1, kFloor}, {3, kFloor}}, 3},
        {"an owner who is leaving", 3, true, {{3, kFloor}, {4, kFloor}, {1, kFloor}}, 4},
    };
    for (const Case& test : cases) {
        Store::m_charaList.Clear();
        Store::m_enemyList.Clear();
        for (const auto& [id, floor] : test.players) {
            const auto chara = MakeRef<MultiPlay_CharaData>(id, 0);
            chara->SetDungeonID(kDungeon);
            chara->SetFloorID(floor);
            if (id == test.owner && test.ownerLeaving) chara->SetIsLeaving(true);
            Store::m_charaList[id] = chara;
        }
        const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"DI", kDungeon}, {"FI", kFloor}, {"OP", test.owner}});
        Store::m_enemyList[1] = enemy;
        Step(2);
        EXPECT_EQ(enemy->OwnerPlayer(), test.expected) << test.what;
        EXPECT_FALSE(enemy->IsDead()) << test.what;
    }

    Store::m_enemyList.Clear();
    const auto mine = MakeRef<MultiPlay_EnemyData>(ValueMap{{"DI", kDungeon}, {"FI", kFloor + 1}, {"OP", 1}});
    const auto theirs = MakeRef<MultiPlay_EnemyData>(ValueMap{{"DI", kDungeon}, {"FI", kFloor + 1}, {"OP", 4}});
    Store::m_enemyList[1] = mine;
    Store::m_enemyList[2] = theirs;
    Step(2);
    EXPECT_TRUE(mine->IsDead()) << "this client's enemy on a floor it is not on";
    EXPECT_FALSE(theirs->IsDead());

    // An enemy of another day is not shown, and so not handed on, in the fairies' area outside a dungeon alone.
    const struct {
        bool fairies;
        int dungeon;
        int date;
        bool handed;
    } days[] = {{true, 0, 9, false}, {true, kDungeon, 9, true}, {false, 0, 9, true}, {true, 0, 0, true}};
    for (const auto& day : days) {
        Game_MA_GateManager::s_iLatestAreaId = day.fairies ? Game_MA_GateManager::sc_iFairyAreaId : 12;
        Store::m_charaList.Clear();
        Store::m_enemyList.Clear();
        const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
        own->SetDungeonID(day.dungeon);
        own->SetFloorID(kFloor);
        Store::m_charaList[1] = own;
        const auto enemy =
            MakeRef<MultiPlay_EnemyData>(ValueMap{{"DI", day.dungeon}, {"FI", kFloor}, {"OP", 7}, {"DT", day.date}});
        Store::m_enemyList[1] = enemy;
        Step(2);
        EXPECT_EQ(enemy->OwnerPlayer(), day.handed ? 1 : 7)
            << "fairies " << day.fairies << ", dungeon " << day.dungeon << ", date " << day.date;
    }
    Game_MA_GateManager::s_iLatestAreaId = 12;
}

// A repair of a lost connection keeps the own record, hidden for two seconds, and the world's records for the room it
// rejoins, without their objects: the others' records and the battles come again from the room, and the gimmicks
// spawn again. An ordinary entry saves the party's state and starts the store afresh.
TEST_F(RoomObjectTest, ARepairKeepsTheOwnRecordAndTheWorldWhileAnOrdinaryEntryStartsAfresh) {
    const auto fill = [] {
        const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
        own->SetUserID(700);
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetDF(104);
        member->SetHPMax(300);
        member->SetHP(120);
        own->MemberList[0] = member;
        Store::m_charaList[1] = own;
        const auto other = MakeRef<MultiPlay_CharaData>(2, 0);
        other->SetUserID(800);
        Store::m_charaList[2] = other;
        Store::m_battleList[1] = MakeRef<MultiPlay_BattleData>(1);
        const auto gimmick = MakeRef<MultiPlay_GimmickData>(ValueMap{{"IEN", false}});
        gimmick->IsCreated = true;
        Store::m_gimmickList[1] = gimmick;
        Store::m_assignIdxQue = {2};
        Store::m_roomIndex = 1;
        return std::pair(own, gimmick);
    };
    PhotonManager::SetIsTimeOut_Log(true);
    const auto [own, gimmick] = fill();
    Store::Init();
    ASSERT_EQ(Store::m_charaList.Count(), 1);
    EXPECT_EQ(Store::m_charaList.At(1), own);
    EXPECT_FLOAT_EQ(own->InvisibleTime, 2.0f);
    EXPECT_EQ(Store::m_battleList.Count(), 0);
    EXPECT_TRUE(gimmick->IsEnable());
    EXPECT_FALSE(gimmick->IsCreated);
    EXPECT_EQ(Store::m_assignIdxQue, std::vector<int>{2}) << "the queues stay";
    EXPECT_EQ(Store::m_roomIndex, 1);

    PhotonManager::SetIsTimeOut_Log(false);
    Store::ClearMemberState();
    fill();
    Store::Init();
    EXPECT_EQ(Store::m_charaList.Count(), 0);
    EXPECT_EQ(Store::m_gimmickList.Count(), 0);
    EXPECT_TRUE(Store::m_assignIdxQue.empty());
    EXPECT_EQ(Store::m_roomIndex, -1);
    EXPECT_EQ(Store::GetMemberState(SyncData_MultiPlay::eMemberSaveState::HP, 104), 120)
        << "the party's state is saved";
    EXPECT_EQ(Store::GetMemberState(SyncData_MultiPlay::eMemberSaveState::HPMax, 104), 300);
    EXPECT_EQ(Store::GetMemberState(SyncData_MultiPlay::eMemberSaveState::HP, 105), -1) << "nothing saved for it";
    Store::SetMemberState(SyncData_MultiPlay::eMemberSaveState::HP, 105, -5);
    EXPECT_EQ(Store::GetMemberState(SyncData_MultiPlay::eMemberSaveState::HP, 105), 0) << "never below zero";
    Store::ClearMemberState();
}

// A player who leaves the room from a dungeon gives the dungeon up once someone who stays is outside it, and its floor
// passes to whoever stays there; with everyone else in the same dungeon the dungeon stays.
TEST_F(RoomObjectTest, ALeaverInADungeonGivesItUpOnlyWhenSomeoneWhoStaysIsOutside) {
    EnterRoom(true, false);
    constexpr int kDungeon = 20001, kLeaver = 5, kStays = 6;
    for (const auto [othersDungeon, enabled] : {std::pair(0, false), std::pair(kDungeon, true)}) {
        Store::m_dungeonList.Clear();
        Store::m_enemyList.Clear();
        const auto dungeon = MakeRef<MultiPlay_DungeonData>(kDungeon);
        dungeon->SetIsEnable(true);
        dungeon->SetSeed(2, 99);
        Store::m_dungeonList[kDungeon] = dungeon;
        const auto leaver = MakeRef<MultiPlay_CharaData>(kLeaver, 0);
        leaver->SetDungeonID(kDungeon);
        leaver->SetFloorID(2);
        leaver->SetIsLeaving(true);
        leaver->IsAccess[static_cast<int>(MultiPlay_CharaData::eCharaAccess::Leave)] = true;
        Store::m_charaList[kLeaver] = leaver;
        const auto stays = MakeRef<MultiPlay_CharaData>(kStays, 0);
        stays->SetDungeonID(othersDungeon);
        stays->SetFloorID(othersDungeon ? 2 : 0);
        Store::m_charaList[kStays] = stays;
        const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"DI", kDungeon}, {"FI", 2}, {"OP", kLeaver}});
        Store::m_enemyList[1] = enemy;

        Store::m_leaveCharaQue.push_back(kLeaver);
        ASSERT_TRUE(StepUntil([] { return Store::m_leaveCharaQue.empty() && !Store::m_leaveCharaNow; }, 10));
        EXPECT_EQ(dungeon->IsEnable(), enabled) << "the other in dungeon " << othersDungeon;
        if (othersDungeon) {
            EXPECT_EQ(enemy->OwnerPlayer(), kStays) << "the floor passes to who stays on it";
            EXPECT_EQ(dungeon->GetSeed(2), 99);
        } else {
            EXPECT_TRUE(enemy->IsDead()) << "nobody stays on the floor";
        }
    }
}

// A rogue peer may write only what is its own: another's record, an enemy it does not own, a heal that takes HP, a
// number that is not finite and a cancel of a gimmick that another holds all change nothing.
TEST_F(RoomObjectTest, APeerChangesOnlyWhatIsItsOwn) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const auto member = MakeRef<MultiPlay_CharaMemberData>();
    member->SetHPMax(100);
    member->SetHP(50);
    own->MemberList[0] = member;
    const auto enemy =
        MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{1203}}, {"OP", 1}, {"PS", Value(Vec3(1, 0, 1))}});
    Store::m_enemyList[1203] = enemy;
    const auto gimmick =
        MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", int64_t{901}}, {"NO", 9}, {"IEN", true}, {"EC", 2}});
    Store::m_gimmickList[901] = gimmick;

    WireClient bob(server.Address(), "User_800"), eve(server.Address(), "User_900");
    bob.Enter(RoomClient::CurrentRoom()->name);
    eve.Enter(RoomClient::CurrentRoom()->name);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 3; }));
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"NM", "Bob"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));

    const Value nan(ValueList{Value(std::nanf("")), Value(0.0f), Value(0.0f)});
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"NM", "Eve's Bob"}}}, RoomTarget::Others));
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = 1, .obj = {{"NM", "Eve's Ann"}}}, RoomTarget::Others));
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = 3, .obj = {{"PO", nan}}}, RoomTarget::Others));
    eve.Send(Call("Receive_EnemyData", RpcEnemyData{.key = 1203, .obj = {{"OP", 3}, {"PS", Value(Vec3(9, 0, 9))}}},
                  RoomTarget::Others));
    bob.Send(Call("Receive_EnemyData", RpcEnemyData{.key = 1203, .obj = {{"OP", 2}}}, RoomTarget::Others));
    eve.Send(Call("Receive_EnemyData", RpcEnemyData{.key = 77, .obj = {{"OP", 1}}}, RoomTarget::Others));
    eve.Send(Call("Receive_CharaItemUse", RpcCharaItemUse{.charaID = 2, .healHpRate = {1.0f}, .range = 1}));
    eve.Send(
        Call("Receive_CharaItemUse", RpcCharaItemUse{.charaID = 3, .healHpRate = {-0.4f}, .range = 1, .others = true}));
    eve.Send(Call("Func_GimmickReserveListAdd", RpcGimmickReserveListAdd{.charaID = 0, .gimmickID = 901}));
    Step(30);
    StepUntilReal([] { return false; }, 1);

    EXPECT_EQ(PhotonView_MultiPlay::CharaList().At(2)->Name(), "Bob");
    EXPECT_EQ(own->Name(), "Ann") << "the own record is never written from outside";
    // A player whom the room had taken for gone, as after a drop, comes back on its own word, not on another's.
    PhotonView_MultiPlay::CharaList().At(2)->SetIsLeaving(true);
    PhotonView_MultiPlay::CharaList().At(2)->IsAccess[0] = true;
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"ILE", false}}}, RoomTarget::Others));
    StepUntilReal([] { return false; }, 1);
    EXPECT_TRUE(PhotonView_MultiPlay::CharaList().At(2)->IsLeaving());
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"FI", 3}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return !PhotonView_MultiPlay::CharaList().At(2)->IsLeaving(); }));
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().At(2)->IsAccess[0]);
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(3));
    EXPECT_EQ(enemy->OwnerPlayer(), 1);
    EXPECT_EQ(enemy->Position(), Vec3(1, 0, 1));
    EXPECT_FALSE(Store::m_enemyList.Contains(77)) << "a new enemy named for another owner";
    EXPECT_EQ(member->HP(), 50) << "neither a heal in another's name nor one that takes HP";
    // A neighbour's own heal reaches the party, but one whose rates would take HP, or that has more rates than an
    // item gives, is dropped whole.
    const auto heal = [&](List<float> rates) {
        bob.Send(Call("Receive_CharaItemUse",
                      RpcCharaItemUse{.charaID = 2, .healHpRate = std::move(rates), .range = 1, .others = true}));
    };
    heal({-0.4f});
    heal({std::nanf("")});
    heal(List<float>::Filled(9, 0.1f));
    heal({0.2f});
    ASSERT_TRUE(StepUntilReal([&] { return member->HP() != 50; }));
    EXPECT_EQ(member->HP(), 70) << "only the last heal";
    EXPECT_EQ(gimmick->ExecCharaID(), 2) << "a cancel frees only what its sender holds";
    EXPECT_TRUE(Store::m_gimmickReserveList.empty()) << "the entry was handled";

    // The holder's own cancel gives the gimmick back.
    bob.Send(Call("Func_GimmickReserveListAdd", RpcGimmickReserveListAdd{.charaID = 0, .gimmickID = 901}));
    ASSERT_TRUE(StepUntilReal([&] { return gimmick->ExecCharaID() == 0; }));

    // Two ask for the free gimmick: the first in the server's order gets it, and the other's execution does nothing.
    PhotonView_MultiPlay::CharaList()[3] = MakeRef<MultiPlay_CharaData>(3, 0);
    gimmick->ExecWaitTime = 9;
    eve.Send(Call("Func_GimmickReserveListAdd", RpcGimmickReserveListAdd{.charaID = 3, .gimmickID = 901}));
    bob.Send(Call("Func_GimmickReserveListAdd", RpcGimmickReserveListAdd{.charaID = 2, .gimmickID = 901}));
    ASSERT_TRUE(StepUntilReal([&] { return Store::m_gimmickReserveList.empty() && gimmick->ExecCharaID() != 0; }));
    StepUntilReal([] { return false; }, 1);
    // Which of the two the server passes on first depends on their connections; the other one loses.
    const auto holder = gimmick->ExecCharaID();
    ASSERT_TRUE(holder == 3 || holder == 2) << holder;
    EXPECT_EQ(gimmick->ExecWaitTime, 0) << "a new holder's wait starts afresh";
    WireClient& loser = holder == 3 ? bob : eve;
    loser.Send(Call("Func_GimmickExec", RpcGimmickExec{.charaID = holder == 3 ? 2 : 3, .gimmickID = 901}));
    StepUntilReal([] { return false; }, 1);
    EXPECT_FALSE(gimmick->IsExec());
    EXPECT_EQ(gimmick->ExecCharaID(), holder);

    // A battle record that does not fit leaves the stored one as it was, and a new battle comes only from the player
    // who met its enemy, under its own number, so that no one player fills the table.
    const auto battle = MakeRef<MultiPlay_BattleData>(ValueMap{{"BLT", 4}});
    Store::m_battleList[5] = battle;
    WireClient mal(server.Address(), "User_990");
    const int malActor = mal.Enter(RoomClient::CurrentRoom()->name).actor;
    const Value shortVector(ValueList{Value(1.0f), Value(2.0f)});
    mal.Send(Call("Receive_BattleData_Update", RpcBattleData{.key = 5, .obj = {{"BLT", 9}, {"PS", shortVector}}},
                  RoomTarget::Others));
    const int before = Store::m_battleList.Count();
    for (int key = 100; key < 100 + Store::kMaxRecordsPerKind; ++key)
        mal.Send(Call("Receive_BattleData", RpcBattleData{.key = key, .obj = {{"BLT", 1}}}, RoomTarget::Others));
    mal.Send(Call("Receive_BattleData", RpcBattleData{.key = malActor, .obj = {{"BLT", 1}}}, RoomTarget::Others));
    // So many calls wait for the server's acknowledgements: the sender takes them in while the frames go on.
    ASSERT_TRUE(StepUntilReal(
        [&] {
            mal.Pump();
            return Store::m_battleList.Contains(malActor);
        },
        20))
        << Store::m_battleList.Count();
    EXPECT_EQ(battle->BattleLogTurn(), 4);
    EXPECT_EQ(Store::m_battleList.Count(), before + 1);
}

// A record sent under another entry's key, an effect that names another player or kind than its entry, and a chat line
// of no kind are dropped whole; the same records under their own keys are taken.
TEST_F(RoomObjectTest, RecordsUnderAnotherEntrysKeyAndLinesOfNoKindAreDropped) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient eve(server.Address(), "User_900");
    const int actor = eve.Enter(RoomClient::CurrentRoom()->name).actor;
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = actor, .obj = {{"NM", "Eve"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([&] { return PhotonView_MultiPlay::CharaList().Contains(actor); }));
    Store::m_chatList.clear();

    const int own = MultiPlay_FieldEffectData::GetIndex_LinkChara(actor, 5);
    const int other = MultiPlay_FieldEffectData::GetIndex_LinkChara(actor, 6);
    const auto effect = [&](int key, int chara, int kind) {
        eve.Send(Call("Receive_EffectData",
                      RpcEffectData{.key = key, .obj = {{"IX", key}, {"CI", chara}, {"EI", kind}}},
                      RoomTarget::Others));
    };
    effect(other, 1, 6);
    effect(other + 1, actor, 6);
    eve.Send(Call("Func_GimmickData", RpcGimmickData{.key = 902, .obj = {{"ID", int64_t{901}}, {"IEN", true}}},
                  RoomTarget::Others));
    eve.Send(Call("Receive_EnemyData", RpcEnemyData{.key = 1300, .obj = {{"ID", int64_t{1203}}, {"OP", actor}}},
                  RoomTarget::Others));
    eve.Send(Call("Func_ChatData", RpcChatData{.playerId = actor, .type = 7, .text = "a"}));
    eve.Send(Call("Func_ChatData", RpcChatData{.playerId = actor, .type = 0, .text = "b", .situation = -1}));
    // Calls of one sender keep their order: once these have come, so have those before them.
    effect(own, actor, 5);
    eve.Send(Call("Receive_EnemyData", RpcEnemyData{.key = 1203, .obj = {{"ID", int64_t{1203}}, {"OP", actor}}},
                  RoomTarget::Others));
    eve.Send(Call("Func_ChatData", RpcChatData{.playerId = actor, .type = 0, .text = "c", .situation = 2}));
    ASSERT_TRUE(StepUntilReal([&] {
        return !Store::m_chatList.empty() && Store::m_effectList.Contains(own) && Store::m_enemyList.Contains(1203);
    }));

    EXPECT_FALSE(Store::m_effectList.Contains(other)) << "it follows another player";
    EXPECT_FALSE(Store::m_effectList.Contains(other + 1)) << "of another kind";
    EXPECT_FALSE(Store::m_gimmickList.Contains(902));
    EXPECT_FALSE(Store::m_enemyList.Contains(1300));
    ASSERT_EQ(Store::m_chatList.size(), 1u);
    EXPECT_EQ(Store::m_chatList.back().Text, "c");
}

// The room's own notes are the master's: a member's system line is dropped unless it tells, under its own name, that it
// entered a dungeon, and its phrases stay phrases. A join whose record the game cannot show, under a name longer than
// enrolment takes, is not served: no record, no list entry, no note that someone came in.
TEST_F(RoomObjectTest, AMemberSpeaksNotForTheRoomAndAJoinThatCannotBeShownIsNotServed) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    PhotonView_MultiPlay::Init(nullptr, false);
    const std::string room = RoomClient::CurrentRoom()->name;
    WireClient eve(server.Address(), "User_900"), bob(server.Address(), "User_800");
    ASSERT_EQ(eve.Enter(room).actor, 2);
    ASSERT_EQ(bob.Enter(room).actor, 3);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 3; }));
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = {{"NM", "Eve"}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().Contains(2); }));
    Store::m_chatList.clear();

    const struct {
        int type;
        const char* text;
        bool shown;
    } lines[] = {
        {2, "Bobが退室しました。", false},         {2, "サーバーとの接続が切れました。タイトルに戻ります。", false},
        {2, "Bobが深い洞窟に入りました。", false}, {2, "Eveが入室しました。", false},
        {2, "Eveがに入りました。", false},         {2, "Eveが深い洞窟に入りました。", true},
        {0, "Bobが退室しました。", true}};
    for (const auto& line : lines)
        eve.Send(
            Call("Func_ChatData", RpcChatData{.playerId = 2, .type = line.type, .text = line.text, .userId = 900}));
    eve.Send(Call("Func_ChatData", RpcChatData{.playerId = 2, .type = 0, .text = "end"}));
    ASSERT_TRUE(StepUntilReal([] { return !Store::m_chatList.empty() && Store::m_chatList.back().Text == "end"; }));
    std::vector<std::pair<int, std::string>> shown;
    for (const auto& line : Store::m_chatList) shown.emplace_back(line.Type, line.Text);
    std::vector<std::pair<int, std::string>> expected;
    for (const auto& line : lines)
        if (line.shown) expected.emplace_back(line.type, line.text);
    expected.emplace_back(0, "end");
    EXPECT_EQ(shown, expected);

    // Bob's joins under a name of eleven characters and with a place that is no vector are refused; with a name of ten
    // he comes in, and the master tells the room once.
    Store::m_chatList.clear();
    const auto joinAs = [&](ValueMap obj) {
        obj["UID"] = Value(int64_t{800});
        bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 3, .obj = obj}));
    };
    bob.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 3}));
    joinAs({{"NM", "ボブ（GM）運営からの"}});
    joinAs({{"NM", "Bob"}, {"PO", ValueList{1, 2}}});
    // Blank records, as a rogue's join with no record before it: none of them makes a nameless player.
    joinAs({});
    joinAs({{"NM", ""}});
    joinAs({{"ZZ", 1}});
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 3, .obj = {{"", Value()}}}));
    Step(20);
    bob.Send(Call("Func_ChatData", RpcChatData{.playerId = 3, .type = 0, .text = "waited"}));
    ASSERT_TRUE(StepUntilReal([] { return !Store::m_chatList.empty() && Store::m_chatList.back().Text == "waited"; }));
    Step(20);
    EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(3)) << "served as a blank";
    EXPECT_TRUE(Store::m_joinCharaQue.empty());
    EXPECT_EQ(Store::m_chatList.size(), 1u) << Store::m_chatList.front().Text;
    joinAs({{"NM", "ボブ（GM）運営から"}});
    ASSERT_TRUE(StepUntilReal([] {
        const Ref<MultiPlay_CharaData> bobs = PhotonView_MultiPlay::CharaList().At(3);
        return bobs && bobs->IsJoinServed && Store::m_chatList.size() == 2;
    }));
    EXPECT_EQ(std::string(PhotonView_MultiPlay::CharaList().At(3)->Name()), "ボブ（GM）運営から");
    EXPECT_EQ(Store::m_chatList.back().Type, static_cast<int>(eChatType::System));
    // A record of his later that takes a longer name is dropped whole.
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 3, .obj = {{"NM", "ボブ（GM）運営からです"}, {"FI", 7}}},
                  RoomTarget::Others));
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 3, .obj = {{"FI", 8}}}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([] { return PhotonView_MultiPlay::CharaList().At(3)->FloorID() == 8; }));
    EXPECT_EQ(std::string(PhotonView_MultiPlay::CharaList().At(3)->Name()), "ボブ（GM）運営から");
}

// A master's system line tells of a join or a leave that it finished here, once: Bob, made master, cannot tell the room
// that Ann, who stands in it, or Carl, who is still here, left, nor anything else in the room's voice; of Carl's leave
// and Dave's join he tells once he has finished them, under either name the room may show them by, and once only.
TEST_F(RoomObjectTest, AMastersSystemLineIsShownOnlyForAJoinOrALeaveItFinished) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    const std::string room = RoomClient::CurrentRoom()->name;
    WireClient bob(server.Address(), "User_800"), carl(server.Address(), "User_900"),
        dave(server.Address(), "User_950");
    for (WireClient* peer : {&bob, &carl, &dave}) peer->Enter(room);
    const auto pump = [&] {
        for (WireClient* peer : {&bob, &carl, &dave}) peer->Pump();
    };
    const auto until = [&](const std::function<bool()>& done) {
        return StepUntilReal([&] {
            pump();
            return done();
        });
    };
    carl.Send(Call("Receive_CharaData", RpcCharaData{.key = 3, .obj = {{"NM", "Carl"}}}, RoomTarget::Others));
    ASSERT_TRUE(
        until([] { return RoomClient::Players().size() == 4 && PhotonView_MultiPlay::CharaList().Contains(3); }));
    RoomClient::SetMasterClient(2);
    ASSERT_TRUE(until([] { return RoomClient::MasterActorNumber() == 2; }));
    const std::string ann(PhotonView_MultiPlay::CurrentCharaData()->Name());
    ASSERT_FALSE(ann.empty());
    const auto say = [&](const std::string& text) {
        bob.Send(Call("Func_ChatData", RpcChatData{.playerId = 2, .type = 2, .text = text, .userId = 800}));
    };
    const auto shown = [&](const char* end) {
        bob.Send(Call("Func_ChatData", RpcChatData{.playerId = 2, .type = 0, .text = end, .userId = 800}));
        EXPECT_TRUE(until([&] { return !Store::m_chatList.empty() && Store::m_chatList.back().Text == end; }));
        std::vector<std::string> lines;
        for (const auto& line : Store::m_chatList)
            if (line.Type == static_cast<int>(eChatType::System)) lines.push_back(line.Text);
        Store::m_chatList.clear();
        return lines;
    };

    Store::m_chatList.clear();
    for (const std::string& text : {ann + "が退室しました。", std::string("Carlが退室しました。"),
                                    std::string("Daveが入室しました。"), std::string("ROGUE-SYSTEM-LINE")})
        say(text);
    EXPECT_EQ(shown("forged"), std::vector<std::string>{}) << "no join or leave backs them";

    // Carl leaves, and Bob finishes his leave: the line is told once. A finish for Ann, who is here, backs none.
    carl.Send({.op = kLeave});
    ASSERT_TRUE(until([] { return PhotonView_MultiPlay::CharaList().At(3)->IsLeaving(); }));
    bob.Send(Call("Receive_FinishLeaveRoom", RpcLeaveRoom{.playerId = 1}));
    bob.Send(Call("Receive_FinishLeaveRoom", RpcLeaveRoom{.playerId = 3}));
    for (const std::string& text :
         {ann + "が退室しました。", std::string("Carlが退室しました。"), std::string("Carlが退室しました。")})
        say(text);
    EXPECT_EQ(shown("left"), std::vector<std::string>{"Carlが退室しました。"});

    // Dave's join: told only once Bob has finished it, and as the blocked player Bob may take him for.
    dave.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 4, .obj = {{"NM", "Dave"}, {"UID", int64_t{950}}}}));
    ASSERT_TRUE(until(
        [] { return std::ranges::any_of(Store::m_joinCharaQue, [](const auto& entry) { return entry.first == 4; }); }));
    say("Daveが入室しました。");
    bob.Send(Call("Receive_FinishJoinRoom", RpcFinishJoinRoom{.key = 4}));
    say("ブロックユーザーが入室しました。");
    say("ブロックユーザーが入室しました。");
    EXPECT_EQ(shown("joined"), std::vector<std::string>{"ブロックユーザーが入室しました。"});
    EXPECT_TRUE(Log::TakeFaults().empty());
}

// The room is told only of a member that it was told had come in, and never under no name: a member that sent a
// record of its own without joining, with or without a name, leaves unannounced, as does one that joined without a
// name, which is not taken in. A leave line for each such visit filled the players' log with "が退室しました。" lines.
TEST_F(RoomObjectTest, OnlyAMemberTheRoomWasToldOfIsToldToLeaveAndNeverWithoutAName) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    // With an avatar, as a master in the field has: one without hands its role on after 15 s of frames, which a
    // loaded machine runs through while the visitors come and go.
    PhotonView_MultiPlay::CurrentCharaData()->CharaMA = SceneObject::Create("Ann")->Add<Game_Chara_MA_MultiPlay>();
    const std::string room = RoomClient::CurrentRoom()->name;
    const auto leaveLines = [] {
        return std::ranges::count_if(Store::m_chatList, [](const auto& line) {
            return line.PlayerID == 1 && line.Text.ends_with("が退室しました。");
        });
    };
    const ValueMap bare{{"PO", ValueList{0.0, 0.1, 0.0}}};
    const ValueMap named{{"PO", ValueList{0.0, 0.1, 0.0}}, {"NM", "Bob"}, {"AR", 1}};
    const struct {
        const char* call;
        ValueMap record;
    } visits[] = {{"Receive_CharaData", bare}, {"Receive_CharaData", named}, {"Receive_JoinRoom", bare}};
    for (const auto& visit : visits) {
        WireClient rogue(server.Address(), "User_900");
        const int actor = rogue.Enter(room).actor;
        ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
        if (std::string_view(visit.call) == "Receive_JoinRoom")
            rogue.Send(Call(visit.call, RpcJoinRoom{.key = actor, .obj = visit.record}));
        else
            rogue.Send(Call(visit.call, RpcCharaData{.key = actor, .obj = visit.record}, RoomTarget::Others));
        if (std::string_view(visit.call) == "Receive_JoinRoom") {
            // A join without a name is not served: the master takes in no blank player.
            StepUntilReal([&] { return rogue.Pump(), false; }, 1);
            EXPECT_FALSE(PhotonView_MultiPlay::CharaList().Contains(actor)) << "served as a blank";
        } else {
            ASSERT_TRUE(StepUntilReal([&] {
                rogue.Pump();
                return PhotonView_MultiPlay::CharaList().Contains(actor) && Store::m_joinCharaQue.empty();
            })) << visit.call;
        }
        rogue.Send({.op = kLeave});
        ASSERT_TRUE(StepUntilReal([&] {
            return RoomClient::Players().size() == 1 && Store::m_leaveCharaQue.empty() && !Store::m_leaveCharaNow;
        }));
        Step(20);
        EXPECT_EQ(leaveLines(), 0) << visit.call;
    }
    EXPECT_TRUE(Store::m_chatList.empty()) << Store::m_chatList.back().Text;

    // A player who joined under a name is told of as it comes and as it goes.
    WireClient bob(server.Address(), "User_800");
    const int actor = bob.Enter(room).actor;
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = actor, .obj = named}));
    ASSERT_TRUE(StepUntilReal([&] {
        bob.Pump();
        return !Store::m_chatList.empty() && Store::m_chatList.back().Text == "ブロックユーザーが入室しました。";
    }));
    bob.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilReal([&] { return leaveLines() == 1; }));
    EXPECT_EQ(Store::m_chatList.back().Text, "ブロックユーザーが退室しました。");
}

// A player asked for the leader's equipment answers the one who asked with each slot's inventory entry, an empty text
// for an empty slot; an answer replaces the one before, also with "no leader". A request in another's name, an answer
// with more slots than a set has, and a request to a player without a member list get nothing.
TEST_F(RoomObjectTest, AProfileAnswersTheAskerWithTheLeadersEntriesSlotBySlot) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    const auto leader = MakeRef(PartyMember{.DF = 1, .EQU = MakeRef(EquipData{.WR = 55})});
    // The leader is the formation's first, here the player's own character, not the list's first.
    State().sParty = MakeRef(PartyInfo{.MMB = {MakeRef(PartyMember{.DF = 5}), leader}});
    State().SetInventory(MakeRef(InventoryList{.EQU = {MakeRef(InventoryInfo{.ID = 55, .DF = 1234})}}));
    WireClient bob(server.Address(), "User_800");
    const int actor = bob.Enter(RoomClient::CurrentRoom()->name).actor;
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 2; }));
    bob.Collect(300);
    const auto ask = [&](int requester) {
        RoomWire::Message m =
            Call("Receive_RequestProfile", RpcRequestProfile{.requesterCharaID = requester}, RoomTarget::Player);
        m.actor = 1;
        bob.Send(m);
    };
    // What reaches Bob: frames go on until as many answers as expected have come, and a second more for others.
    const auto answers = [&](int expected) {
        std::vector<RpcMyProfile> got;
        StepUntilReal([&] { return WireClient::Count(bob.Arrived(), kCallArrived, "Receive_MyProfile") >= expected; });
        StepUntilReal([] { return false; }, 1);
        for (const Message& m : bob.Collect(300))
            if (m.op == kCallArrived && m.name == "Receive_MyProfile")
                got.push_back(*VORN::VornUtil::Analysis<Ref<RpcMyProfile>>(Bytes(m.data)));
        return got;
    };
    ask(actor + 1);
    EXPECT_TRUE(answers(0).empty()) << "asked in another's name";
    ask(actor);
    const std::vector<RpcMyProfile> got = answers(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::tuple(got[0].charaID, got[0].targetCharaID, got[0].isNull), std::tuple(1, actor, false));
    ASSERT_EQ(got[0].equInvList.Count(), 7);
    EXPECT_EQ(Json::Read<InventoryInfo>(std::string(got[0].equInvList[0]))->DF, 1234);
    for (int slot = 1; slot < 7; ++slot) EXPECT_EQ(got[0].equInvList[slot], "") << slot;
    EXPECT_EQ(got[0].cd_equInvList.Count(), 9);
    State().sParty->MMB = {};
    ask(actor);
    EXPECT_TRUE(answers(0).empty()) << "no member list";

    const auto answer = [&](RpcMyProfile profile) {
        RoomWire::Message m = Call("Receive_MyProfile", profile, RoomTarget::Player);
        m.actor = 1;
        bob.Send(m);
    };
    answer({.charaID = actor, .targetCharaID = 1, .equ = "{}", .equInvList = {Json::Write(InventoryInfo{.ID = 9})}});
    ASSERT_TRUE(StepUntilReal([&] { return MultiPlayProfile::Has(actor); }));
    ASSERT_TRUE(MultiPlayProfile::Get(actor));
    EXPECT_EQ(MultiPlayProfile::Get(actor)->equInvList[0]->ID, 9);
    EXPECT_FALSE(MultiPlayProfile::Get(actor)->equInvList[6]);
    EXPECT_TRUE(MultiPlayProfile::Get(actor)->equ) << "the set it wears";
    auto tooMany = std::vector<Text>(8, Text(""));
    tooMany[0] = Json::Write(InventoryInfo{.ID = 10});
    answer({.charaID = actor, .targetCharaID = 1, .equInvList = tooMany});
    Store::m_chatList.clear();
    bob.Send(Call("Func_ChatData", RpcChatData{.playerId = actor, .text = "after"}));
    ASSERT_TRUE(StepUntilReal([] { return !Store::m_chatList.empty(); }));
    EXPECT_EQ(MultiPlayProfile::Get(actor)->equInvList[0]->ID, 9) << "more slots than a set has";
    answer({.charaID = actor, .targetCharaID = 1, .isNull = true});
    ASSERT_TRUE(StepUntilReal([&] { return !MultiPlayProfile::Get(actor); }));
    EXPECT_TRUE(MultiPlayProfile::Has(actor)) << "it answered that it has no leader";
    // A new question forgets the old answer, so that the window waits for the new one.
    PhotonView_MultiPlay::Send_RequestProfile(actor, 1);
    EXPECT_FALSE(MultiPlayProfile::Has(actor));
}

// In a battle the master computes the own party's HP, skill gauges and states: the own record takes those from the
// master's copy of it, and nothing else of that copy. Another peer's copy, a copy that does not fit and the master's
// copy outside a battle change nothing.
TEST_F(RoomObjectTest, TheOwnPartyTakesItsBattleValuesFromTheMasterAlone) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    PhotonView_MultiPlay::Init(nullptr, false);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const auto member = MakeRef<MultiPlay_CharaMemberData>();
    member->SetHPMax(300);
    member->SetHP(300);
    member->SetName("Lia");
    own->MemberList[0] = member;
    WireClient bob(server.Address(), "User_800"), eve(server.Address(), "User_900");
    bob.Enter(RoomClient::CurrentRoom()->name);
    eve.Enter(RoomClient::CurrentRoom()->name);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 3; }));
    const auto copy = [](std::string first) {
        return ValueMap{{"NM", "Bob's Ann"},
                        {"Mem", Value(ValueMap{{"0", Value(std::move(first))}, {"5", Value(R"({"HP":1})")}})}};
    };
    const auto send = [&](WireClient& from, std::string first) {
        from.Send(Call("Receive_CharaData", RpcCharaData{.key = 1, .obj = copy(std::move(first))}, RoomTarget::Others));
    };
    // Frames go on until it holds; the peers take in what reaches them, so that their calls are not held back for
    // acknowledgements, and Bob speaks every few frames, or the silent master would soon be taken for gone.
    int frames = 0;
    const auto until = [&](const std::function<bool()>& holds, int seconds = 60) {
        return StepUntilReal(
            [&] {
                if (++frames % 10 == 0) bob.Send(Call("Receive_Living", RpcLiving{.userId = 2}, RoomTarget::Others));
                bob.Pump();
                eve.Pump();
                return holds();
            },
            seconds);
    };
    const auto settle = [&] { until([] { return false; }, 1); };
    RoomClient::SetMasterClient(2);
    ASSERT_TRUE(until([] { return RoomClient::MasterActorNumber() == 2; }));

    send(bob, R"({"HP":100})");
    settle();
    EXPECT_EQ(member->HP(), 300) << "outside a battle the own record is the own client's alone";

    const auto battle = MakeRef<MultiPlay_BattleData>(1);
    battle->CharaList[1] = MakeRef<MultiPlay_BattleCharaData>(1);
    Store::m_battleList[1] = battle;
    send(bob, R"({"HP":120,"HPB":150,"S0":40.5,"SL2":3,"SL19":2,"NA":"Bob's Lia","HPM":999,"HA":7})");
    ASSERT_TRUE(until([&] { return member->HP() == 120; }));
    EXPECT_EQ(member->HPBefore(), 150);
    EXPECT_FLOAT_EQ(member->SP0(), 40.5f);
    EXPECT_EQ(member->GetState(2), 3);
    EXPECT_EQ(member->GetState(19), 2) << "a state of any number";
    EXPECT_EQ(member->Name(), "Lia") << "only what the battle writes";
    EXPECT_EQ(member->HPMax(), 300);
    EXPECT_EQ(member->HairID(), 0);
    EXPECT_EQ(own->Name(), "Ann");
    EXPECT_EQ(own->MemberList.Count(), 1) << "no member the party does not have";

    send(eve, R"({"HP":10})");
    send(bob, R"({"HP":90,"SL2":"three"})");
    settle();
    EXPECT_EQ(member->HP(), 120) << "neither another peer's copy nor one that does not fit";
    EXPECT_EQ(member->GetState(2), 3);

    Store::m_battleList.Remove(1);
    send(bob, R"({"HP":50})");
    settle();
    EXPECT_EQ(member->HP(), 120) << "the battle is over";
    EXPECT_EQ(RoomClient::MasterActorNumber(), 2);
}

// A peer is the user that the room server knows it as, by its ticket: its join and its record under the user id of
// this player are dropped, so that it is neither drawn nor listed nor chatted with as that player, and under its own
// they are taken.
TEST_F(RoomObjectTest, APeersJoinAndRecordUnderAnotherUsersIdAreDropped) {
    constexpr int64_t kBobsMember = 720'001;
    TemporaryFolder accounts;
    {
        sandbox::Store store(accounts.Path() / sandbox::kAccountsFile);
        for (const auto [member, user] : {std::pair<int64_t, int64_t>{700, 700}, {kBobsMember, 800}}) {
            store.SignIn(std::to_string(member), TestTicket(std::to_string(member)));
            store.LinkMember(std::to_string(member), user);
        }
    }
    sandbox::RoomServer server{{.identify = sandbox::RoomAccounts(accounts.Path())}};
    EnterMultiplayerRoom(server);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_700", kBobsMember);
    ASSERT_EQ(bob.Enter(RoomClient::CurrentRoom()->name).actor, 2);
    ASSERT_TRUE(StepUntilReal([&] { return RoomClient::Player(2) != nullptr; }));
    EXPECT_EQ(RoomClient::Player(2)->userId, 800);
    EXPECT_EQ(RoomClient::Player(2)->nickName, "User_800");

    ValueMap claim = ValueMap::Empty();
    claim["NM"] = Value("Ann");
    claim["UID"] = Value(int64_t{700});
    ValueMap own = ValueMap::Empty();
    own["NM"] = Value("Bob");
    own["UID"] = Value(int64_t{800});
    own["FI"] = Value(5);
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = claim}));
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = claim}, RoomTarget::Others));
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = own}));
    bob.Send(Call("Receive_CharaData", RpcCharaData{.key = 2, .obj = own}, RoomTarget::Others));
    ASSERT_TRUE(StepUntilReal([&] {
        const Ref<MultiPlay_CharaData> record = PhotonView_MultiPlay::CharaList().At(2);
        return record && record->IsJoinServed && record->FloorID() == 5;
    }));
    const Ref<MultiPlay_CharaData> bobs = PhotonView_MultiPlay::CharaList().At(2);
    EXPECT_EQ(bobs->UserID(), 800);
    EXPECT_EQ(std::string(bobs->Name()), "Bob") << "the claim was stored";
    EXPECT_EQ(PhotonView_MultiPlay::GetCharaDataFromUserID(700), PhotonView_MultiPlay::CurrentCharaData());
}

// The room's list of who is in names users only: a peer's record that names none adds no user 0 to it. A player's
// index goes with its player, so one who comes in later finds no index of a player who has gone.
TEST_F(RoomObjectTest, TheListOfUsersNamesNoneForARecordWithoutOneAndAnIndexGoesWithItsPlayer) {
    sandbox::RoomServer server{{}};
    EnterMultiplayerRoom(server);
    ASSERT_TRUE(PhotonView_MultiPlay::IsMasterClient());
    const std::string room = RoomClient::CurrentRoom()->name;
    PhotonView_MultiPlay::Init(nullptr, false);
    WireClient bob(server.Address(), "User_800"), eve(server.Address(), "User_900");
    ASSERT_EQ(bob.Enter(room).actor, 2);
    ASSERT_EQ(eve.Enter(room).actor, 3);
    ASSERT_TRUE(StepUntilReal([] { return RoomClient::Players().size() == 3; }));
    bob.Send(Call("Receive_SetRoomIndex", RpcRoomIndex{.playerId = 2}));
    bob.Send(Call("Receive_JoinRoom", RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}, {"UID", int64_t{800}}}}));
    eve.Send(Call("Receive_CharaData", RpcCharaData{.key = 3, .obj = {{"PO", ValueList{1, 2, 3}}}}));
    ASSERT_TRUE(StepUntilReal([] {
        return PhotonView_MultiPlay::IsFixedPlayerRoomIndex(2) && PhotonView_MultiPlay::CharaList().Contains(2) &&
               PhotonView_MultiPlay::CharaList().Contains(3);
    }));
    PhotonView_MultiPlay::UpdateUserIdList();
    const std::string users = GameDefine::GetPhotonHashKey(EPhotonHashKey::eUserIDList);
    EXPECT_EQ(RoomClient::RoomProperties().At(users).AsText(), "700,800,");

    bob.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilReal([] { return !PhotonView_MultiPlay::IsFixedPlayerRoomIndex(2); }));
    WireClient late(server.Address(), "User_901");
    const Message joined = late.Enter(room);
    EXPECT_FALSE(joined.room.properties.Contains(GameDefine::GetRoomIndexHashKey(2))) << "the index of one who left";
}

}  // namespace
