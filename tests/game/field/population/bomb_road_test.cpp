// A bomb at the lakeside's rock against the sandbox: the bomb is used once, the rock leaves its stone, breaks and
// opens the eastern path's navigation, and stays broken for a later entry. The field's action button is pressed
// through the avatar, and the test gives the field the input manager that its scene still lacks.
#include <gmock/gmock.h>

#include "engine/navigation/nav_mesh.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/net/schema/inventory.h"
#include "support/road_fixture.h"

namespace {

constexpr int kBomb = 10790001;
constexpr int kStone = 10010001;
// The place number by which Rock() looks up the spawner's row; it is neither an item id nor a
// coordinate.
constexpr int kRockPos = 20;

class BombRoad : public RoadTest {
protected:
    // Returns only once the field manager exists and allows movement, so a test may use the player
    // and the manager straight away.
    void EnterLakeside() {
        Do("preference MapMulti 0");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK();
            },
            "control in the field");
        // Done after the wait because the new object hangs under the field manager's own; an input
        // manager already present is kept, so there are never two from here.
        if (!Game_InputManager::GetInst())
            SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();
    }

    static int Held(int df) { return GameStateManager::Instance()->Inventory()->FindRck(df).Count(); }

    // Polls from the manager to its row, the row's spawner, the spawned object and its component.
    // A null at any link leaves the result empty and the wait goes on, so the caller gets a live
    // rock.
    Handle<Game_Gimmick_BreakObject> Rock() {
        Handle<Game_Gimmick_BreakObject> found;
        Game().WaitUntil(
            [&] {
                const Handle<Game_Spawner_Manager> manager = Game_Spawner_Manager::GetInst();
                const Ref<SpawnerData> row = manager ? manager->GetSpawnerDataFromPos(kRockPos, true) : nullptr;
                const Handle<SceneObject> made = row && row->spawnScr ? row->spawnScr->GetSpawnedObj() : nullptr;
                found = made ? made->Get<Game_Gimmick_BreakObject>() : nullptr;
                return static_cast<bool>(found);
            },
            "the rock");
        return found;
    }

    // The small radius matters: a wider one could find ground beside the rock and call its blocked
    // spot walkable.
    static bool Walkable(Vec3 at) { return NavMesh::SamplePosition(at, 0.3f).hit; }
};

TEST_F(BombRoad, ABombBreaksTheRockOnceAndOpensThePath) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos({12, 0, 0});
    const Handle<Game_Gimmick_BreakObject> rock = Rock();
    // Copied now, since the rock's handle is empty by the time the spot is sampled again.
    const Vec3 at = rock->Object()->Position();
    Game().Step(2);
    EXPECT_FALSE(Walkable(at));
    // Counts are compared as differences, so the starting stock is free, but without one bomb the
    // throw could not happen.
    const int bombs = Held(kBomb);
    const int stones = Held(kStone);
    ASSERT_GT(bombs, 0);
    EXPECT_EQ(rock->GetBestBomb(), kBomb);

    player->SetWarp_Pos(at + Vec3(0, 0, -2));
    Game().WaitUntil([&] { return player->IsExistExecutableGimmickReq(rock); }, "the rock within reach", 5);
    EXPECT_TRUE(rock->IsEnable());
    ASSERT_TRUE(player->SetActionButtonFlag(rock));
    Game().WaitUntil([&] { return player->IsWaitBomb(); }, "the bomb thrown", 5);
    // The handle turns false when the rock is destroyed; nothing below may reach through it.
    Game().WaitUntil([&] { return !rock; }, "the rock broken", 10);
    EXPECT_FALSE(player->IsWaitBomb());
    // Leaves time for a late second request, which would make the count 2.
    Game().StepSeconds(1);
    EXPECT_EQ(Requests("gimmick/Activate"), 1);
    EXPECT_EQ(Held(kBomb), bombs - 1);
    EXPECT_EQ(Held(kStone), stones + 1);
    EXPECT_TRUE(Walkable(at));
    EXPECT_EQ(player->GetMainStep(), Game_Chara_MA_Player::eMainStep::Move);
}

}  // namespace
