// A map area's marker for a fixed guide arrow: it adds its arrow to the HUD facing where the marker faces, hides it
// when the marker itself is switched off (not when a parent is), and takes it away when it goes.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "support/game_ui_fixture.h"

namespace {

// Does its work once, after the frame's updates, as a routine that brings a map area's gimmick does.
class AfterTheUpdates : public Component {
public:
    std::function<void()> work;

protected:
    void OnLateUpdate() override {
        if (work) std::exchange(work, nullptr)();
    }
};

}  // namespace

COMPONENT(AfterTheUpdates, Component)

namespace {

class FixedArrow : public GameUiTest {
protected:
    FixedArrow() {
        Spawn(R"(
            use: kit/Screen
            Game_UI_MA_Manager: {m_inoutAnim: ., m_targetArrow: TargetArrows}
            AnimationController: {}
            children: [{use: UI/Field/TargetArrows, name: TargetArrows}])");
        arrows = Game_UI_MA_Manager::GetInst()->m_targetArrow;
    }
    List<Handle<TargetArrow>> Of(int id) const {
        auto list = arrows->Arrows();
        list.RemoveAll([id](const Handle<TargetArrow>& arrow) { return !arrow || arrow->ID() != id; });
        return list;
    }
    Handle<TargetArrowManager> arrows;
};

TEST_F(FixedArrow, FollowsItsMarkerButNotTheMarkersParent) {
    const Handle<SceneObject> boat = Spawn(R"(
        name: Boat
        children: [{name: Marker, rotate: [0, 30, 0], MapAreaFixedArrow: {m_iId: 7, m_fDestoryDist: 3}}])");
    const Handle<MapAreaFixedArrow> marker = boat->FindChild("Marker")->Get<MapAreaFixedArrow>();
    Step();
    ASSERT_EQ(Of(7).Count(), 1);
    const Handle<TargetArrow> arrow = Of(7)[0];
    const Vec3 forward = marker->Object()->Forward();
    EXPECT_NEAR(arrow->Angle(), std::atan2(forward.z, forward.x) * 57.29578f, 1e-3f);
    EXPECT_NEAR(arrow->Angle(), 60, 1e-3f) << "a yaw of 30 degrees faces 60 degrees from the x axis";

    boat->SetActive(false);
    Step();
    EXPECT_TRUE(arrow->Object()->IsActive()) << "a parent switched off keeps the arrow";
    boat->SetActive(true);
    marker->SetActive(false);
    Step();
    EXPECT_FALSE(arrow->Object()->IsActive());
    marker->SetActive(true);
    Step();
    EXPECT_TRUE(arrow->Object()->IsActive());

    Destroy(boat);
    Step();
    EXPECT_EQ(Of(7).Count(), 0);
}

// A marker that comes after the frame's updates, as the boatman's with his gimmick, has its arrow drawn in that same
// frame before the arrow's own update: the arrow is set as it is made, and so is hidden already with the avatar beside
// the boatman rather than shown for a frame.
TEST_F(FixedArrow, AnArrowMadeAfterTheUpdatesIsSetBeforeItIsDrawn) {
    Spawn("{name: Avatar, at: [0, 0, 0], Game_Chara_MA_Player: {}}");
    const Handle<AfterTheUpdates> late = Spawn("{name: Late}")->Add<AfterTheUpdates>();
    late->work = [this] { Spawn("{name: Boat, at: [1, 0, 0], MapAreaFixedArrow: {m_iId: 9, m_fDestoryDist: 3}}"); };
    Step();
    ASSERT_EQ(Of(9).Count(), 1) << "made in the frame";
    ASSERT_TRUE(Of(9)[0]->m_goRoot);
    EXPECT_FALSE(Of(9)[0]->m_goRoot->IsActive()) << "drawn in the frame that made it, beside the avatar";
}

// Arrows are told apart by their ids alone: two of one id go and hide together, and leave the others.
TEST_F(FixedArrow, AnIdReachesEveryArrowOfItAndNoOther) {
    arrows->Add(5, Vec3(10, 0, 0), 2);
    arrows->Add(6, Vec3(0, 0, 10), 2);
    arrows->Add(5, Vec3(-10, 0, 0), 2);
    ASSERT_EQ(Of(5).Count(), 2);
    arrows->SetActive(5, false);
    EXPECT_FALSE(Of(5)[0]->Object()->IsActive() || Of(5)[1]->Object()->IsActive());
    EXPECT_TRUE(Of(6)[0]->Object()->IsActive());
    arrows->Remove(5);
    Step();
    EXPECT_EQ(Of(5).Count(), 0);
    EXPECT_EQ(Of(6).Count(), 1);
}

// The arrow hides its visible part while the avatar stands nearer than its distance.
TEST_F(FixedArrow, TheVisiblePartHidesOnlyInsideTheDistance) {
    Spawn("{name: Avatar, at: [0, 0, 0], Game_Chara_MA_Player: {}}");
    const Handle<TargetArrow> inside = arrows->Add(1, Vec3(1.9f, 0, 0), 2);
    const Handle<TargetArrow> at = arrows->Add(2, Vec3(2, 0, 0), 2);
    Step();
    ASSERT_TRUE(inside->m_goRoot && at->m_goRoot);
    EXPECT_FALSE(inside->m_goRoot->IsActive());
    EXPECT_TRUE(at->m_goRoot->IsActive());
}

}  // namespace
