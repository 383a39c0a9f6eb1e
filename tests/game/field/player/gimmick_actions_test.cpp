// The avatar's actions on gimmicks, with the avatar's own frame and no server: what ends the wait for a bomb, the
// search of an enemy's cover, the quest target's way back, and the exit portal's questions.
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/actions/sub_portal.h"
#include "game/field/player/actions/sub_put.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_gimmick_check_enemy.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/quest_placement.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/scripts/talk/npc_talk.h"
#include "play/ui_driver.h"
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

// A rock that goes while the player waits for its grant was set off by another thrower, whose grant came later or
// never: the player is told that it is taken, as when the grant names the other, and the action ends on the answer.
TEST_F(GimmickActions, ARockThatGoesWhileItsGrantIsAwaitedIsToldTaken) {
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    const Handle<Game_Gimmick_BreakObject> rock =
        Spawn("{name: Rock, at: [0, 0, 1], Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(rock));
    Frame(30);
    ASSERT_EQ(m_player->GetNowAction(), Action::Bomb);
    ASSERT_TRUE(m_player->IsEndDialog()) << "still waiting for the grant";
    Destroy(rock->Object());
    Frame(2);
    EXPECT_FALSE(m_player->IsEndDialog());
    EXPECT_TRUE(UiDriver::IsShown(Game_Chara_MA_Player::SubPut::kTaken));
    m_player->OnEndDialog(EButtonKind::eDECIDE);
    ASSERT_TRUE(RunUntilMove());
}

// In a room, a rock that another player in the room holds is taken; one that the room does not share is the player's
// at once, and without a bomb at hand the player is told so.
TEST_F(GimmickActions, InARoomARockIsTakenByAnotherOrNeedsABombAtHand) {
    Spawn("{name: Room, PhotonView_MultiPlay: {}}");
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    SyncData_MultiPlay::m_charaList[2] = MakeRef<MultiPlay_CharaData>(2, 0);
    const struct {
        bool heldByAnother;
        const char *told, *close;
    } cases[] = {{true, Game_Chara_MA_Player::SubPut::kTaken, "OK"}, {false, "爆弾がありません", "Close"}};
    for (const auto& c : cases) {
        const Handle<Game_Gimmick_BreakObject> rock =
            Spawn("{name: Rock, at: [0, 0, 1], Game_Gimmick_BreakObject: {}}")->Get<Game_Gimmick_BreakObject>();
        if (c.heldByAnother) {
            const auto shared = MakeRef<MultiPlay_GimmickData>(ValueMap::Empty());
            shared->SetExecCharaID(2);
            rock->SetMultiPlayGimmickData(shared);
        }
        Frame();
        ASSERT_TRUE(m_player->SetActionButtonFlag(rock)) << c.told;
        bool told = false;
        for (int i = 0; i < 60 && !told; ++i) {
            Frame();
            told = UiDriver::IsShown(c.told);
        }
        EXPECT_TRUE(told) << c.told;
        EXPECT_EQ(m_player->GetNowAction(), Action::Bomb) << c.told;
        UiDriver::Tap(c.close);
        ASSERT_TRUE(RunUntilMove()) << c.told;
        Destroy(rock->Object());
        Frame(2);
    }
}

// Looking into a barrel shows the avatar's delight over its head for a second.
TEST_F(GimmickActions, ABarrelLookedIntoShowsTheAvatarsDelightForASecond) {
    const Handle<Game_Gimmick_Base> barrel =
        Spawn("{name: Barrel, at: [0, 0, 1], Game_Gimmick_ChackTaru: {}}")->Get<Game_Gimmick_Base>();
    const Handle<Game_UI_OverHeadIcon> marks = Game_UI_Common::OverHead();
    ASSERT_TRUE(marks);
    const int before = marks->Count();
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(barrel));
    ASSERT_TRUE(StepUntil(
        [&] {
            m_player->MoverUpdate_Viewer();
            return marks->Count() == before + 1;
        },
        30));
    Frame(20);
    EXPECT_EQ(marks->Count(), before + 1);
    Frame(15);
    EXPECT_EQ(marks->Count(), before);
}

