// The avatar's frame: the pad, taps on the ground, the gimmicks within reach and the actions it starts.
#include <algorithm>
#include <cmath>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/content_ui_fixture.h"

namespace {

using Step_ = Game_Chara_MA_Player::eMainStep;
using Action = Game_Chara_MA_Player::eActionKind;

// With the sandbox, for the footsteps' dust.
class AvatarControl : public ContentUiTest {
protected:
    AvatarControl() {
        Spawn("{name: Input, Game_InputManager: {}}");
        m_player = Spawn("{name: Avatar, Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
        GameStateManager::Instance()->SetControlType(EControler::Both);
    }

    // One frame as the room runs it: the input first, then the avatar's frame.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            m_player->MoverUpdate_Viewer();
        }
    }
    Vec3 At() const { return m_player->Object()->Position(); }
    // A finger put down, then dragged from there by a share of the screen.
    void Down(Vec2 share) {
        m_down = share * Screen::Size();
        Input::FeedTouchDown(0, m_down);
    }
    void Drag(Vec2 share) { Input::FeedTouchMove(0, m_down + share * Screen::Size()); }
    Handle<Game_Gimmick_Base> Gimmick(const std::string& yaml) { return Spawn(yaml)->Get<Game_Gimmick_Base>(); }

    Handle<Game_Chara_MA_Player> m_player;
    Vec2 m_down{0};
};

