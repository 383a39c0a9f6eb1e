// The gimmicks' rules: the base's single run and its spot, the bombs' tables and timing, the bomb a target offers,
// the template spawners' option texts, the vine's growth and the registries' ownership of their entries.
#include <gmock/gmock.h>

#include <tuple>

#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/fairy_powder.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_base.h"
#include "game/field/population/game_gimmick_bomb.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/game_spawner_prefab.h"
#include "game/field/population/grow_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/response.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"
#include "support/sounds_heard.h"

namespace {

class GimmickRules : public GameTest {};

// Counts its own results.
class CountingGimmick : public Game_Gimmick_Base {
public:
    void ExecMultiSub(bool perform) override {
        ++runs;
        performed = perform;
    }
    int runs = 0;
    bool performed = false;
};

TEST_F(GimmickRules, ARunHappensOnceAndTheSpotComesFromThePositionWhenTheNumberIsMissing) {
    const Handle<CountingGimmick> gimmick = SceneObject::Create("G")->Add<CountingGimmick>();
    gimmick->ExecMulti(true);
    gimmick->ExecMulti(false);
    EXPECT_EQ(gimmick->runs, 1);
    EXPECT_TRUE(gimmick->performed);

    // Marked as run by its own notice, the room's later run does nothing here.
    const Handle<CountingGimmick> own = SceneObject::Create("H")->Add<CountingGimmick>();
    own->Send_GimmickExec();
    own->ExecMulti(true);
    EXPECT_EQ(own->runs, 0);
    EXPECT_TRUE(own->IsExec());

    auto spot = MakeRef<GimmickSpot>();
    spot->NO = 44;
    spot->POS = 7;
    Game_Spawner_Manager::SetLatestGimmickSpot({spot});
    gimmick->SetSpotPos(7);
    EXPECT_EQ(gimmick->GetGimmickNo(), 44);
    gimmick->SetSpotNo(0);
    EXPECT_EQ(gimmick->GetGimmickNo(), 44);
    gimmick->SetSpotNo(12);
    EXPECT_EQ(gimmick->GetGimmickNo(), 12);
    gimmick->SetSpotNo(-1);
    gimmick->SetSpotPos(8);
    EXPECT_EQ(gimmick->GetGimmickNo(), 0);

    // Without the room's record there is nothing to reserve, and nobody holds the gimmick.
    EXPECT_EQ(gimmick->GetGimmickExecCharaId(), 0);
    gimmick->Send_GimmickReserve(false);
    EXPECT_EQ(gimmick->GetGimmickExecCharaId(), 0);
    gimmick->Send_GimmickReserve(true);
    EXPECT_EQ(gimmick->GetGimmickExecCharaId(), 0);
    // Switched off with no player about, nothing fails.
    gimmick->Object()->SetActive(false);
    Step();
}

TEST_F(GimmickRules, BombTablesAnswerOutsideTheirRanges) {
    using Bomb = Game_Gimmick_BombBase;
    EXPECT_EQ(Bomb::GetBombEffectKind(eBombKind::Normal), eEffectKind::Explosion001);
    EXPECT_EQ(Bomb::GetBombEffectKind(eBombKind::Freeze), eEffectKind::IceExplosion001);
    EXPECT_EQ(Bomb::GetBombEffectKind(eBombKind::Grow), eEffectKind::GrowExplosion001);
    EXPECT_EQ(Bomb::GetBombEffectKind(eBombKind::Wind), eEffectKind::None);
    EXPECT_EQ(Bomb::GetBombEffectKind(static_cast<eBombKind>(7)), eEffectKind::None);
    using Target = Game_Gimmick_UseBombBase;
    EXPECT_EQ(Target::GetNeedBombDF(eBombKind::Normal, eBombLevel::Lv1), 10790001);
    EXPECT_EQ(Target::GetNeedBombDF(eBombKind::Wind, eBombLevel::Lv3), 10480003);
    EXPECT_EQ(Target::GetNeedBombDF(static_cast<eBombKind>(4), eBombLevel::Lv1), -1);
    EXPECT_EQ(Target::GetNeedBombDF(eBombKind::Grow, static_cast<eBombLevel>(3)), -1);
}

TEST_F(GimmickRules, ATargetOffersTheLowestBombThatIsFreeToUse) {
    const Handle<Game_Gimmick_BreakObject> rock = SceneObject::Create("Rock")->Add<Game_Gimmick_BreakObject>();
    const auto bomb = [](int64_t id, int df, bool locked) {
        return MakeRef(InventoryInfo{.ID = id, .DF = df, .HLD = locked ? 1 : 0});
    };
    struct Case {
        std::vector<Ref<InventoryInfo>> held;
        int best;
    };
    const Case cases[] = {
        {{}, -1},
        {{bomb(1, 10790001, true), bomb(2, 10790002, false)}, 10790002},
        {{bomb(1, 10790001, true), bomb(2, 10790001, true)}, 10790001},
        {{bomb(1, 10790002, true)}, 10790002},
        {{bomb(1, 10790003, false), bomb(2, 10790001, false)}, 10790001},
    };
    for (const Case& c : cases) {
        auto rck = List<Ref<InventoryInfo>>::Empty();
        for (const Ref<InventoryInfo>& item : c.held) rck.Add(item);
        State().SetInventory(MakeRef(InventoryList{.RCK = rck}));
        EXPECT_EQ(rock->GetBestBomb(), c.best) << c.held.size();
    }
    rock->m_eNeedBombLevel = eBombLevel::Lv2;
    EXPECT_EQ(rock->GetNeedBomb(), 10790002);
    EXPECT_FLOAT_EQ(rock->GetMakeBombScale(10790003), 1.2f);
    EXPECT_FLOAT_EQ(rock->GetMakeBombScale(10790001), 1.0f);
    rock->m_eNeedBombLevel = static_cast<eBombLevel>(3);
    EXPECT_EQ(rock->GetNeedBomb(), -1);
    EXPECT_EQ(rock->GetBestBomb(), -1);
    EXPECT_FLOAT_EQ(rock->GetMakeBombScale(10790003), 1.0f);
}

TEST_F(GimmickRules, APutDownBombGoesOffTwoSecondsAfterItLandsAndThenGoes) {
    const Handle<Game_Gimmick_ThrowBomb> bomb = SceneObject::Create("Bomb")->Add<Game_Gimmick_ThrowBomb>();
    Step();
    bomb->SetFire({1, 0, 2});
    Step();
    EXPECT_EQ(bomb->Object()->Position(), Vec3(1, 0.3f, 2));
    EXPECT_FALSE(bomb->IsExploded());
    EXPECT_FALSE(bomb->IsEnable());
    StepSeconds(1.9f);
    EXPECT_FALSE(bomb->IsExploded());
    // Its blast shows two seconds after it landed, and it counts as gone off a tenth of a second later.
    Step(5);
    EXPECT_FALSE(bomb->IsExploded()) << "62 frames, 2.07 s, after landing";
    ASSERT_TRUE(StepUntil([&] { return bomb->IsExploded(); }, 10));
    EXPECT_TRUE(bomb->IsEnable());
    ASSERT_TRUE(StepUntil([&] { return !bomb; }, 30));
}

// A blast startles whoever stands in the bomb as it goes off, and whoever walks into it afterwards until they leave,
// but nobody who stepped out before; its barrel is gone with the blast.
TEST_F(GimmickRules, ABlastStartlesWhoStandsInItOrWalksInAfterButNotWhoLeftBefore) {
    const Handle<Game_Chara_MA_Player> player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    struct Case {
        bool leavesBefore, walksInAfter, startled;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        player->ClearExecutableGimmickReq();
        const Handle<SceneObject> thrown = SceneObject::Create("Bomb");
        const Handle<Game_Gimmick_ThrowBomb> bomb = thrown->Add<Game_Gimmick_ThrowBomb>();
        bomb->m_goBarrel = SceneObject::Create("Barrel", thrown);
        Step();
        bomb->OnHitPlayer(player);
        if (c.leavesBefore) bomb->OnExitPlayer(player);
        EXPECT_FALSE(player->IsExistExecutableGimmickReq(bomb)) << "nothing before the blast";
        bomb->SetFire(Vec3(0));
        ASSERT_TRUE(StepUntil([&] { return bomb->IsExploded(); }, 120));
        EXPECT_FALSE(bomb->m_goBarrel->IsActive());
        if (c.walksInAfter) bomb->OnHitPlayer(player);
        EXPECT_EQ(player->IsExistExecutableGimmickReq(bomb), c.startled) << c.leavesBefore << c.walksInAfter;
        bomb->OnExitPlayer(player);
        EXPECT_FALSE(player->IsExistExecutableGimmickReq(bomb));
        ASSERT_TRUE(StepUntil([&] { return !bomb; }, 30));
    }
}

// Each kind of bomb goes off with its own sound, and only that one.
TEST_F(GimmickRules, EachKindOfBombGoesOffWithItsOwnSound) {
    const struct {
        eExplodeSound kind;
        std::string sound;
    } cases[] = {
        {eExplodeSound::Normal, "field_058"},
        {eExplodeSound::Freeze, "field_059"},
        {eExplodeSound::Grow, "field_060"},
        {eExplodeSound::Wind, "field_061"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        const Handle<Game_Gimmick_ThrowBomb> bomb = SceneObject::Create("Bomb")->Add<Game_Gimmick_ThrowBomb>();
        bomb->m_eExplodeSE = c.kind;
        Step();
        // It goes off two seconds after it lands and is gone soon after.
        const std::set<std::string> heard = HeardAfter([&] { bomb->SetFire({1, 0, 2}); }, 100);
        EXPECT_FALSE(bomb);
        EXPECT_TRUE(heard.contains(c.sound));
        for (const auto& other : cases)
            if (other.sound != c.sound) EXPECT_FALSE(heard.contains(other.sound)) << other.sound;
    }
}

// A thrown bomb rises and goes off only on its way down, a third of its size above its target, where it stops in the
// air; a target above the hand is no exception.
TEST_F(GimmickRules, AThrownBombGoesOffOnItsWayDownAThirdOfItsSizeAboveItsTarget) {
    struct Case {
        Vec3 target;
        float scale, goesOffAt;
    };
    for (const Case& c : {Case{{0, 0, 3}, 1, 0.4f / 3}, Case{{0, 1, 3}, 3, 1.4f}}) {
        const Handle<SceneObject> thrown = SceneObject::Create("Bomb");
        const Handle<RigidBody> body = thrown->Add<RigidBody>();
        body->useGravity = false;
        body->isKinematic = true;
        const Handle<Game_Gimmick_FreezeBomb> bomb = thrown->Add<Game_Gimmick_FreezeBomb>();
        Step();
        bomb->SetFire(c.target, c.scale);
        float highest = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                highest = std::max(highest, thrown->Position().y);
                return bomb->IsExploded();
            },
            300));
        const Vec3 at = thrown->Position();
        EXPECT_LE(at.y, c.goesOffAt) << c.target.y;
        EXPECT_GT(highest, c.goesOffAt) << "it went off on its way up";
        EXPECT_GT(at.z, 2) << "short of its target";
        EXPECT_TRUE(body->isKinematic);
        ASSERT_TRUE(StepUntil([&] { return !bomb; }, 5));
    }
}

