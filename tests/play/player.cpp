#include "play/player.h"
#include "play/ui_driver.h"

#include <thread>

#include <fmt/format.h>

#include <cmath>

#include "apps/quillmere/client.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/frame.h"
#include "game/platform/orv_manager.h"
#include "play/steps.h"

namespace {

bool s_started = false;
const SandboxProcess* s_sandbox = nullptr;

// Transfers run only later in the same phase, so the sandbox sees each request at the game's own time.
void ShareClock() {
    static int64_t shared = 0;
    const auto now = static_cast<int64_t>(Time::UnixSeconds());
    if (s_sandbox && std::exchange(shared, now) != now) s_sandbox->SetClock(now);
}

const FrameTask s_shareClock(FrameTask::Answers, &ShareClock, -1);

int FramesIn(float seconds) {
    return static_cast<int>(std::lround(seconds / Frame::kDefaultLength));
}

void FailOnFault() {
    if (Log::FaultCount() > 0) throw PlayError("the game met a fault: " + Log::TakeFaults().front());
}

}  // namespace

Player::Player() : m_ownPlayground(std::make_unique<Playground>()), m_playground(*m_ownPlayground) {
    Start();
}

Player::Player(Playground& playground) : m_playground(playground) {
    Start();
}

Player::~Player() {
    if (m_running) Client::Stop();
    s_sandbox = nullptr;
}

bool Player::HasStartedHere() {
    return s_started;
}

void Player::Start() {
    if (std::exchange(s_started, true)) throw PlayError("the game has already run in this process");
    // The platform's SDK as a new process finds it, where other tests ran before: the instance that one of them left
    // kept the title waiting at its login, and the room client that another pointed at its own server kept the field
    // from going online.
    ORVManager::DestroyInstance();
    RoomClient::Reset();
    Time::Simulate(m_playground.m_unixSeconds);
    Random::Seed(m_playground.m_options.seed + m_playground.m_lives);
    Frame::SetLockstep(true);
    if (m_playground.m_sandbox) s_sandbox = &*m_playground.m_sandbox;
    Client::Configure(m_playground.ClientOptions());
    Client::Start();
    FailOnFault();
    m_running = true;
}

void Player::Do(const Script& script) {
    for (const ScriptLine& line : script) {
        try {
            Run(line);
        } catch (const std::exception& error) {
            ShowScreen();
            throw PlayError(fmt::format("{}: {}: {}", line.where, line.step, error.what()));
        }
    }
}

void Player::Run(const ScriptLine& line) {
    const PlayStep* step = FindStep(line.step);
    if (!step || !step->run) throw PlayError("this takes a new process; run the script with Playground::Play");
    step->run(*this, line);
    FailOnFault();
}

void Player::ShowScreen() {
    if (const PlayStep* dump = FindStep("dump")) Log::Guard("dump", [&] { dump->run(*this, {}); });
}

void Player::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        UiDriver::StepFrame();
        FailOnFault();
    }
}

void Player::StepSeconds(float seconds) {
    Step(FramesIn(seconds));
}

void Player::WaitUntil(const std::function<bool()>& condition, std::string_view what, float seconds) {
    for (int left = FramesIn(seconds); !condition(); --left) {
        if (left <= 0) throw PlayError(fmt::format("gave up waiting for {} after {} s", what, seconds));
        Step();
    }
}

void Player::Quit() {
    if (!std::exchange(m_running, false)) return;
    if (!Client::Stop()) throw PlayError("the preferences could not be saved");
    FailOnFault();
    if (m_ownPlayground) m_ownPlayground->Finish();
}
