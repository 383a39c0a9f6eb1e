// The room's dungeons: the record with its floor seeds, the clean-up when a floor is left, the queue's calls and the
// loading gauge.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/rooms/room_client.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/explore/field_data.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/multi_play_id_table.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

namespace Store = SyncData_MultiPlay;
using Enter = PhotonView_MultiPlay::eDungeonEnterProgress;
using Exit = PhotonView_MultiPlay::eDungeonExitProgress;

class DungeonSync : public GameTest {
protected:
    DungeonSync() { Store::Clear(); }
    ~DungeonSync() override { Store::Clear(); }

    Ref<MultiPlay_CharaData> Player(int id, int dungeon, int floor) {
        const Ref<MultiPlay_CharaData> chara = MakeRef<MultiPlay_CharaData>(id, 0);
        chara->SetDungeonID(dungeon);
        chara->SetFloorID(floor);
        Store::m_charaList[id] = chara;
        return chara;
    }
    Ref<MultiPlay_DungeonData> Dungeon(int id) {
        const Ref<MultiPlay_DungeonData> dungeon = MakeRef<MultiPlay_DungeonData>(id);
        Store::m_dungeonList[id] = dungeon;
        return dungeon;
    }
};

TEST_F(DungeonSync, FloorSeedsLieUnderTheirFloorNumberInAtLeastThreeDigits) {
    EXPECT_EQ(MultiPlay_DungeonData::FloorKey(1), "001");
    EXPECT_EQ(MultiPlay_DungeonData::FloorKey(12), "012");
    EXPECT_EQ(MultiPlay_DungeonData::FloorKey(1000), "1000");
    MultiPlay_DungeonData dungeon(20001);
    dungeon.ClearUpdateSyncData();
    EXPECT_EQ(dungeon.GetSeed(1), 0);
    // A zero written where no seed was is still news for the others.
    dungeon.SetSeed(1, 0);
    EXPECT_TRUE(dungeon.HasKey("001"));
    EXPECT_TRUE(dungeon.IsUpdateSyncData());
    dungeon.SetSeed(2, 77);
    EXPECT_EQ(dungeon.GetSeed(2), 77);
    EXPECT_EQ(dungeon.ToDictionary(true).At("002").ToInt(), 77);
}

TEST_F(DungeonSync, ADungeonIsForgottenOnlyWhenNobodyWhoStaysIsInItAndTheServerNoLongerHasIt) {
    const Ref<MultiPlay_DungeonData> open = Dungeon(1);
    open->SetIsEnable(true);
    const Ref<MultiPlay_DungeonData> closed = Dungeon(2);
    const Ref<MultiPlay_DungeonData> held = Dungeon(3);
    Player(5, 2, 1)->SetIsLeaving(true);  // a player leaving the room does not hold it
    Player(6, 3, 1);
    PhotonView_MultiPlay::DungeonRemoveCheck();
    EXPECT_TRUE(Store::m_dungeonList.At(1));
    EXPECT_FALSE(Store::m_dungeonList.At(2));
    EXPECT_TRUE(Store::m_dungeonList.At(3));
}

