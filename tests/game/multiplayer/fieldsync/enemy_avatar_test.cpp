// The object that shows a field enemy of the room: where it is made, what its owner lets be drawn, and its radar marker
// beside a model of another size.
#include <gtest/gtest.h>

#include <memory>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/hud/game_ui_ma_enemy_info.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/content_ui_fixture.h"
#include "support/room_fixture.h"

namespace {

constexpr int kJellyKing = 4;  // drawn three times the size of its subjects

class EnemyAvatarTest : public ContentUiTest {
protected:
    // The field's light says which hours and weathers an enemy shows in.
    EnemyAvatarTest() { Spawn("{name: Light, Game_Sunlight_FilterManager: {}}"); }
    ~EnemyAvatarTest() override { SyncData_MultiPlay::Clear(); }

    Handle<Game_Enemy_MA_MultiPlay> Avatar(int df) {
        const Handle<Game_Enemy_MA_MultiPlay> avatar =
            Spawn("{use: Game/Enemy/Enemy_MA_MultiPlay}")->Get<Game_Enemy_MA_MultiPlay>();
        avatar->SetData_F(1, df, 0xfff, MultiPlay_EnemyData::kAllWeathers, eFEnemyAIType::None, eFakeEnemy::EnumMax,
                          false, 1, eEnemyAuraSize::None, nullptr);
        return avatar;
    }

    // The field's HUD, which holds the plates over the enemies' heads.
    void SpawnHud() {
        Spawn(R"(
            use: kit/Screen
            Game_UI_MA_Manager: {m_inoutAnim: ., m_overHeadRoot: OverHead}
            AnimationController:
              inAnimationClip: {tracks: [{property: Panel.alpha, keys: [[0, 0], [0.1, 1]]}]}
              outAnimationClip: {tracks: [{property: Panel.alpha, keys: [[0, 1], [0.1, 0]]}]}
            children: [{name: OverHead}])");
        Step();
    }

    static Handle<SceneObject> MarkerOf(const Handle<Game_Enemy_MA_MultiPlay>& avatar) {
        const Handle<Game_RaderMap_Marker> marker =
            avatar->Object()->GetInChildren<Game_RaderMap_Marker>(Inactive::Include);
        return marker ? marker->Object() : nullptr;
    }

    MultiPlay_EnemyData m_data{ValueMap{{"ID", int64_t{1}}, {"DF", kJellyKing}, {"IDR", true}}};
};

// In the room's frame the owner's client runs an enemy and writes where it went; every other client's avatar follows
// the record.
class EnemyOwnerTest : public InRoom<EnemyAvatarTest> {};

TEST_F(EnemyOwnerTest, TheOwnerRunsAnEnemyAndTheOthersFollowItsRecord) {
    EnterRoom(true, false);
    for (const int id : {1, 2}) SyncData_MultiPlay::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
    for (const int owner : {1, 2}) {
        const auto enemy =
            MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{1}}, {"DF", kJellyKing}, {"OP", owner}});
        enemy->SetPosition(Vec3(5, 0, 0));
        const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
        avatar->Object()->SetPosition(Vec3(0));
        enemy->EnemyMA = avatar;
        SyncData_MultiPlay::m_enemyList.Clear();
        SyncData_MultiPlay::m_enemyList[1] = enemy;
        Step(3);
        if (owner == 1) {
            EXPECT_EQ(enemy->Position(), avatar->Object()->Position()) << "the owner writes where its enemy is";
        } else {
            EXPECT_EQ(enemy->Position(), Vec3(5, 0, 0)) << "another's record is only followed";
            EXPECT_GT(avatar->Object()->Position().x, 0.0f) << "the avatar glides towards it";
        }
        Destroy(avatar->Object());
    }
}

