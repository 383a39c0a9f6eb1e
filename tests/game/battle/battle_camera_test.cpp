// The battle camera: the framing chosen from the battle's enemies, the first wait, the easing of the close-up and of
// the swing, the field of view and the shake.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "engine/base/files.h"
#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/content_source.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace {

using Mode = Game_BA_CameraManager::eCameraMode;

// The rig of the battle area, whose three framings are (height, look height, distance, start, boss start, swing):
// small (9.775, 0.5, 18.4, 42, 48, 32–52), medium (9.5, 0.7, 20, 42, 50, 30–54), large (11.5, 1.3, 25, 45, 52, 30–58).
class BattleCamera : public BattleTest {
protected:
    BattleCamera() {
        AddPlayer(1, 1);
        SyncData_MultiPlay::m_playerID = 1;
        rig = Resources::Instantiate<Game_BA_CameraManager>("Game/Field/BattleArea/BA_CameraRig");
        lens = rig->GetEnableCamera();
        body = rig->AnimationCameraObject();
    }

    // The enemy rows of the sample table, resized and made bosses or not for the case.
    static void Shape(int df, eEnemySize size, bool boss) {
        const Ref<EnemyInfo> row = MasterData::Enemy->Find(df);
        row->eSize = size;
        row->bBoss = boss ? 1 : 0;
    }

    // One frame of the stage: the clock moves on and the rig takes its step.
    void Frame() {
        Step();
        rig->CameraUpdate(1.2f);
    }

    Handle<Game_BA_CameraManager> rig;
    Handle<Camera> lens;
    Handle<SceneObject> body;
};

TEST_F(BattleCamera, TheLargestEnemyChoosesTheFramingAndABossOfTheChosenSizeTheStartOfTheSwing) {
    using S = eEnemySize;
    struct Enemy {
        S size;
        bool boss;
    };
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;
        float yaw, height, look, distance, low, high;
    };
    const Case cases[] = {
        {"small ones", {{S::Small, false}, {S::Small, false}}, 42, 9.775f, 0.5f, 18.4f, 32, 52},
        {"a small boss", {{S::Small, false}, {S::Small, true}}, 48, 9.775f, 0.5f, 18.4f, 32, 52},
        {"a medium one", {{S::Small, false}, {S::Medium, false}}, 42, 9.5f, 0.7f, 20, 30, 54},
        {"a medium boss", {{S::Small, false}, {S::Medium, true}}, 50, 9.5f, 0.7f, 20, 30, 54},
        {"a small boss after a medium one", {{S::Medium, false}, {S::Small, true}}, 48, 9.5f, 0.7f, 20, 30, 54},
        {"a large one first", {{S::Large, false}, {S::Medium, true}}, 45, 11.5f, 1.3f, 25, 30, 58},
        {"a large boss last", {{S::Small, true}, {S::Medium, false}, {S::Large, true}}, 52, 11.5f, 1.3f, 25, 30, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Enemies 1, 2 and 3 of the table, shaped for the case.
        std::vector<int> dfs;
        for (std::size_t i = 0; i < c.enemies.size(); ++i) {
            Shape(static_cast<int>(i) + 1, c.enemies[i].size, c.enemies[i].boss);
            dfs.push_back(static_cast<int>(i) + 1);
        }
        if (dfs.size() == 2)
            StartBattle({dfs[0], dfs[1]});
        else
            StartBattle({dfs[0], dfs[1], dfs[2]});
        rig->Initialize();
        EXPECT_FLOAT_EQ(rig->Yaw(), c.yaw);
        EXPECT_EQ(rig->m_normal_Child_Pos, Vec3(0, c.height, c.distance));
        EXPECT_EQ(rig->m_centerPosition, Vec3(0, c.look, 0));
        EXPECT_FLOAT_EQ(rig->m_cameraAreaLow, c.low);
        EXPECT_FLOAT_EQ(rig->m_cameraAreaHigh, c.high);
    }
}

