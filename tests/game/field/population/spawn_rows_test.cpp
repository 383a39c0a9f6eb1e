// The spawn list's rows, the server's spots that gate them, their numbering and the dungeon floor's summary.
#include <gmock/gmock.h>

#include <set>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_item.h"
#include "game/field/population/game_spawner_kinds.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/game_spawner_npc.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/quest.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using K = eSpawnerKind;

Ref<SpawnerData> OnlyRow(std::string_view line) {
    const List<Ref<SpawnerData>> rows = SpawnerData::Parse(line, "SpawnList_test");
    return rows.Count() == 1 ? rows[0] : nullptr;
}

// A new student first sees the practice wood's two jellies from its gate, the map area's first spawn point: neither may
// stand behind the other from there, or their name plates stack into one column over what looks like one jelly.
TEST(SpawnRows, ThePracticeWoodsJelliesStandApartAsSeenFromItsGate) {
    const std::string list = "bundles/Game/Field/MapArea/Data/SpawnList_99_001.csv";
    const std::optional<std::string> text = Files::Read(Files::ContentFolder() / list);
    ASSERT_TRUE(text);
    const Vec3 gate{0, 0, -6.5f};
    std::vector<float> bearings;
    for (const Ref<SpawnerData>& row : SpawnerData::Parse(*text, list))
        if (row->makeKind == K::Enemy)
            bearings.push_back(glm::degrees(std::atan2(row->makePos.x - gate.x, row->makePos.z - gate.z)));
    ASSERT_EQ(bearings.size(), 2u);
    EXPECT_GT(std::abs(bearings[0] - bearings[1]), 5.0f);
}

TEST(SpawnRows, LinesBecomeRows) {
    const Ref<SpawnerData> item = OnlyRow("1,4,105,20,-37,0,90,0,0\\0,2/5");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->pos, 1);
    EXPECT_EQ(item->makeKind, K::Item);
    EXPECT_FLOAT_EQ(item->makePos.x, 10.5f);
    EXPECT_FLOAT_EQ(item->makePos.y, 2.0f);
    EXPECT_FLOAT_EQ(item->makePos.z, -3.7f);
    EXPECT_EQ(item->makeRot, Vec3(0, 90, 0));
    EXPECT_EQ(item->ctrlKind, eSpawnControlKind::None);
    EXPECT_EQ(item->ctrlExec, eSpawnControlExec::None);
    EXPECT_EQ(item->optionData, "2/5");

    const Ref<SpawnerData> ruled = OnlyRow("1,4,105,20,-37,0,90,0,2\\2\\7001\\7002,2/5");
    ASSERT_TRUE(ruled);
    EXPECT_EQ(ruled->ctrlKind, eSpawnControlKind::QuestClear);
    EXPECT_EQ(ruled->ctrlExec, eSpawnControlExec::Erase);
    EXPECT_EQ(ruled->ctrlFlag, (List<int>{7001, 7002}));

    const Ref<SpawnerData> bare = OnlyRow("12,4,0,0,0");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->pos, 12);
    EXPECT_EQ(bare->makePos, Vec3(0));
    EXPECT_EQ(bare->optionData, "");
    EXPECT_EQ(bare->ctrlKind, eSpawnControlKind::None);

    // Only column 9 is the option; a CR before the LF stays with it.
    EXPECT_EQ(OnlyRow("3,6,0,0,0,0,0,0,,opt,extra,more")->optionData, "opt");
    const List<Ref<SpawnerData>> crlf = SpawnerData::Parse("1,4,0,0,0,0,0,0,,2\r\n2,4,0,0,0,0,0,0,,3\r\n", "x");
    ASSERT_EQ(crlf.Count(), 2);
    EXPECT_EQ(crlf[0]->optionData, "2\r");
    EXPECT_EQ(crlf[1]->pos, 2);
}

TEST(SpawnRows, BadLinesAreReportedWithListAndLineAndLeftOut) {
    // The log prints a problem once a process, and past many different ones none at all: from a log that remembers
    // nothing yet, whatever tests before this one printed.
    Log::Restart();
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"1,4,0", false},                 // too short
        {"0,4,0,0,0,0,0,0,,2", false},    // position 0
        {"-1,4,0,0,0,0,0,0,,2", false},   // negative position
        {",4,0,0,0,0,0,0,,2", false},     // no position
        {"abcdefghij", false},            // no columns
        {"5,4,12.5,0,0,0,0,0,,2", true},  // whole tenths only: x reads as 0
        {"6,99,0,0,0,0,0,0,,2", true},    // an unknown kind places nothing
    };
    for (int i = 0; i < std::ssize(cases); ++i) {
        const std::string list = fmt::format("SpawnList_bad{}", i);
        testing::internal::CaptureStderr();
        const List<Ref<SpawnerData>> rows = SpawnerData::Parse(std::string("\n") + cases[i].line + "\n", list);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rows.Count(), cases[i].kept ? 1 : 0) << cases[i].line;
        EXPECT_THAT(log, testing::HasSubstr(list + " line 2")) << cases[i].line;
    }
    EXPECT_FLOAT_EQ(OnlyRow("5,4,12.5,0,0,0,0,0,,2")->makePos.x, 0);
    EXPECT_EQ(Game_Spawner_Manager::GetSpawnerPrefabName(static_cast<K>(99)), "");
    // Blank lines say nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SpawnerData::Parse("\n\n1,4,0,0,0,0,0,0,,2\n\n", "SpawnList_blank").Count(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The room's synced gimmicks are the shared gimmicks and the winds; every gimmick, prefab and fairy circle is built
// from a placed template.
TEST(SpawnRows, KindGroupsNameTheSyncedAndTheTemplateGimmicks) {
    const std::set<int> synced{9, 13}, templated{6, 9, 10, 13, 14};
    for (int kind = 0; kind < static_cast<int>(K::EnumMax); ++kind) {
        SpawnerData row;
        row.makeKind = static_cast<K>(kind);
        EXPECT_EQ(row.IsSyncGimmick(), synced.contains(kind)) << kind;
        EXPECT_EQ(row.IsPrefabGimmick(), templated.contains(kind)) << kind;
    }
}

TEST(SpawnRows, AssetPathNamesAreaStageAndDungeon) {
    EXPECT_THAT(SpawnerData::GetSpawnTextAssetPath(3, 12, false), testing::EndsWith("SpawnList_03_012"));
    EXPECT_THAT(SpawnerData::GetSpawnTextAssetPath(3, 12, true), testing::EndsWith("SpawnList_03_012_Dun"));
    EXPECT_EQ(SpawnerData::GetSpawnTextAssetPath(1, 1, false), "Game/Field/MapArea/Data/SpawnList_01_001");
}