// A floor that someone else still stands on stays as it was built, and the leaver's enemies there pass to that player;
// once nobody is left, the leaver's enemies there end, the floor's gimmicks go, and its seed is given up. Nothing of
// another floor or of another player's enemies is touched.
TEST_F(DungeonSync, LeavingAFloorHandsItsEnemiesToWhoStaysOrEndsTheFloorForTheLastOne) {
    const Ref<MultiPlay_DungeonData> dungeon = Dungeon(20001);
    dungeon->SetSeed(2, 99);
    dungeon->SetSeed(3, 98);
    const auto enemy = [](int64_t id, int floor, int owner) {
        const auto made = MakeRef<MultiPlay_EnemyData>(ValueMap{{"DI", 20001}, {"FI", floor}, {"OP", owner}});
        Store::m_enemyList[id] = made;
        return made;
    };
    const auto gimmick = [](int64_t id, int floor) {
        const auto made = MakeRef<MultiPlay_GimmickData>(ValueMap{{"DI", 20001}, {"FI", floor}, {"IEN", true}});
        Store::m_gimmickList[id] = made;
        return made;
    };
    const auto leaversHere = enemy(1, 2, 1);
    const auto othersHere = enemy(2, 2, 3);
    const auto leaversBelow = enemy(3, 3, 1);
    const auto gimmickHere = gimmick(1, 2);
    const auto gimmickBelow = gimmick(2, 3);
    Player(1, 20001, 3);
    const Ref<MultiPlay_CharaData> other = Player(2, 20001, 2);
    Player(3, 20001, 4);
    PhotonView_MultiPlay::UpdateDungeonSyncData_OnRemoveFloor(1, 20001, 2);
    EXPECT_EQ(dungeon->GetSeed(2), 99);
    EXPECT_EQ(leaversHere->OwnerPlayer(), 2) << "runs on with the one who stays";
    EXPECT_FALSE(leaversHere->IsDead());
    EXPECT_EQ(othersHere->OwnerPlayer(), 3);
    EXPECT_EQ(leaversBelow->OwnerPlayer(), 1);
    EXPECT_TRUE(gimmickHere->IsEnable());

    // One who is between floors does not hold the floor either.
    other->SetIsFloorRemoving(true);
    leaversHere->SetOwnerPlayer(1);
    PhotonView_MultiPlay::UpdateDungeonSyncData_OnRemoveFloor(1, 20001, 2);
    EXPECT_EQ(dungeon->GetSeed(2), 0);
    EXPECT_TRUE(leaversHere->IsDead());
    EXPECT_FALSE(othersHere->IsDead()) << "another player's enemy";
    EXPECT_FALSE(gimmickHere->IsEnable());
    EXPECT_EQ(dungeon->GetSeed(3), 98);
    EXPECT_FALSE(leaversBelow->IsDead());
    EXPECT_TRUE(gimmickBelow->IsEnable());
}

// A player still standing on a floor while it goes to another must not keep a newcomer waiting for its seed, which
// its own leave has given up: the newcomer would hold the room's queue, which the leave waits behind.
TEST_F(DungeonSync, AMateOnTheWayOutDoesNotHoldTheFloorForANewcomer) {
    Store::m_playerID = 1;
    Player(1, 0, 1);
    const Ref<MultiPlay_CharaData> mate = Player(2, 20001, 2);
    bool existFloor = false;
    EXPECT_EQ(PhotonView_MultiPlay::CheckExistDungeonFloor(20001, 2, existFloor).Count(), 1);
    EXPECT_TRUE(existFloor);
    mate->SetIsFloorRemoving(true);
    EXPECT_EQ(PhotonView_MultiPlay::CheckExistDungeonFloor(20001, 2, existFloor).Count(), 1);
    EXPECT_FALSE(existFloor);
}

TEST_F(DungeonSync, TheQueueTakesEachMoveOnceFromItsOwnPlayerAndAnEndAlwaysFreesIt) {
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    Player(3, 0, 1);
    const Bytes enter = VORN::VornUtil::GetMsgPack(RpcDungeon{.charaID = 3, .dungeonID = 20001, .dungeonFloor = 1});
    room->Receive_Dungeon(enter, 3);
    room->Receive_Dungeon(enter, 3);
    room->Receive_Dungeon(enter, 4);  // one player cannot queue another's move
    ASSERT_EQ(Store::m_coroutineList.size(), 1u);
    EXPECT_TRUE(Store::m_coroutineList[0].IsMatch(DungeonCoroutine::eKind::Init, 3, 20001, 1));

    Store::m_dungeonCoroutineNow = true;
    room->Receive_CoroutineEnd(VORN::VornUtil::GetMsgPack(RpcDungeonCoroutine{.kind = 1, .charaId = 3}), 3);
    EXPECT_FALSE(Store::m_dungeonCoroutineNow) << "an end that matches nothing still frees the queue";
    EXPECT_EQ(Store::m_coroutineList.size(), 1u);
    room->Receive_CoroutineEnd(
        VORN::VornUtil::GetMsgPack(RpcDungeonCoroutine{.kind = 0, .charaId = 3, .dungeonId = 20001, .floorId = 1}), 3);
    EXPECT_TRUE(Store::m_coroutineList.empty());
}

