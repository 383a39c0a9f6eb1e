// Where a scene's own characters and creatures come to rest, they stand apart, also as the scene's camera sees them:
// the stray jelly that wanders past Galen's thanks stopped just behind リゼット and showed at her shoulder, half inside
// her.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/files.h"
#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "game/core/rules/game_util.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "play/player.h"
#include "play/playground.h"
#include "play/script.h"

namespace {

// A person's half width and a jelly's, with a little room between them: on the ground, and across the picture as a
// share of its width.
constexpr float kApart = 1.2f;
constexpr float kApartInSight = 0.05f;

float Ground(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

TEST(SceneActorsApart, TheStrayJellyStopsClearOfLisette) {
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play/story_scenes.play");
    const auto stray = std::ranges::find_if(script, [](const ScriptLine& line) {
        return line.step == "wait" && line.Has(0) && line.Word(0).starts_with("おっと、まだいたか。");
    });
    ASSERT_NE(stray, script.end());
    script.erase(stray + 1, script.end());
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials"; });
    Playground::Options options;
    options.tutorials = "field";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    player.Do("seconds 2");
    const Handle<SceneObject> lisette = GameUtil::GetADVTarget(static_cast<int>(ETargetObj::eNPC), 82);
    const Handle<SceneObject> jelly = GameUtil::GetADVTarget(static_cast<int>(ETargetObj::eENEMY), 91);
    ASSERT_TRUE(lisette && jelly);
    const Vec3 her = lisette->Position(), it = jelly->Position();
    const std::string where =
        fmt::format("リゼット at {:.2f}, {:.2f}; the jelly at {:.2f}, {:.2f}", her.x, her.z, it.x, it.z);
    EXPECT_GT(Ground(her, it), kApart) << where;
    // Her middle and the jelly's, as the camera sees them.
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    ASSERT_TRUE(camera);
    const float across =
        std::abs(camera->GetScreenPos(her + Vec3(0, 0.9f, 0)).x - camera->GetScreenPos(it + Vec3(0, 0.4f, 0)).x) /
        Screen::Width();
    EXPECT_GT(across, kApartInSight) << where;
}

}  // namespace
