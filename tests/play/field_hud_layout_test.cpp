// The field HUD on every shape of screen: the pad's circle, which shows where a finger walks, covers none of the
// buttons at the left edge.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "game/hud/game_ui_ma_manager.h"
#include "play/player.h"

namespace {

Rect Box(const SceneObject& object) {
    const Handle<UiRect> rect = object.Get<UiRect>();
    if (!rect) throw std::runtime_error(std::string(object.Name()) + " has no rectangle");
    const auto corners = rect->WorldCorners();
    return Rect::FromCorners({corners[0].x, corners[0].y}, {corners[2].x, corners[2].y});
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

TEST(FieldHudLayout, ThePadCoversNoButtonAtTheLeftEdge) {
    Player player;
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 wait QuestButton
                 wait AlterButton)");
    const Handle<SceneObject> hud = Game_UI_MA_Manager::GetInst()->Object();
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}, {960, 640}}) {
        player.Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const Rect pad = Box(*hud->FindChild("Pad"));
        for (const char* button : {"QuestButton", "Alchemy/AlterButton"}) {
            const Handle<SceneObject> found = hud->FindChild(button);
            ASSERT_TRUE(found) << button;
            EXPECT_FALSE(Overlap(pad, Box(*found))) << width << "x" << height << ": the pad covers " << button;
        }
    }
}

}  // namespace