TEST(SpawnRows, AnNPCRowReadsItsIdKindWindowsQuestAndTalkFileWhichMayBeLeftOut) {
    struct Case {
        const char* option;
        int id;
        eFieldNPC kind;
        int firstOpenSlots;  // the time slots open from the first
        int quest;
        const char* talk;
    };
    const Case cases[] = {
        {"1203/0/1111/11111/0/Talk_Pier\r", 1203, eFieldNPC::Talk, 4, 0, "Talk_Pier"},
        {"1203/1/11/11111/77", 1203, eFieldNPC::QuestOrder, 2, 77, ""},
        {"40/2/1/1/x/", 40, eFieldNPC::QuestTarget, 1, 0, ""},
        {"5/0", 5, eFieldNPC::Talk, 0, 0, ""},
        {"", 0, eFieldNPC::Talk, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const Handle<Game_Spawner_NPC> npc = SceneObject::Create("NPC")->Add<Game_Spawner_NPC>();
        npc->SetSpawnerDataText(c.option);
        EXPECT_EQ(npc->m_NPCID, c.id) << c.option;
        EXPECT_EQ(npc->m_NPCKind, c.kind) << c.option;
        int open = 0;
        while (open < npc->m_moveTime.Count() && npc->m_moveTime[open]) ++open;
        EXPECT_EQ(open, c.firstOpenSlots) << c.option;
        EXPECT_EQ(npc->m_questID, c.quest) << c.option;
        EXPECT_EQ(npc->m_talkFile, c.talk) << c.option;
        Destroy(npc->Object());
    }
}

TEST(SpawnRows, FloorSummaryCountsRowsByPosition) {
    const List<Ref<SpawnerData>> rows =
        SpawnerData::Parse("3,4,0,0,0,0,0,0,,2\n3,4,0,0,0,0,0,0,,2\n5,3,0,0,0,0,0,0,,1/1\n7,1,0,0,0,0,0,0,,0\n", "x");
    const SpawnPosInfo info = Game_Spawner_Manager::GetFloorPosInfo(rows);
    ASSERT_EQ(info.SPT.Count(), 1);
    EXPECT_EQ(info.SPT[0].POS, 3);
    EXPECT_EQ(info.SPT[0].CNT, 2);
    EXPECT_EQ(info.GIM.Count(), 0);
    EXPECT_FALSE(info.GIM.IsNull());
    ASSERT_EQ(info.ENS.Count(), 1);
    EXPECT_EQ(info.ENS[0].POS, 5);
    EXPECT_EQ(info.ENS[0].CNT, 1);

    // Every gimmick kind counts in one bucket; NPCs and the rest are not sent.
    List<Ref<SpawnerData>> kinds = List<Ref<SpawnerData>>::Empty();
    for (const auto& [kind, pos] : {std::pair{K::Gimmick, 8},
                                    {K::LocalGimmick, 8},
                                    {K::QuestArea, 9},
                                    {K::WindObject, 8},
                                    {K::NPC, 8},
                                    {K::Animal, 8},
                                    {K::Prefab, 9}}) {
        kinds.Add(MakeRef<SpawnerData>());
        kinds.back()->makeKind = kind;
        kinds.back()->pos = pos;
    }
    const SpawnPosInfo gimmicks = Game_Spawner_Manager::GetFloorPosInfo(kinds);
    ASSERT_EQ(gimmicks.GIM.Count(), 2);
    EXPECT_EQ(gimmicks.GIM[0].POS, 8);
    EXPECT_EQ(gimmicks.GIM[0].CNT, 3);
    EXPECT_EQ(gimmicks.GIM[1].POS, 9);
    EXPECT_EQ(gimmicks.GIM[1].CNT, 1);
    EXPECT_EQ(gimmicks.SPT.Count(), 0);
    EXPECT_EQ(gimmicks.ENS.Count(), 0);
}

class SpotGate : public GameTest {
protected:
    template <class Spot>
    static Ref<Spot> MakeSpot(int no, int pos, int kill = 0) {
        auto spot = MakeRef<Spot>();
        spot->NO = no;
        spot->POS = pos;
        spot->KILL = kill;
        return spot;
    }
};

TEST_F(SpotGate, PickTimeAndTakenFlagGateARow) {
    const auto open = MakeSpot<PickupSpot>(1, 10);
    const auto taken = MakeSpot<PickupSpot>(2, 11, 1);
    const auto later = MakeSpot<PickupSpot>(3, 12);
    later->PK = "2099/01/01 00:00:00";
    const auto garbled = MakeSpot<PickupSpot>(4, 13);
    garbled->PK = "soon";
    Game_Spawner_Manager::SetLatestPickupSpot({open, taken, later, garbled});
    Game_Spawner_Manager::SetLatestNPCSpot({MakeSpot<NPCSpot>(9, 20)});
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(1, K::Item));
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(2, K::Item));
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(3, K::Item));
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(4, K::Item));
    // Unbound rows of a spot-backed kind are refused; the others need no spot.
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(0, K::Item));
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(8, K::NPC));
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(9, K::NPC));
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(0, K::Animal));

    // A pick reported by the server updates every stored spot of its number.
    const auto picked = MakeSpot<PickupSpot>(1, 10, 1);
    Game_Spawner_Manager::UpdatePK({picked});
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(1, K::Item));
}

// A defeated enemy comes back at its return time by the server's clock and goes again with a battle's result; a spot
// named again replaces the one of its number in place, a new one is added, and the row bound to it may come again.
TEST_F(SpotGate, ADefeatedEnemyComesBackAtItsTimeAndANamedSpotReplacesItsNumber) {
    State().SetServerTime("2030-05-06 12:00:00");
    const auto beaten = MakeSpot<EnemySpot>(5, 30);
    beaten->RP = "2030-05-06 12:01:00";
    Game_Spawner_Manager::SetLatestEnemySpot({beaten, MakeSpot<EnemySpot>(6, 31)});
    Game_Spawner_Manager::SetLatestPickupSpot({MakeSpot<PickupSpot>(6, 40, 1)});
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(6, K::Enemy)) << "an enemy's own spot, not the point of its number";
    StepSeconds(59);
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));
    StepSeconds(2);
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));
    const auto result = MakeRef<BattleFinish::EnemySpot>();
    result->NO = 5;
    result->RP = "2030-05-06 13:00:00";
    Game_Spawner_Manager::UpdatePK({result});
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));

    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    auto row = MakeRef<SpawnerData>();
    row->pos = 31;
    row->makeKind = K::Enemy;
    row->spawned = true;
    spawners->SpawnerList().Add(row);
    const auto again = MakeSpot<EnemySpot>(6, 31);
    again->LV = 9;
    const auto added = MakeSpot<EnemySpot>(7, 32);
    spawners->AddEnemySpot({again, added});
    EXPECT_EQ(Game_Spawner_Manager::GetEnemyCount(), 3);
    EXPECT_EQ(Game_Spawner_Manager::GetEnemySpot_Pos(31), again);
    EXPECT_EQ(Game_Spawner_Manager::GetEnemySpot_No(7), added);
    EXPECT_EQ(row->no, 6);
    EXPECT_FALSE(row->spawned);
}

// Every kind of gimmick row stands only where a gimmick spot has its number, and an NPC row only at an NPC spot.
TEST_F(SpotGate, EveryKindOfGimmickRowStandsOnlyAtAGimmickSpotOfItsNumber) {
    Game_Spawner_Manager::SetLatestGimmickSpot({MakeSpot<GimmickSpot>(3, 30)});
    Game_Spawner_Manager::SetLatestNPCSpot({MakeSpot<NPCSpot>(4, 40)});
    for (const K kind : {K::Gimmick, K::LocalGimmick, K::QuestArea, K::WindObject}) {
        EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(3, kind)) << static_cast<int>(kind);
        EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(4, kind)) << static_cast<int>(kind);
    }
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(4, K::NPC));
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(3, K::NPC));
}