// A leave goes through the master's queue like an entry. The last player to leave a dungeon closes it for the room;
// one who leaves while a mate stays, on whatever floor, leaves it open. Either way the leaver is out on its stage.
TEST_F(DungeonSync, TheLastToLeaveADungeonThroughTheQueueClosesIt) {
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    Store::m_playerID = 3;
    const struct {
        const char* what;
        int mateDungeon;
        bool open;
    } cases[] = {{"a mate stays on another floor", 20001, true}, {"nobody stays", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<MultiPlay_CharaData> own = Player(3, 20001, 2);
        Player(4, c.mateDungeon, 1);
        const Ref<MultiPlay_DungeonData> dungeon = Dungeon(20001);
        dungeon->SetIsEnable(true);
        room->Receive_DungeonExit(VORN::VornUtil::GetMsgPack(RpcDungeonExit{
                                      .charaID = 3, .dungeonID = 20001, .dungeonFloor = 2, .stageID = 7}),
                                  3);
        ASSERT_EQ(Store::m_coroutineList.size(), 1u);
        room->Receive_CoroutineStart(
            VORN::VornUtil::GetMsgPack(RpcDungeonCoroutine{.kind = 1, .charaId = 3, .dungeonId = 20001, .floorId = 2}),
            RoomClient::MasterActorNumber());
        Step();
        EXPECT_EQ(own->DungeonID(), 0);
        EXPECT_EQ(own->FloorID(), 7);
        EXPECT_EQ(dungeon->IsEnable(), c.open);
        Store::m_coroutineList.clear();  // its end goes out to the room, which this client is not in
        Store::m_dungeonCoroutineNow = false;
    }

    // A start for a move that this client no longer holds is answered with its end, and moves nobody.
    const Ref<MultiPlay_CharaData> own = Player(3, 20001, 2);
    room->Receive_CoroutineStart(
        VORN::VornUtil::GetMsgPack(RpcDungeonCoroutine{.kind = 1, .charaId = 3, .dungeonId = 20001, .floorId = 2}),
        RoomClient::MasterActorNumber());
    Step();
    EXPECT_EQ(own->DungeonID(), 20001);
    EXPECT_EQ(own->FloorID(), 2);
}

TEST_F(DungeonSync, APeersDungeonRecordThatDoesNotFitIsDroppedWhole) {
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    const Ref<MultiPlay_DungeonData> dungeon = Dungeon(20001);
    dungeon->SetSeed(1, 77);
    ValueMap bad = ValueMap::Empty();
    bad["001"] = 5;
    bad["002"] = std::nanf("");
    room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = 20001, .obj = bad}), 2);
    bad["002"] = std::string(20'000, 'x');
    room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = 20002, .obj = bad}), 2);
    EXPECT_EQ(dungeon->GetSeed(1), 77) << "not even the seed that would fit";
    EXPECT_FALSE(Store::m_dungeonList.Contains(20002));
    ValueMap good = ValueMap::Empty();
    good["001"] = 5;
    room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = 20001, .obj = good}), 2);
    EXPECT_EQ(dungeon->GetSeed(1), 5);
}

// Every dungeon's record comes over, the one with the lowest number too; a key that names no dungeon does not.
TEST_F(DungeonSync, APeersSeedsComeOverForEveryDungeon) {
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    ValueMap seeds = ValueMap::Empty();
    seeds["001"] = 5;
    for (const int id : {1, 10001, 20001}) {
        const Ref<MultiPlay_DungeonData> dungeon = Dungeon(id);
        room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = id, .obj = seeds}), 2);
        EXPECT_EQ(dungeon->GetSeed(1), 5) << "dungeon " << id;
    }
    room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = 0, .obj = seeds}), 2);
    EXPECT_FALSE(Store::m_dungeonList.Contains(0));
}

// A peer who left a floor that it took for empty gives up the floor's seed before it hears of the player coming down
// to it: that player keeps the seed of its own floor and sends it again; the seeds of other floors go as the peer says.
TEST_F(DungeonSync, APlayerOnAFloorKeepsItsSeedWhenAPeerGivesTheFloorUp) {
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    Store::m_playerID = 1;
    const Ref<MultiPlay_CharaData> own = Player(1, 20001, 1);
    const Ref<MultiPlay_DungeonData> dungeon = Dungeon(20001);
    dungeon->SetSeed(1, 77);
    dungeon->SetSeed(2, 88);
    dungeon->ClearUpdateSyncData();
    ValueMap given = ValueMap::Empty();
    given["001"] = 0;
    given["002"] = 0;
    room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = 20001, .obj = given}), 2);
    EXPECT_EQ(dungeon->GetSeed(1), 77);
    EXPECT_TRUE(dungeon->IsUpdateSyncData("001")) << "sent again";
    EXPECT_EQ(dungeon->GetSeed(2), 0);

    // Out of the dungeon, the peer's word holds; a full copy is merged alike.
    dungeon->SetSeed(2, 88);
    room->Receive_PerfectDungeonData(
        VORN::VornUtil::GetMsgPack(RpcPerfectDungeonData{.key = 20001, .playerId = 1, .obj = given}), 2);
    EXPECT_EQ(dungeon->GetSeed(1), 77);
    EXPECT_EQ(dungeon->GetSeed(2), 0);
    own->SetDungeonID(0);
    room->Receive_DungeonData(VORN::VornUtil::GetMsgPack(RpcDungeonData{.key = 20001, .obj = given}), 2);
    EXPECT_EQ(dungeon->GetSeed(1), 0);
}

