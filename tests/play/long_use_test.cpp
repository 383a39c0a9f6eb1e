// What only shows when the whole game runs for long, or twice.
#include <gmock/gmock.h>

#include "engine/base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "play/player.h"
#include "play/ui_driver.h"

namespace {

// Starts from the scene's roots and includes inactive objects, so a component left on a hidden
// object is counted as well.
int ComponentCount() {
    int count = 0;
    for (const Handle<SceneObject> root : SceneObject::Roots())
        count += root->GetAllInChildren<Component>(Inactive::Include).Count();
    return count;
}

TEST(LongUse, TenTripsToTheTitleAndBackLeaveNoObjectsBehind) {
    Player player;
    player.Do("include steps/first_login.steps");
    // One pair of live objects and components for each trip, taken once the game is home again.
    // All are held against the first trip's pair, so what that trip creates once and keeps is
    // allowed, while growth on a later trip fails.
    std::vector<std::pair<int, int>> counts;
    for (int trip = 0; trip < 10; ++trip) {
        player.Do(R"(tap "メニュー"
                     tap "その他"
                     tap "タイトルに戻る"
                     tap "はい"
                     include steps/login.steps
                     home)");
        counts.emplace_back(SceneObject::LiveCount(), ComponentCount());
    }
    EXPECT_THAT(counts, testing::Each(counts.front()));
}

TEST(LongUse, APlayThroughRepeatsExactly) {
    const auto trace = [](int seed) {
        const TemporaryFolder folder;
        Playground playground({.folder = folder.Path(), .seed = seed});
        // The game can start only once in a process, so both traces are played apart. The text
        // seen there would be lost with that process, hence the file in a folder that outlasts it.
        playground.PlayApart([&](Player& player) {
            std::string seen;
            for (const char* steps : {"include steps/first_login.steps", "monkey 500 2", "monkey 500 3"}) {
                player.Do(steps);
                seen += fmt::format("frame {} at {}, {} objects\n{}", Time::FrameCount(), Time::UnixSeconds(),
                                    SceneObject::LiveCount(), UiDriver::Dump());
            }
            // A true result means that the write failed.
            if (Files::Write(folder.Path() / "seen", seen)) throw PlayError("cannot write down what was seen");
        });
        return Files::Read(folder.Path() / "seen").value();
    };
    const std::string first = trace(1);
    EXPECT_EQ(trace(1), first);
}

}  // namespace