// A slot or a weather is open only for a flag of one; the cloudy flag is not read and nothing opens the wind. A pick
// that the server reports takes every stored point of its number; a rejoin keeps the spots the field has.
TEST_F(SpotGate, FlagsOfOneOpenASpotAndAPickTakesEveryPointOfItsNumber) {
    PickupSpot spot;
    spot.OC_00 = spot.OC_06 = spot.OC_22 = 1;
    spot.OC_10 = 2;
    spot.WEA_FIN = spot.WEA_SNO = spot.WEA_CLO = 1;
    const List<bool> slots = spot.GetTimeArray();
    ASSERT_EQ(slots.Count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slots[i], i == 0 || i == 3 || i == 11) << "slot " << i;
    EXPECT_EQ(spot.GetWeatherArray(), (List<bool>{true, false, false, true, false}));
    spot.WEA_RAI = 1;
    spot.WEA_SNO = 0;
    spot.WEA_AFR = 1;
    EXPECT_EQ(spot.GetWeatherArray(), (List<bool>{true, true, true, false, false}));

    const auto first = MakeSpot<PickupSpot>(1, 10);
    const auto second = MakeSpot<PickupSpot>(1, 11);
    Game_Spawner_Manager::SetLatestPickupSpot({first, second, MakeSpot<PickupSpot>(2, 12)});
    const auto picked = MakeSpot<PickupSpot>(1, 0, 1);
    Game_Spawner_Manager::UpdatePK({picked});
    EXPECT_EQ(first->KILL, 1);
    EXPECT_EQ(second->KILL, 1);
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(2, K::Item));

    const Handle<Game_Spawner_Manager> spawners =
        Spawn("{name: Spawners, Game_Spawner_Manager: {}}")->Get<Game_Spawner_Manager>();
    auto data = MakeRef<FieldData>();
    data->SPT = {MakeSpot<PickupSpot>(8, 18)};
    PhotonManager::SetIsTimeOut_Log(true);
    spawners->SetServerData(data);
    PhotonManager::SetIsTimeOut_Log(false);
    EXPECT_EQ(Game_Spawner_Manager::GetPickupSpot_No(1), first) << "kept through the rejoin";
    EXPECT_FALSE(Game_Spawner_Manager::GetPickupSpot_No(8));
    spawners->SetServerData(data);
    EXPECT_TRUE(Game_Spawner_Manager::GetPickupSpot_No(8));
    EXPECT_FALSE(Game_Spawner_Manager::GetPickupSpot_No(1));
}

// A point whose spot opens only between four and noon is a morning one; any other hour open as well makes it none.
TEST_F(SpotGate, APointIsOnlyForTheMorningWhenItsSpotOpensOnlyFromFourToNoon) {
    const struct {
        std::vector<int PickupSpot::*> open;
        bool morning;
    } cases[] = {
        {{&PickupSpot::OC_04, &PickupSpot::OC_06, &PickupSpot::OC_08, &PickupSpot::OC_10}, true},
        {{&PickupSpot::OC_06}, true},
        {{&PickupSpot::OC_04, &PickupSpot::OC_10, &PickupSpot::OC_12}, false},
        {{&PickupSpot::OC_02, &PickupSpot::OC_08}, false},
        {{&PickupSpot::OC_12}, false},
        {{}, false},
    };
    int no = 0;
    for (const auto& c : cases) {
        ++no;
        const auto spot = MakeSpot<PickupSpot>(no, no);
        for (const auto slot : c.open) (*spot).*slot = 1;
        Game_Spawner_Manager::SetLatestPickupSpot({spot});
        const Handle<Game_Item_PickUp_Base> point =
            Spawn("{name: Point, Game_Item_PickUp_Base: {m_pickUpItemKind: Grass}}")->Get<Game_Item_PickUp_Base>();
        point->SetSpotNo(no);
        point->UpdateSpotInfo();
        EXPECT_EQ(point->IsOnlyMorning(), c.morning) << "case " << no;
    }
}

// The radar shows a point only in the hours that it can be gathered, and its light goes and comes with it.
TEST_F(SpotGate, APointsRadarMarkerGoesAndComesWithItsHours) {
    using Clock = Game_Sunlight_TimeManager;
    const auto spot = MakeSpot<PickupSpot>(1, 1);
    spot->OC_10 = 1;
    spot->WEA_FIN = 1;
    Game_Spawner_Manager::SetLatestPickupSpot({spot});
    const Handle<SceneObject> light = SceneObject::Create("Light");
    light->Add<Game_Sunlight_FilterManager>()->SetForceWeatherKind(eWeather::Sun);
    Clock::SetDayTime(10 * 15.0f);
    const Handle<SceneObject> marker = SceneObject::Create("Marker");
    const Handle<Game_Item_PickUp_Base> point =
        Spawn(
            "{name: Point, Game_Item_PickUp_Base: {m_pickUpItemKind: Grass, m_disableObj: Model}, "
            "children: [{name: Model}]}")
            ->Get<Game_Item_PickUp_Base>();
    point->SetMarker(marker);
    point->SetSpotNo(1);
    Step();
    struct Case {
        int hour;
        bool shown;
    };
    for (const Case c : {Case{10, true}, Case{12, false}, Case{14, false}, Case{11, true}}) {
        Clock::SetDayTime(c.hour * 15.0f);
        Step(3);
        EXPECT_EQ(point->IsEnable(), c.shown) << c.hour;
        EXPECT_EQ(marker->IsActive(), c.shown) << c.hour << " o'clock";
    }
    Clock::SetDayTime(Clock::s_dayTime_Default);
}

// A point can be gathered only in its spot's hours and weathers, and once taken not at all; a spot that names no
// weather for wind gives every point a weather rule, and only a point open in nothing but the after-rain is one for it.
TEST_F(SpotGate, APointIsGatheredOnlyInItsSpotsHoursAndWeathers) {
    using Clock = Game_Sunlight_TimeManager;
    struct Case {
        std::vector<int PickupSpot::*> open;
        int hour;
        eWeather weather;
        bool taken, enabled, timeRule, afterRainOnly;
    };
    const Case cases[] = {
        {{&PickupSpot::OC_10, &PickupSpot::WEA_FIN}, 10, eWeather::Sun, false, true, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_FIN}, 11, eWeather::Sun, false, true, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_FIN}, 12, eWeather::Sun, false, false, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_FIN}, 9, eWeather::Sun, false, false, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_FIN}, 10, eWeather::Rain, false, false, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_FIN}, 10, eWeather::Sun, true, false, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_RAI}, 10, eWeather::Rain, false, true, true, false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_AFR}, 10, eWeather::AfterRain, false, true, true, true},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_AFR}, 10, eWeather::Sun, false, false, true, true},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_AFR, &PickupSpot::WEA_RAI},
         10,
         eWeather::Rain,
         false,
         true,
         true,
         false},
        {{&PickupSpot::OC_10, &PickupSpot::WEA_AFR, &PickupSpot::WEA_FIN},
         10,
         eWeather::AfterRain,
         false,
         true,
         true,
         false},
        {{&PickupSpot::WEA_FIN}, 10, eWeather::Sun, false, false, true, false},
    };
    int no = 0;
    for (const Case& c : cases) {
        ++no;
        const auto spot = MakeSpot<PickupSpot>(no, no);
        for (const auto field : c.open) (*spot).*field = 1;
        Game_Spawner_Manager::SetLatestPickupSpot({spot});
        const Handle<SceneObject> light = SceneObject::Create("Light");
        light->Add<Game_Sunlight_FilterManager>()->SetForceWeatherKind(c.weather);
        Clock::SetDayTime(c.hour * 15.0f);
        // A point with a part to hide stays active when taken, with only that part hidden.
        const Handle<Game_Item_PickUp_Base> point =
            Spawn(
                "{name: Point, Game_Item_PickUp_Base: {m_pickUpItemKind: Grass, m_disableObj: Model}, "
                "children: [{name: Model}]}")
                ->Get<Game_Item_PickUp_Base>();
        point->SetSpotNo(no);
        Step();
        if (c.taken) point->SetPickOK(false);
        EXPECT_TRUE(point->Object()->IsActive()) << "case " << no;
        EXPECT_EQ(point->IsEnable(), c.enabled) << "case " << no;
        EXPECT_EQ(point->IsTimeCondition(), c.timeRule) << "case " << no;
        EXPECT_TRUE(point->IsWeatherCondition()) << "case " << no;
        EXPECT_EQ(point->IsOnlyAfterRain(), c.afterRainOnly) << "case " << no;
        Destroy(point->Object());
        Destroy(light);
        Step();
    }
    Clock::SetDayTime(Clock::s_dayTime_Default);

    // Open at every hour and in every weather but the wind: only the weather rule stays.
    const auto always = MakeSpot<PickupSpot>(50, 50);
    ShowAtAllTimes(*always);
    ShowInAllWeathers(*always);
    Game_Spawner_Manager::SetLatestPickupSpot({always});
    const Handle<Game_Item_PickUp_Base> point =
        Spawn("{name: Point, Game_Item_PickUp_Base: {m_pickUpItemKind: Grass}}")->Get<Game_Item_PickUp_Base>();
    point->SetSpotNo(50);
    Step();
    EXPECT_FALSE(point->IsTimeCondition());
    EXPECT_TRUE(point->IsWeatherCondition());
    // Outside the field, with no light over it, nothing is gathered.
    EXPECT_FALSE(point->IsEnable());
}

