// The field's input record, and the navigation helpers' areas and masks.
#include "engine/device/input.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/player/navmesh_util.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_fixture.h"

namespace {

using Kind = Game_InputManager::eControlKind;

class FieldInput : public GameTest {
protected:
    Handle<Game_InputManager> m_input = Spawn("{name: Input, Game_InputManager: {}}")->Get<Game_InputManager>();
};

TEST_F(FieldInput, ATouchIsCountedInFramesAndOnlyItsFirstFrameIsATrigger) {
    ASSERT_TRUE(System_InputManager::GetInst());
    EXPECT_EQ(Game_InputManager::GetInst(), m_input);
    Input::FeedTouchDown(0, {300, 300});
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        Step();
        seen.emplace_back(m_input->GetInputData(Kind::CharaMove).touchFrame, m_input->IsTrigger(Kind::CharaMove));
        Input::FeedTouchMove(0, {300 + 20.0f * (i + 1), 300});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {3, false}}));
    EXPECT_GT(m_input->GetTouchPos_Moved(Kind::CharaMove).x, 0);
    EXPECT_EQ(m_input->GetTouchPos_Moved(Kind::CharaMove).y, 0);
    // Nothing ever reaches the action control.
    EXPECT_FALSE(m_input->IsPress(Kind::CharaAction));
    Input::FeedTouchUp(0, {360, 300});
    // The system's input lets a finger go in the frame after it lifts.
    Step(2);
    EXPECT_EQ(m_input->GetInputData(Kind::CharaMove).touchFrame, 0);
    EXPECT_FALSE(m_input->IsPress(Kind::CharaMove));
}

// With two fingers down the later finger leads; lifting it hands the touch to the other without a new trigger.
TEST_F(FieldInput, TheLaterFingerLeadsAndLiftingItHandsTheTouchOnWithoutANewTrigger) {
    System_InputManager::GetInst()->SetMultiTouch(true);
    Input::FeedTouchDown(0, {300, 300});
    Input::FeedTouchDown(1, {800, 300});
    Step();
    const float later = m_input->GetTouchPos_Now(Kind::CharaMove).x;
    EXPECT_TRUE(m_input->IsTrigger(Kind::CharaMove));
    Input::FeedTouchUp(1, {800, 300});
    int frames = 1;
    for (int i = 0; i < 3; ++i) {
        Step();
        ++frames;
        EXPECT_TRUE(m_input->IsPress(Kind::CharaMove));
        EXPECT_FALSE(m_input->IsTrigger(Kind::CharaMove));
        EXPECT_EQ(m_input->GetInputData(Kind::CharaMove).touchFrame, frames);
    }
    EXPECT_LT(m_input->GetTouchPos_Now(Kind::CharaMove).x, later) << "the first finger lies further left";
    Input::FeedTouchUp(0, {300, 300});
    Step(2);
    EXPECT_FALSE(m_input->IsPress(Kind::CharaMove));
    System_InputManager::GetInst()->SetMultiTouch(false);
}

// Between two tutorial steps the blocker stands for a while (until the lesson's flag is saved); a drag begun then walks
// once it is gone, measured from where the finger went down, so that a drag made meanwhile and then held still walks
// too, unless something has told the input to let the touches under way go.
TEST_F(FieldInput, ATouchOnTheTutorialsBlockerCountsOnceTheBlockerIsGone) {
    const Handle<SceneObject> blocker = TutorialManager::Instance()->Object()->FindChild("Blocker");
    ASSERT_TRUE(blocker);
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "let go" : "kept");
        blocker->SetActive(true);
        ASSERT_TRUE(TutorialManager::Instance()->IsBlockingTouches());
        Input::FeedTouchDown(0, {300, 300});
        Step(2);
        Input::FeedTouchMove(0, {340, 300});
        Step(2);
        EXPECT_FALSE(m_input->IsPress(Kind::CharaMove));
        if (letGo) System_InputManager::GetInst()->SetIgnoreAllTouch();
        blocker->SetActive(false);
        // Held still where the drag went.
        Step();
        EXPECT_EQ(m_input->IsPress(Kind::CharaMove), !letGo);
        if (!letGo) EXPECT_EQ(m_input->GetTouchPos_Moved(Kind::CharaMove).y, 0);
        if (!letGo) EXPECT_GT(m_input->GetTouchPos_Moved(Kind::CharaMove).x, 0);
        Input::FeedTouchMove(0, {380, 300});
        Step();
        EXPECT_EQ(m_input->IsPress(Kind::CharaMove), !letGo);
        Input::FeedTouchUp(0, {380, 300});
        Step(2);
    }
}