// The first mode holds the rig for two and a half seconds of battle time; the swing then eases towards its bound at
// most five degrees a second, turns back once it is within a tenth of a degree of it, and never passes it.
TEST_F(BattleCamera, TheRigWaitsThenSwingsAtMostFiveDegreesASecondAndTurnsAtItsBounds) {
    Shape(1, eEnemySize::Small, false);
    StartBattle({1});
    rig->Initialize();
    EXPECT_EQ(rig->CameraMode(), Mode::First);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 18);
    const Vec3 placed = body->Position();
    for (int frame = 0; frame < 72; ++frame) Frame();  // 2.4 s
    EXPECT_EQ(rig->RequestedMode(), Mode::First) << "still waiting at 2.4 s";
    EXPECT_EQ(body->Position(), placed) << "the first mode moves nothing";
    for (int frame = 0; frame < 4; ++frame) Frame();  // 2.53 s
    EXPECT_EQ(rig->RequestedMode(), Mode::Normal);

    float last = rig->Yaw();
    float highest = last;
    bool turned = false;
    for (int frame = 0; frame < 30 * 12 && !turned; ++frame) {
        Frame();
        const float yaw = rig->Yaw();
        ASSERT_LE(std::abs(yaw - last), 5.0f / 30.0f + 1e-4f) << "frame " << frame;
        ASSERT_LE(yaw, 52.0f) << "past the bound";
        highest = std::max(highest, yaw);
        turned = yaw < last;
        last = yaw;
    }
    EXPECT_TRUE(turned) << "the swing turns back";
    EXPECT_GT(highest, 52.0f - 0.1f) << "it turns only within a tenth of a degree of its bound";
}

TEST_F(BattleCamera, ARepositionPutsTheRigOnItsOrbitAtOnceAndOtherwiseItEasesAHundredthOfTheWay) {
    Shape(1, eEnemySize::Small, false);
    StartBattle({1});
    rig->Initialize();
    rig->SetCameraMode(Mode::Normal);
    // Where the orbit stands for the rig's yaw: the child offset, scaled by the stage's 1.2, turned about the centre.
    const auto orbit = [&] {
        return rig->m_centerPosition + Math::AngleAxis(rig->Yaw(), Math::kUp) * (rig->m_normal_Child_Pos * 1.2f);
    };
    rig->repositionNow = true;
    Frame();
    EXPECT_FALSE(rig->repositionNow);
    EXPECT_LT(glm::length(body->Position() - orbit()), 1e-3f);

    body->SetPosition(Vec3(0));
    Frame();
    EXPECT_LT(glm::length(body->Position() - orbit() / 101.0f), 1e-3f) << "(0 × 100 + orbit) / 101";
}

// The close-up follows a camera node and looks at another; a cut turns the rig fully and moves it half way (divisor 1),
// a pan eases by eighths (divisor 8), angles the short way round, and the field of view eases from the stored one.
TEST_F(BattleCamera, ACloseUpCutsWithDivisorOneAndPansWithEightTheShortWayRound) {
    rig->Initialize();
    const Handle<SceneObject> node = SceneObject::Create("Node");
    node->SetPosition(Vec3(4, 2, 0));
    node->SetEuler(Vec3(0, 90, 0));
    body->SetPosition(Vec3(0));
    body->SetEuler(Vec3(0));
    // An offset of one forward in the node's frame, which faces +x: the camera stands at (5, 2, 0).
    rig->SetCameraMode_Stalk(MakeRef<CameraMoveData>(node, Vec3(0, 0, 1), 20.0f), nullptr);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 40) << "a close-up starts wide";
    Frame();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
    EXPECT_LT(glm::length(body->Position() - Vec3(2.5f, 1, 0)), 1e-4f) << "half way";
    EXPECT_NEAR(body->Euler().y, 90, 1e-3f) << "fully turned";

    rig->SetStalkCamera_CutFlag(false);
    rig->SetStalkCamera_Fov(18);
    Frame();
    EXPECT_LT(glm::length(body->Position() - (Vec3(2.5f, 1, 0) * 8.0f + Vec3(5, 2, 0)) / 9.0f), 1e-4f);
    EXPECT_NEAR(lens->fieldOfView, (18 + 8 * 40) / 9.0f, 1e-4f);

    // From 10 degrees to 350 the short way is −20: an eighth of it.
    node->SetEuler(Vec3(0, 350, 0));
    body->SetEuler(Vec3(0, 10, 0));
    Frame();
    EXPECT_NEAR(body->Euler().y, 7.5f, 1e-3f);

    // A look-at node turns the rig towards it; one nearer than a tenth keeps the node's own turn.
    node->SetEuler(Vec3(0, 90, 0));
    rig->SetStalkCamera_CutFlag(true);
    const Handle<SceneObject> face = SceneObject::Create("Face");
    face->SetPosition(Vec3(5, 2, -3));
    rig->SetStalkCameraData(Game_BA_CameraManager::eStalkDataKind::Target, MakeRef<CameraMoveData>(face, Vec3(0), 20));
    Frame();
    EXPECT_NEAR(body->Euler().y, 180, 1e-3f) << "looking from (5, 2, 0) down −z";
    face->SetPosition(Vec3(5, 2, 0.05f));
    Frame();
    EXPECT_NEAR(body->Euler().y, 90, 1e-3f);
}

