#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/widget.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/messages/battle/battle_finish.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/scripts/cinema/cinema_manager.h"
#include "game/scripts/cinema/cinema_object_motion.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"
#include "game/ui/widgets/ui_curve_label.h"

namespace {

using Step = Game_BattleArea_Base::eMainStep;
using CameraKind = Game_BA_CameraManager::eStalkDataKind;

// The close of a battle on the owner's stage, with the battle camera, the HUD and a body on every party member. Player
// 1 is the local one and owns the battle; any further players fought in it beside them.
class BattleVictory : public BattleTest {
protected:
    explicit BattleVictory(int players = 1) {
        for (int id = 1; id <= players; ++id) AddPlayer(id, 2);
        StartBattle({1, 2});
        SyncData_MultiPlay::m_playerID = 1;
        hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
        camera = Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
        stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
        stage->Battle_Initialize();
        stage->SetCharacterObj();
        stage->m_resultInfo = MakeRef<BattleFinish>();
        // The battle's loading brings the default victory in before the battle opens.
        InstallVictory("0001", "Victory_0001");
        const Ref<Clip> victory = Resources::Load<Clip>("Game/Chara/BattleAnim/Clip/b_victory");
        for (const auto& [id, member] : m_battle->MemberList) {
            member->BattleObject = SceneObject::Create("Chara", stage->CharaRoot());
            member->IsInit = true;
            if (member->IsEnemy()) continue;
            // The body every character model is built on, moving by clips as a battle model does.
            const Handle<SceneObject> body = Resources::Instantiate("Game/Chara/Kit/Body", member->BattleObject);
            body->Add<ClipPlayer>()->AddClip(victory, victory->name);
            member->BattleCharaData->SetData(member->BattleObject, member->Name());
        }
    }

    // The victory cinema bundle of these digits, made of the sample cinema of that name.
    void InstallVictory(const std::string& digits, const std::string& sample) {
        const std::string path = "Direction/Others/Victory_" + digits;
        const Files::Path file = Files::ContentFolder() / "bundles/Direction/Others" / (sample + ".yaml");
        CachedBundleTest::Install(path, {{"Victory_" + digits + ".yaml", Files::Read(file).value()}});
        AssetBundleManager::Load(path);
        ASSERT_TRUE(StepUntil([&] { return AssetBundleManager::IsLoad(path); }, 60));
    }

    // Plays the victory's script line and the frames until the stage waits on its result.
    void Close() {
        stage->StartRoutine(stage->PlayBattleLog("@Result\n"));
        for (int frame = 0; frame < 200 && stage->m_mainStep != Step::Result_Wait; ++frame) Step();
        ASSERT_EQ(stage->m_mainStep, Step::Result_Wait);
    }