// A target with a bomb in its trigger is offered to nobody; one that a player of the room holds, only to that player,
// until that player has left the room.
TEST_F(GimmickRules, ATargetIsOfferedOnlyWithoutABombInItAndOnlyToItsHolder) {
    SyncData_MultiPlay::m_playerID = 1;
    SyncData_MultiPlay::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    SyncData_MultiPlay::m_charaList[2] = MakeRef<MultiPlay_CharaData>(2, 0);
    struct Case {
        int holder;  // -1: not shared
        bool bombIn, offered;
    };
    for (const Case c : {Case{-1, false, true}, Case{0, false, true}, Case{1, false, true}, Case{2, false, false},
                         Case{3, false, true}, Case{-1, true, false}, Case{1, true, false}}) {
        const Handle<SceneObject> place = SceneObject::Create("Rock");
        place->Add<SphereCollider>()->isTrigger = true;
        const Handle<Game_Gimmick_BreakObject> rock = place->Add<Game_Gimmick_BreakObject>();
        if (c.holder >= 0)
            rock->SetMultiPlayGimmickData(
                MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", int64_t{901}}, {"IEN", true}, {"EC", c.holder}}));
        Handle<SceneObject> thrown;
        if (c.bombIn) {
            thrown = SceneObject::Create("Bomb");
            thrown->Add<SphereCollider>()->radius = 0.3f;
            thrown->Add<Game_Gimmick_ThrowBomb>();
        }
        Step(2);
        EXPECT_EQ(rock->IsEnable(), c.offered) << "held by " << c.holder << (c.bombIn ? ", a bomb in it" : "");
        Destroy(place);
        if (thrown) Destroy(thrown);
        Step();
    }
    SyncData_MultiPlay::Clear();
}

// A target's own result lowers the wait for its bomb, also when the bomb brought nothing; a growth target leaves its
// plant, the others go, the ice and the wind current they leave staying in their place. Ice and growth are heard.
TEST_F(GimmickRules, ATargetsResultEndsTheWaitAndLeavesWhatItTurnsInto) {
    const Handle<Game_Chara_MA_Player> player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
    const Handle<SceneObject> area = SceneObject::Create("Area");
    const auto make = [&](const char* kind) {
        const Handle<SceneObject> place = Spawn(std::string("{name: Target, ") + kind + ": {}}");
        place->SetParent(area);
        return place->Get<Game_Gimmick_UseBombBase>();
    };
    struct Case {
        const char* kind;
        bool objectStays;
        const char* leftBehind;
        const char* sound;
    };
    for (const Case c : {Case{"Game_Gimmick_BreakObject", false, "", ""},
                         Case{"Game_Gimmick_FreezeObject", false, "Gimmick_Ice_Bomb001", "field_014"},
                         Case{"Game_Gimmick_GrowObject", true, "", "field_012"},
                         Case{"Game_Gimmick_WindObject", false, "Gimmick_Wind_Bomb001", ""}}) {
        const Handle<Game_Gimmick_UseBombBase> target = make(c.kind);
        const Handle<SceneObject> place = target->Object();
        Step();
        player->SetWaitBombFlag(true, target);
        const std::set<std::string> heard = HeardAfter([&] { target->ExecOwn(); }, 0);
        EXPECT_EQ(heard, *c.sound ? std::set<std::string>{c.sound} : std::set<std::string>{}) << c.kind;
        EXPECT_FALSE(player->IsWaitBomb()) << c.kind;
        EXPECT_TRUE(target->IsExec()) << c.kind;
        Step();
        EXPECT_FALSE(target) << c.kind;
        EXPECT_EQ(static_cast<bool>(place), c.objectStays) << c.kind;
        if (*c.leftBehind) {
            const Handle<SceneObject> left = area->FindDescendant(c.leftBehind);
            ASSERT_TRUE(left) << c.kind;
            EXPECT_EQ(left->Parent(), area) << c.kind;
            if (std::string_view(c.kind) == "Game_Gimmick_WindObject")
                EXPECT_TRUE(left->GetInChildren<Game_Gimmick_RideWind>(Inactive::Include)) << c.kind;
            Destroy(left);
        }
        if (place) Destroy(place);
        Step();
    }
}

// Every client sees a player's bomb land on a shared rock, thrown by that player's avatar; only the holder's client
// breaks it, and the others wait for the room's word that it went, so that it goes once and alike everywhere.
TEST_F(GimmickRules, ASharedTargetGoesOffOnlyWhereItsHolderIs) {
    SyncData_MultiPlay::m_playerID = 1;
    struct Case {
        int holder;
        bool shared, goesHere;
    };
    for (const Case c : {Case{2, true, false}, Case{0, true, false}, Case{1, true, true}, Case{0, false, true}}) {
        const Handle<SceneObject> place = SceneObject::Create("Rock");
        place->Add<SphereCollider>()->isTrigger = true;
        const Handle<Game_Gimmick_BreakObject> rock = place->Add<Game_Gimmick_BreakObject>();
        if (c.shared)
            rock->SetMultiPlayGimmickData(
                MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", int64_t{901}}, {"IEN", true}, {"EC", c.holder}}));
        const Handle<SceneObject> thrown = SceneObject::Create("Bomb");
        thrown->Add<SphereCollider>()->radius = 0.3f;
        const Handle<Game_Gimmick_ThrowBomb> bomb = thrown->Add<Game_Gimmick_ThrowBomb>();
        Step();
        bomb->SetFire(Vec3(0));
        ASSERT_TRUE(StepUntil([&] { return bomb->IsExploded(); }, 120));
        StepSeconds(0.5f);
        EXPECT_EQ(!rock, c.goesHere) << "held by " << c.holder << (c.shared ? ", shared" : "");
        if (rock) {
            EXPECT_FALSE(rock->IsExec());
            rock->ExecMulti(true);  // the room's word
            Step();
            EXPECT_FALSE(rock);
        }
        Step(40);
    }
    SyncData_MultiPlay::Clear();
}

// A gimmick of the room makes its spawner only under the spawner manager's root: before the field has one, each try
// makes nothing, and once it stands the spawner is named for its spot.
TEST_F(GimmickRules, ARoomGimmicksSpawnerIsMadeOnlyUnderTheSpawnerRoot) {
    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    auto row = MakeRef<SpawnerData>();
    row->no = 9;
    row->pos = 2;
    row->makeKind = eSpawnerKind::Gimmick;
    spawners->SpawnerList().Add(row);
    const auto record =
        MakeRef<MultiPlay_GimmickData>(ValueMap{{"ID", int64_t{901}}, {"NO", 9}, {"POS", 2}, {"IEN", true}});
    SyncData_MultiPlay::m_gimmickList[901] = record;
    ASSERT_FALSE(spawners->GetSpawnerRoot());
    for (int frame = 0; frame < 3; ++frame) {
        record->CreateGimmick();
        Step();
    }
    EXPECT_FALSE(record->Spawner);
    EXPECT_TRUE(SceneObject::FindAll<Game_Spawner_Base>().empty()) << "nothing made before its root";
    spawners->ClearSpawner("Spawners");
    spawners->SpawnerList().Add(row);
    record->CreateGimmick();
    ASSERT_TRUE(record->Spawner);
    EXPECT_EQ(record->Spawner->Object()->Parent(), spawners->GetSpawnerRoot());
    EXPECT_TRUE(record->Spawner->Object()->Name().ends_with("_9_2")) << record->Spawner->Object()->Name();
    // The spawner knows its spot, whose times and weathers the gimmick keeps and whose number it tells the server.
    EXPECT_EQ(record->Spawner->m_no, 9);
    EXPECT_EQ(record->Spawner->m_pos, 2);
    SyncData_MultiPlay::Clear();
}

TEST_F(GimmickRules, AWindObjectTakesOneSphereForEachFourNumbersAndAPlacedOneKeepsItsTemplate) {
    const Handle<Game_Spawner_WindObject> two = SceneObject::Create("Two")->Add<Game_Spawner_WindObject>();
    two->SetSpawnerDataText("0\\1\\0\\1.5\\0\\1\\3\\1.5\\Game/Gimmick/Wind01");
    ASSERT_EQ(two->CollList().Count(), 2);
    EXPECT_EQ(two->CollList()[1].center, Vec3(0, 1, 3));
    EXPECT_FLOAT_EQ(two->CollList()[1].radius, 1.5f);
    const Handle<Game_Spawner_WindObject> one = SceneObject::Create("One")->Add<Game_Spawner_WindObject>();
    one->SetSpawnerDataText("0\\1\\0\\2\\5\\6\\Game/Gimmick/Wind01");
    ASSERT_EQ(one->CollList().Count(), 1);
    EXPECT_FLOAT_EQ(one->CollList()[0].radius, 2);

    // A placed wind object's written text ends with a radius; the object handed over with it stays.
    const Handle<Game_Spawner_WindObject> placed = SceneObject::Create("Placed")->Add<Game_Spawner_WindObject>();
    const Handle<SceneObject> model = SceneObject::Create("WindModel");
    placed->m_spawnObject = model;
    placed->SetSpawnerDataText("0.00\\1.00\\0.00\\1.5");
    EXPECT_EQ(placed->GetSpawnPrefabObject(), model);
    EXPECT_EQ(placed->CollList().Count(), 1);
    EXPECT_EQ(Game_Spawner_Prefab::GetAssetPath("1\\2\\Game/X"), "Game/X");
    EXPECT_EQ(Game_Spawner_Prefab::GetAssetPath("Game/Y"), "Game/Y");
}

// A template spawner makes its object only once asked, on the second frame when its template is at hand: named by its
// place, hidden when a rule hid it before, handed to whoever asked and, carrying an enemy, marked on the radar map.
TEST_F(GimmickRules, ATemplateSpawnerMakesItsObjectOnItsSecondFrameOnceAsked) {
    for (const bool enemy : {false, true}) {
        const Handle<SceneObject> root = SceneObject::Create("Root");
        const Handle<Game_Spawner_Prefab> spawner = SceneObject::Create("Spawner", root)->Add<Game_Spawner_Prefab>();
        const Handle<SceneObject> model = SceneObject::Create("Rock");
        if (enemy) SceneObject::Create("Body", model)->Add<Game_Enemy_Base>();
        spawner->m_spawnObject = model;
        spawner->SetPos(3);
        spawner->SetActiveSpawnedObj(enemy);
        Step(3);
        EXPECT_FALSE(spawner->GetSpawnedObj()) << "not asked yet";
        Handle<SceneObject> handed;
        spawner->Spawn([&](Handle<SceneObject> made) { handed = made; });
        Step();
        EXPECT_FALSE(spawner->GetSpawnedObj());
        Step();
        const Handle<SceneObject> made = spawner->GetSpawnedObj();
        ASSERT_TRUE(made);
        EXPECT_TRUE(spawner->IsCreateEnd());
        EXPECT_EQ(handed, made);
        EXPECT_EQ(made->Name(), "00000003_Rock");
        EXPECT_EQ(made->Parent(), root);
        EXPECT_EQ(made->IsActive(), enemy) << "as the rule wished";
        EXPECT_EQ(static_cast<bool>(spawner->m_markerObj), enemy);
        Destroy(root);
        Destroy(model);
        Step();
    }
}

// A gimmick or wind object bound to a gimmick spot fades with the spot's hours, without a shadow; one without a spot
// does not fade. The gimmick takes its place and number, a freezing one the option's sphere, a wind object its spheres.
TEST_F(GimmickRules, AGimmickSpawnerHandsItsSpotsFaderAndItsSpheresToItsGimmick) {
    auto spot = MakeRef<GimmickSpot>();
    spot->NO = 9;
    spot->POS = 5;
    spot->OC_06 = 1;
    spot->WEA_FIN = 1;
    Game_Spawner_Manager::SetLatestGimmickSpot({spot});
    for (const int no : {9, 99}) {
        const Handle<SceneObject> ice = SceneObject::Create("Ice");
        const Handle<Game_Gimmick_FreezeObject> freeze = ice->Add<Game_Gimmick_FreezeObject>();
        freeze->m_scrTriggerColl = ice->Add<SphereCollider>();
        const Handle<Game_Spawner_Gimmick> gimmick = SceneObject::Create("Gimmick")->Add<Game_Spawner_Gimmick>();
        gimmick->m_spawnObject = ice;
        gimmick->SetPos(5);
        gimmick->SetNo(no);
        gimmick->SetSpawnerDataText("0\\0.5\\0\\1.2\\1\\0\\Game/Gimmick/NotLoaded");
        gimmick->Spawn();
        ASSERT_TRUE(StepUntil([&] { return gimmick->IsCreateEnd(); }, 5));
        const Handle<Game_Gimmick_Base> made = gimmick->GetGimmick();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetSpotPos(), 5);
        EXPECT_EQ(made->GetSpotNo(), no);
        EXPECT_EQ(made->m_scrTriggerColl->center, Vec3(0, 0.5f, 0));
        EXPECT_FLOAT_EQ(made->m_scrTriggerColl->radius, 1.2f);
        const Handle<Game_Animal_GimmickFader> fader = made->Object()->Get<Game_Animal_GimmickFader>();
        EXPECT_EQ(static_cast<bool>(fader), no == 9) << no;
        if (fader) {
            EXPECT_EQ(fader->m_moveTimeArray, spot->GetTimeArray());
            EXPECT_FALSE(fader->m_makeShadow);
        }

        const Handle<SceneObject> gust = SceneObject::Create("Gust");
        gust->Add<Game_Gimmick_WindObject>();
        const Handle<Game_Spawner_WindObject> wind = SceneObject::Create("Wind")->Add<Game_Spawner_WindObject>();
        wind->m_spawnObject = gust;
        wind->SetPos(5);
        wind->SetNo(no);
        wind->SetSpawnerDataText("0.00\\1.00\\0.00\\1.5");
        wind->Spawn();
        ASSERT_TRUE(StepUntil([&] { return wind->IsCreateEnd(); }, 5));
        ASSERT_TRUE(wind->GetGimmick());
        const Handle<SceneObject> blown = wind->GetGimmick()->Object();
        EXPECT_EQ(wind->GetGimmick()->GetSpotNo(), no);
        EXPECT_EQ(static_cast<bool>(blown->Get<Game_Animal_GimmickFader>()), no == 9) << no;
        const auto spheres = blown->GetAll<SphereCollider>();
        ASSERT_EQ(spheres.size(), 1u);
        EXPECT_EQ(spheres[0]->center, Vec3(0, 1, 0));
        EXPECT_FLOAT_EQ(spheres[0]->radius, 1.5f);
        for (const Handle<SceneObject>& object : {ice, gust, gimmick->Object(), wind->Object()}) Destroy(object);
        Destroy(made->Object());
        Destroy(blown);
        Step();
    }
}

TEST_F(GimmickRules, AGimmickSpawnerReadsItsSixNumbersAndHandsAGrowthTargetItsVine) {
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Game_Spawner_Gimmick> spawner = SceneObject::Create("Spawner", root)->Add<Game_Spawner_Gimmick>();
    const Handle<SceneObject> model = SceneObject::Create("Seed");
    const Handle<GrowManager> vine = model->Add<GrowManager>();
    model->Add<Game_Gimmick_GrowObject>()->m_scrMng = vine;
    spawner->m_spawnObject = model;
    spawner->SetSpawnerDataText("0\\0\\0\\0\\3\\45\\Game/Gimmick/NotLoaded");
    spawner->SetPos(5);
    spawner->SetNo(9);
    spawner->Spawn();
    ASSERT_TRUE(StepUntil([&] { return spawner->IsCreateEnd(); }, 5));
    ASSERT_TRUE(spawner->GetGimmick());
    EXPECT_EQ(spawner->GetGimmick()->Object()->Name(), "00000005_Seed");
    EXPECT_EQ(spawner->GetGimmick()->GetSpotNo(), 9);
    const Handle<GrowManager> made = spawner->GetGimmick()->Object()->Get<GrowManager>();
    EXPECT_FLOAT_EQ(made->m_fGrowLength, 3);
    EXPECT_FLOAT_EQ(made->GetClimbDir(), 45);
    // A second spawn makes no second object.
    spawner->Spawn();
    Step(3);
    EXPECT_EQ(root->ChildCount(), 2);
}

TEST_F(GimmickRules, AVineGrowsHalfAUnitEachQuarterSecondAndBothEndsClimb) {
    struct Case {
        float length;
        int segments;
        float top;
    };
    for (const Case c :
         {Case{1, 2, 1.5f}, Case{3, 6, 3.5f}, Case{0.4f, 0, 0.5f}, Case{-2, 4, -2.5f}, Case{0, 0, -0.5f}}) {
        const Handle<SceneObject> plant = SceneObject::Create("Plant");
        const Handle<GrowManager> vine = plant->Add<GrowManager>();
        vine->m_goTopObj = SceneObject::Create("Top", plant);
        vine->m_goPointObj = SceneObject::Create("Point", plant);
        vine->m_goPointObj->Add<SphereCollider>()->isTrigger = true;
        vine->SetData(c.length, 30);
        EXPECT_EQ(vine->GetCenterPos(), Vec3(0));
        vine->OnExplode();
        EXPECT_FALSE(vine->m_goPointObj->Get<SphereCollider>()->IsEnabled() && c.segments > 0);
        StepSeconds(0.25f * static_cast<float>(c.segments) + 0.1f);
        EXPECT_FALSE(vine->IsGrowing()) << c.length;
        EXPECT_FLOAT_EQ(vine->m_goTopObj->LocalPosition().y, c.top) << c.length;
        EXPECT_TRUE(vine->m_goTopObj->Get<Game_Gimmick_GrowClimb>());
        EXPECT_TRUE(vine->m_goPointObj->Get<Game_Gimmick_GrowClimb>());
        EXPECT_TRUE(vine->m_goPointObj->Get<SphereCollider>()->IsEnabled());
        EXPECT_FLOAT_EQ(vine->GetUpwardPos().y, c.length > 0 ? c.top : 0) << c.length;
        EXPECT_FLOAT_EQ(vine->GetDownWardPos().y, c.length > 0 ? 0 : c.top) << c.length;
        Destroy(plant);
        Step();
    }
}

// Each segment comes a quarter of a second after the one before, from the template of the seed's bomb level, and hangs
// upside down on a vine that grows downwards; the top stays hidden until it is put in place.
TEST_F(GimmickRules, AVinesSegmentsComeOneAQuarterSecondApartFromTheTemplateOfItsBombLevel) {
    struct Case {
        eBombLevel level;
        float length;
        const char* segment;
    };
    for (const Case c : {Case{eBombLevel::Lv1, 1, "Gimmick_GrowthBomb_01_Loop"},
                         Case{eBombLevel::Lv2, -1, "Gimmick_GrowthBomb_02_Loop"},
                         Case{eBombLevel::Lv3, 1, "Gimmick_GrowthBomb_03_Loop"}}) {
        const Handle<SceneObject> plant = SceneObject::Create("Plant");
        plant->SetLayer(9);
        const Handle<GrowManager> vine = plant->Add<GrowManager>();
        vine->m_goTopObj = SceneObject::Create("Top", plant);
        vine->m_goPointObj = SceneObject::Create("Point", plant);
        const Handle<Game_Gimmick_GrowObject> seed = vine->m_goPointObj->Add<Game_Gimmick_GrowObject>();
        seed->m_eNeedBombLevel = c.level;
        seed->m_scrMng = vine;
        vine->SetData(c.length, 0);
        const auto segments = [&] { return plant->GetAllInChildren<GrowLoop>(Inactive::Include); };
        vine->OnExplode();
        EXPECT_EQ(segments().size(), 1u) << "the first at once";
        EXPECT_FALSE(vine->m_goTopObj->IsActive());
        StepSeconds(0.2f);
        EXPECT_EQ(segments().size(), 1u);
        StepSeconds(0.1f);
        EXPECT_EQ(segments().size(), 2u);
        EXPECT_FALSE(vine->m_goTopObj->IsActive()) << "still growing";
        StepSeconds(0.25f);
        EXPECT_TRUE(vine->m_goTopObj->IsActive());
        const float down = c.length > 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i < segments().size(); ++i) {
            const Handle<SceneObject> made = segments()[i]->Object();
            EXPECT_EQ(made->Name(), c.segment);
            EXPECT_EQ(made->Parent(), plant);
            EXPECT_FLOAT_EQ(made->LocalPosition().y, down * 0.5f * static_cast<float>(i + 1)) << c.segment;
            EXPECT_NEAR(made->Euler().z, c.length > 0 ? 0 : 180, 1e-3f) << c.segment;
            EXPECT_EQ(made->Layer(), 9) << "on the vine's layer";
        }
        // The climb turns at the middle of the vine: its top at one and a half, either way.
        EXPECT_FLOAT_EQ(vine->GetCenterPos().y, down * 0.75f);
        Destroy(plant);
        Step();
    }
}

