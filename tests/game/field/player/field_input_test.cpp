// The field's input record, and the navigation helpers' areas and masks.
#include "engine/device/input.h"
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

}  // namespace