TEST_F(AvatarControl, ADragSteersTheAvatarAtTheSpeedItsLengthGives) {
    const struct {
        Vec2 drag;
        Vec3 perFrame;
    } cases[] = {
        {{0, 0.5f}, {0, 0, 0.1f}},  // full speed forward: 3 units a second, a thirtieth of a second a frame
        {{0.5f, 0}, {0.1f, 0, 0}},  // to the right, whatever the camera's heading
        {{0, -0.5f}, {0, 0, -0.1f}},
        {{0, 0.25f}, {0, 0, 0.05f}},  // half the length, half the speed
    };
    float x = 0.2f;
    for (const auto& c : cases) {
        m_player->Object()->SetPosition(Vec3(0));
        Down({x += 0.1f, 0.2f});
        Frame(2);
        ASSERT_TRUE(Game_InputManager::GetInst()->IsPress(Game_InputManager::eControlKind::CharaMove));
        Drag(c.drag);
        Frame(4);
        const Vec3 before = At();
        Frame();
        const Vec3 moved = At() - before;
        EXPECT_NEAR(moved.x, c.perFrame.x, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(moved.z, c.perFrame.z, 1e-4f) << c.drag.x << "," << c.drag.y;
        Input::FeedTouchUp(0, m_down);
        Frame(40);
    }
    EXPECT_EQ(m_player->GetMainStep(), Step_::Move);
}

TEST_F(AvatarControl, EasingBackHoldsTheRunForASecondAndLiftingTheFingerSlowsAtOnce) {
    Down({0.5f, 0.2f});
    Frame(2);
    Drag({0, 0.5f});
    Frame(5);
    ASSERT_FLOAT_EQ(m_player->GetSpeed(), 1);
    Drag({0, 0.1f});  // a = 0.2
    Frame(15);
    EXPECT_FLOAT_EQ(m_player->GetSpeed(), 1);  // half a second on, still running
    Frame(20);
    EXPECT_LT(m_player->GetSpeed(), 0.5f);
    Drag({0, 0.5f});
    Frame(3);
    Input::FeedTouchUp(0, m_down);
    Frame(2);
    const float first = m_player->GetSpeed();
    Frame();
    EXPECT_NEAR(m_player->GetSpeed(), first / 2, 1e-5f);
}

// The walking motion plays at the speed of the step against the border of a run at half a unit a frame: slowing down it
// plays no slower than three tenths, otherwise a tenth faster and never beyond its own pace.
TEST_F(AvatarControl, TheWalkingMotionKeepsPaceWithTheStep) {
    const struct {
        bool toSlow;
        float step, speed;
    } cases[] = {{false, 0, 0.1f},    {false, 0.1f, 0.3f}, {false, 0.2f, 0.5f}, {false, 0.45f, 1}, {false, 0.9f, 1},
                 {true, 0.05f, 0.3f}, {true, 0.25f, 0.5f}, {true, 0.4f, 0.8f},  {true, 0.7f, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(Game_Chara_MA_Player::CalcAnimationSpeed(c.toSlow, c.step), c.speed, 1e-5f)
            << c.toSlow << ", " << c.step;
}

// The field's avatars, in a window of the design's size: a short drag of a hand walks, a longer one runs.
TEST_F(AvatarControl, AShortDragOfTheFieldsAvatarWalksAndALongerOneRuns) {
    for (const char* avatar : {"Game/Chara/StandIn_Player", "Game/Chara/Chara_MA_Player"}) {
        m_player->Object()->SetActive(false);
        m_player = Spawn(std::string("{name: Field, use: ") + avatar + "}")->Get<Game_Chara_MA_Player>();
        ASSERT_TRUE(m_player) << avatar;
        const struct {
            float pixels;
            float least, most;
        } cases[] = {{40, 0.25f, 0.9f}, {150, 1, 1}};
        for (const auto& c : cases) {
            Down({0.5f, 0.3f});
            Frame(2);
            Drag({0, c.pixels / Screen::kDesignHeight});
            Frame(6);
            EXPECT_GE(m_player->GetSpeed(), c.least) << avatar << ", " << c.pixels << " pixels";
            EXPECT_LE(m_player->GetSpeed(), c.most) << avatar << ", " << c.pixels << " pixels";
            Input::FeedTouchUp(0, m_down);
            Frame(60);
        }
    }
}

class AvatarOnGround : public AvatarControl {
protected:
    AvatarOnGround() {
        const Handle<SceneObject> floor = Spawn(R"(
name: Floor
NavMeshSurface: {}
children:
  - {name: Ground, layer: 20, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}
)");
        EXPECT_TRUE(floor->Get<NavMeshSurface>()->BuildNavMesh());
        // Straight down onto the ground, so that the middle of the screen is the origin.
        Spawn("{name: Eye, tag: MainCamera, at: [0, 20, 0], rotate: [90, 0, 0], Camera: {fieldOfView: 60}}");
        m_player->SetAgent(true);
        Frame();
    }
    // A finger held for so many frames at a share of the screen, then lifted.
    void Tap(int frames, Vec2 share = {0.5f, 0.75f}) {
        const Vec2 at = Screen::Size() * share;
        Input::FeedTouchDown(0, at);
        Frame(frames);
        Input::FeedTouchUp(0, at);
        Frame(2);
    }
};

TEST_F(AvatarOnGround, AShortTapWalksToTheGroundAndALongOneDoesNot) {
    Tap(7, {0.45f, 0.7f});  // held for a quarter of a second
    EXPECT_FALSE(m_player->IsAutoMove());
    Frame();
    Tap(4);  // for a sixth
    ASSERT_TRUE(m_player->IsAutoMove());
    ASSERT_TRUE(StepUntil([this] {
        m_player->MoverUpdate_Viewer();
        return !m_player->IsAutoMove();
    }));
    // It walked north, up the screen, and stands where the ray met the ground.
    EXPECT_GT(At().z, 3);
    EXPECT_NEAR(At().x, 0, 0.2f);

    // With the pad alone a tap never walks.
    GameStateManager::Instance()->SetControlType(EControler::OnlyPad);
    Tap(3, {0.3f, 0.3f});
    EXPECT_FALSE(m_player->IsAutoMove());
}

// On a slow machine a click lasts no more than the frame it lands in and the one it lifts in, however long those take:
// it walks, and a finger held through several such frames does not.
TEST_F(AvatarOnGround, AQuickClickBetweenSlowFramesWalks) {
    constexpr float kSlowFrame = 0.15f;
    const auto slowFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame::Step(kSlowFrame);
            m_player->MoverUpdate_Viewer();
        }
    };
    const Vec2 at = Screen::Size() * Vec2(0.5f, 0.75f);
    Input::FeedTouchDown(0, at);
    Input::FeedTouchUp(0, at);
    slowFrames(3);
    EXPECT_TRUE(m_player->IsAutoMove()) << "a click between two frames of " << kSlowFrame << " s";
    m_player->StopTapMove();

    Input::FeedTouchDown(0, at);
    slowFrames(3);
    Input::FeedTouchUp(0, at);
    slowFrames(2);
    EXPECT_FALSE(m_player->IsAutoMove()) << "a finger held for three frames of " << kSlowFrame << " s";
}

// With taps alone the avatar walks on its navigation agent: round a wall that carves the mesh, never through it.
TEST_F(AvatarOnGround, WithTapsAloneATapBehindACarvedWallWalksRoundIt) {
    GameStateManager::Instance()->SetControlType(EControler::OnlyTouch);
    Spawn("{name: Wall, at: [0, 0, 3], NavMeshObstacle: {size: [8, 2, 0.6], center: [0, 1, 0], carving: true}}");
    Frame();
    Tap(3);  // north of the wall, on the line through it
    ASSERT_TRUE(m_player->IsAutoMove());
    float widest = 0;
    bool crossed = false;
    ASSERT_TRUE(StepUntil([&] {
        m_player->MoverUpdate_Viewer();
        widest = std::max(widest, std::abs(At().x));
        // Inside the wall's span it may never stand within the wall's thickness.
        if (std::abs(At().x) < 4 && std::abs(At().z - 3) < 0.3f) crossed = true;
        return !m_player->IsAutoMove();
    }));
    EXPECT_FALSE(crossed);
    EXPECT_GT(widest, 4);
    EXPECT_GT(At().z, 5);
    EXPECT_NEAR(At().x, 0, 0.3f);
}

TEST_F(AvatarOnGround, AButtonRequestThatStartsNothingIsDroppedSoTapsMoveAgain) {
    GameStateManager::Instance()->SetControlType(EControler::OnlyTouch);
    const Handle<Game_Gimmick_Base> door = Gimmick("{name: Door, Game_Gimmick_Base: {m_eKind: eDOOR}}");
    EXPECT_TRUE(m_player->SetActionButtonFlag(door));
    Frame();
    EXPECT_FALSE(m_player->IsActionButtonReq());
    Tap(3);
    EXPECT_TRUE(m_player->IsAutoMove());

    // The same for a gimmick that has gone.
    const Handle<Game_Gimmick_Base> spot = Gimmick("{name: Spot, Game_Gimmick_Base: {m_eKind: eDOOR}}");
    m_player->SetActionButtonFlag(spot);
    DestroyImmediate(spot->Object());
    Frame();
    EXPECT_FALSE(m_player->IsActionButtonReq());
}

// A tap finds only the ground the avatar may walk on: a roof over it on another layer lets the ray through.
TEST_F(AvatarOnGround, ATapLooksThroughWhatIsNotGround) {
    Spawn("{name: Roof, at: [0, 5, 0], BoxCollider: {size: [40, 1, 40]}}");
    Frame();
    const Vec2 at = Screen::Size() * Vec2(0.5f, 0.5f);
    Input::FeedTouchDown(0, at);
    Frame();
    const Game_Chara_MA_Player::FieldTouch touch = m_player->GetFieldTouchData();
    Input::FeedTouchUp(0, at);
    ASSERT_TRUE(touch.hitFlag);
    EXPECT_NEAR(touch.touchPos.y, 0, 1e-3f);
}

TEST_F(AvatarOnGround, AContactGimmickStopsAWalkingAvatarWhereItStands) {
    Tap(3);
    ASSERT_TRUE(m_player->IsAutoMove());
    Frame(3);
    const Handle<Game_Gimmick_Base> stairs =
        Gimmick("{name: Stairs, Game_Gimmick_Base: {m_eKind: eD_FLOORMOVE, m_bImmediate: true, m_bOnce: true}}");
    m_player->AddExecutableGimmickReq(stairs);
    Frame();
    ASSERT_EQ(m_player->GetNowAction(), Action::DungeonMove);
    EXPECT_FALSE(m_player->IsAutoMove());
    const Vec3 stood = At();
    Frame(10);  // the floor move waits on its question
    EXPECT_LT(glm::distance(At(), stood), 1e-3f);
}

TEST_F(AvatarControl, TheActionButtonIsRefusedWhileTheFieldForbidsMoving) {
    const Handle<Game_Gimmick_Base> box = Gimmick("{name: Box, Game_Gimmick_Base: {m_eKind: ePICKUP}}");
    // A field manager that has not reached its control step forbids moving.
    const Handle<Game_Manager> manager = Spawn("{name: Field, Game_Manager: {}}")->Get<Game_Manager>();
    ASSERT_FALSE(manager->IsMoveOK());
    EXPECT_FALSE(m_player->SetActionButtonFlag(box));
    EXPECT_FALSE(m_player->IsActionButtonReq());
    EXPECT_FALSE(m_player->GetExecGimmick());
    DestroyImmediate(manager->Object());
    EXPECT_TRUE(m_player->SetActionButtonFlag(box));
    EXPECT_EQ(m_player->GetExecGimmick(), box);
}

// Whether an encounter and automatic gathering may start, by the avatar's step, a bomb waiting to go off and the own
// record's offer to join another player's battle.
TEST_F(AvatarControl, BattlesAndGatheringWaitForTheAvatarsStepABombAndAJoinOffer) {
    const struct {
        bool inAction, bomb, room, joining;
        bool battleOK, pickOK;
    } cases[] = {
        {false, false, false, false, true, true},  {false, true, false, false, false, true},
        {true, false, false, false, false, false}, {false, false, true, false, true, true},
        {false, false, true, true, false, false},  {false, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.inAction << ", bomb " << c.bomb << ", room " << c.room
                                        << ", joining " << c.joining);
        SyncData_MultiPlay::m_charaList.Clear();
        if (c.room) {
            SyncData_MultiPlay::m_playerID = 1;
            const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
            if (c.joining) own->TryJoinBattle = MakeRef<MultiPlay_BattleData>(1);
            SyncData_MultiPlay::m_charaList[1] = own;
        }
        m_player->SetWaitBombFlag(c.bomb);
        if (c.inAction) m_player->SetWarpWithEffect({1, 0, 1}, Game_Chara_MA_Player::eDirection::EnumMax);
        Frame();
        ASSERT_EQ(m_player->GetMainStep(), c.inAction ? Step_::Action : Step_::Move);
        EXPECT_EQ(m_player->IsBattleOK(), c.battleOK);
        EXPECT_EQ(m_player->IsAutoPickOnOK(), c.pickOK);
        m_player->SetWaitBombFlag(false);
        ASSERT_TRUE(StepUntil([this] {
            m_player->MoverUpdate_Viewer();
            return m_player->GetMainStep() == Step_::Move;
        }));
    }
    SyncData_MultiPlay::m_charaList.Clear();
}

// One who stands before a rock, facing it, with a talker at their back means the rock, though the talker is nearer;
// turned round, the talker. Behind the avatar is counted only when nothing in reach stands in front.
TEST_F(AvatarControl, WhatTheAvatarFacesIsChosenBeforeANearerOneBehindIt) {
    const Handle<Game_Gimmick_Base> rock =
        Gimmick("{name: Rock, at: [1.5, 0, 0], Game_Gimmick_Base: {m_eKind: ePICKUP}}");
    const Handle<Game_Gimmick_Base> talker =
        Gimmick("{name: Talker, at: [-1, 0, 0.3], Game_Gimmick_Base: {m_eKind: eTALK}}");
    m_player->AddExecutableGimmickReq(talker);
    m_player->AddExecutableGimmickReq(rock);
    m_player->SetRotationY(rock->Object()->Position(), true);
    EXPECT_EQ(m_player->GetExecutableGimmick(), rock);
    m_player->SetRotationY(talker->Object()->Position(), true);
    EXPECT_EQ(m_player->GetExecutableGimmick(), talker);
    rock->m_bEnable = false;
    m_player->SetRotationY(Vec3(5, 0, 0), true);
    EXPECT_EQ(m_player->GetExecutableGimmick(), talker) << "nothing usable in front";
}

// The same whichever way the avatar turns: the farther one it faces, not the nearer one at its back.
TEST_F(AvatarControl, WhatTheAvatarFacesIsChosenInEveryDirection) {
    for (const float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f}) {
        SCOPED_TRACE(degrees);
        const Vec3 way(std::sin(glm::radians(degrees)), 0, std::cos(glm::radians(degrees)));
        const Handle<Game_Gimmick_Base> faced = Gimmick("{name: Faced, Game_Gimmick_Base: {m_eKind: ePICKUP}}");
        const Handle<Game_Gimmick_Base> behind = Gimmick("{name: Behind, Game_Gimmick_Base: {m_eKind: eTALK}}");
        faced->Object()->SetPosition(way * 2.0f);
        behind->Object()->SetPosition(way * -1.0f);
        m_player->AddExecutableGimmickReq(behind);
        m_player->AddExecutableGimmickReq(faced);
        m_player->SetRotationY(faced->Object()->Position(), true);
        EXPECT_EQ(m_player->GetExecutableGimmick(), faced);
        m_player->SetRotationY(behind->Object()->Position(), true);
        EXPECT_EQ(m_player->GetExecutableGimmick(), behind);
        faced->m_bEnable = false;
        behind->m_bEnable = false;
        Frame();
        DestroyImmediate(faced->Object());
        DestroyImmediate(behind->Object());
    }
}