// A fairy circle keeps the one entrance its jump asks for: a warp to a field, the entrance of a dungeon map reached as
// a field, or that of a generated dungeon, whose number the map row does not name.
TEST_F(GimmickRules, AFairyCircleKeepsOnlyTheEntranceOfWhereItSendsThePlayer) {
    MasterData::MapInfo = Record<MasterMapInfo>(
        "{List: [{iAreaID: 3, iStageID: 12, iDungeonID: 0}, {iAreaID: 4, iStageID: 2, iDungeonID: 5}]}");
    enum Kept { Warp, FieldDungeon, Dungeon };
    struct Case {
        const char* option;
        Kept kept;
    };
    for (const Case c :
         {Case{"3\\12\\1\\0\\", Warp}, Case{"4\\2\\1\\0\\", FieldDungeon}, Case{"4\\2\\1\\5\\", FieldDungeon},
          Case{"3\\12\\1\\5\\", Dungeon}, Case{"9\\9\\1\\5\\", Dungeon}}) {
        const Handle<SceneObject> root = SceneObject::Create("Root");
        const Handle<Game_Spawner_UtilityFairyCircle> spawner =
            SceneObject::Create("Circle", root)->Add<Game_Spawner_UtilityFairyCircle>();
        const Handle<SceneObject> model = SceneObject::Create("FairyCircle");
        model->Add<Game_MA_AreaChanger_Warp>();
        model->Add<Game_Gimmick_DungeonEnter>();
        model->Add<Game_MA_FieldDungeonEnter>();
        spawner->SetSpawnerDataText(c.option);
        spawner->m_spawnObject = model;
        spawner->Spawn();
        ASSERT_TRUE(StepUntil([&] { return spawner->IsCreateEnd(); }, 5)) << c.option;
        const Handle<SceneObject> made = spawner->GetSpawnedObj();
        ASSERT_TRUE(made) << c.option;
        Step();
        const Handle<Game_MA_AreaChanger_Warp> warp = made->Get<Game_MA_AreaChanger_Warp>();
        const Handle<Game_MA_FieldDungeonEnter> field = made->Get<Game_MA_FieldDungeonEnter>();
        const Handle<Game_Gimmick_DungeonEnter> dungeon = made->Get<Game_Gimmick_DungeonEnter>();
        EXPECT_EQ(static_cast<bool>(warp), c.kept == Warp) << c.option;
        EXPECT_EQ(static_cast<bool>(field), c.kept == FieldDungeon) << c.option;
        EXPECT_EQ(static_cast<bool>(dungeon), c.kept == Dungeon) << c.option;
        if (warp)
            EXPECT_EQ(std::tuple(warp->m_jumpAreaID, warp->m_jumpStageID, warp->m_jumpSpawnID), std::tuple(3, 12, 1));
        if (field) EXPECT_EQ(std::tuple(field->iAreaID, field->iStageID, field->iSpawnID), std::tuple(4, 2, 1));
        if (dungeon) EXPECT_EQ(dungeon->DungeonID, 5) << c.option;
        Destroy(root);
        Destroy(model);
        Step();
    }
}