    // Head and chest in the frame, the head in its upper half, and all of them right of the result's window, which
    // would hide them otherwise; so in a tall window and in a wide one. The whole figure, its raised arm and its feet
    // too, stands inside the window and above the end button.
    void ExpectTheWholeHeroRightOf(const Handle<Widget>& window, const MultiPlay_BattleData::Member& hero) {
        ASSERT_TRUE(window);
        const Handle<Camera> lens = camera->GetEnableCamera();
        const Handle<SceneObject> body = hero->BattleObject->Children()[0];
        const Handle<UiRect> end = hud->m_resultManager->m_goEndButton->Get<UiRect>();
        ASSERT_TRUE(end);
        for (const Vec2& size : {Vec2(1136, 640), Vec2(1024, 768), Vec2(1280, 640), Vec2(1280, 720)}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
            Screen::SetDisplaySize(int(size.x), int(size.y));
            Step();
            const Handle<Camera> ui = Camera::ForLayer(window->Object()->Layer());
            float windowRight = 0, buttonTop = 0;
            for (const Vec3& corner : window->WorldCorners())
                windowRight = std::max(windowRight, ui->WorldToViewport(corner).x);
            for (const Vec3& corner : end->WorldCorners())
                buttonTop = std::max(buttonTop, ui->WorldToViewport(corner).y);
            for (const char* node : {"D_Head", "B_Spine1", "B_Pelvis"}) {
                const Vec3 seen = lens->WorldToViewport(body->FindDescendant(node)->Position());
                EXPECT_TRUE(seen.x > windowRight && seen.x < 0.9f && seen.y > 0 && seen.y < 1 && seen.z > 0)
                    << node << " at " << seen.x << ", the window's right edge at " << windowRight;
            }
            EXPECT_GT(lens->WorldToViewport(body->FindDescendant("D_Head")->Position()).y, 0.5f);
            for (const Handle<MeshRenderer>& part : body->GetAllInChildren<MeshRenderer>()) {
                const Bounds bounds = part->WorldBounds();
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 seen = lens->WorldToViewport(Vec3((corner & 1) ? bounds.max.x : bounds.min.x,
                                                                 (corner & 2) ? bounds.max.y : bounds.min.y,
                                                                 (corner & 4) ? bounds.max.z : bounds.min.z));
                    EXPECT_TRUE(seen.x > windowRight && seen.x < 1 && seen.y > buttonTop && seen.y < 1)
                        << part->Object()->Name() << " at " << seen.x << ", " << seen.y
                        << "; the window's right edge at " << windowRight << ", the end button's top at " << buttonTop;
                }
            }
        }
    }

    Handle<Game_UI_BA_Manager> hud;
    Handle<Game_BA_CameraManager> camera;
    Handle<Game_BattleArea_MultiPlay> stage;
};

TEST_F(BattleVictory, TheLastAttackerStandsAloneInTheCloseUpWhileTheResultIsOpen) {
    const MultiPlay_BattleData::Member hero = Member(0, 1, 1);
    const Handle<SceneObject> rig = camera->AnimationCameraObject();
    CinemaObjectPosition::Begin(rig);
    CinemaObjectRotation::Begin(rig);
    m_battle->SetLastAttackID(hero->UniqueID());
    Close();

    EXPECT_TRUE(hud->m_resultManager->Info()->Object()->IsActive()) << "the result opens beside the close-up";
    for (const auto& [id, member] : m_battle->MemberList)
        EXPECT_EQ(member->BattleObject->IsActive(), member == hero) << member->Name() << ": only the hero is shown";
    ASSERT_TRUE(stage->m_cinema) << "the victory cinema runs alongside the result";
    EXPECT_EQ(stage->m_cinema->Path(), "Victory_0001") << "without its own bundle the hero gets the default";
    EXPECT_EQ(stage->m_targetData_Attack, hero->BattleCharaData);

    // The close-up follows the hero's own camera nodes, which the character body carries.
    const Handle<SceneObject> from = hero->BattleCharaData->GetNode_Camera();
    const Handle<SceneObject> at = hero->BattleCharaData->GetNode_Target();
    ASSERT_TRUE(from && at);
    EXPECT_EQ(camera->RequestedMode(), Game_BA_CameraManager::eCameraMode::Stalk);
    EXPECT_EQ(camera->GetStalkCameraData(CameraKind::Camera)->stalkObj, from);
    EXPECT_EQ(camera->GetStalkCameraData(CameraKind::Target)->stalkObj, at);
    Step();
    EXPECT_FALSE(rig->Get<CinemaObjectPosition>()) << "the locks an earlier cinema left on the camera go";
    EXPECT_FALSE(rig->Get<CinemaObjectRotation>());

    StepSeconds(1);
    EXPECT_NEAR(camera->FieldOfView(), Game_BattleArea_MultiPlay::kVictoryFov, 0.1f);
    EXPECT_LT(glm::length(rig->Position() - from->Position()), 0.05f);
    ExpectTheWholeHeroRightOf(hud->m_resultManager->Info()->Object()->FindDescendant("Frame")->Get<Widget>(), hero);
}