TEST_F(AvatarControl, TheNearestEnabledGimmickIsChosenAndTheFirstComerWinsATie) {
    const Handle<Game_Gimmick_Base> east =
        Gimmick("{name: East, at: [2, 0, 0], Game_Gimmick_Base: {m_eKind: ePICKUP}}");
    const Handle<Game_Gimmick_Base> west = Gimmick("{name: West, at: [-2, 0, 0], Game_Gimmick_Base: {m_eKind: eTALK}}");
    const Handle<Game_Gimmick_Base> near = Gimmick("{name: Near, at: [0, 0, 1], Game_Gimmick_Base: {m_eKind: eCHECK}}");
    m_player->AddExecutableGimmickReq(east);
    m_player->AddExecutableGimmickReq(west);
    m_player->AddExecutableGimmickReq(east);
    EXPECT_EQ(m_player->GetEnableGimmickList().Count(), 2);
    EXPECT_EQ(m_player->GetExecutableGimmick(), east);
    m_player->AddExecutableGimmickReq(near);
    EXPECT_EQ(m_player->GetExecutableGimmick(), near);
    near->m_bEnable = false;
    EXPECT_EQ(m_player->GetExecutableGimmick(), east);
    // A disabled gimmick stays in the list until the frame next enters Move.
    EXPECT_TRUE(m_player->IsExistExecutableGimmickReq(near));
    Frame();
    EXPECT_EQ(m_player->GetMainStep(), Step_::Move);
    EXPECT_FALSE(m_player->IsExistExecutableGimmickReq(near));
    near->m_bEnable = true;
    m_player->AddExecutableGimmickReq(near);
    near->m_bEnable = false;
    m_player->SetWarpWithEffect({5, 0, 5}, Game_Chara_MA_Player::eDirection::Back);
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::Warp);
    ASSERT_TRUE(StepUntil([this] {
        m_player->MoverUpdate_Viewer();
        return m_player->GetMainStep() == Step_::Move;
    }));
    EXPECT_FALSE(m_player->IsExistExecutableGimmickReq(near));
    // The warp put it there, facing back.
    EXPECT_EQ(At(), Vec3(5, 0, 5));
    EXPECT_NEAR(std::abs(m_player->GetRotateY()), 180, 0.01f);

    EXPECT_EQ(Game_Chara_MA_Player::ButtonAction(EGimmickKind::eFREEZE), Action::Bomb);
    EXPECT_EQ(Game_Chara_MA_Player::ButtonAction(EGimmickKind::eEXPLODE), Action::None);
    EXPECT_EQ(Game_Chara_MA_Player::ContactAction(EGimmickKind::eD_ENTER), Action::DungeonEnter);
    EXPECT_EQ(Game_Chara_MA_Player::ContactAction(EGimmickKind::eDOOR), Action::None);
}