// A gate portal is offered only while it is locked; one the player opened before is lit as soon as it knows its gate,
// and one opened here lights up. A dungeon's way point is always offered. An entrance acts when stepped in, once; the
// one used with the button does neither. A barrel answers as a barrel, any other object as nothing.
TEST_F(GimmickRules, AGatePortalIsOfferedOnlyWhileLockedAndLightsOnceOpen) {
    Game_MA_GateManager::UpdateGateList(MakeRef(UnlockGateList{.LIST = {MakeRef(UnlockGate{.DF = 12})}}));
    struct Case {
        int gate;
        bool open;
    };
    for (const Case& c : {Case{12, true}, Case{13, false}}) {
        const Handle<SceneObject> object = SceneObject::Create("Portal");
        const Handle<Game_Gimmick_Portal> portal = object->Add<Game_Gimmick_Portal>();
        portal->m_goLight = SceneObject::Create("Light", object);
        portal->SetPortalId(c.gate);
        EXPECT_EQ(portal->IsUnlock(), c.open) << c.gate;
        EXPECT_EQ(portal->IsEnable(), !c.open) << c.gate;
        EXPECT_EQ(portal->m_goLight->IsActive(), c.open) << c.gate;
        portal->Unlock(true);
        EXPECT_FALSE(portal->IsEnable()) << c.gate;
        EXPECT_TRUE(portal->m_goLight->IsActive()) << c.gate;
    }
    const Handle<Game_Gimmick_DungeonWayPoint> point =
        SceneObject::Create("Point")->Add<Game_Gimmick_DungeonWayPoint>();
    EXPECT_FALSE(point->IsUnlock());
    EXPECT_TRUE(point->IsEnable());
    point->Unlock(false);
    EXPECT_TRUE(point->IsEnable()) << "offered also once open";

    const Handle<Game_Gimmick_DungeonEnter> enter = SceneObject::Create("Enter")->Add<Game_Gimmick_DungeonEnter>();
    const Handle<Game_Gimmick_CheckDungeon> check = SceneObject::Create("Check")->Add<Game_Gimmick_CheckDungeon>();
    EXPECT_EQ(std::pair(enter->IsImmediate(), enter->IsOnce()), std::pair(true, true));
    EXPECT_EQ(std::pair(check->IsImmediate(), check->IsOnce()), std::pair(false, false));
    EXPECT_EQ(SceneObject::Create("Barrel")->Add<Game_Gimmick_ChackTaru>()->GetCheck(),
              Game_Gimmick_Check::eCheck::Taru);
    EXPECT_EQ(SceneObject::Create("Crate")->Add<Game_Gimmick_Check>()->GetCheck(), Game_Gimmick_Check::eCheck::EnumMax);
    Game_MA_GateManager::UpdateGateList(nullptr);
}