// An enemy that a friend fights stands hidden in the friend's battle, and is there again once that battle is over; one
// that this player fights stays.
TEST_F(EnemyOwnerTest, AnEnemyInAFriendsBattleIsHiddenUntilTheBattleIsOver) {
    EnterRoom(true, false);
    for (const int id : {1, 2}) SyncData_MultiPlay::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
    ASSERT_EQ(PhotonView_MultiPlay::PlayerID(), 1);
    for (const int fighter : {2, 1}) {
        SCOPED_TRACE(fighter == 2 ? "a friend fights it" : "this player fights it");
        const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{1}}, {"DF", kJellyKing}, {"OP", 1}});
        const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
        enemy->EnemyMA = avatar;
        SyncData_MultiPlay::m_enemyList.Clear();
        SyncData_MultiPlay::m_enemyList[1] = enemy;
        Step(2);
        ASSERT_TRUE(avatar->Object()->IsActive());
        const auto battle = MakeRef<MultiPlay_BattleData>(ValueMap{{"EI", int64_t{1}}});
        const auto owner = MakeRef<MultiPlay_BattleCharaData>(fighter);
        owner->SetIsOwner(true);
        battle->CharaList[fighter] = owner;
        SyncData_MultiPlay::m_battleList[7] = battle;
        Step(2);
        EXPECT_EQ(avatar->Object()->IsActive(), fighter == 1);
        SyncData_MultiPlay::m_battleList.Remove(7);
        Step(2);
        EXPECT_TRUE(avatar->Object()->IsActive()) << "the battle is over";
        Destroy(avatar->Object());
    }
}

// The room's frame hands the fader what the owner drew, and the owner draws what its behaviour and its window allow:
// a behaviour that hid the enemy for a while shows it again.
TEST_F(EnemyAvatarTest, AnEnemyThatItsBehaviourHidForAWhileIsDrawnAgain) {
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); })) << "the model is made";
    const auto frame = [&] {
        avatar->SetDrawEnable(m_data.IsDraw());
        avatar->UpdateFromAI(m_data);
    };
    frame();
    EXPECT_TRUE(m_data.IsDraw());
    avatar->SetDrawEnable_AI(false);
    frame();
    frame();
    EXPECT_FALSE(m_data.IsDraw());
    avatar->SetDrawEnable_AI(true);
    frame();
    EXPECT_TRUE(m_data.IsDraw()) << "drawn false once, never again";
}

// A follower takes the record's turn at once and plays the record's motion anew only when the motion differs or its
// speed by more than a tenth; an enemy that is not drawn, or disguised, plays nothing.
TEST_F(EnemyAvatarTest, AFollowerTakesTheTurnAndReplaysTheMotionOnlyWhenItChanges) {
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); })) << "the model is made";
    MultiPlay_EnemyData data{ValueMap{{"ID", int64_t{1}}, {"DF", kJellyKing}}};
    data.SetPosition(avatar->Object()->Position());
    data.SetRotation(Math::FromEuler({0, 90, 0}));
    struct Case {
        const char* anime;
        float speed;
        bool drawn, fake;
        const char* playing;
        float playedSpeed;
    };
    const Case cases[] = {
        {"walk", 2, true, false, "walk", 2},         {"walk", 2.1f, true, false, "walk", 2},
        {"walk", 2.11f, true, false, "walk", 2.11f}, {"b_stay", 1, false, false, "walk", 2.11f},
        {"b_stay", 1, true, true, "walk", 2.11f},    {"b_stay", 1, true, false, "b_stay", 1},
    };
    for (const Case& c : cases) {
        data.SetAnime(c.anime);
        data.SetAnimeSpeed(c.speed);
        data.SetIsDraw(c.drawn);
        data.SetIsFake(c.fake);
        avatar->UpdateFromSync(data);
        EXPECT_EQ(avatar->CurrentAnimeName(), c.playing) << c.anime << " at " << c.speed;
        EXPECT_FLOAT_EQ(avatar->AnimeSpeed(), c.playedSpeed) << c.anime << " at " << c.speed;
    }
    EXPECT_NEAR(avatar->Object()->Euler().y, 90, 1e-3f);
}

