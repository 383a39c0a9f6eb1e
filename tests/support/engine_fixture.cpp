#include "support/engine_fixture.h"

#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/render/graphics_device.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/content_source.h"
#include "engine/scene/frame.h"

namespace {

constexpr double kStartDate = 1711940400;  // 2024-04-01 03:00 UTC

}  // namespace

// What the log, the device, its settings, the clock, the room client and the pictures kept for drawing hold for the
// whole process starts each test as a new process finds it, so that no test sees what one before it set.
EngineTest::EngineTest() {
    Log::Restart();
    Device::SetDataFolder(DataFolder());
    Preferences::Load();
    Settings::Reset();
    Time::Restart();
    Time::Simulate(kStartDate);
    Random::Seed(1);
    Frame::SetLockstep(true);
    Input::Reset();
    Screen::SetDisplaySize(Screen::kDesignWidth, Screen::kDesignHeight);
    Screen::SetResolution(Screen::kDesignWidth, Screen::kDesignHeight);
    RoomClient::Reset();
    GraphicsDevice::ForgetPictures();
}

EngineTest::~EngineTest() {
    m_sources.clear();
    Frame::Shutdown();
    for (const std::string& fault : Log::TakeFaults()) ADD_FAILURE() << "fault: " << fault;
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) Frame::Step();
}

void EngineTest::StepSeconds(float seconds) {
    Step(Math::RoundToInt(seconds / Frame::kDefaultLength));
}

bool EngineTest::StepUntil(const std::function<bool()>& holds, int mostFrames) {
    for (int frame = 0; !holds(); ++frame) {
        if (frame == mostFrames) return false;
        Step();
    }
    return true;
}

Handle<SceneObject> EngineTest::LoadTemplate(std::string yaml) {
    m_sources.push_back(std::make_unique<MemorySource>(MemorySource::FileMap{{"test.yaml", std::move(yaml)}}));
    return m_sources.back()->LoadTemplate("test");
}

Handle<SceneObject> EngineTest::Spawn(std::string yaml, Handle<SceneObject> parent) {
    return Instantiate(LoadTemplate(std::move(yaml)), parent);
}