// The server's spots of a floor refresh the room's records only where nobody else keeps them: on the open field an
// enemy only when another kind moves onto its spot, and its gimmicks never; in a dungeon only while nobody else stands
// on the floor. Before the battle lesson a refreshed enemy stays down.
TEST_F(DungeonSync, SpotsRefreshTheRoomsRecordsOnlyWhereNobodyElseKeepsThem) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    spawners->SpawnerList() = SpawnerData::Parse("1,3,0,0,0,0,0,0,,\n2,9,0,0,0,0,0,0,,\n", "x");
    spawners->SpawnerList()[0]->no = 5;
    spawners->SpawnerList()[1]->no = 6;
    Store::m_playerID = 1;
    const Ref<MultiPlay_CharaData> own = Player(1, 0, 1);
    const auto enemySpot = [](int df) {
        auto spot = MakeRef<EnemySpot>();
        spot->NO = 5;
        spot->DF = df;
        spot->LV = 3;
        return List<Ref<EnemySpot>>{spot};
    };
    auto gimmickSpot = MakeRef<GimmickSpot>();
    gimmickSpot->NO = 6;
    const List<Ref<GimmickSpot>> gimmicks{gimmickSpot};
    const auto place = [&](int df, int dungeon, int floor) {
        // The spot is open, so that a refreshed enemy stands up again once the battle lesson is done.
        Game_Spawner_Manager::SetLatestEnemySpot(enemySpot(df));
        PhotonView_MultiPlay::SetEnemySpot(enemySpot(df), false, dungeon, floor, 0);
        PhotonView_MultiPlay::SetGimmickSpot(gimmicks, false, dungeon, floor, 0, true);
        const Ref<MultiPlay_EnemyData> enemy = Store::m_enemyList.At(MultiPlay_IDTable::CreateId(5, dungeon, floor, 0));
        const Ref<MultiPlay_GimmickData> gimmick =
            Store::m_gimmickList.At(MultiPlay_IDTable::CreateId(6, dungeon, floor, 0));
        EXPECT_TRUE(enemy && gimmick);
        return std::pair(enemy, gimmick);
    };
    const auto use = [](const auto& placed) {
        placed.first->SetIsDead(true);
        placed.second->SetIsEnable(false);
        placed.second->SetExecCharaID(3);
    };

    auto field = place(10, 0, 1);
    use(field);
    place(10, 0, 1);
    EXPECT_TRUE(field.first->IsDead()) << "the same kind on the open field";
    place(11, 0, 1);
    EXPECT_EQ(field.first->DF(), 11) << "another kind on the open field";
    EXPECT_FALSE(field.first->IsDead());
    EXPECT_FALSE(field.second->IsEnable()) << "an open field's gimmick is kept";

    own->SetDungeonID(20001);
    own->SetFloorID(2);
    const Ref<MultiPlay_CharaData> mate = Player(2, 20001, 2);
    auto floor = place(10, 20001, 2);
    use(floor);
    place(11, 20001, 2);
    EXPECT_EQ(floor.first->DF(), 10) << "a mate stands on the floor";
    EXPECT_EQ(floor.second->ExecCharaID(), 3);
    mate->SetFloorID(3);
    place(11, 20001, 2);
    EXPECT_EQ(floor.first->DF(), 11) << "nobody else on the floor";
    EXPECT_TRUE(floor.second->IsEnable());
    EXPECT_EQ(floor.second->ExecCharaID(), 0);

    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, false);
    floor.first->SetIsDead(false);
    place(12, 20001, 2);
    EXPECT_TRUE(floor.first->IsDead()) << "before the battle lesson";

    // A gimmick spot that no gimmick spawner of the map shares, such as an enemy's or one of another map, is no record.
    for (const int no : {5, 7}) {
        auto stray = MakeRef<GimmickSpot>();
        stray->NO = no;
        PhotonView_MultiPlay::SetGimmickSpot({stray}, false, 0, 1, 0, true);
        EXPECT_FALSE(Store::m_gimmickList.At(MultiPlay_IDTable::CreateId(no, 0, 1, 0))) << no;
    }
}