// The gathering waits for its tool's motion: the hand five sixths of a second, a pickaxe 0.9, a rod 3.5, a net and an
// axe a second each, no tool nothing.
TEST(PickupTools, EachToolWaitsItsOwnTime) {
    using T = ePickUpToolKind;
    const std::pair<T, float> cases[] = {{T::None, 0},       {T::Hand, 5.0f / 6}, {T::Pickaxe, 0.9f},
                                         {T::Fishing, 3.5f}, {T::CatchNet, 1},    {T::Tree, 1}};
    for (const auto& [tool, sec] : cases)
        EXPECT_NEAR(Game_Item_PickUp_Base::GetToolWaitSec(tool), sec, 1e-5f) << static_cast<int>(tool);
}

TEST_F(SpotGate, BattleResultsAndAddedSpotsChangeTheStore) {
    const auto first = MakeSpot<EnemySpot>(5, 30);
    const auto twin = MakeSpot<EnemySpot>(5, 31);
    Game_Spawner_Manager::SetLatestEnemySpot({first, twin});
    Game_Spawner_Manager::SetLatestNPCSpot({MakeSpot<NPCSpot>(9, 20)});
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));

    // A defeat updates every stored spot of its number; a respawn time ahead keeps it away.
    Game_Spawner_Manager::UpdatePK(List<Ref<BattleFinish::EnemySpot>>{
        MakeRef(BattleFinish::EnemySpot{.NO = 5, .RP = "2099/01/01 00:00:00", .KILL = 0})});
    EXPECT_EQ(first->RP, "2099/01/01 00:00:00");
    EXPECT_EQ(twin->RP, "2099/01/01 00:00:00");
    EXPECT_FALSE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));
    Game_Spawner_Manager::UpdatePK(List<Ref<NPCSpot>>{MakeSpot<NPCSpot>(9, 0, 1)});
    EXPECT_EQ(Game_Spawner_Manager::GetNPCSpot_No(9)->KILL, 1);

    // Added spots replace those of their number in place, or join the end, and their rows may spawn again.
    const Handle<Game_Spawner_Manager> manager = SceneObject::Create("SpawnerMng")->Add<Game_Spawner_Manager>();
    const Ref<SpawnerData> row = OnlyRow("30,3,0,0,0,0,0,0,,1/1");
    manager->SpawnerList().Add(row);
    row->spawned = true;
    const auto back = MakeSpot<EnemySpot>(5, 30);
    manager->AddEnemySpot({back, MakeSpot<EnemySpot>(6, 32)});
    EXPECT_EQ(Game_Spawner_Manager::GetEnemyCount(), 3);
    EXPECT_EQ(Game_Spawner_Manager::GetEnemySpot_No(5), back);
    EXPECT_EQ(Game_Spawner_Manager::GetEnemySpot_Pos(31), twin);
    EXPECT_EQ(row->no, 5);
    EXPECT_FALSE(row->spawned);
    EXPECT_TRUE(Game_Spawner_Manager::IsSpawnOK(5, K::Enemy));
}

TEST_F(SpotGate, NumberingBindsRowsToSpotsOfTheirKindInOrder) {
    List<Ref<SpawnerData>> rows = SpawnerData::Parse(
        "3,4,0,0,0,0,0,0,,2\n3,4,0,0,0,0,0,0,,3\n5,3,0,0,0,0,0,0,,1/1\n6,11,0,0,0,0,0,0,,\n"
        "7,4,0,0,0,0,0,0,,2\n",
        "x");
    Game_Spawner_Manager::SetLatestPickupSpot(
        {MakeSpot<PickupSpot>(21, 3), MakeSpot<PickupSpot>(22, 3), MakeSpot<PickupSpot>(23, 5)});
    Game_Spawner_Manager::SetLatestEnemySpot({MakeSpot<EnemySpot>(31, 5)});
    Game_Spawner_Manager::SetLatestGimmickSpot({});
    Game_Spawner_Manager::SetLatestNPCSpot({MakeSpot<NPCSpot>(41, 6)});
    Game_Spawner_Manager::SetSpawnerNO(rows);
    const int numbers[] = {21, 22, 31, 41, 0};
    for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows[i]->no, numbers[i]) << i;
        EXPECT_EQ(rows[i]->isSearched, numbers[i] != 0) << i;
    }
}

TEST_F(SpotGate, AnItemSpawnerMakesOnePickupBesideItselfAndRevivesItWhenGathered) {
    Game_Spawner_Manager::SetLatestPickupSpot({MakeSpot<PickupSpot>(4, 7)});
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Game_Spawner_Item> spawner =
        Resources::Instantiate<Game_Spawner_Item>("Game/Spawner/Spawner_Item_Sozai", root);
    ASSERT_TRUE(spawner);
    spawner->Object()->SetPosition(Vec3(1.24f, 0, -3.04f));
    spawner->SetPos(7);
    spawner->SetNo(4);
    spawner->SetSpawnerDataText("2");
    EXPECT_EQ(spawner->GetSpawnerDataText(), "4,12,0,-30,0,0,0,0\\0,2/0/0/0/0,");
    EXPECT_TRUE(spawner->IsRespawnOK());

    spawner->Spawn();
    spawner->Spawn();
    ASSERT_EQ(root->ChildCount(), 2);
    const Handle<SceneObject> made = spawner->GetSpawnedObj();
    EXPECT_EQ(made->Name(), "00000007_PickUp_Normal");
    EXPECT_EQ(made->Parent(), root);
    // A pickup shows on the radar map.
    ASSERT_TRUE(spawner->m_markerObj);
    EXPECT_EQ(spawner->m_markerObj->Parent(), made);
    EXPECT_TRUE(spawner->m_markerObj->Get<Game_RaderMap_Marker>());
    EXPECT_NEAR(made->Euler().y, 180, 1e-3f);  // it faces away from the spawner
    const Handle<Game_Item_PickUp_Base> pickup = made->Get<Game_Item_PickUp_Base>();
    EXPECT_EQ(pickup->GetItemKind(), ePickUpItemKind::Grass);
    EXPECT_EQ(pickup->GetItemSpotNo(), 4);
    EXPECT_FALSE(pickup->IsPicked());
    EXPECT_FALSE(spawner->IsRespawnOK());

    // Gathered, it may spawn again and the same pickup comes back while its spot allows it.
    pickup->SetCaptured_Last();
    EXPECT_TRUE(spawner->IsRespawnOK());
    spawner->Spawn();
    EXPECT_EQ(spawner->GetSpawnedObj(), made);
    EXPECT_FALSE(pickup->IsPicked());
    EXPECT_TRUE(made->IsActive());

    // A spot that is taken leaves the revived pickup hidden and gathered.
    Game_Spawner_Manager::UpdatePK({MakeSpot<PickupSpot>(4, 7, 1)});
    pickup->SetCaptured_Last();
    spawner->Spawn();
    EXPECT_TRUE(pickup->IsPicked());
    EXPECT_FALSE(made->IsActive());

    spawner->SetActiveSpawnedObj(true);
    EXPECT_TRUE(made->IsActive());
    DestroyImmediate(made);
    EXPECT_TRUE(spawner->IsRespawnOK());
}