TEST(NavmeshUtilTest, AreasAndMasksConvertBothWays) {
    using NavmeshUtil::ENavMeshArea;
    EXPECT_EQ(NavmeshUtil::GetNavMeshArea(8), 3);
    EXPECT_EQ(NavmeshUtil::GetNavMeshArea(1), 0);
    EXPECT_EQ(NavmeshUtil::GetNavMeshArea(12), -1);
    EXPECT_EQ(NavmeshUtil::GetNavMeshArea(0), -1);
    EXPECT_EQ(NavmeshUtil::GetNavMeshMask(ENavMeshArea::AllAreas), -1);
    EXPECT_EQ(NavmeshUtil::GetNavMeshMask(ENavMeshArea::Water), 8);
    EXPECT_EQ(NavmeshUtil::GetAgentTypeName(NavmeshUtil::EAgentType::Carriage), "Carriage");
    EXPECT_EQ(NavmeshUtil::GetNavmeshAgentTypeID(1), NavMesh::kCarriage);
}

// Walkers' ground at the origin, crossed by a river along x; a carriage's ground 300 m away along z.
class NavmeshQueries : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* yaml : {R"(NavMeshSurface: {}
children:
  - {name: Ground, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}
  - {name: River, NavMeshModifierVolume: {size: [40, 2, 6], area: 3}})",
                                 R"({at: [0, 0, 300], NavMeshSurface: {agentTypeID: 1}, children: [
  {name: Ground, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}]})"})
            ASSERT_TRUE(Spawn(yaml)->Get<NavMeshSurface>()->BuildNavMesh());
    }
};

TEST_F(NavmeshQueries, TheNearestPointAndPathsKeepToTheAgentTypeAndAreaAskedFor) {
    using NavmeshUtil::EAgentType;
    using NavmeshUtil::ENavMeshArea;
    struct Case {
        Vec3 from;
        EAgentType type;
        ENavMeshArea area;
        bool hit;
        int mask;
    };
    const Case cases[] = {
        {{110, 0, 10}, EAgentType::Humanoid, ENavMeshArea::AllAreas, true, 1},  // 90 m off the edge
        {{170, 0, 10}, EAgentType::Humanoid, ENavMeshArea::AllAreas, false, 0},
        {{0, 0, 300}, EAgentType::Humanoid, ENavMeshArea::AllAreas, false, 0},  // only the carriage's ground
        {{0, 0, 300}, EAgentType::Carriage, ENavMeshArea::AllAreas, true, 1},
        {{0, 0, 300}, EAgentType::EnumMax, ENavMeshArea::AllAreas, true, 1},
        {{0, 0, 10}, EAgentType::Carriage, ENavMeshArea::AllAreas, false, 0},
        {{0, 0, 10}, EAgentType::Humanoid, ENavMeshArea::Water, true, 8},
        {{0, 0, 0}, EAgentType::Humanoid, ENavMeshArea::Walkable, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("from {} {} type {} area {}", c.from.x, c.from.z, static_cast<int>(c.type),
                                 static_cast<int>(c.area)));
        const NavMeshHit near = NavmeshUtil::GetClosestPoint(c.from, c.type, c.area);
        EXPECT_EQ(near.hit, c.hit);
        if (c.hit) EXPECT_EQ(near.mask, c.mask);
    }
    // The water strip lies at |z| <= 3: a walker's point kept to the water is on its edge, kept dry off it.
    EXPECT_NEAR(NavmeshUtil::GetClosestPoint({0, 0, 10}, EAgentType::Humanoid, ENavMeshArea::Water).position.z, 3,
                0.6f);
    EXPECT_GT(
        std::abs(NavmeshUtil::GetClosestPoint({0, 0, 0}, EAgentType::Humanoid, ENavMeshArea::Walkable).position.z),
        2.4f);

    const auto path = [](EAgentType type, ENavMeshArea area) {
        return NavmeshUtil::CalcPath({-10, 0, -10}, {-10, 0, 10}, type, area).status;
    };
    EXPECT_EQ(path(EAgentType::Humanoid, ENavMeshArea::AllAreas), NavMeshPathStatus::Complete);
    EXPECT_EQ(path(EAgentType::EnumMax, ENavMeshArea::AllAreas), NavMeshPathStatus::Complete);
    EXPECT_EQ(path(EAgentType::Humanoid, ENavMeshArea::Walkable), NavMeshPathStatus::Partial);
    EXPECT_EQ(path(EAgentType::Carriage, ENavMeshArea::AllAreas), NavMeshPathStatus::Invalid);
}

}  // namespace
