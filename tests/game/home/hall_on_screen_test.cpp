// Where the hall's characters stand on the screen: seen from the far side's camera, none of them stands behind the
// banner, a button or the bars at the top, wherever the hall puts a giver or a member.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "game/field/player/game_chara_menu_ui_base.h"
#include "game/home/academy_chara_manager.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

namespace {

class HallOnScreen : public RoadTest {};

Box Empty() {
    return {Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
}

void Add(Box& box, Vec2 point) {
    box.min = glm::min(box.min, point);
    box.max = glm::max(box.max, point);
}

// In the screen's pixels: a widget with what is shown under it, and a body as its camera draws it. The banner strip
// shows its one plate in its frame, and its dots.
Box OnScreen(const SceneObject& widget) {
    Box box = Empty();
    const auto add = [&](const UiRect& part) {
        for (const Vec3& corner : part.WorldCorners())
            Add(box, Vec2(Camera::ForLayer(part.Object()->Layer())->WorldToScreen(corner)));
    };
    if (widget.Name() == "Banners") {
        add(*widget.Get<UiRect>());
        for (const Handle<UiRect>& dot : widget.FindChild("Dots")->GetAllInChildren<UiRect>()) add(*dot);
        return box;
    }
    for (const Handle<UiRect>& part : widget.GetAllInChildren<UiRect>()) add(*part);
    return box;
}

Box OnScreen(const Game_Chara_MenuUI_Base& model, const Camera& camera) {
    Box box = Empty();
    for (const Handle<MeshRenderer>& part : model.Object()->GetAllInChildren<MeshRenderer>()) {
        const Bounds bounds = part->WorldBounds();
        if (bounds.isEmpty) continue;
        for (int corner = 0; corner < 8; ++corner)
            Add(box, Vec2(camera.WorldToScreen({corner & 1 ? bounds.max.x : bounds.min.x,
                                                corner & 2 ? bounds.max.y : bounds.min.y,
                                                corner & 4 ? bounds.max.z : bounds.min.z})));
    }
    return box;
}

TEST_F(HallOnScreen, NobodyOnTheFarSideStandsBehindTheBannerOrAButton) {
    GoHome();
    Do("tap 奥へ\nseconds 3");
    const Handle<Academy_CharaManager> hall = SceneObject::FindFirst<Academy_CharaManager>();
    ASSERT_TRUE(hall && !hall->Standing().empty());
    const Handle<Game_Chara_MenuUI_Base> model = hall->Standing()[0].sModel;
    const Handle<Camera> lens = Camera::ForLayer(model->Object()->Layer());
    ASSERT_TRUE(model && lens);

    // Every spot of the hall, with the one model standing in each in turn.
    List<Handle<SceneObject>> spots;
    for (const char* group : {"Givers", "Group", "Singles"})
        for (const Handle<SceneObject>& spot : hall->Object()->FindChild(group)->Children()) spots.Add(spot);
    ASSERT_EQ(spots.Count(), 10);
    const Handle<SceneObject> launcher = SceneObject::Find("Launcher");
    ASSERT_TRUE(launcher);
    for (const auto& [width, height] : {std::pair{1136, 640}, {1280, 720}, {900, 560}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetDisplaySize(width, height);
        Do("seconds 0.5");
        for (const Handle<SceneObject>& spot : spots) {
            model->Object()->SetParent(spot, Keep::Local);
            Do("frames 2");
            const Box body = OnScreen(*model, *lens);
            ASSERT_LT(body.min.x, body.max.x);
            for (const char* shown : {"Banners", "Fairy", "GotoField", "OpenMenu", "GateMapButton", "ToFront",
                                      "Presents", "News", "Player", "GuideTop"}) {
                const Handle<SceneObject> widget = launcher->FindDescendant(shown);
                ASSERT_TRUE(widget) << shown;
                if (!widget->IsActiveInHierarchy()) continue;
                const Box cover = OnScreen(*widget);
                EXPECT_FALSE(body.Overlaps(cover))
                    << spot->Parent()->Name() << "/" << spot->Name() << " behind " << shown << ": " << body.min.x << ","
                    << body.min.y << " to " << body.max.x << "," << body.max.y << " under " << cover.min.x << ","
                    << cover.min.y << " to " << cover.max.x << "," << cover.max.y;
            }
        }
    }
}

// Where a model stands, seen from above: x and z of the world, without the shadow at its feet.
constexpr std::string_view kShadow = "chara_shadow";

Box Footprint(const Game_Chara_MenuUI_Base& model) {
    Box box = Empty();
    for (const Handle<MeshRenderer>& part : model.Object()->GetAllInChildren<MeshRenderer>()) {
        const Bounds bounds = part->WorldBounds();
        if (bounds.isEmpty || part->Object()->Name() == kShadow) continue;
        Add(box, {bounds.min.x, bounds.min.z});
        Add(box, {bounds.max.x, bounds.max.z});
    }
    return box;
}

// Givers, the group and the single spots are taken together, so no two spots are so near that two characters would
// stand inside each other.
TEST_F(HallOnScreen, NoTwoSpotsOfTheHallAreSoNearThatTheirCharactersStandInsideEachOther) {
    GoHome();
    Do("tap 奥へ\nseconds 3");
    const Handle<Academy_CharaManager> hall = SceneObject::FindFirst<Academy_CharaManager>();
    ASSERT_TRUE(hall && !hall->Standing().empty());
    const Handle<Game_Chara_MenuUI_Base> model = hall->Standing()[0].sModel;
    ASSERT_TRUE(model);
    List<std::pair<std::string, Box>> spots;
    for (const char* group : {"Givers", "Group", "Singles"})
        for (const Handle<SceneObject>& spot : hall->Object()->FindChild(group)->Children()) {
            model->Object()->SetParent(spot, Keep::Local);
            Do("frames 2");
            spots.Add({std::string(group) + "/" + spot->Name(), Footprint(*model)});
            ASSERT_LT(spots.back().second.min.x, spots.back().second.max.x);
        }
    for (int i = 0; i < spots.Count(); ++i)
        for (int j = i + 1; j < spots.Count(); ++j)
            EXPECT_FALSE(spots[i].second.Overlaps(spots[j].second))
                << spots[i].first << " and " << spots[j].first << ": " << spots[i].second.min.x << ","
                << spots[i].second.min.y << " to " << spots[i].second.max.x << "," << spots[i].second.max.y << " and "
                << spots[j].second.min.x << "," << spots[j].second.min.y << " to " << spots[j].second.max.x << ","
                << spots[j].second.max.y;
}

}  // namespace