// Every client that comes into an area puts the area's shared enemies and gimmicks into the room's records, the master
// or not: a player who is not the master meets them too, and hands them to the others.
TEST_F(DungeonSync, AnAreaEnteredByAPlayerWhoIsNotTheMasterBringsItsEnemiesAndGimmicks) {
    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    spawners->SpawnerList() = SpawnerData::Parse("1,3,0,0,0,0,0,0,,\n2,9,0,0,0,0,0,0,,\n", "x");
    spawners->SpawnerList()[0]->no = 5;
    spawners->SpawnerList()[1]->no = 6;
    Store::m_playerID = 2;
    ASSERT_FALSE(PhotonView_MultiPlay::IsMasterClient());
    const auto field = MakeRef<FieldData>();
    const auto enemy = MakeRef<EnemySpot>();
    enemy->NO = 5;
    enemy->DF = 10;
    enemy->LV = 3;
    field->ENS = {enemy};
    const auto gimmick = MakeRef<GimmickSpot>();
    gimmick->NO = 6;
    field->GIM = {gimmick};
    PhotonView_MultiPlay::Init(field, false);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    const auto id = [&](int no) {
        return MultiPlay_IDTable::CreateId(no, own->DungeonID(), own->FloorID(), own->Date());
    };
    EXPECT_TRUE(Store::m_enemyList.At(id(5)));
    EXPECT_TRUE(Store::m_gimmickList.At(id(6)));
}

// A new shared enemy is run by one client only: this one while it is alone in the area, else one of the others there,
// so that two players who meet it at once do not both take charge of it.
TEST_F(DungeonSync, ANewSharedEnemyIsRunByThisClientOnlyWhileItIsAloneInTheArea) {
    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    spawners->SpawnerList() = SpawnerData::Parse("1,3,0,0,0,0,0,0,,\n", "x");
    spawners->SpawnerList()[0]->no = 5;
    Store::m_playerID = 1;
    Player(1, 0, 1);
    const Ref<MultiPlay_CharaData> mate = Player(2, 0, 2);
    const auto spot = MakeRef<EnemySpot>();
    spot->NO = 5;
    spot->DF = 10;
    const auto owner = [&](int floor) {
        PhotonView_MultiPlay::SetEnemySpot({spot}, false, 0, floor, 0);
        const Ref<MultiPlay_EnemyData> made = Store::m_enemyList.At(MultiPlay_IDTable::CreateId(5, 0, floor, 0));
        return made ? made->OwnerPlayer() : -1;
    };
    EXPECT_EQ(owner(1), 1) << "alone";
    EXPECT_EQ(owner(2), 2) << "beside another";
    mate->SetFloorID(3);
    mate->SetIsLeaving(true);
    EXPECT_EQ(owner(3), 1) << "beside one who leaves";
}

// Only a dungeon's gimmick that is off, has nothing made here and has no player at all on its floor, not even one on
// the way out, may be forgotten.
TEST_F(DungeonSync, AGimmickIsForgottenOnlyOffOnAnEmptyDungeonFloor) {
    const auto gimmick = [](int dungeon, bool enable) {
        return MakeRef<MultiPlay_GimmickData>(
            ValueMap{{"ID", int64_t{901}}, {"DI", dungeon}, {"FI", 2}, {"IEN", enable}});
    };
    EXPECT_TRUE(gimmick(20001, false)->IsRemoveOK());
    EXPECT_FALSE(gimmick(20001, true)->IsRemoveOK()) << "on";
    EXPECT_FALSE(gimmick(0, false)->IsRemoveOK()) << "on the open field";
    const Ref<MultiPlay_CharaData> leaving = Player(2, 20001, 2);
    leaving->SetIsLeaving(true);
    EXPECT_FALSE(gimmick(20001, false)->IsRemoveOK()) << "a player on the way out still stands there";
    leaving->SetFloorID(3);
    EXPECT_TRUE(gimmick(20001, false)->IsRemoveOK());
}