// The tide blocks the way half a second after it is switched on, and sends the player to its return point, or to the
// world's origin without one.
TEST_F(GimmickRules, ATideBlocksTheWayHalfASecondAfterItComes) {
    const Handle<SceneObject> object = SceneObject::Create("Tide");
    const Handle<Game_Gimmick_Tide> tide = object->Add<Game_Gimmick_Tide>();
    tide->m_scrObstacle = object->Add<NavMeshObstacle>();
    object->SetPosition({5, 0, 5});
    EXPECT_EQ(tide->GetReturnPos(), Vec3(0));
    for (int round = 0; round < 2; ++round) {
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_FALSE(tide->m_scrObstacle->IsEnabled()) << round;
        StepSeconds(0.4f);
        EXPECT_FALSE(tide->m_scrObstacle->IsEnabled()) << round;
        StepSeconds(0.2f);
        EXPECT_TRUE(tide->m_scrObstacle->IsEnabled()) << round;
    }
    tide->m_goReturnPos = SceneObject::Create("Shore");
    tide->m_goReturnPos->SetPosition({1, 0, 2});
    EXPECT_EQ(tide->GetReturnPos(), Vec3(1, 0, 2));
}

// A spawner placed on a generated floor writes what its row reads back: a wind object its spheres where they stand, to
// two decimals; a fairy circle its four jumps.
TEST_F(GimmickRules, APlacedWindObjectAndFairyCircleWriteTheirOptions) {
    const Handle<Game_Spawner_WindObject> wind = SceneObject::Create("Wind")->Add<Game_Spawner_WindObject>();
    const Handle<SceneObject> ring = SceneObject::Create("Ring", wind->Object());
    ring->SetLocalPosition({1, 0, 0});
    const Handle<SphereCollider> sphere = ring->Add<SphereCollider>();
    sphere->center = {0, 0.5f, 0.254f};
    sphere->radius = 1.5f;
    wind->m_checkCollAry = {sphere, nullptr};
    EXPECT_THAT(wind->GetSpawnerDataText(), testing::EndsWith(",1.00\\0.50\\0.25\\1.5"));
    const Handle<Game_Spawner_UtilityFairyCircle> circle =
        SceneObject::Create("Circle")->Add<Game_Spawner_UtilityFairyCircle>();
    circle->SetSpawnerDataText("3\\12\\1\\5\\");
    EXPECT_THAT(circle->GetSpawnerDataText(), testing::EndsWith(",3\\12\\1\\5"));
}