// The owner writes where its enemy stands and what it plays, and takes its home from the record once; a random point
// is left alone, and a disguised enemy is not drawn and stands still.
TEST_F(EnemyAvatarTest, TheOwnerWritesItsEnemyButNotARandomPointOrADisguisedOne) {
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); })) << "the model is made";
    avatar->Object()->SetPosition(Vec3(4, 0, 2));
    const auto record = [](bool random, bool fake) {
        auto made = std::make_unique<MultiPlay_EnemyData>(
            ValueMap{{"ID", int64_t{1}}, {"DF", kJellyKing}, {"IR", random}, {"IF", fake}});
        made->SetData("MP", Vec3(1, 0, 1));
        return made;
    };
    const auto random = record(true, false);
    avatar->UpdateFromAI(*random);
    EXPECT_EQ(random->Position(), Vec3(0));
    EXPECT_EQ(avatar->GetMakePos(), Vec3(0));
    EXPECT_TRUE(avatar->IsDrawOK(false));

    const auto fake = record(false, true);
    avatar->UpdateFromAI(*fake);
    EXPECT_FALSE(fake->IsDraw());
    EXPECT_FALSE(avatar->IsDrawOK(false)) << "the disguise hides it";
    EXPECT_EQ(fake->Position(), Vec3(0));

    const auto plain = record(false, false);
    avatar->UpdateFromAI(*plain);
    EXPECT_TRUE(plain->IsDraw());
    EXPECT_EQ(plain->Position(), Vec3(4, 0, 2));
    EXPECT_EQ(std::string(plain->Anime()), avatar->CurrentAnimeName());
    EXPECT_EQ(avatar->GetMakePos(), Vec3(1, 0, 1));
    plain->SetData("MP", Vec3(7, 0, 7));
    avatar->UpdateFromAI(*plain);
    EXPECT_EQ(avatar->GetMakePos(), Vec3(1, 0, 1)) << "taken once";
}

// The plate over an enemy above the own leader's level is red, one of the leader's level white; the colour is looked
// at again only when the party changed.
TEST_F(EnemyAvatarTest, ThePlateOfAnEnemyAboveTheLeadersLevelIsRedOnlyOnceThePartyChanged) {
    SpawnHud();
    const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
    own->SetLeaderDF(12);
    const auto leader = MakeRef<MultiPlay_CharaMemberData>();
    leader->SetCharaID(12);
    leader->SetLevel(5);
    own->MemberList[0] = leader;
    SyncData_MultiPlay::m_playerID = 1;
    SyncData_MultiPlay::m_charaList[1] = own;
    const Color red = Game_Enemy_MA_MultiPlay::m_strongColor;
    struct Case {
        int level;
        bool update;
        Color shown;
    };
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); }));
    for (const Case& c : {Case{6, true, red}, Case{5, false, red}, Case{5, true, Color::White()}}) {
        m_data.SetData("LV", c.level);
        m_data.IsUpdateNameInfo = c.update;
        if (avatar->GetInfo())
            avatar->UpdateNameInfo(m_data);
        else
            avatar->UpdateInfo(m_data);
        ASSERT_TRUE(avatar->GetInfo());
        const Handle<Label> label = avatar->GetInfo()->Object()->GetInChildren<Label>(Inactive::Include);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->color, c.shown) << "level " << c.level;
        EXPECT_FALSE(m_data.IsUpdateNameInfo);
    }
}

// Beyond its culling distance an enemy's plate and radar marker are hidden; the whole map shows the marker again, but
// not the plate.
TEST_F(EnemyAvatarTest, TheWholeMapShowsTheMarkerOfAnEnemyBeyondItsCullingDistance) {
    SpawnHud();
    const Handle<Game_RaderMap_Manager> radar = SceneObject::Create("Radar")->Add<Game_RaderMap_Manager>();
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); }));
    avatar->UpdateInfo(m_data);
    const Handle<SceneObject> marker = MarkerOf(avatar);
    ASSERT_TRUE(marker && avatar->GetInfo());
    const Handle<SceneObject> plate = avatar->GetInfo()->Object();
    EXPECT_TRUE(marker->IsActive());
    EXPECT_TRUE(plate->IsActive());
    for (const bool whole : {false, true}) {
        radar->SetAllMap_Loc(whole);
        avatar->GetFader()->SetAnimalDrawOK(Game_Animal_Base::eDrawFlagKind::Culling, false);
        avatar->UpdateInfo(m_data);
        EXPECT_EQ(marker->IsActive(), whole) << "the whole map " << whole;
        EXPECT_FALSE(plate->IsActive()) << "the whole map " << whole;
    }
}