// The base spawner makes its chest beside itself, named by its place and shown on no map, hands it to whoever asked,
// and may spawn again only once it is gone; killed, it takes its chest with it.
TEST_F(SpotGate, ABaseSpawnerMakesItsChestBesideItselfAndKillsItWithItself) {
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Game_Spawner_Base> spawner = SceneObject::Create("Spawner", root)->Add<Game_Spawner_Base>();
    spawner->Object()->SetPosition(Vec3(1.24f, 2, -3.04f));
    spawner->SetPos(7);
    spawner->m_spawnCtrlFlgIdList = List<int>{103, 104};
    EXPECT_EQ(spawner->GetSpawnerDataText(), "0,12,20,-30,0,0,0,0\\0\\103\\104,");
    spawner->SetActiveSpawnedObj(false);
    Handle<SceneObject> handed;
    spawner->Spawn([&](Handle<SceneObject> made) { handed = made; });
    const Handle<SceneObject> chest = spawner->GetSpawnedObj();
    ASSERT_TRUE(chest);
    EXPECT_EQ(handed, chest);
    EXPECT_EQ(chest->Name(), "00000007_Chest01");
    EXPECT_EQ(chest->Parent(), root);
    EXPECT_EQ(chest->Position(), Vec3(1.24f, 2, -3.04f));
    EXPECT_TRUE(chest->IsActive()) << "the base keeps no wish for an object it has not made";
    EXPECT_FALSE(spawner->m_markerObj);
    EXPECT_FALSE(spawner->IsRespawnOK());
    DestroyImmediate(chest);
    EXPECT_TRUE(spawner->IsRespawnOK()) << "its chest is gone";
    spawner->Spawn();
    const Handle<SceneObject> again = spawner->GetSpawnedObj();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Name(), "00000007_Chest01");

    spawner->Kill();
    Step();
    EXPECT_FALSE(again);
    EXPECT_FALSE(spawner);
    EXPECT_EQ(root->ChildCount(), 0);
}

}  // namespace

namespace {

// A spawner that a generated floor placed stands for its own row, numbered by its place.
// A point that a creature carries makes its creature only while its spot is open; the item hides with it.
TEST_F(SpotGate, ACarriedPointBringsItsCreatureOnlyWhileItsSpotIsOpen) {
    for (const bool open : {true, false}) {
        Game_Spawner_Manager::SetLatestPickupSpot({MakeSpot<PickupSpot>(4, 7, open ? 0 : 1)});
        const Handle<SceneObject> root = SceneObject::Create("Root");
        const Handle<Game_Spawner_Item> spawner =
            Resources::Instantiate<Game_Spawner_Item>("Game/Spawner/Spawner_Item_Sozai", root);
        ASSERT_TRUE(spawner);
        spawner->SetPos(7);
        spawner->SetNo(4);
        spawner->SetSpawnerDataText("13");
        spawner->Spawn();
        EXPECT_EQ(static_cast<bool>(root->FindChild("7_Pappy")), open) << open;
        ASSERT_TRUE(spawner->GetSpawnedObj());
        EXPECT_FALSE(spawner->GetSpawnedObj()->IsActive()) << "the creature carries it";
        Destroy(root);
        Step();
    }
}

TEST_F(SpotGate, APlacedSpawnerBecomesARowNumberedByItsPlace) {
    const Handle<SceneObject> root = SceneObject::Create("Floor");
    const Handle<SceneObject> hall = SceneObject::Create("Hall", root);
    hall->SetPosition(Vec3(12, 0, 24));
    const Handle<Game_Spawner_Enemy> jelly = SceneObject::Create("12_Enemy", hall)->Add<Game_Spawner_Enemy>();
    jelly->SetSpawnerDataText("31/1/1/111111111111/11111/0/1/0/0/0/0");
    jelly->m_spawnExecKind = eSpawnControlExec::Appear;
    jelly->m_spawnCtrlFlgIdList = List<int>{7001};
    jelly->Object()->SetLocalPosition(Vec3(2, 0, 1));
    jelly->Object()->SetLocalRotation(Math::FromEuler(Vec3(0, -90, 0)));
    SceneObject::Create("Enemy", hall)->Add<Game_Spawner_Enemy>();

    const Ref<SpawnerData> row = Game_Spawner_Manager::MakeDungeonRow(jelly);
    EXPECT_EQ(row->pos, 12);
    EXPECT_EQ(row->makeKind, K::Enemy);
    EXPECT_EQ(row->makePos, Vec3(14, 0, 25));
    EXPECT_NEAR(row->makeRot.y, 270, 1e-3f);
    EXPECT_EQ(row->optionData, "31/1/1/111111111111/11111/0/1/0/0/0/0");
    EXPECT_EQ(row->spawnScr, jelly.As<Game_Spawner_Base>());
    EXPECT_EQ(row->ctrlExec, eSpawnControlExec::Appear);
    EXPECT_EQ(row->ctrlFlag, (List<int>{7001}));
    EXPECT_FALSE(row->spawned);
    // A place without a number of its own still gives a row, at position 0.
    EXPECT_EQ(Game_Spawner_Manager::MakeDungeonRow(hall->FindChild("Enemy")->Get<Game_Spawner_Enemy>())->pos, 0);
}

// Counts how often it is asked to look at its spot again.
class CountingSpawner : public Game_Spawner_Base {
public:
    void UpdateSpotInfo() override { ++looks; }
    int looks = 0;
};

class QuestTargets : public GameTest {
protected:
    static Ref<QuestDetail> Ordered(int df, EQuestSTT state = EQuestSTT::Ordering) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        return quest;
    }
};