TEST_F(GimmickRules, ARegistryEntryBelongsToTheObjectThatMadeIt) {
    const Handle<Game_Gimmick_NPCBase> first = SceneObject::Create("First")->Add<Game_Gimmick_NPCBase>();
    const Handle<Game_Gimmick_NPCBase> second = SceneObject::Create("Second")->Add<Game_Gimmick_NPCBase>();
    FieldNPCManager::Regist(12, FieldNPCManager::eNPCKind::Spawner, first);
    FieldNPCManager::Regist(12, FieldNPCManager::eNPCKind::Spawner, second);
    EXPECT_EQ(FieldNPCManager::GetNPC(12, FieldNPCManager::eNPCKind::Spawner), second);
    // The earlier one leaving takes nothing from the later one.
    FieldNPCManager::Release(12, FieldNPCManager::eNPCKind::Spawner, first);
    EXPECT_EQ(FieldNPCManager::GetNPC(12, FieldNPCManager::eNPCKind::Spawner), second);
    EXPECT_FALSE(FieldNPCManager::GetNPC(12, FieldNPCManager::eNPCKind::ADV));
    FieldNPCManager::Release(12, FieldNPCManager::eNPCKind::Spawner, second);
    EXPECT_FALSE(FieldNPCManager::GetNPC(12, FieldNPCManager::eNPCKind::Spawner));

    // An NPC registers under its spot as it gets it, and gives its entry up as it goes.
    second->SetSpotNo(30);
    const FieldNPCManager::eNPCKind kind = Game_Gimmick_NPCBase::RegistKind();
    EXPECT_EQ(FieldNPCManager::GetNPC(30, kind), second);
    Destroy(second->Object());
    Step();
    EXPECT_FALSE(FieldNPCManager::GetNPC(30, kind));

    const Handle<FieldAnimObj> door = SceneObject::Create("Anim_2_Door_15")->Add<FieldAnimObj>();
    EXPECT_EQ(door->MakeId(), 2015);
    EXPECT_EQ(SceneObject::Create("Door_2")->Add<FieldAnimObj>()->MakeId(), -1);
    EXPECT_FALSE(FieldAnimManager::IsPlay(0));
    EXPECT_FALSE(FieldCarriageManager::GetCarriage(5));

    // The scenario's own NPCs go when it cleans up; the field's stay.
    const Handle<Game_Gimmick_NPCBase> field = SceneObject::Create("Field")->Add<Game_Gimmick_NPCBase>();
    const Handle<Game_Gimmick_NPCADV> scenario = SceneObject::Create("Scenario")->Add<Game_Gimmick_NPCADV>();
    FieldNPCManager::Regist(40, FieldNPCManager::eNPCKind::Spawner, field);
    FieldNPCManager::Regist(41, FieldNPCManager::eNPCKind::ADV, scenario);
    FieldNPCManager::KillADVNPC();
    Step();
    EXPECT_TRUE(field);
    EXPECT_FALSE(scenario);
}

