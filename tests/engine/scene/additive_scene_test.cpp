/*
 * Loads scenes out of an in-memory bundle and steps frames until the returned operation reports
 * that it is done. The operation carries the result: isDone, failed, and the name under which the
 * scene is then found and unloaded. Neither loading nor unloading takes effect within the call, so
 * the tests look at the state both before and after stepping.
 */
#include "engine/scene/bundle.h"
#include "engine/scene/scenes.h"
#include "support/engine_fixture.h"

namespace {

class AdditiveSceneTest : public EngineTest {
protected:
    static Ref<Bundle> MapBundle() {
        return MakeRef<Bundle>(Bundle::FileMap{
            {"Scenes/MapArea_01_001.yaml", Bytes("children: [{name: Ground}, {name: Gate, children: [{name: Door}]}]")},
            {"Scenes/Broken.yaml", Bytes("children: [{name: Ground, Nowhere: {}}]")},
        });
    }
};

TEST_F(AdditiveSceneTest, ASceneFromABundleArrivesInALaterFrameAndLeavesAgain) {
    const Ref<Bundle> bundle = MapBundle();
    // Index 1 must be the map scene; in name order Broken comes before it.
    const Ref<SceneOperation> load = Scenes::LoadAdditiveAsync(bundle->ScenePaths()[1], bundle);
    EXPECT_FALSE(load->isDone);
    EXPECT_FALSE(Scenes::Find("MapArea_01_001").IsLoaded());
    ASSERT_TRUE(StepUntil([&] { return load->isDone; }));
    EXPECT_FALSE(load->failed);

    const Scene scene = Scenes::Find(load->name);
    ASSERT_TRUE(scene.IsLoaded());
    const List<Handle<SceneObject>> roots = scene.RootObjects();
    // Door is a child of Gate and so not a root.
    ASSERT_EQ(roots.Count(), 2);
    EXPECT_EQ(roots[0]->Name(), "Ground");
    EXPECT_TRUE(roots[1]->FindChild("Door"));
    EXPECT_FALSE(Scenes::Find("Elsewhere").IsLoaded());

    const Ref<SceneOperation> unload = Scenes::UnloadAsync(load->name);
    EXPECT_TRUE(SceneObject::Find("Ground"));
    ASSERT_TRUE(StepUntil([&] { return unload->isDone; }));
    // The list still has its entries, but the handles in it turn empty with their objects.
    EXPECT_FALSE(roots[0]);
    EXPECT_FALSE(scene.IsLoaded());
    EXPECT_TRUE(scene.RootObjects().empty());
}

TEST_F(AdditiveSceneTest, AMissingOrDamagedSceneIsAFailedLoadAndNoCrash) {
    const Ref<Bundle> bundle = MapBundle();
    const Ref<SceneOperation> missing = Scenes::LoadAdditiveAsync("Scenes/Nothing", bundle);
    const Ref<SceneOperation> broken = Scenes::LoadAdditiveAsync("Scenes/Broken", bundle);
    ASSERT_TRUE(StepUntil([&] { return missing->isDone && broken->isDone; }));
    EXPECT_TRUE(missing->failed);
    EXPECT_TRUE(broken->failed);
    EXPECT_FALSE(Scenes::Find("Broken").IsLoaded());
    // The damaged template is a fault that names its file and line.
    const std::vector<std::string> faults = Log::TakeFaults();
    // Two loads failed but one fault is logged: a missing scene only sets failed.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Broken.yaml:1"), std::string::npos) << faults[0];
}

}  // namespace