// The advent battle's score opens where the victory's result does, with the same close-up beside it.
TEST_F(BattleVictory, TheAdventScoreLeavesTheCloseUpBesideIt) {
    const MultiPlay_BattleData::Member hero = Member(0, 1, 1);
    m_battle->IsAdventBattle = true;
    m_battle->SetLastAttackID(hero->UniqueID());
    Close();
    const Handle<SceneObject> panel = hud->m_resultManager->AdventPanel();
    ASSERT_TRUE(panel) << "the score opens in place of the result";
    StepSeconds(1);
    ExpectTheWholeHeroRightOf(panel->FindDescendant("Battle_Result_Menu")->Get<Widget>(), hero);
}

// The victory plays at the normal pace, whatever speed the battle ran at.
TEST_F(BattleVictory, TheVictoryPlaysAtTheNormalPace) {
    stage->SetTimeScale(Game_BattleArea_Base::eTimeScaleKind::Main, 2.0f);
    ASSERT_FLOAT_EQ(System_TimeManager::GetTimeScale(), 2.0f);
    Close();
    EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), 1.0f);
}

// A friend who fought in the battle: every screen's close-up shows whoever struck the last blow, so the friend's
// avatar also stands in the local player's victory.
class BattleVictoryWithAFriend : public BattleVictory {
protected:
    BattleVictoryWithAFriend() : BattleVictory(2) {}
};

TEST_F(BattleVictoryWithAFriend, AFriendsLastBlowMakesTheFriendsMemberTheHero) {
    for (const int index : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "the friend's member " << index);
        const MultiPlay_BattleData::Member hero = Member(0, 2, index);
        ASSERT_TRUE(hero && !hero->IsOwner());
        m_battle->SetLastAttackID(hero->UniqueID());
        stage->m_mainStep = Step::Battle_Wait;
        Close();
        ASSERT_TRUE(stage->m_cinema);
        EXPECT_EQ(stage->m_targetData_Attack, hero->BattleCharaData) << "not the local leader";
        EXPECT_EQ(stage->m_cinema->GetRegisterInt("@ActionMember0"), hero->UniqueID());
        for (const auto& [id, member] : m_battle->MemberList)
            EXPECT_EQ(member->BattleObject->IsActive(), member == hero) << member->Name();
    }
}

TEST_F(BattleVictory, WithoutTheLastAttackerTheLocalLeaderIsTheHero) {
    m_battle->SetLastAttackID(Member(1, 1, 0)->UniqueID());
    Close();
    ASSERT_TRUE(stage->m_cinema);
    EXPECT_EQ(stage->m_targetData_Attack, Member(0, 1, 0)->BattleCharaData) << "an enemy's last blow makes no hero";
    EXPECT_TRUE(Member(0, 1, 0)->BattleObject->IsActive());
}

// The stage remembers the combatant of its first close-up, and from then on only the local leader can be the hero.
TEST_F(BattleVictory, AfterAnEnemysLastBlowTheStandingCompanionIsTheHeroOnlyOnTheStagesFirstVictory) {
    for (const auto& [id, member] : m_battle->MemberList)
        if (member->IsEnemy()) member->SetHP(0);
    const MultiPlay_BattleData::Member leader = Member(0, 1, 0);
    const MultiPlay_BattleData::Member companion = Member(0, 1, 1);
    leader->SetHP(0);
    m_battle->SetLastAttackID(Member(1, 1, 0)->UniqueID());
    Close();
    EXPECT_EQ(stage->m_targetData_Attack, companion->BattleCharaData);
    stage->m_mainStep = Step::Battle_Wait;
    Close();
    EXPECT_EQ(stage->m_targetData_Attack, leader->BattleCharaData) << "a later victory falls back to the leader";
}

