/*
 * Sets the engine up once per process, then charges each input for the processor time it uses. The
 * constructor starts the clock after booting, Step books the time of frames apart from the rest,
 * and the destructor judges both sums against the same limit. An input over the limit is run a
 * second time from inside the destructor, and only a second excess ends the process.
 */
#include "fuzz/fuzz_support.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/platform/bridge/native_half.h"
#include "sandbox/platform/local_platform.h"

namespace {

constexpr double kStartDate = 1711940400;  // 2024-04-01 03:00 UTC, as the tests start
constexpr int64_t kStallMilliseconds = 100;

// Counts only the calling thread's processor time, so sleeping, waiting and the work of other
// threads are not charged to an input.
int64_t ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void Boot() {
    static const bool booted = [] {
        // Static so that the folder lasts as long as the process, since Device goes on using its
        // path after this lambda returns.
        static TemporaryFolder data;
        Log::SetEnabled(false);
        Device::SetDataFolder(data.Path());
        Time::Simulate(kStartDate);
        Random::Seed(1);
        Frame::SetLockstep(true);
        return true;
    }();
    (void)booted;
}

}  // namespace

void FuzzStop(const std::string& why) {
    std::fprintf(stdout, "==fuzz== %s\n", why.c_str());
    // abort need not flush stdio buffers, so the message could be lost without this.
    std::fflush(stdout);
    std::abort();
}

int64_t FuzzStallMilliseconds() {
    // Read once, so a later change of the variable has no effect. Text that is not a number reads
    // as 0, which lets only times under one millisecond pass.
    static const int64_t limit = [] {
        const char* set = std::getenv("FUZZ_STALL_MS");
        return set ? std::atoll(set) : kStallMilliseconds;
    }();
    return limit;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

FuzzInput::FuzzInput(const uint8_t* data, std::size_t size)
    : m_data(data), m_size(size), m_text(reinterpret_cast<const char*>(data), size), m_startNanoseconds(0) {
    Boot();
    m_startNanoseconds = ThreadNanoseconds();
}

FuzzInput::~FuzzInput() {
    static bool again = false;
    const std::vector<std::string> faults = Log::TakeFaults();
    if (!faults.empty()) FuzzStop("a fault: " + faults.front());
    // Time inside Step is left out: 180 ms in all with 120 ms of frames leaves 60 ms, which passes
    // at a limit of 100 if no single frame exceeds it.
    const int64_t own = (ThreadNanoseconds() - m_startNanoseconds - m_steppedNanoseconds) / 1'000'000;
    const int64_t frame = m_longestFrameNanoseconds / 1'000'000;
    if (own <= FuzzStallMilliseconds() && frame <= FuzzStallMilliseconds()) return;
    if (again) FuzzStop(fmt::format("a stall: the input took {} ms, its longest frame {} ms", own, frame));
    again = true;
    // Runs the whole input again from its original bytes, as Choose may have shortened m_text. The
    // inner FuzzInput has its own clock, and its destructor sees `again` set, so this goes one
    // level deep.
    LLVMFuzzerTestOneInput(m_data, m_size);
    again = false;
}

int FuzzInput::Choose(int count) {
    if (m_text.empty() || count <= 0) return 0;
    // The cast keeps bytes from 128 up from giving a negative remainder; byte 200 among 3 gives 2.
    const int choice = static_cast<unsigned char>(m_text[0]) % count;
    m_text.remove_prefix(1);
    return choice;
}

void FuzzInput::BootGame() {
    static const bool booted = [] {
        Boot();
        NativeHalf::Install(std::make_unique<sandbox::LocalPlatform>());
        Scenes::Load("Boot");
        System_MenuManager& switcher = *System_MenuManager::GetInst();
        const auto set = [&](std::string_view name, eSystemMenuKind kind) {
            *static_cast<eSystemMenuKind*>(ComponentType::Of(switcher)->FindField(name)->in(&switcher)) = kind;
        };
        set("m_eSystemMenuKind_Req", eSystemMenuKind::None);
        // Ends as soon as the menu manager is done and the common UI exists, or after 600 frames
        // in either case.
        for (int frame = 0; frame < 600 && !(System_MenuManager::GetInst()->IsDone && Game_UI_Common::Alter()); ++frame)
            Frame::Step();
        set("m_eSystemMenuKind_Now", eSystemMenuKind::Academy);
        return true;
    }();
    (void)booted;
}

std::vector<std::string_view> FuzzInput::Datagrams() const {
    std::vector<std::string_view> datagrams;
    std::string_view rest = m_text;
    while (rest.size() >= 2) {
        // Bytes 44 and 1 make 44 + 256 = 300.
        const std::size_t length =
            static_cast<unsigned char>(rest[0]) | std::size_t{static_cast<unsigned char>(rest[1])} << 8;
        rest.remove_prefix(2);
        datagrams.push_back(rest.substr(0, length));
        // Removes what was really taken, as the stated length may exceed what is left: a length of
        // 5 before 2 bytes yields a datagram of 2. A single byte left over is ignored.
        rest.remove_prefix(datagrams.back().size());
    }
    return datagrams;
}

void FuzzInput::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        const int64_t start = ThreadNanoseconds();
        Frame::Step();
        const int64_t took = ThreadNanoseconds() - start;
        // The destructor subtracts this sum, so frames stepped through here count only by the
        // longest of them.
        m_steppedNanoseconds += took;
        m_longestFrameNanoseconds = std::max(m_longestFrameNanoseconds, took);
    }
}