TEST_F(DungeonSync, TheGaugeFillsEachStageFromTheEndOfTheOneBefore) {
    struct Case {
        float got;
        float want;
    };
    const Case cases[] = {
        {PhotonView_MultiPlay::GetLoadProgress(Enter::DungeonReady, 0.5f), 0.60f},
        {PhotonView_MultiPlay::GetLoadProgress(static_cast<Enter>(-1), 0.5f), 0},
        {PhotonView_MultiPlay::GetLoadProgress(Enter::EnumMax, 0.5f), 1},
        {PhotonView_MultiPlay::GetLoadProgress(Enter::FloorRemove, 2), 0.15f},
        {PhotonView_MultiPlay::GetLoadProgress(Exit::FieldReload, 1), 0.75f},
        {PhotonView_MultiPlay::GetLoadProgress(Exit::LoadBGM, 0.5f), 0.775f},
        {PhotonView_MultiPlay::GetLoadProgress(Exit::CreateField, 0.5f), 0.875f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f);

    // Every stage of both tables ends where its own entry says.
    const float enter[] = {0.15f, 0.40f, 0.80f, 0.95f, 1.0f};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_NEAR(PhotonView_MultiPlay::GetLoadProgress(static_cast<Enter>(kind), 1), enter[kind], 1e-6f) << kind;
    const float exit[] = {0.10f, 0.20f, 0.30f, 0.35f, 0.75f, 0.80f, 0.95f, 1.0f};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_NEAR(PhotonView_MultiPlay::GetLoadProgress(static_cast<Exit>(kind), 1), exit[kind], 1e-6f) << kind;
    EXPECT_NEAR(PhotonView_MultiPlay::GetLoadProgress(Exit::FloorRemove, 0.5f), 0.05f, 1e-6f);
}

// A floor's light follows its depth: none down to the tenth, then the dungeon's rows for floors 11 to 20 and for the
// deeper ones, or the built-in rows when the dungeon brings fewer than three; each is fixed and clears the weather.
TEST_F(DungeonSync, AFloorsLightFollowsItsDepth) {
    const Handle<SceneObject> root = Spawn(R"(
children:
  - {name: Camera, CameraColorControl: {}}
  - {name: Light, Game_Sunlight_FilterManager: {m_colorFilter: Camera}}
)");
    SceneObject::Create("Field")->Add<Game_Manager>();
    const Handle<Game_Sunlight_FilterManager> light = root->FindChild("Light")->Get<Game_Sunlight_FilterManager>();
    MasterData::DungeonInfo = Record<MasterDungeonInfo>(R"({List: [
        {iDungeonId: 7, a11FSunlight: [[11, 0, 0, 0], [0, 12, 0, 0], [0, 0, 13, 0]], a21FSunlight: []},
        {iDungeonId: 8, a11FSunlight: [[1, 0, 0, 0], [0, 1, 0, 0]], a21FSunlight: [[21, 0, 0, 0], [0, 22, 0, 0], [0, 0, 23, 1]]}]})");
    const FilterRows middle{Vec4{55, -5, 2, 0}, Vec4{-9, 55, 33, -2}, Vec4{10, 58, 120, 0}};
    const FilterRows deep{Vec4{80, -3.8f, 2, 0}, Vec4{8.5f, 58, 31.3026f, -2}, Vec4{15, 55, 100.5f, 0}};
    const FilterRows own11{Vec4{11, 0, 0, 0}, Vec4{0, 12, 0, 0}, Vec4{0, 0, 13, 0}};
    const FilterRows own21{Vec4{21, 0, 0, 0}, Vec4{0, 22, 0, 0}, Vec4{0, 0, 23, 1}};
    struct Case {
        int dungeon, floor;
        std::optional<FilterRows> rows;
    };
    for (const Case& c : {Case{7, 10, std::nullopt}, Case{7, 11, own11}, Case{7, 20, own11}, Case{7, 21, deep},
                          Case{8, 11, middle}, Case{8, 20, middle}, Case{8, 30, own21}, Case{9, 15, middle}}) {
        light->SetForceWeatherKind(eWeather::Rain);
        light->SetEnable(!c.rows);
        PhotonView_MultiPlay::InitSunlightFilter2Dungeon(c.dungeon, c.floor);
        EXPECT_EQ(light->GetForceWeatherKind(), eWeather::Sun) << c.dungeon << " " << c.floor;
        EXPECT_EQ(light->IsEnabled(), c.rows.has_value()) << c.dungeon << " " << c.floor;
        if (c.rows)
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(light->NowFilter()[row], (*c.rows)[row]) << c.dungeon << " " << c.floor << " row " << row;
    }
    // The way out into an area without a row of its own turns the light on and leaves the rest.
    light->SetEnable(false);
    PhotonView_MultiPlay::InitSunlightFilter2PartsDungeon(999);
    EXPECT_TRUE(light->IsEnabled());
    MasterData::DungeonInfo = nullptr;
}

}  // namespace