TEST_F(AvatarControl, AGimmickComesIntoReachThroughItsTriggerAndLeavesIt) {
    m_player->Object()->Add<CapsuleCollider>();
    const Handle<Game_Gimmick_Base> spot = Gimmick(
        "{name: Spot, at: [0, 0, 3], SphereCollider: {radius: 1, isTrigger: true}, Game_Gimmick_Base: {m_eKind: "
        "ePICKUP}}");
    Frame(2);
    EXPECT_FALSE(m_player->IsExistExecutableGimmickReq(spot));
    m_player->Object()->SetPosition({0, 0, 2.5f});
    Frame(2);
    EXPECT_TRUE(m_player->IsExistExecutableGimmickReq(spot));
    EXPECT_EQ(m_player->GetExecutableGimmick(Game_Chara_MA_Player::eGimmickSelect::OnlyAction), spot);
    m_player->Object()->SetPosition({0, 0, -2});
    Frame(2);
    EXPECT_FALSE(m_player->IsExistExecutableGimmickReq(spot));
}

TEST_F(AvatarControl, AOneShotContactGimmickStartsOnceUntilItIsLeft) {
    const Handle<Game_Gimmick_Base> floor =
        Gimmick("{name: Stairs, Game_Gimmick_Base: {m_eKind: eD_FLOORMOVE, m_bImmediate: true, m_bOnce: true}}");
    m_player->AddExecutableGimmickReq(floor);
    Frame(2);
    EXPECT_EQ(m_player->GetNowAction(), Action::DungeonMove);
    // Outside a dungeon the floor move asks the clear question; declining it ends the action where the avatar stands.
    Frame(2);
    EXPECT_FALSE(m_player->IsEndDialog());
    m_player->OnEndDialog(EButtonKind::eCANCEL);
    Frame(3);
    EXPECT_EQ(m_player->GetMainStep(), Step_::Move);
    Frame(3);
    EXPECT_EQ(m_player->GetNowAction(), Action::None);
    // Leaving its reach and coming back starts it again.
    m_player->RemoveExecutableGimmickReq(floor);
    m_player->RemoveGimmickLog(floor);
    EXPECT_FALSE(m_player->GetExecGimmick());
    m_player->AddExecutableGimmickReq(floor);
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::DungeonMove);
}