// A pan turns an eighth of the way the short way round from either side, and a half turn counts as the way back.
TEST_F(BattleCamera, APanTakesTheShortWayRoundFromEitherSideAndAHalfTurnBackwards) {
    rig->Initialize();
    const Handle<SceneObject> node = SceneObject::Create("Node");
    rig->SetCameraMode_Stalk(MakeRef<CameraMoveData>(node, Vec3(0, 0, 1), 20.0f), nullptr);
    rig->SetStalkCamera_CutFlag(false);
    const struct {
        float from, to, after;
    } cases[] = {{10, 350, 7.5f}, {350, 10, 352.5f}, {100, 300, 80},
                 {300, 100, 320}, {0, 180, 337.5f},  {180, 0, 157.5f}};
    for (const auto& c : cases) {
        node->SetEuler(Vec3(0, c.to, 0));
        body->SetEuler(Vec3(0, c.from, 0));
        Frame();
        EXPECT_NEAR(body->Euler().y, c.after, 1e-3f) << c.from << " to " << c.to;
    }
}

TEST_F(BattleCamera, APausedRigStandsStillAndAFieldOfViewSetMeanwhileLastsUntilTheNextEasing) {
    rig->Initialize();
    rig->SetCameraMode(Mode::Normal);
    rig->repositionNow = true;
    Frame();
    const Vec3 placed = body->Position();
    rig->IsPauseUpdate = true;
    rig->SetFieldOfView(30);
    body->SetPosition(placed + Vec3(1, 0, 0));
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(body->Position(), placed + Vec3(1, 0, 0)) << "a paused rig is the cinema's";
    EXPECT_FLOAT_EQ(lens->fieldOfView, 30);
    EXPECT_FLOAT_EQ(rig->FieldOfView(), 18) << "the stored field of view stays";
    rig->IsPauseUpdate = false;
    Frame();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 18) << "(18 + 100 × 18) / 101, not from 30";
}

// A shake of direction (0, 1, 0) moves the cameras only down or not at all, fades with its time, and puts them back on
// the rig when it runs out.
TEST_F(BattleCamera, AVerticalShakeMovesTheCamerasDownFadingAndEndsBackOnTheRig) {
    rig->Initialize();
    rig->SetShake(Vec3(0, 1, 0), 0.1f, 0.5f);
    bool moved = false;
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
        const Vec3 offset = lens->Object()->LocalPosition();
        const float fade = std::max(0.0f, 0.5f - static_cast<float>(frame + 1) / 30.0f) / 0.5f;
        ASSERT_FLOAT_EQ(offset.x, 0) << "frame " << frame;
        ASSERT_LE(offset.y, 0) << "frame " << frame;
        ASSERT_GE(offset.y, -0.1f * fade - 1e-5f) << "frame " << frame;
        moved = moved || offset.y < 0;
    }
    EXPECT_TRUE(moved);
    Frame();
    EXPECT_EQ(lens->Object()->LocalPosition(), Vec3(0)) << "the last frame has fade 0";
}