// An enemy behind a rise of the ground, out of the camera's sight, shows no plate, which would stand over the rise; its
// radar marker stays. Once it walks out into sight, its plate is back.
TEST_F(EnemyAvatarTest, AnEnemyBehindTheGroundShowsNoPlateButItsMarker) {
    SpawnHud();
    SceneObject::Create("Radar")->Add<Game_RaderMap_Manager>();
    Spawn("{name: Eye, tag: MainCamera, at: [0, 1, -10], Camera: {fieldOfView: 60}}");
    // A ledge of the map area's ground, 3 high, between the camera and the enemy.
    Spawn("{name: Ledge, layer: 20, at: [0, 1.5, -4], BoxCollider: {size: [6, 3, 2]}}");
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); }));
    avatar->UpdateInfo(m_data);
    const Handle<SceneObject> marker = MarkerOf(avatar);
    ASSERT_TRUE(marker && avatar->GetInfo());
    const Handle<SceneObject> plate = avatar->GetInfo()->Object();
    struct Case {
        const char* where;
        Vec3 at;
        bool seen;
    };
    for (const Case& c : {Case{"in the open", {8, 0, 0}, true}, Case{"behind the ledge", {0, 0, 0}, false},
                          Case{"out again", {-8, 0, 0}, true}}) {
        avatar->Object()->SetPosition(c.at);
        avatar->UpdateInfo(m_data);
        EXPECT_EQ(plate->IsActive(), c.seen) << c.where;
        EXPECT_TRUE(marker->IsActive()) << c.where;
    }
}

// Only a chase or a discovery shows the discovery mark; a followed random point keeps no disguise from its record; an
// enemy whose behaviour is stopped walks on no agent; its master row's culling distance goes to its fader.
TEST_F(EnemyAvatarTest, AFollowedRandomPointTakesNoDisguiseAndAStoppedEnemyHasNoAgent) {
    for (int state = 0; state <= static_cast<int>(eFEnemyAIState::Disable); ++state) {
        m_data.SetAIState(state);
        const bool seen = state == static_cast<int>(eFEnemyAIState::ChaseMove) ||
                          state == static_cast<int>(eFEnemyAIState::Discovery);
        EXPECT_EQ(Game_Enemy_MA_MultiPlay::IsDiscovery(m_data), seen) << state;
    }
    m_data.SetAIState(0);
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); }));
    EXPECT_FLOAT_EQ(avatar->GetFader()->m_drawDist, 30);
    MultiPlay_EnemyData random{ValueMap{{"ID", int64_t{2}}, {"DF", kJellyKing}, {"IR", true}, {"IF", true}}};
    random.SetIsDraw(true);
    avatar->UpdateFromSync(random);
    EXPECT_TRUE(avatar->IsDrawOK(false)) << "no disguise";

    m_data.SetIsDraw(true);
    for (const bool stopped : {true, false}) {
        m_data.IsAIStop = stopped;
        avatar->UpdateFromSync(m_data);
        ASSERT_TRUE(avatar->GetAgent());
        EXPECT_EQ(avatar->GetAgent()->IsEnabled(), !stopped);
    }
    avatar->GetFader()->m_moveWeatherArray = List<bool>::Filled(5, false);
    EXPECT_FALSE(avatar->IsDrawOK(false)) << "out of its weathers";
}

