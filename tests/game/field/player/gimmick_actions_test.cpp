// The avatar's actions on gimmicks, with the avatar's own frame and no server: what ends the wait for a bomb, the
// climb, the wind ride and the reactions.
#include "engine/physics/collider.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/actions/sub_put.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/net/schema/inventory.h"
#include "support/content_ui_fixture.h"

namespace {

using Step_ = Game_Chara_MA_Player::eMainStep;
using Action = Game_Chara_MA_Player::eActionKind;

class GimmickActions : public ContentUiTest {
protected:
    GimmickActions() {
        Spawn("{name: Input, Game_InputManager: {}}");
        m_player = Spawn("{name: Avatar, Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            m_player->MoverUpdate_Viewer();
        }
    }
    bool RunUntilMove(int frames = 600) {
        return StepUntil(
            [this] {
                m_player->MoverUpdate_Viewer();
                return m_player->GetMainStep() == Step_::Move;
            },
            frames);
    }
    Vec3 At() const { return m_player->Object()->Position(); }

    Handle<Game_Chara_MA_Player> m_player;
};

TEST_F(GimmickActions, TheWaitForABombEndsWhenTheTargetGoesOrTheBombMisses) {
    const Handle<Game_Gimmick_BreakObject> rock =
        Spawn("{name: Rock, Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    m_player->SetWaitBombFlag(true, rock);
    EXPECT_FALSE(m_player->IsBattleOK());
    Destroy(rock->Object());
    Frame(2);
    EXPECT_FALSE(m_player->IsWaitBomb());

    const Handle<Game_Gimmick_BreakObject> stays =
        Spawn("{name: Stays, Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    m_player->SetWaitBombFlag(true, stays);
    for (int i = 0; i < 30 * 5; ++i) Frame();
    EXPECT_TRUE(m_player->IsWaitBomb());
    for (int i = 0; i < 30 * 2; ++i) Frame();
    EXPECT_FALSE(m_player->IsWaitBomb());
}

TEST_F(GimmickActions, ABombActionAfterAFailedOneStillRunsAndWaitsTenSecondsForItsGrant) {
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    const Handle<Game_Gimmick_BreakObject> rock =
        Spawn("{name: Rock, at: [0, 0, 1], Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    Frame();
    m_player->m_isErrorAPI = true;
    ASSERT_TRUE(m_player->SetActionButtonFlag(rock));
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::Bomb);
    // Without a room nobody grants the target: the action waits for its grant rather than ending at once.
    for (int i = 0; i < 30 * 9; ++i) Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::Bomb);
    EXPECT_TRUE(m_player->IsEndDialog());
    for (int i = 0; i < 30 * 2; ++i) Frame();
    EXPECT_FALSE(m_player->IsEndDialog());
    EXPECT_TRUE(UiDriver::IsShown(Game_Chara_MA_Player::SubPut::kSlow));
    m_player->OnEndDialog(EButtonKind::eDECIDE);
    ASSERT_TRUE(RunUntilMove());
}

}  // namespace