TEST_F(BattleVictory, ALostBattleShowsNoCinemaButLetsGoOfTheCinemasCamera) {
    for (const auto& [id, member] : m_battle->MemberList)
        if (!member->IsEnemy()) member->SetHP(0);
    const Handle<SceneObject> rig = camera->AnimationCameraObject();
    CinemaObjectPosition::Begin(rig);
    Close();
    Step();
    EXPECT_FALSE(stage->m_cinema);
    EXPECT_FALSE(stage->m_targetData_Attack);
    EXPECT_FALSE(rig->Get<CinemaObjectPosition>());
    for (const auto& [id, member] : m_battle->MemberList) EXPECT_FALSE(member->BattleObject->IsActive());
}

TEST_F(BattleVictory, ACharacterWithItsOwnVictoryBundleGetsItsCinema) {
    // Not the first character, whose own victory would be the default one.
    const MultiPlay_BattleData::Member hero = Member(0, 1, 1);
    m_battle->SetLastAttackID(hero->UniqueID());
    const int chara = hero->CharaMemberData()->CharaID();
    const std::string digits = Format::Number(chara, "D4");
    ASSERT_NE(digits, "0001");
    EXPECT_EQ(Game_BattleArea_MultiPlay::VictoryCinemaName(chara), "Victory_0001");
    InstallVictory(digits, "Victory_0002");
    EXPECT_EQ(Game_BattleArea_MultiPlay::VictoryCinemaName(chara), "Victory_" + digits);
    Close();
    ASSERT_TRUE(stage->m_cinema);
    EXPECT_EQ(stage->m_cinema->Path(), "Victory_" + digits) << "the hero's own victory";
}

TEST_F(BattleVictory, AnAdventBattleOpensTheAdventScoreInPlaceOfTheResult) {
    m_battle->IsAdventBattle = true;
    m_battle->SetLastAttackID(Member(0, 1, 0)->UniqueID());
    Close();
    EXPECT_TRUE(hud->m_resultManager->AdventPanel());
    EXPECT_FALSE(hud->m_resultManager->Info()->Object()->IsActive());
}

// With the speed-up on, the script goes on once a cinema has passed its finish, while the cinema's tail still plays;
// without it, only at the cinema's end.
TEST_F(BattleVictory, TheSpeedUpGoesOnFromACinemasFinishWhileItsTailPlays) {
    const std::string path = "Direction/Others/LongTail";
    CachedBundleTest::Install(path, {{"LongTail.yaml", "script: |\n  ●Main\n  ■Finish\n  ■WaitTime\t5\n  ●End\n"}});
    AssetBundleManager::Load(path);
    ASSERT_TRUE(StepUntil([&] { return AssetBundleManager::IsLoad(path); }, 60));
    for (const bool fast : {true, false}) {
        m_battle->SetIsTimeScale(fast);
        stage->StartRoutine(
            stage->PlayBattleLog("@CinemaInit\n@CinemaPlay\tLongTail\n@CinemaSetRegister\t@After, 1\n"));
        const Handle<CinemaManager> cinema = stage->m_cinema;
        ASSERT_TRUE(cinema);
        StepSeconds(1);
        ASSERT_TRUE(cinema) << "the tail still plays";
        EXPECT_EQ(cinema->GetRegisterString("@After") == "1", fast) << (fast ? "fast" : "normal");
        StepSeconds(6);
        EXPECT_FALSE(stage->IsBattleLog());
    }
}