// Before the battle lesson an NPC registers for the scenes' commands, after it for the spawner's; it is offered only
// in its hours, and it has no scripted walk under way before one is given.
TEST_F(GimmickRules, AnNPCRegistersByTheBattleLessonAndIsOfferedOnlyInItsHours) {
    using NPCKind = FieldNPCManager::eNPCKind;
    SceneObject::Create("Light")->Add<Game_Sunlight_FilterManager>();
    Game_Sunlight_TimeManager::SetDayTime(150);  // ten o'clock, the sixth slot
    for (const bool lessonDone : {false, true}) {
        TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, lessonDone);
        const NPCKind kind = lessonDone ? NPCKind::Spawner : NPCKind::ADV;
        const NPCKind other = lessonDone ? NPCKind::ADV : NPCKind::Spawner;
        const Handle<Game_Gimmick_NPCBase> npc = SceneObject::Create("NPC")->Add<Game_Gimmick_NPCBase>();
        npc->SetSpotNo(40);
        EXPECT_EQ(FieldNPCManager::GetNPC(40, kind), npc) << lessonDone;
        EXPECT_FALSE(FieldNPCManager::GetNPC(40, other)) << lessonDone;
        EXPECT_TRUE(npc->IsAutoMoveEnd());
        auto hours = List<bool>::Filled(12, true);
        hours[5] = lessonDone;
        npc->Init(eFieldNPC::Talk, hours, List<bool>::Filled(5, true));
        Step(2);
        EXPECT_EQ(npc->IsEnable(), lessonDone) << "offered only in its hours";
        Destroy(npc->Object());
        Step();
        EXPECT_FALSE(FieldNPCManager::GetNPC(40, kind)) << lessonDone;
    }
}

// An NPC of the player's own ids, 1 and 2, wears the player's own look, the first character's while there is one; any
// other wears its party member's, and the default look is the character's own however the member looks.
TEST_F(GimmickRules, AnNPCOfThePlayersIdsWearsThePlayersOwnLook) {
    const auto reply = Record<ResponseDataCommon>("{PTY: {MMB: [{DF: 1}, {DF: 2}, {DF: 5}]}}");
    State().ModifyResponseData(reply);
    for (const auto& [npc, look] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{5, 5}}) {
        const Ref<MakeCharaData> party = Game_Gimmick_NPCBase::GetPartyMakeCharaData(npc);
        ASSERT_TRUE(party) << npc;
        EXPECT_EQ(party->charaId, look) << npc;
    }
    EXPECT_FALSE(Game_Gimmick_NPCBase::GetPartyMakeCharaData(6));
    EXPECT_EQ(Game_Gimmick_NPCBase::GetMakeCharaData(2, false)->charaId, 1);
    EXPECT_EQ(Game_Gimmick_NPCBase::GetMakeCharaData(2, true)->charaId, 2);
    EXPECT_EQ(Game_Gimmick_NPCBase::GetMakeCharaData(6, false)->charaId, 6);
}

// An NPC built with its default look wears its own character's even where the party has a member of its id; otherwise
// the party's look.
TEST_F(GimmickRules, AnNPCBuiltWithItsDefaultLookIgnoresThePartysMember) {
    State().ModifyResponseData(Record<ResponseDataCommon>("{PTY: {MMB: [{DF: 1}, {DF: 5}]}}"));
    for (const auto& [npcID, bDefault, look] : {std::tuple{2, true, 2}, {2, false, 1}, {5, true, 5}, {5, false, 5}}) {
        const Handle<SceneObject> object = Spawn("{name: Npc, Game_Chara_MA_NPC: {}}");
        const Handle<Game_Gimmick_NPCBase> npc = object->Add<Game_Gimmick_NPCBase>();
        npc->Init(eFieldNPC::Talk, nullptr, nullptr);
        npc->SetNPC(npcID, false, bDefault);
        ASSERT_TRUE(npc->GetNPC()->GetMakeCharaData()) << npcID << bDefault;
        EXPECT_EQ(npc->GetNPC()->GetMakeCharaData()->charaId, look) << npcID << " " << bDefault;
    }
}

