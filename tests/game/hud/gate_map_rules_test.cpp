// The gate map's rules that need no screen: what the names of its anchors stand for, the areas its list shows, and
// the question before a travel.
#include <gtest/gtest.h>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_gate_map_gate_list.h"
#include "game/hud/game_ui_gate_map_layers.h"
#include "support/records.h"

namespace {

TEST(GateMapAnchors, NameTheirAreaAndNumber) {
    const auto parts = GateMapNames::Split("P_M12_3");
    // ASSERT rather than EXPECT, because the lines below index parts[1] and parts[2] and must not
    // run on a shorter list.
    ASSERT_EQ(parts.size(), 3u);
    // With true, the letter before the digits is passed over, so "M12" gives 12; a part with no
    // letter, like the "5" below, still reads whole.
    EXPECT_EQ(GateMapNames::Number(parts[1], true), 12);
    EXPECT_EQ(GateMapNames::Number(parts[2], false), 3);
    EXPECT_EQ(GateMapNames::Number(GateMapNames::Split("P_MX_3")[1], true), 0) << "a part that does not read";
    EXPECT_EQ(GateMapNames::Split("Point").size(), 1u) << "too few parts, which the managers leave out";
    EXPECT_EQ(GateMapNames::Number("5", true), 5);
    // Empty text gives 0 just as unreadable text does, so a caller can't tell either from a
    // written zero.
    EXPECT_EQ(GateMapNames::Number("", false), 0);
}

TEST(GateMapQuestion, NamesTheGateAndTheRoomToLeave) {
    // The first flag outranks the rest: the room flag is set too, yet neither the room nor the
    // name "x" appears in the text.
    EXPECT_EQ(Game_UI_GateMap::MakeSureText(true, true, "x"), "アカデミーに戻りますか？");
    EXPECT_EQ(Game_UI_GateMap::MakeSureText(false, true, "森の入口"),
              "現在の部屋を抜けて、\n「森の入口」に移動しますか？");
    EXPECT_EQ(Game_UI_GateMap::MakeSureText(false, false, "森の入口"), "「森の入口」に移動しますか？");
}

TEST(GateList, ListsEachAreaOnceInTheOrderOfTheGatesLeavingOutTheAcademyAndDebugRows) {
    // Area 3 comes first and repeats, so the expected {3, 1} rules out both sorting by number and
    // listing an area twice. The -1 row and the bDebug row must add nothing.
    MasterData::GateInfo = Record<MasterGateInfo>(
        "List: [{iUnlockGateId: 1, iArea: 3}, {iUnlockGateId: 2, iArea: 1}, {iUnlockGateId: 3, iArea: 3},"
        " {iUnlockGateId: -1, iArea: -1}, {iUnlockGateId: 9, iArea: 9, bDebug: true}]");
    EXPECT_EQ(Game_UI_GateMap_GateList::Areas(), (List<int>{3, 1}));
    // The table is static and outlives the test, so it is cleared to keep these rows from later
    // tests.
    MasterData::GateInfo = nullptr;
}

}  // namespace

namespace {

TEST(GateMapPins, AreFivesAndOnesOfTheAreasPlayers) {
    // Each pair is fives, then ones: 13 is 2 * 5 + 3. The pins stop at {4, 4}, which is 24, so 99
    // shows the same, and a negative count shows none.
    const std::pair<int, std::pair<int, int>> cases[] = {{0, {0, 0}},  {1, {0, 1}},  {4, {0, 4}},  {5, {1, 0}},
                                                         {13, {2, 3}}, {24, {4, 4}}, {99, {4, 4}}, {-3, {0, 0}}};
    for (const auto& [count, pins] : cases) EXPECT_EQ(Game_UI_GateMap_AreaName::PinsFor(count), pins) << count;
}

}  // namespace