// The set pieces of a battle area stand behind the formation as the camera sees it, never between the camera and the
// stage: over the whole swing of every framing, no part of them shows on the screen nearer than the stage's centre.
// (A boss's framing swings the camera further round, where the lakeside's trees once stood in front of the party.)
TEST_F(BattleCamera, NoSetPieceOfABattleAreaStandsBetweenTheCameraAndTheStage) {
    constexpr float kSwingStep = 2;
    constexpr int kSamples = 5;  // a side, through each piece's bounds
    FolderSource bundles((Files::ContentFolder() / "bundles").string());
    std::vector<std::pair<std::string, Handle<SceneObject>>> stages;
    for (const std::string& file : bundles.Files())
        if (file.starts_with("Game/Field/BattleArea/BattleArea_"))
            stages.emplace_back(file, bundles.LoadTemplate(Files::Path(file).replace_extension().string()));
    ASSERT_GE(stages.size(), 4u);

    const Handle<Camera> probe = SceneObject::Create("Probe")->Add<Camera>();
    probe->fieldOfView = lens->fieldOfView;
    probe->nearClip = lens->nearClip;
    const std::pair<eEnemySize, bool> framings[] = {
        {eEnemySize::Small, false}, {eEnemySize::Medium, true}, {eEnemySize::Large, true}};
    for (const auto& [size, boss] : framings) {
        Shape(1, size, boss);
        StartBattle({1});
        rig->Initialize();
        std::vector<float> yaws{rig->Yaw()};
        for (float yaw = rig->m_cameraAreaLow; yaw <= rig->m_cameraAreaHigh; yaw += kSwingStep) yaws.push_back(yaw);
        for (const float yaw : yaws) {
            // Where the rig's camera stands on its orbit, scaled by the stage's 1.2, looking at the centre.
            const Vec3 centre = rig->m_centerPosition;
            probe->Object()->SetPosition(centre + Math::AngleAxis(yaw, Math::kUp) * (rig->m_normal_Child_Pos * 1.2f));
            probe->Object()->LookAt(centre);
            const Vec3 eye = probe->Object()->Position();
            const Vec3 ahead = probe->Object()->Forward();
            const float centreDepth = glm::dot(centre - eye, ahead);
            for (const auto& [file, stage] : stages) {
                ASSERT_TRUE(stage) << file;
                const Handle<Game_BattleArea_Base> area = stage->Get<Game_BattleArea_Base>();
                ASSERT_TRUE(area) << file;
                for (const Handle<SceneObject>& piece : area->m_backgroundSubObj)
                    for (const Handle<MeshRenderer>& renderer : piece->GetAllInChildren<MeshRenderer>()) {
                        if (!renderer->mesh) continue;
                        const Vec3 low = renderer->Object()->ToWorld(renderer->mesh->Min());
                        const Vec3 high = renderer->Object()->ToWorld(renderer->mesh->Max());
                        // A vault that closes round the whole stage is no piece that stands on it.
                        if (low.x < 0 && high.x > 0 && low.z < 0 && high.z > 0) continue;
                        bool inTheWay = false;
                        for (int i = 0; i < kSamples && !inTheWay; ++i)
                            for (int j = 0; j < kSamples && !inTheWay; ++j)
                                for (int k = 0; k < kSamples && !inTheWay; ++k) {
                                    const Vec3 at = low + (high - low) * Vec3(i, j, k) / float(kSamples - 1);
                                    const float depth = glm::dot(at - eye, ahead);
                                    const Vec3 seen = probe->WorldToViewport(at);
                                    inTheWay = depth > probe->nearClip && depth < centreDepth && seen.x >= 0 &&
                                               seen.x <= 1 && seen.y >= 0 && seen.y <= 1;
                                }
                        EXPECT_FALSE(inTheWay) << file << ": " << piece->Name() << " stands before the camera at yaw "
                                               << yaw << " of the " << static_cast<int>(size) << " framing";
                    }
            }
        }
    }
}

}  // namespace