// The marker is made with the avatar's first update, which may come before the model; the model's scale then goes to
// the whole object, and the marker keeps its own size and height.
TEST_F(EnemyAvatarTest, ARadarMarkerMadeBeforeALargeModelKeepsItsSize) {
    const Handle<Game_Enemy_MA_MultiPlay> early = Avatar(kJellyKing);
    early->UpdateInfo(m_data);
    const Handle<SceneObject> marker = MarkerOf(early);
    ASSERT_TRUE(marker);
    const float height = marker->Position().y - early->Object()->Position().y;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(early->GetOverHeadObj()); }));
    ASSERT_NEAR(early->Object()->LocalScale().x, 3, 0.01f) << "the king's model scale";
    EXPECT_NEAR(marker->WorldScale().x, 1, 0.01f);
    EXPECT_NEAR(marker->Position().y - early->Object()->Position().y, height, 0.01f);

    const Handle<Game_Enemy_MA_MultiPlay> late = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(late->GetOverHeadObj()); }));
    late->UpdateInfo(m_data);
    const Handle<SceneObject> lateMarker = MarkerOf(late);
    ASSERT_TRUE(lateMarker);
    EXPECT_NEAR(lateMarker->WorldScale().x, 1, 0.01f) << "made after the model";
}

// A player who comes to an enemy that another player owns makes its avatar where the owner says the enemy stands, and a
// grass wall that has been looked through stays open; only the owner starts the enemy at its spawn row again.
TEST_F(EnemyAvatarTest, ANewcomerMakesAnotherOwnersEnemyWhereItStandsAndOnlyTheOwnerStartsItAtItsRow) {
    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    spawners->ClearSpawner("Spawners");
    auto row = MakeRef<SpawnerData>();
    row->no = 12;
    row->pos = 3;
    row->makeKind = eSpawnerKind::Enemy;
    row->makePos = Vec3(1, 0, 1);
    row->optionData = "0/0/4/0/0/0/0/0/0/0/0";  // fake kind 0: a grass wall
    spawners->SpawnerList().Add(row);
    SyncData_MultiPlay::m_playerID = 1;
    const Vec3 walked(6, 0, 4);
    struct Case {
        int owner;
        Vec3 at;
        bool fake;
    };
    for (const Case& c : {Case{2, walked, false}, Case{1, row->makePos, true}}) {
        MultiPlay_EnemyData enemy(ValueMap{{"ID", int64_t{1203}},
                                           {"NO", 12},
                                           {"POS", 3},
                                           {"DF", kJellyKing},
                                           {"OP", c.owner},
                                           {"PS", Value(walked)},
                                           {"FK", 0},
                                           {"IF", false}});
        ASSERT_TRUE(enemy.CreateEnemy()) << "owner " << c.owner;
        ASSERT_TRUE(enemy.EnemyMA);
        EXPECT_EQ(enemy.Position(), c.at) << "owner " << c.owner;
        EXPECT_EQ(enemy.EnemyMA->Object()->Position(), c.at) << "owner " << c.owner;
        EXPECT_EQ(enemy.IsFake(), c.fake) << "owner " << c.owner;
        enemy.DestroyAvatar();
    }
    SyncData_MultiPlay::m_playerID = 0;
}

// An enemy kind that only rooms have stays away from a player alone, even where its spot is open; any other kind
// comes as its spot allows.
TEST_F(EnemyAvatarTest, AnEnemyForRoomsOnlyStaysAwayInSoloPlay) {
    auto spot = MakeRef<EnemySpot>();
    spot->NO = 5;
    spot->DF = kJellyKing;
    Game_Spawner_Manager::SetLatestEnemySpot({spot});
    RoomClient::SetOffline(true);
    const Ref<EnemyInfo> kind = MasterData::Enemy->Find(kJellyKing);
    ASSERT_TRUE(kind);
    for (const bool onlyOnline : {false, true}) {
        kind->bOnlyOnline = onlyOnline;
        const MultiPlay_EnemyData enemy(ValueMap{{"ID", int64_t{1}}, {"NO", 5}, {"DF", kJellyKing}});
        EXPECT_EQ(enemy.IsSpawnOK(), !onlyOnline) << (onlyOnline ? "for rooms only" : "for everyone");
    }
    kind->bOnlyOnline = false;
}

}  // namespace
