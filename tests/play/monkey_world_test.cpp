// Random touches in the world: 20,000 frames of them in the field and as many in battles meet no fault, in runs with
// seeds of their own that go side by side: four of 5,000 frames in the field, and eight of 2,500 in battles, whose
// frames take several times as long under the sanitizers, so that each run stays well within the time that a test is
// given on a busy machine. The touches may well lead out of the field or end a battle; only the frames spent where the
// test means them to count, and the game is led back in between.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scenes.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/field/game_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/battle_road.h"
#include "play/player.h"
#include "play/ui_driver.h"
#include "play/way_home.h"

namespace {

constexpr int64_t kFieldFrames = 5'000;
constexpr unsigned kFieldSeeds[] = {1, 2, 3, 4};
constexpr int64_t kBattleFrames = 2'500;
constexpr unsigned kBattleSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kBurst = 300;

// Menus and dialogs of the field count as the field.
bool InTheField() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field && Scenes::ActiveName() == "Field" && !field->IsBattleNowOrWill();
}

// Walking about in the room, nothing open: where a battle can start.
bool AtLarge() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return InTheField() && field->IsMoveOK() && PhotonView_MultiPlay::SharedInstance();
}

bool InABattle() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field && Scenes::ActiveName() == "Field" && field->IsBattleNowOrWill() &&
           Game_BattleArea_MultiPlay::GetInst();
}

// From wherever the touches led: home, then the lakeside again with its lessons done.
void BackToTheField(Player& player) {
    if (!UiDriver::TryTap("フィールドへ")) {
        FindWayHome(player);
        UiDriver::Tap("フィールドへ", 10);
    }
    player.WaitUntil(AtLarge, "control in the field", 60);
    TutorialManager::Instance()->SetAllFlag(true);
}

// Bursts of random touches while `where` holds, until `frames` of them were spent there; `lead` brings the game back
// there when the touches led away.
int64_t Touch(int64_t frames, bool (*where)(), const std::function<void()>& lead, unsigned seed) {
    int64_t spent = 0, bursts = 0;
    while (spent < frames) {
        if (!where()) lead();
        const int64_t start = Time::FrameCount();
        UiDriver::Monkey(kBurst, seed + static_cast<unsigned>(bursts++));
        if (where()) spent += Time::FrameCount() - start;
        if (Log::FaultCount() > 0) break;
    }
    return bursts;
}

class MonkeyWorld : public testing::TestWithParam<unsigned> {};
class MonkeyBattles : public testing::TestWithParam<unsigned> {};

TEST_P(MonkeyWorld, RandomTouchesInTheFieldMeetNoFault) {
    Player player;
    BattleRoad::EnterField(player);
    player.WaitUntil(AtLarge, "control in the field", 60);
    const int64_t bursts = Touch(kFieldFrames, InTheField, [&] { BackToTheField(player); }, GetParam() * 1000);
    std::printf("%lld bursts of touches\n", static_cast<long long>(bursts));
    EXPECT_EQ(Log::FaultCount(), 0);
}

TEST_P(MonkeyBattles, RandomTouchesInBattlesMeetNoFault) {
    Player player;
    BattleRoad::EnterField(player);
    player.WaitUntil(AtLarge, "control in the field", 60);
    int battles = 0;
    const auto lead = [&] {
        // A battle that is ending leads back by itself; a menu left open or another scene goes by way of home.
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        if (field && field->IsBattleNowOrWill()) BattleRoad::BackInTheField(player);
        for (int i = 0; i < 5 && InTheField() && !AtLarge(); ++i) {
            UiDriver::Back();
            player.StepSeconds(1);
        }
        if (!AtLarge()) BackToTheField(player);
        // A party that hardly hurts and is hardly hurt, so that a battle lasts.
        BattleRoad::Encounter(player, {.hp = 5000, .atk = 1, .def = 300});
        ++battles;
    };
    Touch(kBattleFrames, InABattle, lead, GetParam() * 1000 + 500);
    std::printf("%d battles\n", battles);
    EXPECT_EQ(Log::FaultCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyWorld, testing::ValuesIn(kFieldSeeds));
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyBattles, testing::ValuesIn(kBattleSeeds));

}  // namespace
