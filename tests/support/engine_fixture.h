// EngineTest: boots the engine without a window, on a simulated clock, and steps frames. A test that met a fault
// fails; one that expects a fault takes it with Log::TakeFaults().
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/scene/component.h"

class ContentSource;

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    static void Step(int frames = 1);
    static void StepSeconds(float seconds);
    // False when it still does not hold after that many frames.
    [[nodiscard]] static bool StepUntil(const std::function<bool()>& holds, int mostFrames = 600);

    // A template written in the test, as the file "test.yaml"; it may use the built-in ones.
    Handle<SceneObject> LoadTemplate(std::string yaml);
    // A live copy of such a template.
    Handle<SceneObject> Spawn(std::string yaml, Handle<SceneObject> parent = nullptr);

    // Empty at the start of each test: preferences and the cache go here.
    const Files::Path& DataFolder() const { return m_dataFolder.Path(); }

private:
    TemporaryFolder m_dataFolder;
    std::vector<std::unique_ptr<ContentSource>> m_sources;
};