TEST_F(AvatarOnGround, AForcedWalkTakesTheAvatarToItsPointWithoutThePlayer) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main02_Field001, true);
    m_player->ForceWalk({0, 0, 4});
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::ForceWalk);
    ASSERT_TRUE(StepUntil([this] {
        m_player->MoverUpdate_Viewer();
        return m_player->GetMainStep() == Step_::Move;
    }));
    // Within the walk's own arrival distance.
    EXPECT_LT(glm::distance(At(), Vec3(0, 0, 4)), 0.45f);
}

// Before the lessons that free the avatar a forced walk turns it to its point and waits there; a walk that starts
// within 0.4 of its point ends at once; one that runs into the ground's edge gives up half a second after it stalls,
// where it stands, since a stalled frame counts twice against its second of patience. The avatar's own frame runs the
// walk, once a frame.
TEST_F(AvatarOnGround, AForcedWalkWaitsForTheLessonsEndsAtOnceWithinReachAndGivesUpWhereItStalls) {
    const auto stepUntilMove = [this](int most) {
        int frames = 0;
        while (m_player->GetMainStep() != Step_::Move && frames < most) {
            Step();
            ++frames;
        }
        return frames;
    };
    m_player->ForceWalk({4, 0, 0});
    Step(60);
    EXPECT_EQ(m_player->GetNowAction(), Action::ForceWalk);
    EXPECT_LT(glm::length(Vec2(At().x, At().z)), 0.01f) << "it waits for the lessons";
    EXPECT_NEAR(m_player->GetRotateY(), 90, 0.01f);
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    stepUntilMove(300);
    EXPECT_LT(glm::distance(At(), Vec3(4, 0, 0)), 0.45f);
    EXPECT_GT(At().x, 3.5f);

    const Vec3 from = At();
    m_player->ForceWalk(from + Vec3(0.3f, 0, 0.2f));
    Step();
    EXPECT_LE(stepUntilMove(30), 6);
    EXPECT_LT(glm::distance(At(), from), 0.01f);

    m_player->ForceWalk({30, 0, 0});
    Step();
    int stalled = 0;
    Vec3 last = At();
    for (int frames = 0; m_player->GetMainStep() != Step_::Move && frames < 600; ++frames) {
        Step();
        stalled = glm::distance(At(), last) < 0.001f ? stalled + 1 : 0;
        last = At();
    }
    EXPECT_EQ(m_player->GetMainStep(), Step_::Move);
    EXPECT_GT(At().x, 18);
    EXPECT_LT(At().x, 20.5f);
    // Fifteen stalled frames, the one that sees the first, and the two that end the action.
    EXPECT_GE(stalled, 15);
    EXPECT_LE(stalled, 21);
}

}  // namespace