TEST_F(QuestTargets, OrderedTalkAndPlaceQuestsPointAtTheFieldsNPCsAndPlaces) {
    SetTable(MasterData::Quest, R"([
        {DF: 7001, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eFIELD, PLC_ID: 1, POS: 40, CHA_ID: 12}]},
        {DF: 7002, TYPE: TalkItem, NPC_FD: [{STEP: OnOrder, PLC: eFIELD, PLC_ID: 1, POS: 41},
                                            {STEP: TryTarget, PLC: eFIELD, PLC_ID: 1, POS: 40, CHA_ID: 12}]},
        {DF: 7003, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eFIELD, PLC_ID: 2, POS: 40}]},
        {DF: 7004, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eFIELD, PLC_ID: 1, POS: 99}]},
        {DF: 7005, TYPE: Place, ARA: [{DF: 50, AREA: 1}]},
        {DF: 7006, TYPE: Place, ARA: [{DF: 50, AREA: 3}]},
        {DF: 7009, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eFIELD, PLC_ID: 1, POS: 42}]},
        {DF: 7010, TYPE: Place, ARA: [{DF: 51, AREA: 1}]},
        {DF: 7011, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 1, POS: 42}]}])");
    Game_MA_GateManager::s_iLatestAreaId = 1;
    // 7009 is achieved already, 7010's place has no gimmick and 7011's NPC stands in a town.
    State().sQuestStatusList = {Ordered(7001),
                                Ordered(7002),
                                Ordered(7003),
                                Ordered(7004),
                                Ordered(7005),
                                Ordered(7006),
                                Ordered(7008),
                                Ordered(7001, EQuestSTT::Acheive),
                                Ordered(7009, EQuestSTT::Acheive),
                                Ordered(7010),
                                Ordered(7011)};
    auto npc = MakeRef<NPCSpot>();
    npc->NO = 8;
    npc->POS = 40;
    auto other = MakeRef<NPCSpot>();
    other->NO = 10;
    other->POS = 42;
    auto place = MakeRef<GimmickSpot>();
    place->NO = 9;
    place->POS = 50;
    const Handle<Game_Spawner_Manager> manager = SceneObject::Create("SpawnerMng")->Add<Game_Spawner_Manager>();
    manager->SetServerData(MakeRef(FieldData{.SPT = {}, .GIM = {place}, .ENS = {}, .NPC = {npc, other}}));

    ASSERT_EQ(Game_Spawner_Manager::QuestNPCList().Count(), 1);
    EXPECT_FALSE(Game_Spawner_Manager::GetQuestNPC(1, 42));
    EXPECT_FALSE(Game_Spawner_Manager::GetQuestArea(51));
    const Ref<QuestNPC> target = Game_Spawner_Manager::GetQuestNPC(1, 40);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->iQuestDFList, (List<int>{7001, 7002}));
    EXPECT_EQ(target->iCharaId, 12);
    EXPECT_FALSE(Game_Spawner_Manager::GetQuestNPC(2, 40));
    ASSERT_EQ(Game_Spawner_Manager::QuestAreaList().Count(), 1);
    EXPECT_EQ(Game_Spawner_Manager::GetQuestArea(50)->iQuestDFList, (List<int>{7005}));

    // A town's target is not the field's, whatever its place.
    Game_Spawner_Manager::QuestNPCList()[0]->ePlace = ENPCPlace::eTOWN;
    EXPECT_FALSE(Game_Spawner_Manager::GetQuestNPC(1, 40));
    manager->UpdateLatestQuest();

    // The spawners of NPCs and quest areas look at the targets again; others are left alone.
    const auto counted = [&](eSpawnerKind kind) {
        const Ref<SpawnerData> row = MakeRef<SpawnerData>();
        row->makeKind = kind;
        row->spawnScr = SceneObject::Create("Spawner")->Add<CountingSpawner>();
        manager->SpawnerList().Add(row);
        return row->spawnScr.As<CountingSpawner>();
    };
    const Handle<CountingSpawner> npcSpawner = counted(K::NPC), areaSpawner = counted(K::QuestArea);
    const Handle<CountingSpawner> itemSpawner = counted(K::Item);
    manager->UpdateLatestQuest();
    EXPECT_EQ(npcSpawner->looks, 1);
    EXPECT_EQ(areaSpawner->looks, 1);
    EXPECT_EQ(itemSpawner->looks, 0);
    manager->SpawnerList().Clear();

    // A quest-area row is bound to its place by the position itself.
    manager->SpawnerList().AddRange(SpawnerData::Parse("50,12,0,0,0,0,0,0,,\n50,12,0,0,0,0,0,0,,\n", "x"));
    manager->SetSpawnerNO();
    EXPECT_EQ(manager->SpawnerList()[0]->no, 9);
    EXPECT_EQ(manager->SpawnerList()[1]->no, 50);

    // Without a quest list nothing is targeted.
    State().sQuestStatusList = nullptr;
    manager->UpdateLatestQuest();
    EXPECT_EQ(Game_Spawner_Manager::QuestNPCList().Count(), 0);
    EXPECT_EQ(Game_Spawner_Manager::QuestAreaList().Count(), 0);
}

// A quest area's spawner hands its place and number to its gimmick and, where a gimmick spot has its number, a fader
// for the spot's hours and weathers; the gimmick then knows the quests that point at its place.
TEST_F(QuestTargets, AQuestAreaFadesWithItsSpotAndKnowsItsQuests) {
    SetTable(MasterData::Quest, "[{DF: 7005, TYPE: Place, ARA: [{DF: 50, AREA: 1}]}]");
    Game_MA_GateManager::s_iLatestAreaId = 1;
    State().sQuestStatusList = {Ordered(7005)};
    auto place = MakeRef<GimmickSpot>();
    place->NO = 9;
    place->POS = 50;
    place->OC_06 = 1;
    place->WEA_FIN = 1;
    const Handle<Game_Spawner_Manager> manager = SceneObject::Create("SpawnerMng")->Add<Game_Spawner_Manager>();
    manager->SetServerData(MakeRef(FieldData{.SPT = {}, .GIM = {place}, .ENS = {}, .NPC = {}}));
    for (const int no : {9, 99}) {
        const Handle<Game_Spawner_QuestArea> spawner = SceneObject::Create("Spawner")->Add<Game_Spawner_QuestArea>();
        spawner->SetPos(50);
        spawner->SetNo(no);
        const Handle<SceneObject> made = SceneObject::Create("Area");
        const Handle<Game_Gimmick_QuestArea> area = made->Add<Game_Gimmick_QuestArea>();
        spawner->m_spawnedObj = made;
        spawner->SetSpawnObjectParam(50, no, made);
        EXPECT_EQ(area->GetSpotNo(), no);
        EXPECT_EQ(area->GetSpotPos(), 50);
        const Handle<Game_Animal_GimmickFader> fader = made->Get<Game_Animal_GimmickFader>();
        EXPECT_EQ(static_cast<bool>(fader), no == 9) << no;
        if (fader) {
            EXPECT_EQ(fader->m_moveTimeArray, place->GetTimeArray());
            EXPECT_EQ(fader->m_moveWeatherArray, place->GetWeatherArray());
            EXPECT_EQ(spawner->m_dispFader, fader);
        }
        EXPECT_EQ(area->GetQuestDFList(), (List<int>{7005})) << no;
    }
    State().sQuestStatusList = nullptr;
}

// The field fills around the avatar one row a frame in list order: a row is made within 20 of it (the sum of the
// distances along x and z, whatever the height), and one that was made before and taken comes back only between 16
// and 20 away, out of the player's sight. The room makes the enemies, the shared gimmicks and the winds; a row made
// once stays made; an NPC needs its spot.
class SpawnCheck : public GameTest {
protected:
    SpawnCheck() {
        SceneObject::Create("Field")->Add<Game_Manager>();
        m_player = SceneObject::Create("Player")->Add<Game_Chara_MA_Player>();
        m_manager = SceneObject::Create("SpawnerMng")->Add<Game_Spawner_Manager>();
        m_manager->ClearSpawner("Area_1_1");
    }

    // A row of the kind at (x, y, z) in world units, bound to the spot of its position.
    Ref<SpawnerData> Row(eSpawnerKind kind, float x, float y, float z, bool madeBefore = false) {
        const Ref<SpawnerData> row = MakeRef<SpawnerData>();
        row->pos = row->no = ++m_rows;
        row->makeKind = kind;
        row->makePos = Vec3(x, y, z);
        row->optionData = kind == eSpawnerKind::Item  ? "1"
                          : kind == eSpawnerKind::NPC ? "4/0/111111111111/11111/0/npc_lakeside"
                                                      : "";
        row->spawned = madeBefore;
        return row;
    }

    Handle<Game_Chara_MA_Player> m_player;
    Handle<Game_Spawner_Manager> m_manager;
    int m_rows = 0;
};

// The spawner makes the NPC of its row's kind with its quest; a quest target waits for its quest before it is built.
TEST_F(SpawnCheck, AnNPCSpawnerMakesItsKindWithItsQuestAndLeavesATargetUnbuilt) {
    for (const auto& [option, built] : {std::pair{"1203/1/1111/11111/7001", true}, {"1203/2/1111/11111/7001", false}}) {
        const Handle<Game_Spawner_NPC> spawner = SceneObject::Create("NPC")->Add<Game_Spawner_NPC>();
        spawner->SetSpawnerDataText(option);
        const Handle<SceneObject> made = Spawn("{name: Npc, Game_Chara_MA_NPC: {}}");
        spawner->SetSpawnObjectParam(3, 30, made);
        const Handle<Game_Gimmick_NPCBase> npc = made->Get<Game_Gimmick_NPCBase>();
        ASSERT_TRUE(npc) << option;
        EXPECT_EQ(npc->GetQuestID(), 7001) << option;
        const Ref<MakeCharaData> look = npc->GetNPC()->GetMakeCharaData();
        EXPECT_EQ(look && look->charaId == 1203, built) << option;
    }
}