// Gathering shows the pick through the field camera for a moment, as searching a cover does.
TEST_F(GimmickActions, GatheringShowsThePickThroughTheCamera) {
    const Handle<Game_MA_CameraManager> camera =
        Spawn("{name: Rig, Game_MA_CameraManager: {m_cameraMain: [Eye]}, children: [{name: Eye, Camera: {}}]}")
            ->Get<Game_MA_CameraManager>();
    const Handle<Game_Item_PickUp_Base> grass =
        Resources::Instantiate("Game/Item/PickUp/PickUp_Normal")->Get<Game_Item_PickUp_Base>();
    grass->Object()->SetPosition({0, 0, 1});
    Frame();
    grass->SetPickOK(true);
    ASSERT_TRUE(m_player->SetActionButtonFlag(grass));
    bool viewed = false;
    for (int i = 0; i < 30 * 3 && !viewed; ++i) {
        Frame();
        viewed = camera->IsDirectionFOV();
    }
    EXPECT_EQ(m_player->GetNowAction(), Action::PickUp);
    EXPECT_TRUE(viewed);
    ASSERT_TRUE(RunUntilMove());
}

TEST_F(GimmickActions, ACoverIsSearchedForItsToolsTimeAndThenGoes) {
    const Handle<Game_Gimmick_CheckEnemy> cover =
        Spawn("{name: Cover, at: [0, 0, 1], Game_Gimmick_CheckEnemy: {m_ePickUpKind: Pickaxe}}")
            ->Get<Game_Gimmick_CheckEnemy>();
    Frame();
    ASSERT_TRUE(m_player->SetActionButtonFlag(cover));
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::CheckEnemy);
    // The pickaxe's 0.9 s of searching: the cover is still there after half a second.
    Frame(15);
    EXPECT_TRUE(cover->Object()->IsActive());
    ASSERT_TRUE(RunUntilMove());
    EXPECT_FALSE(cover->Object()->IsActive());
}

TEST_F(GimmickActions, AQuestTargetWithNothingToTalkAboutTurnsBackWithoutARequest) {
    const std::vector<std::vector<int>> served = {{}, {987654321}};
    for (const std::vector<int>& quests : served) {
        const Handle<Game_Gimmick_NPCQuestTarget> target =
            Spawn("{name: Target, at: [0, 0, 1]}")->Add<Game_Gimmick_NPCQuestTarget>();
        auto quest = MakeRef<QuestNPC>();
        for (const int df : quests) quest->iQuestDFList.Add(df);
        target->SetQuest(quest);
        Frame();
        // A failure left by an earlier action is taken as seen, not carried into this talk.
        m_player->m_isErrorAPI = true;
        ASSERT_TRUE(m_player->SetActionButtonFlag(target));
        Frame();
        EXPECT_EQ(m_player->GetNowAction(), Action::NPCQuestTarget);
        ASSERT_TRUE(RunUntilMove()) << quests.size();
        EXPECT_FALSE(m_player->m_isErrorAPI);
        EXPECT_TRUE(m_player->m_isEndAPI);
        EXPECT_TRUE(m_player->IsEndDialog());
        Destroy(target->Object());
        Frame();
    }
}

TEST_F(GimmickActions, TheExitPortalAsksByTheFloorAndTheNextDifficulty) {
    using Portal = Game_Chara_MA_Player::SubPortalED;
    const auto difficulty = [](int unlocked, std::vector<int> quests) {
        auto next = MakeRef<DungeonDifficulty>();
        next->ULK = unlocked;
        next->QST = List<Ref<DungeonDifficulty::Quest>>::Empty();
        for (const int df : quests) next->QST.Add(MakeRef(DungeonDifficulty::Quest{.DF = df}));
        return next;
    };
    struct Case {
        bool interval;
        Ref<DungeonDifficulty> next;
        std::string question;
    };
    const Case cases[] = {
        {false, difficulty(1, {}), Portal::kCleared},
        {false, difficulty(0, {200002001}), Portal::kCleared},
        {true, nullptr, Portal::kBackToEntrance},
        {true, difficulty(1, {}), Portal::kBackToEntrance},
        {true, difficulty(0, {200002001}),
         "クエスト\n『先生への報告』\nを達成後に開放されます。\n\nダンジョン入り口に戻りますか？"},
        {true, difficulty(-1, {987654321}), Portal::kLocked},
        {true, difficulty(0, {}), Portal::kLocked},
    };
    for (const Case& test : cases) EXPECT_EQ(Portal::ExitQuestion(test.interval, test.next), test.question);
}

}  // namespace