TEST_F(GimmickRules, AWindCurrentWithoutLandingPointsSendsToTheOrigin) {
    const Handle<Game_Gimmick_RideWind> wind = SceneObject::Create("Wind")->Add<Game_Gimmick_RideWind>();
    EXPECT_EQ(wind->GetDestination({3, 0, 3}), Vec3(0));
    const Handle<SphereCollider> a = SceneObject::Create("A")->Add<SphereCollider>();
    a->center = {0, 0, 2};
    const Handle<SphereCollider> b = SceneObject::Create("B")->Add<SphereCollider>();
    b->center = {0, 0, -5};
    wind->Init(eBombLevel::Lv1, {a, b});
    EXPECT_EQ(wind->GetDestination({0, 0, 1}), Vec3(0, 0, -5));
    EXPECT_EQ(wind->GetDestination({0, 0, -4}), Vec3(0, 0, 2));
}

}  // namespace

namespace {

// The powder spent is a free one before a protected one, and of those the lowest quality.
TEST_F(GimmickRules, TheFairyPowderSpentIsTheLowestFreeOne) {
    const auto powder = [](int64_t id, bool locked, int quality) {
        return MakeRef(InventoryInfo{.ID = id, .DF = FairyPowder::kPowder, .QTY = quality, .HLD = locked ? 1 : 0});
    };
    struct Case {
        std::vector<Ref<InventoryInfo>> held;
        int64_t spent;
    };
    const Case cases[] = {
        {{}, 0},
        {{powder(1, true, 10), powder(2, false, 50), powder(3, false, 20)}, 3},
        {{powder(1, true, 30), powder(4, true, 10)}, 4},
        {{powder(5, false, 40), powder(6, true, 1)}, 5},
    };
    for (const Case& c : cases) {
        auto rck = List<Ref<InventoryInfo>>::Empty();
        for (const Ref<InventoryInfo>& item : c.held) rck.Add(item);
        rck.Add(MakeRef(InventoryInfo{.ID = 9, .DF = 10790001, .QTY = 0}));
        State().SetInventory(MakeRef(InventoryList{.RCK = rck}));
        const Ref<InventoryInfo> chosen = FairyPowder::ChoosePowder();
        EXPECT_EQ(chosen ? chosen->ID : 0, c.spent) << c.held.size();
    }
}

// The countdown shows what is left of the end the field knows, a new button reads it again, and the markers stay until
// the server's clock has passed the end, whatever the last second reads.
TEST_F(GimmickRules, TheFairyPowderCountsDownToTheFieldsEndAndHidesItsMarkersOnlyAfterIt) {
    State().SetServerTime("2024/04/01 12:00:00");
    const Handle<Game_Manager> field = SceneObject::Create("Field")->Add<Game_Manager>();
    field->UseFairyPowder("2024/04/01 12:01:06");
    const auto button = [] {
        const Handle<SceneObject> object = SceneObject::Create("FairyButton");
        const Handle<SceneObject> marker = SceneObject::Create("Marker", object);
        marker->SetActive(false);
        const Handle<FairyPowder> fairy = object->Add<FairyPowder>();
        fairy->m_goActiveObjList = {marker};
        fairy->m_scrEndTimeLabelList = {SceneObject::Create("Left", object)->Add<Label>()};
        return fairy;
    };
    const Handle<FairyPowder> first = button();
    StepSeconds(0.5f);
    EXPECT_TRUE(first->m_goActiveObjList[0]->IsActive());
    EXPECT_EQ(first->m_scrEndTimeLabelList[0]->text, "01:05");
    Destroy(first->Object());
    Step();

    const Handle<FairyPowder> fairy = button();
    StepSeconds(0.5f);
    const Handle<SceneObject> marker = fairy->m_goActiveObjList[0];
    const Handle<Label> left = fairy->m_scrEndTimeLabelList[0];
    EXPECT_TRUE(marker->IsActive()) << "another field's button shows it again";
    StepSeconds(64.5f);
    EXPECT_EQ(left->text, "00:00");
    EXPECT_TRUE(marker->IsActive()) << "less than a second is left";
    StepSeconds(1);
    EXPECT_FALSE(marker->IsActive());
    EXPECT_EQ(left->text, "00:00");
}

class FairyPowderDialogs : public GameUiTest {};

// Without a powder the button says so. With only a protected one it asks again before using it, and a no spends
// nothing and leaves the button free for the next press.
TEST_F(FairyPowderDialogs, WithoutAPowderTheButtonSaysSoAndAProtectedOneIsAskedForAgain) {
    const Handle<FairyPowder> fairy = SceneObject::Create("FairyButton")->Add<FairyPowder>();
    State().SetInventory(MakeRef(InventoryList{.RCK = List<Ref<InventoryInfo>>::Empty()}));
    fairy->OnClickedButton();
    StepSeconds(1);
    EXPECT_TRUE(UiDriver::IsShown(FairyPowder::kNone));
    EXPECT_FALSE(UiDriver::IsShown("はい"));
    UiDriver::Back();
    StepSeconds(1);

    const auto locked = MakeRef(InventoryInfo{.ID = 1, .DF = FairyPowder::kPowder, .QTY = 10, .HLD = 1});
    State().SetInventory(MakeRef(InventoryList{.RCK = {locked}}));
    for (int press = 0; press < 2; ++press) {
        fairy->OnClickedButton();
        StepSeconds(1);
        UiDriver::Tap("はい");
        StepSeconds(1);
        EXPECT_TRUE(UiDriver::IsShown(FairyPowder::kLocked)) << press;
        UiDriver::Tap("いいえ");
        StepSeconds(1);
        EXPECT_FALSE(UiDriver::IsShown(FairyPowder::kLocked)) << press;
    }
    EXPECT_EQ(State().Inventory()->FindRck(FairyPowder::kPowder).Count(), 1);
}

TEST(FairyPowderTime, TheMinutesAndSecondsLeftShowWithoutTheHours) {
    EXPECT_EQ(FairyPowder::TimeText(65), "01:05");
    EXPECT_EQ(FairyPowder::TimeText(3725), "02:05");
    EXPECT_EQ(FairyPowder::TimeText(0), "00:00");
    EXPECT_EQ(FairyPowder::TimeText(-3), "00:00");
}

}  // namespace