TEST_F(SpawnCheck, ARowIsMadeWithinTwentyAndComesBackOnlyBetweenSixteenAndTwenty) {
    using K = eSpawnerKind;
    struct Case {
        K kind;
        Vec3 at;
        bool madeBefore, made;
    };
    const Case cases[] = {
        {K::Item, {5, 0, 0}, false, true},       {K::Item, {0, 0, -20}, false, true},
        {K::Item, {12, 0, 8}, false, true},      {K::Item, {20.01f, 0, 0}, false, false},
        {K::Item, {12, 0, -8.5f}, false, false}, {K::Item, {3, 40, 0}, false, true},
        {K::Item, {3, 0, 0}, true, false},       {K::Item, {10, 0, 5.9f}, true, false},
        {K::Item, {-16, 0, 0}, true, true},      {K::Item, {10, 0, -10}, true, true},
        {K::Item, {0, 0, 20.5f}, true, false},   {K::Enemy, {1, 0, 0}, false, false},
        {K::Gimmick, {1, 0, 0}, false, false},   {K::WindObject, {1, 0, 0}, false, false},
        {K::Animal, {17, 0, 0}, true, false},    {K::NPC, {1, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        const Ref<SpawnerData> row = Row(c.kind, c.at.x, c.at.y, c.at.z, c.madeBefore);
        m_manager->SpawnerList() = {row};
        m_manager->CheckSpawn(1, true);
        EXPECT_EQ(static_cast<bool>(row->spawnScr), c.made)
            << static_cast<int>(c.kind) << " at " << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_EQ(row->spawned, c.made || c.madeBefore);
    }
}

TEST_F(SpawnCheck, RowsAreMadeOneAFrameInListOrderAndNotWithoutAnAvatar) {
    const Ref<SpawnerData> farther = Row(eSpawnerKind::Item, 12, 0, 0);
    const Ref<SpawnerData> nearer = Row(eSpawnerKind::Item, 5, 0, 0);
    m_manager->SpawnerList() = {farther, nearer};
    m_manager->CheckSpawn(1, true);
    EXPECT_TRUE(farther->spawnScr);
    EXPECT_FALSE(nearer->spawnScr);
    m_manager->CheckSpawn(1, true);
    EXPECT_TRUE(nearer->spawnScr);

    // Without the distance test every free row comes, up to the count asked.
    const Ref<SpawnerData> far = Row(eSpawnerKind::Item, 90, 0, 0);
    const Ref<SpawnerData> farther2 = Row(eSpawnerKind::Item, 0, 0, 95);
    const Ref<SpawnerData> farthest = Row(eSpawnerKind::Item, 0, 0, 99);
    m_manager->SpawnerList() = {far, farther2, farthest};
    m_manager->CheckSpawn(2, false);
    EXPECT_TRUE(far->spawnScr);
    EXPECT_TRUE(farther2->spawnScr);
    EXPECT_FALSE(farthest->spawnScr);

    Destroy(m_player->Object());
    Step();
    const Ref<SpawnerData> beside = Row(eSpawnerKind::Item, 1, 0, 0);
    m_manager->SpawnerList() = {beside};
    m_manager->CheckSpawn(1, true);
    EXPECT_FALSE(beside->spawnScr);
    EXPECT_FALSE(beside->spawned);
}

// The rows of the radar, of a boat and of the merchant's carriage are made at the set-up however far from the player
// they stand, a carriage's pickup only where its spot lets it; every other row waits for the player to come near.
TEST_F(SpawnCheck, TheRadarsTheBoatsAndTheCarriagesRowsAreMadeBeforeThePlayerComesNear) {
    struct Case {
        const char* name;
        eSpawnerKind kind;
        const char* option;
        bool spot, made;
    } cases[] = {
        {"radar", eSpawnerKind::Prefab, "Game/Gimmick/Gimmick_Rader01", false, true},
        {"boat", eSpawnerKind::Prefab, "Game/Gimmick/Gimmick_Boat01", false, true},
        {"carriage", eSpawnerKind::Item, "14/2", true, true},
        {"carriage without its spot", eSpawnerKind::Item, "14/2", false, false},
        {"another pickup", eSpawnerKind::Item, "1/2", true, false},
        {"a pickup of a kind that begins so", eSpawnerKind::Item, "140/2", true, false},
        {"another template", eSpawnerKind::Prefab, "Game/Gimmick/Gimmick_Kanban_101", false, false},
        {"a creature of the carriage's number", eSpawnerKind::Animal, "14/2", false, false},
    };
    for (const Case& c : cases) {
        const Ref<SpawnerData> row = Row(c.kind, 400, 0, -300);
        row->optionData = c.option;
        auto spot = MakeRef<PickupSpot>();
        spot->NO = row->no;
        spot->POS = row->pos;
        Game_Spawner_Manager::SetLatestPickupSpot(c.spot ? List<Ref<PickupSpot>>{spot} : List<Ref<PickupSpot>>{});
        m_manager->SpawnerList() = {row};
        m_manager->MakePrioritySpawn();
        EXPECT_EQ(static_cast<bool>(row->spawnScr), c.made) << c.name;
        EXPECT_EQ(row->spawned, c.made) << c.name;
    }
}

// An NPC comes only where the server placed one.
// A local gimmick's or a quest area's row, too, is made only where a gimmick spot has its number.
TEST_F(SpawnCheck, ALocalGimmickOrQuestAreaRowIsMadeOnlyWithItsSpot) {
    for (const eSpawnerKind kind : {eSpawnerKind::LocalGimmick, eSpawnerKind::QuestArea}) {
        const Ref<SpawnerData> placed = Row(kind, 1, 0, 0);
        const Ref<SpawnerData> unplaced = Row(kind, 2, 0, 0);
        auto spot = MakeRef<GimmickSpot>();
        spot->NO = placed->no;
        spot->POS = placed->pos;
        Game_Spawner_Manager::SetLatestGimmickSpot({spot});
        m_manager->SpawnerList() = {unplaced, placed};
        m_manager->CheckSpawn(2, true);
        EXPECT_TRUE(placed->spawned) << static_cast<int>(kind);
        EXPECT_FALSE(unplaced->spawned) << static_cast<int>(kind);
    }
}

// A reload binds the rows to the spots anew: a row whose spot is taken or gone loses its spawner and what it made, one
// whose spot is still open keeps them under the spot's new number. A taken pickup's row is made again at once, as the
// spawner shows it gathered, while an NPC waits for its spot to come back.
TEST_F(SpawnCheck, AReloadTakesAwayOnlyTheSpawnersWhoseSpotsAreGone) {
    const auto pickup = [](int no, int pos, int kill) {
        auto spot = MakeRef<PickupSpot>();
        spot->NO = no;
        spot->POS = pos;
        spot->KILL = kill;
        return spot;
    };
    auto npcSpot = MakeRef<NPCSpot>();
    npcSpot->NO = 41;
    npcSpot->POS = 3;
    const Ref<SpawnerData> taken = Row(eSpawnerKind::Item, 1, 0, 0);
    const Ref<SpawnerData> kept = Row(eSpawnerKind::Item, 2, 0, 0);
    const Ref<SpawnerData> npc = Row(eSpawnerKind::NPC, 3, 0, 0);
    m_manager->SpawnerList() = {taken, kept, npc};
    m_manager->UpdateAllSpawner(
        MakeRef(FieldData{.SPT = {pickup(21, 1, 0), pickup(22, 2, 0)}, .GIM = {}, .ENS = {}, .NPC = {npcSpot}}));
    m_manager->CheckSpawn(3, true);
    ASSERT_TRUE(taken->spawnScr && kept->spawnScr && npc->spawnScr);
    const Handle<Game_Spawner_Base> takenSpawner = taken->spawnScr, keptSpawner = kept->spawnScr;
    const Handle<Game_Spawner_Base> npcSpawner = npc->spawnScr;
    const Handle<SceneObject> takenMade = takenSpawner->GetSpawnedObj(), keptMade = keptSpawner->GetSpawnedObj();
    ASSERT_TRUE(takenMade && keptMade);

    m_manager->UpdateAllSpawner(
        MakeRef(FieldData{.SPT = {pickup(21, 1, 1), pickup(23, 2, 0)}, .GIM = {}, .ENS = {}, .NPC = {}}));
    EXPECT_FALSE(taken->spawnScr);
    EXPECT_FALSE(taken->spawned);
    Step();
    EXPECT_FALSE(takenSpawner) << "the spawner goes";
    EXPECT_FALSE(takenMade) << "and what it made with it";
    EXPECT_EQ(kept->no, 23);
    EXPECT_EQ(kept->spawnScr, keptSpawner);
    EXPECT_TRUE(keptMade);
    EXPECT_FALSE(npc->spawnScr);
    EXPECT_FALSE(npc->spawned);
    EXPECT_FALSE(npcSpawner);

    m_manager->CheckSpawn(3, true);
    EXPECT_TRUE(taken->spawnScr);
    EXPECT_FALSE(npc->spawnScr);
}

// Looking a row up by its place skips the rows bound already unless they are asked for; by its number, it must be of
// the kind asked, and a shared gimmick is one of the room's two kinds.
TEST(SpawnRows, RowsAreFoundByPlaceNumberAndKind) {
    const auto row = [](int pos, int no, eSpawnerKind kind, bool searched) {
        const Ref<SpawnerData> made = MakeRef<SpawnerData>();
        made->pos = pos;
        made->no = no;
        made->makeKind = kind;
        made->isSearched = searched;
        return made;
    };
    const Handle<Game_Spawner_Manager> manager = SceneObject::Create("SpawnerMng")->Add<Game_Spawner_Manager>();
    const Ref<SpawnerData> bound = row(5, 51, K::Item, true), free = row(5, 60, K::LocalGimmick, false);
    const Ref<SpawnerData> wind = row(6, 60, K::WindObject, true), shared = row(7, 60, K::Gimmick, true);
    manager->SpawnerList() = {bound, free, wind, shared};
    EXPECT_EQ(manager->GetSpawnerDataFromPos(5, true), bound);
    EXPECT_EQ(manager->GetSpawnerDataFromPos(5, false), free);
    EXPECT_FALSE(manager->GetSpawnerDataFromPos(6, false));
    EXPECT_EQ(manager->GetSpawnerDataFromNo(60, K::Gimmick), shared);
    EXPECT_EQ(manager->GetSpawnerDataFromNo(60, K::LocalGimmick), free);
    EXPECT_FALSE(manager->GetSpawnerDataFromNo(51, K::Gimmick));
    EXPECT_EQ(manager->GetSyncGimmickDataFromNo(60), wind);
    EXPECT_FALSE(manager->GetSyncGimmickDataFromNo(51));
}

TEST_F(SpawnCheck, AnNPCRowIsMadeOnlyWithItsSpot) {
    const Ref<SpawnerData> placed = Row(eSpawnerKind::NPC, 1, 0, 0);
    const Ref<SpawnerData> unplaced = Row(eSpawnerKind::NPC, 2, 0, 0);
    auto spot = MakeRef<NPCSpot>();
    spot->NO = placed->no;
    spot->POS = placed->pos;
    Game_Spawner_Manager::SetLatestNPCSpot({spot});
    m_manager->SpawnerList() = {unplaced, placed};
    m_manager->CheckSpawn(2, true);
    EXPECT_TRUE(placed->spawned);
    EXPECT_FALSE(unplaced->spawned);
}

}  // namespace

namespace {

// A row's control text shows or hides what its spawner made: every area of the list unlocked, every quest ordered or
// achieved (a quest the player has not got counts as neither); a row that neither shows nor hides leaves it alone.
TEST_F(SpawnCheck, AControlTextShowsOrHidesTheSpawnedObjectByAreasAndQuests) {
    State().sUnlockAreaList = {MakeRef(UnlockAreaInfo{.DF = 103}), MakeRef(UnlockAreaInfo{.DF = 105})};
    const auto quest = [](int df, EQuestSTT stt) {
        const auto q = MakeRef<QuestDetail>();
        q->DF = df;
        q->STT = static_cast<int>(stt);
        return q;
    };
    State().sQuestStatusList = {quest(7001, EQuestSTT::Acheive), quest(7002, EQuestSTT::Ordering)};
    enum Shown { Hidden, Visible, Unchanged };
    struct Case {
        const char* control;
        Shown shown;
    };
    const Case cases[] = {
        {"1\\1\\103", Visible},   {"1\\1\\104", Hidden},       {"1\\2\\103", Hidden},
        {"1\\2\\104", Visible},   {"1\\1\\103\\105", Visible}, {"1\\1\\103\\104", Hidden},
        {"1\\1", Visible},        {"2\\2\\7001", Hidden},      {"2\\2\\7001\\7002", Visible},
        {"2\\1\\7002", Hidden},   {"3\\1\\7002", Visible},     {"3\\2\\7002", Hidden},
        {"3\\1\\7001", Hidden},   {"3\\1\\7003", Hidden},      {"2\\2\\7003", Visible},
        {"0\\1", Hidden},         {"0\\2", Visible},           {"5\\1\\103", Hidden},
        {"1\\0\\104", Unchanged}, {"1\\3\\103", Unchanged},    {"", Unchanged},
    };
    for (const Case& c : cases)
        for (const bool before : {true, false}) {
            const Ref<SpawnerData> row = SpawnerData::Parse(fmt::format("1,6,0,0,0,0,0,0,{},", c.control), "x")[0];
            const Handle<Game_Spawner_Base> spawner = SceneObject::Create("Spawner")->Add<Game_Spawner_Base>();
            spawner->m_spawnedObj = SceneObject::Create("Made");
            spawner->m_spawnedObj->SetActive(before);
            row->spawnScr = spawner;
            m_manager->UpdateSpawner_UnlockArea(row);
            const bool expected = c.shown == Unchanged ? before : c.shown == Visible;
            EXPECT_EQ(spawner->m_spawnedObj->IsActive(), expected) << c.control << " from " << before;
            EXPECT_FALSE(row->isUpdateControl) << c.control;
        }

    // The result is kept until the rules are looked at again; an object not made yet takes the wish with it.
    const Ref<SpawnerData> row = SpawnerData::Parse("1,6,0,0,0,0,0,0,1\\1\\104,", "x")[0];
    const Handle<Game_Spawner_Base> spawner = SceneObject::Create("Spawner")->Add<Game_Spawner_Base>();
    row->spawnScr = spawner;
    m_manager->UpdateSpawner_UnlockArea(row);
    EXPECT_FALSE(spawner->m_spawnObjActive);
    State().sUnlockAreaList.Add(MakeRef(UnlockAreaInfo{.DF = 104}));
    m_manager->UpdateSpawner_UnlockArea(row);
    EXPECT_FALSE(spawner->m_spawnObjActive) << "the cached result holds";
    row->UpdateControlFlag(true);
    m_manager->UpdateSpawner_UnlockArea(row);
    EXPECT_TRUE(spawner->m_spawnObjActive);
    // A change of quests or areas looks at every row's rules again.
    m_manager->SpawnerList() = {row};
    State().sUnlockAreaList = {MakeRef(UnlockAreaInfo{.DF = 103})};
    m_manager->UpdateSpawnerList_ControlFlag();
    EXPECT_FALSE(spawner->m_spawnObjActive);
    State().sUnlockAreaList = nullptr;
    State().sQuestStatusList = nullptr;
}

}  // namespace
