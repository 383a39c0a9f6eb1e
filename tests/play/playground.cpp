/*
 * Plays a script as a chain of game processes over one sandbox and one folder. The constructor
 * fixes the time zone, the starting date and the folder, then starts the sandbox unless the
 * options forbid it. A script is cut at its restarts and device changes, and each piece runs in a
 * forked child, which hands its closing time or its error back through shared memory. The parent
 * carries that time into the next life, and Finish stops the sandbox at the end.
 */
#include "play/playground.h"

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/base/date_time.h"
#include "engine/base/time.h"
#include "play/player.h"

namespace {

constexpr std::string_view kFirstDevice = "first";
// In the POSIX form the sign counts westward, so -9 means nine hours ahead of UTC.
constexpr const char* kTimeZone = "JST-9";

// What a life that ran apart tells the process that started it.
struct Outcome {
    double unixSeconds;
    // A plain array, because only the bytes of the struct itself are shared; the heap buffer of a
    // std::string would stay in the child.
    char error[4000];
};

// Has to be called before the fork, so that both processes see the same pages. An anonymous
// mapping starts zeroed, so `error` is an empty string until a life writes to it.
std::shared_ptr<Outcome> SharedOutcome() {
    void* memory = mmap(nullptr, sizeof(Outcome), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw PlayError("cannot share memory with the game's process");
    return {static_cast<Outcome*>(memory), [](Outcome* outcome) { munmap(outcome, sizeof(Outcome)); }};
}

int Live(Playground& playground, const std::function<void(Player&)>& life, Outcome& outcome) {
    try {
        Player player(playground);
        life(player);
        // Quit is called here because it throws when the game ends badly, which the destructor
        // cannot do. The time is read after it, and only for a life that succeeded.
        player.Quit();
        outcome.unixSeconds = Time::UnixSeconds();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        // format_to_n adds no terminator; it writes at most 3999 characters, and the zeroed last
        // byte ends the text.
        fmt::format_to_n(outcome.error, sizeof outcome.error - 1, "{}", error.what());
        return EXIT_FAILURE;
    }
}

}  // namespace

Playground::Playground() : Playground(Options{}) {}

Playground::Playground(Options options) : m_options(std::move(options)), m_device(kFirstDevice) {
    // Dates must read the same wherever the script runs.
    setenv("TZ", kTimeZone, 1);
    tzset();
    const auto date = DateTime::Parse(m_options.date);
    if (!date) throw PlayError(fmt::format("'{}' is not a date", m_options.date));
    m_unixSeconds = static_cast<double>(date->ToUnixSeconds());

    // The folder must be settled before the sandbox starts, since the sandbox's own folder lies
    // inside it.
    m_options.folder =
        m_options.folder.empty() ? m_temporary.emplace().Path() : std::filesystem::absolute(m_options.folder);
    if (m_options.startSandbox)
        m_sandbox.emplace(m_options.folder / "sandbox", m_options.seed, m_options.date, m_options.tutorials,
                          m_options.story, m_options.enemyLevel);
}

// With steps a, restart, b, device two, c there are three lives: a and b on the first device, c on
// "two". A script that ends in a restart still gets a last life, which starts the game and quits
// it.
void Playground::Play(const Script& script) {
    const auto endsLife = [](const ScriptLine& line) { return line.step == "restart" || line.step == "device"; };
    for (auto begin = script.begin();;) {
        const auto end = std::find_if(begin, script.end(), endsLife);
        PlayApart([&](Player& player) { player.Do(Script(begin, end)); });
        if (end == script.end()) return;
        if (end->step == "device") UseDevice(end->Word(0));
        begin = end + 1;
    }
}

void Playground::PlayApart(const std::function<void(Player&)>& life) {
    if (Player::HasStartedHere()) throw PlayError("the game has already run in this process; play apart before that");
    const std::shared_ptr<Outcome> outcome = SharedOutcome();
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t process = fork();
    if (process == 0) {
        // The kernel kills the child when its parent dies, so an aborted test leaves no game
        // running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Unlike a return, this leaves the sandbox and the folders to the parent.
        std::exit(Live(*this, life, *outcome));
    }

    int status = 0;
    if (process < 0 || waitpid(process, &status, 0) < 0) throw PlayError("cannot start the game's process");
    // Not zero for a failing exit code and for a signal alike. Without a message, the child ended
    // some other way than by an exception that Live caught.
    if (status != 0) throw PlayError(outcome->error[0] ? outcome->error : "the game crashed or leaked memory");
    // Only a life that succeeded moves the clock and the count. The count is added to the game's
    // seed: with seed 1, the first three lives draw from seeds 1, 2 and 3.
    m_unixSeconds = outcome->unixSeconds;
    ++m_lives;
}

void Playground::UseDevice(std::string_view name) {
    // The name becomes part of a path in DataFolder, so it must not lead out of the folder.
    if (!Files::IsSafeRelativePath(name)) throw PlayError(fmt::format("'{}' is not a device name", name));
    m_device = name;
}

std::filesystem::path Playground::DataFolder() const {
    return m_device == kFirstDevice ? m_options.folder : m_options.folder / "devices" / m_device;
}

void Playground::Finish() {
    if (m_sandbox && !m_sandbox->Stop()) throw PlayError("the sandbox crashed or leaked memory");
}

Client::Options Playground::ClientOptions() const {
    Client::Options options{DataFolder()};
    if (m_sandbox) {
        options.settings = m_sandbox->ClientSettings();
        // Where ./run keeps the platform's members too, so that a folder played here opens in the window and back.
        options.settings.push_back("sandbox_platform_folder=" + m_options.folder.string());
    }
    options.settings.insert(options.settings.end(), m_options.settings.begin(), m_options.settings.end());
    return options;
}
