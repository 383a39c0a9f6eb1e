// A map area's marker for a fixed guide arrow: it adds its arrow to the HUD facing where the marker faces, hides it
// when the marker itself is switched off (not when a parent is), and takes it away when it goes.
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/scene/component_type.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/target_arrow_manager.h"
#include "support/boxes.h"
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

// Around what an arrow draws, in world units.
Box ArrowBox(const TargetArrow& arrow) {
    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Handle<UiRect>& part : arrow.m_goRoot->GetAllInChildren<UiRect>()) {
        const Box one = BoxOf(*part);
        box = {glm::min(box.min, one.min), glm::max(box.max, one.max)};
    }
    return box;
}

// An arrow under the clock, as the boatman's at the pier or one for a place clamped into the screen's corner, showed
// too little of itself to tell where it pointed. One for a place steps aside, still on the screen; one that follows an
// object hides while the clock covers where it stands, and shows again once the clock has gone.
TEST_F(FixedArrow, AnArrowIsNotLeftUnderAPieceOfTheHud) {
    Spawn("{name: Eye, tag: MainCamera, at: [0, 0, -10], Camera: {fieldOfView: 60}}");
    Spawn("{name: Avatar, at: [0, 0, 0], Game_Chara_MA_Player: {}}");
    const Handle<SceneObject> hud = Game_UI_MA_Manager::GetInst()->Object();
    const Vec2 half = UiRoot::ScreenSize() * UiRoot::Scale() / 2.0f;
    const Box screen{-half, half};

    Spawn("{name: Boat, at: [-3, 2, 0], MapAreaFixedArrow: {m_iId: 900, m_fDestoryDist: 3}}");
    Step();
    ASSERT_EQ(Of(900).Count(), 1);
    const Handle<TargetArrow> boat = Of(900)[0];
    ASSERT_TRUE(boat->m_goRoot && boat->m_goRoot->IsActive());
    const Handle<SceneObject> clock = Spawn("{name: Clock, Widget: {size: [180, 180]}}", hud);
    clock->SetLocalPosition(boat->Object()->LocalPosition());
    Step();
    EXPECT_FALSE(boat->m_goRoot->IsActive()) << "an object's arrow under the clock";
    Destroy(clock);
    Step(2);
    EXPECT_TRUE(boat->m_goRoot->IsActive()) << "shown again once the clock has gone";

    // A place far up to the left: its arrow stands in the screen's corner, under the clock there.
    const Handle<TargetArrow> place = arrows->Add(1, Vec3(-100, 60, 0), 2);
    Step();
    const Vec3 corner = place->Object()->LocalPosition();
    ASSERT_TRUE(screen.Contains(ArrowBox(*place)));
    const Handle<SceneObject> cornerClock = Spawn("{name: Clock, Widget: {size: [180, 180]}}", hud);
    cornerClock->SetLocalPosition(corner);
    Step(2);
    ASSERT_TRUE(place->m_goRoot->IsActive());
    EXPECT_FALSE(ArrowBox(*place).Overlaps(BoxOf(*cornerClock->Get<UiRect>()))) << "under the clock";
    EXPECT_TRUE(screen.Contains(ArrowBox(*place))) << "cut by the screen's edge";
    EXPECT_LT(glm::distance(place->Object()->LocalPosition(), corner), 250.0f) << "far from its corner";
    EXPECT_FALSE(boat->m_goRoot->IsActive() && ArrowBox(*boat).Overlaps(BoxOf(*cornerClock->Get<UiRect>())));
}

}  // namespace