// Once the result of a victory has closed the owner marks the enemy it met beaten. A friend who joined marks its own
// enemy of a local spot beaten too, which otherwise stood there at once and ran into it; the room's shared enemy is
// the owner's alone to mark.
TEST_F(BattleVictory, TheOwnerMarksTheEnemyBeatenAndAFriendItsOwnOfALocalSpot) {
    struct Case {
        bool owner;
        bool local;
        bool dead;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{false, true, true}, Case{true, false, true}, Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.owner ? "owner" : "a friend who joined") + (c.local ? ", local" : ", shared"));
        const int64_t id = 7;
        const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", Value(id)}, {"DF", Value(1)}});
        (c.local ? SyncData_MultiPlay::m_enemyLocalList : SyncData_MultiPlay::m_enemyList)[id] = enemy;
        m_battle->SetIsLocal(c.local);
        m_battle->SetEnemyID(id);
        m_battle->CharaList.At(1)->SetIsOwner(c.owner);
        stage->m_mainStep = Step::Result_Wait;
        hud->m_resultManager->OnEndButton();
        Step();
        ASSERT_EQ(stage->m_mainStep, Step::Last_Init);
        EXPECT_EQ(enemy->IsDead(), c.dead);
        SyncData_MultiPlay::m_enemyLocalList.Clear();
        SyncData_MultiPlay::m_enemyList.Clear();
    }
}

// Leaving the stage: the owner forgets the battle, another participant keeps its copy until the room's state goes.
TEST_F(BattleVictory, OnlyTheOwnersStageForgetsTheBattleItLeaves) {
    for (const bool owner : {false, true}) {
        m_battle->CharaList.At(1)->SetIsOwner(owner);
        stage->m_mainStep = Step::Last_Init;
        Step(3);
        ASSERT_EQ(stage->m_mainStep, Step::End);
        EXPECT_EQ(SyncData_MultiPlay::m_battleList.Contains(m_battle->Index()), !owner) << (owner ? "owner" : "guest");
    }
}

// A turn that is long in coming shows the "Syncing" mark from three seconds of waiting on, unless a dialog is open.
TEST_F(BattleVictory, AWaitForTheNextTurnShowsTheSyncingMarkFromThreeSecondsOnUnlessADialogIsOpen) {
    const Handle<SceneObject> sign = ConnectingIcon::Instance()->Object()->FindChild("Sign");
    const Handle<UICurveLabel> word =
        ConnectingIcon::Instance()->Object()->GetInChildren<UICurveLabel>(Inactive::Include);
    // The battle's voices are not served here; the notice of their failure is not the dialog this is about.
    const auto wait = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            for (const Handle<DialogCommon>& notice : SceneObject::FindAll<DialogCommon>())
                DestroyImmediate(notice->Object());
            Step();
        }
    };
    stage->m_mainStep = Step::Battle_Init;
    wait(2.8f);
    EXPECT_FALSE(sign->IsActiveInHierarchy()) << "not before three seconds";
    wait(0.4f);
    EXPECT_TRUE(sign->IsActiveInHierarchy());
    EXPECT_EQ(word->GetText(), "Syncing");
    EXPECT_EQ(stage->m_mainStep, Step::Battle_Sync);

    DialogCommon::CreateOKDialog("待ってください");
    StepSeconds(1);
    EXPECT_FALSE(sign->IsActiveInHierarchy()) << "a dialog keeps it hidden";
}

// A turn that the master holds for a friend on its way in shows no mark, whose blocker would take the player's taps
// meanwhile, however long the friend takes; once the master waits for anything else, the mark shows again.
TEST_F(BattleVictory, ATurnHeldForAFriendOnItsWayInShowsNoSyncingMark) {
    const Handle<SceneObject> sign = ConnectingIcon::Instance()->Object()->FindChild("Sign");
    const auto wait = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            for (const Handle<DialogCommon>& notice : SceneObject::FindAll<DialogCommon>())
                DestroyImmediate(notice->Object());
            Step();
        }
    };
    m_battle->SetIsFriendWait(true);
    stage->m_mainStep = Step::Battle_Init;
    wait(8);
    EXPECT_FALSE(sign->IsActiveInHierarchy());
    EXPECT_EQ(stage->m_mainStep, Step::Battle_Sync);
    m_battle->SetIsFriendWait(false);
    wait(0.2f);
    EXPECT_TRUE(sign->IsActiveInHierarchy());
}

}  // namespace
