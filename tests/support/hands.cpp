/*
 * Plays the game in a real X window by running helper programs: xdotool sends the input and import
 * takes the pictures. The constructor starts the display, then the sandbox, then the game, because
 * each later program needs what the earlier one reports, and the destructor ends them in the
 * reverse order. Input is given in window pixels, which At and Place work out from design units
 * and m_size, so m_size has to match the real window. Looking goes the other way: Shot takes a
 * bitmap, Difference compares it cell by cell with a stored picture, and Sees and the waiting
 * methods turn that into yes or no. Spawn starts programs that live as long as the test needs
 * them, while Run waits for a short helper and returns its output.
 */
#include "support/hands.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/base/regex.h"
#include "engine/device/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The size of the whole display, not of the game's window. The pointer cannot leave it, so a
// larger window could not be reached at all its edges.
constexpr int kScreenWidth = 1600, kScreenHeight = 1000;
constexpr double kStartSeconds = 60;
// ./run builds first when the release build is not up to date.
constexpr double kRunStartSeconds = 600;
// Used twice: how long End waits after asking before it kills, and how long Resize waits for the
// new size.
constexpr double kStopSeconds = 10;
// The pause between two looks in WaitFor, which paces the waits of this class.
constexpr double kLookInterval = 0.1;
// Longer than any drag or hold a test asks for.
constexpr double kHelperSeconds = 30;
// A press and a let-go of a hand that clicks.
constexpr double kClickSeconds = 0.08;
constexpr double kSettleSeconds = 0.5;
// How long TapUntil must keep seeing its goal before it believes it.
constexpr double kSteadySeconds = 2;
constexpr double kDragStep = 1.0 / 60;
// A hand turns the wheel about this fast, notch by notch.
constexpr int kNotchMilliseconds = 150;
constexpr int kTypingDelayMilliseconds = 120;
constexpr int kKeyDelayMilliseconds = 80;
// Pictures whose boxes differ less than this on average show the same.
constexpr double kStillDifference = 1.0;
// A sight is seen where its picture differs less than this on average over its cells: at another scale a button differs
// by about 3, and a button of another screen in its place by 38 or more.
constexpr double kSeenDifference = 16.0;
// Counted in pixels of the first picture given to Difference, which is the window's shot in Sees.
constexpr int kCellPixels = 6;

// The constructor checks IsAvailable before anything gets here, so the variable is set when the
// sandbox or the game is started.
std::filesystem::path Build() {
    const char* build = std::getenv("QUILLMERE_PLAYERS_BUILD");
    return std::filesystem::absolute(build ? build : "");
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Plain decimals, as xdotool's sleep reads them: 0.08 becomes 0.080, and 0.5 / 30 becomes 0.017.
std::string Number(double value) {
    return fmt::format("{:.3f}", value);
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts `command` with DISPLAY set and its output (and error output, unless `output` is a pipe's end) in `output`.
// It dies with this process: killed, or sent `ending` to end its own children too.
pid_t Spawn(const std::vector<std::string>& command, const std::string& display, int output, int keep = -1,
            const Environment& environment = {}, int ending = SIGKILL) {
    // execvp takes pointers to writable characters, so the words are copied. The pointers lead
    // into `words`, which must not change or go away before the exec.
    std::vector<std::string> words = command;
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const pid_t process = fork();
    if (process < 0) throw std::runtime_error("cannot start " + command[0]);
    if (process == 0) {
        // Linux sends this signal when the thread that forked ends, not only when the whole
        // process does. The thread that makes a Hands, or calls StartAgain, therefore has to live
        // as long as the programs it starts.
        prctl(PR_SET_PDEATHSIG, ending);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // A negative `output` leaves both streams as they are. The copies made by dup2 do not
        // carry the close-on-exec flag that the log files are opened with, so they survive the
        // exec.
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        // `keep` always arrives as descriptor 3, the number that StartDisplay names on Xvfb's
        // command line. What lies above it is closed, so that the program holds no pipe or file of
        // the test.
        if (keep >= 0) {
            dup2(keep, 3);
            close_range(4, ~0U, 0);
        } else {
            close_range(STDERR_FILENO + 1, ~0U, 0);
        }
        execvp(arguments[0], arguments.data());
        // Reached only when the exec failed. _exit leaves out the exit handlers and buffered
        // output that the child copied from the test process.
        _exit(127);
    }
    return process;
}

// Ends it by its id: asked first, then forced.
void End(pid_t& process) {
    // Zero means never started or already reaped. The check matters beyond saving work: kill with
    // 0 signals the caller's own process group, and with -1 nearly everything the user runs.
    if (process <= 0) return;
    kill(process, SIGTERM);
    const auto until = Clock::now() + std::chrono::duration<double>(kStopSeconds);
    // waitpid gives 0 only while the child still runs, so the loop ends both when it has been
    // reaped and when there is no such child.
    while (waitpid(process, nullptr, WNOHANG) == 0) {
        if (Clock::now() > until) {
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
            break;
        }
        Sleep(0.02);
    }
    // Forgetting the id makes a second End do nothing, and keeps a later signal from a stranger
    // that got the same number.
    process = 0;
}

// Runs it to its end; its output, or nothing when it failed or took longer than a helper may. A screenshot of a window
// that has just gone can wait for ever.
std::optional<std::string> Run(const std::vector<std::string>& command, const std::string& display) {
    int ends[2];
    // Close-on-exec keeps the pipe out of programs started meanwhile from another thread. One that
    // held the write end would keep the read below from ever seeing the end.
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<std::string> words = command;
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const pid_t process = fork();
    if (process == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("DISPLAY", display.c_str(), 1);
        dup2(ends[1], STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    // The parent has to drop its own write end, or read would never report the end of the helper's
    // output.
    close(ends[1]);
    close(devNull);
    std::string output;
    char buffer[65536];
    // One deadline for the whole run: each poll gets only what is left of it, so a helper that
    // prints slowly gains no extra time.
    const auto until = Clock::now() + std::chrono::duration<double>(kHelperSeconds);
    bool late = false;
    for (pollfd readable{ends[0], POLLIN};;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) == 0) {
            late = true;
            break;
        }
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        // Zero is the end of the output, when the helper has closed its side, and a negative
        // result is an error. Either way nothing more is read.
        if (got <= 0) break;
        output.append(buffer, got);
    }
    close(ends[0]);
    // With no child there was no writer, so the loop above ended at once. This return must come
    // before waitpid, which takes -1 as any child and could reap the game or the display.
    if (process < 0) return std::nullopt;
    // A late helper is killed first, since the waitpid below has no time limit.
    if (late) kill(process, SIGKILL);
    int status = 0;
    waitpid(process, &status, 0);
    if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

// A folder of the test's own name in TEST_LOGS, so that the tests of one run, and a test run again after it failed,
// each keep theirs.
Files::Path KeptFolder() {
    // Unset and empty both give an empty path, which callers take as keeping nothing. With
    // TEST_LOGS=out, the test Opens of the suite HandsGame gets out/HandsGame.Opens.
    const char* keep = std::getenv("TEST_LOGS");
    if (!keep || !*keep) return {};
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return keep;
    return Files::Path(keep) / fmt::format("{}.{}", test->test_suite_name(), test->name());
}

// Two players' hands may look at once, from two threads.
const Bitmap& SightPicture(const std::string& name) {
    static std::mutex guard;
    static std::map<std::string, Bitmap> pictures;
    // Held while the file is read too, so that two threads asking for the same picture decode it
    // once.
    const std::lock_guard lock(guard);
    const auto found = pictures.find(name);
    // The reference stays good after the lock is released: a std::map does not move its elements
    // when others are added, and nothing here removes one.
    if (found != pictures.end()) return found->second;
    const Files::Path file =
        std::filesystem::canonical(Files::ContentFolder()).parent_path() / "tests/hands/pictures" / (name + ".png");
    Bitmap picture = Bitmap::Decode(Files::Read(file).value_or(""));
    // Thrown before the picture is stored, so a missing file is an error at each call and not a
    // sight that is never seen.
    if (picture.IsEmpty()) throw std::runtime_error("cannot read " + file.string());
    return pictures.emplace(name, std::move(picture)).first->second;
}

}  // namespace

bool Hands::IsAvailable() {
    const char* build = std::getenv("QUILLMERE_PLAYERS_BUILD");
    return build && *build;
}

// The display comes first because the game opens its window there, and the sandbox before the game
// because its addresses become the game's settings. With `run` set, ./run takes the place of both
// last steps, and gets ten times as long for its window.
Hands::Hands(const Options& options) : m_data(m_folder.Path() / "data"), m_name(options.name) {
    if (!IsAvailable()) throw std::runtime_error("Hands needs QUILLMERE_PLAYERS_BUILD");
    StartDisplay();
    if (options.run.empty()) {
        StartSandbox(options);
        // Only after StartSandbox, which assigns m_settings anew and would drop whatever was added
        // earlier.
        m_settings.insert(m_settings.end(), options.settings.begin(), options.settings.end());
        StartGame();
        FindWindow(kStartSeconds);
    } else {
        StartThroughRun(options);
        FindWindow(kRunStartSeconds);
    }
    // This also fills m_size for the first time. At and Shot work from it, so no place or picture
    // is right before this line.
    if (!Resize(options.width, options.height)) throw std::runtime_error("the game's window cannot be sized");
}

Hands::~Hands() {
    // What the screen showed when the test ended, failed or not.
    if (!KeptFolder().empty() && IsRunning()) Keep(Shot(), "last");
    // The game ends while its display and sandbox are still there, and all three end before the
    // logs are copied, so that the copies hold their last lines.
    End(m_game);
    End(m_sandbox);
    End(m_xvfb);
    const Files::Path kept = KeptFolder();
    if (kept.empty()) return;
    // With an error code these calls report a failure instead of throwing, so a file that was
    // never made, such as sandbox.log of a game started through ./run, is passed over.
    std::error_code error;
    std::filesystem::create_directories(kept, error);
    constexpr auto kOverwrite = std::filesystem::copy_options::overwrite_existing;
    for (const char* name : {"game.log", "sandbox.log", "hands.log"})
        std::filesystem::copy_file(m_folder.Path() / name, kept / (m_name + name), kOverwrite, error);
    std::filesystem::copy_file(SandboxFolder() / "accounts.sqlite", kept / (m_name + "accounts.sqlite"), kOverwrite,
                               error);
}

// The display picks a free number itself and names it, so that several tests can run at once. On a machine whose
// displays are shared out, HANDS_DISPLAYS=FIRST-LAST names the numbers that it may take: the first of them that no
// display holds.
void Hands::StartDisplay() {
    std::vector<std::string> command = {"Xvfb",      "-displayfd", "3",
                                        "-screen",   "0",          fmt::format("{}x{}x24", kScreenWidth, kScreenHeight),
                                        "-nolisten", "tcp"};
    // Without the variable no number is added to the command, and Xvfb chooses one.
    if (const char* range = std::getenv("HANDS_DISPLAYS"); range && *range) {
        int first = 0, last = -1;
        if (std::sscanf(range, "%d-%d", &first, &last) != 2 || first < 0 || last < first)
            throw std::runtime_error(fmt::format("HANDS_DISPLAYS={} is not FIRST-LAST", range));
        // A number counts as held when either its socket or its lock file exists. With 90-94, a
        // socket for 90 and a lock for 91, the result is 92.
        int free = first;
        while (free <= last && (std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", free)) ||
                                std::filesystem::exists(fmt::format("/tmp/.X{}-lock", free))))
            ++free;
        if (free > last) throw std::runtime_error(fmt::format("every display of HANDS_DISPLAYS={} is taken", range));
        command.push_back(fmt::format(":{}", free));
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    const int log = open((m_folder.Path() / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_xvfb = Spawn(command, "", log, ends[1]);
    // Once this copy is closed, Xvfb has the only write end. If it dies early, the read below ends
    // at once with no number, and the error shows its log.
    close(ends[1]);
    close(log);
    std::string number;
    // Read a byte at a time up to the line's end, so that a number arriving in pieces is still
    // whole. The time limit counts for each byte, not for the line.
    pollfd readable{ends[0], POLLIN};
    for (char c;
         poll(&readable, 1, static_cast<int>(kStartSeconds * 1000)) == 1 && read(ends[0], &c, 1) == 1 && c != '\n';)
        number += c;
    close(ends[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start: " + Files::Read(m_folder.Path() / "xvfb.log").value_or(""));
    m_display = ":" + number;
    // Named as soon as it listens: a game that came before it answered would find no display.
    if (!WaitFor([&] { return Run({"xdotool", "getdisplaygeometry"}, m_display).has_value(); }, kStartSeconds))
        throw std::runtime_error("Xvfb did not answer on " + m_display + ": " +
                                 Files::Read(m_folder.Path() / "xvfb.log").value_or(""));
}

// The sandbox is asked for port 0 and its real addresses are read from its log, so several can run
// side by side. It fills m_settings, from which StartGame builds the command line.
void Hands::StartSandbox(const Options& options) {
    Files::CreateFolder(SandboxFolder());
    const Files::Path logFile = m_folder.Path() / "sandbox.log";
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> command = {
        Build() / "bin/quillmere-sandbox", "--data", SandboxFolder(), "--port", "0", "--assets", Build() / "assets"};
    command.insert(command.end(), options.sandboxArguments.begin(), options.sandboxArguments.end());
    m_sandbox = Spawn(command, "", log);
    close(log);
    std::vector<std::string> api, rooms;
    // The result can be ignored: after a timeout at least one of the lists is still empty, and the
    // check below throws with the log.
    WaitFor(
        [&] {
            const std::string text = Files::Read(logFile).value_or("");
            // Entry 0 of a match is all of the matched text and entry 1 the first group. That is
            // why api[0] is used whole, while rooms[1] leaves out the words before the address.
            api = Regex(R"(https://127\.0\.0\.1:\d+)").Match(text);
            rooms = Regex(R"(room server is listening at (127\.0\.0\.1:\d+))").Match(text);
            return !api.empty() && !rooms.empty();
        },
        kStartSeconds);
    if (api.empty() || rooms.empty()) throw std::runtime_error("the sandbox did not start: " + SandboxLog());
    m_settings = {"api_url=" + api[0] + "/zvserver/kel/api/", "web_url=" + api[0] + "/web",
                  "ca_file=" + (SandboxFolder() / "ca.pem").string(), "room_server=" + rooms[1]};
}

// Also used by StartAgain: m_data and m_settings are unchanged then, so the new game meets the
// same data and the same sandbox.
void Hands::StartGame() {
    std::vector<std::string> command = {Build() / "bin/quillmere", "--data", m_data};
    for (const std::string& setting : m_settings) {
        command.push_back("--set");
        command.push_back(setting);
    }
    // The log is emptied at each start, so after StartAgain, Log holds only what the new game
    // printed.
    const int log = open((m_folder.Path() / "game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_game = Spawn(command, m_display, log);
    close(log);
}

// As a person types it in a terminal: ./run prints to game.log, and the game's own output follows there.
void Hands::StartThroughRun(const Options& options) {
    // m_game becomes the process of ./run here, not the game's. IsRunning and End deal with that
    // process, and KillGame has to look for the game among its children.
    const Files::Path root = std::filesystem::canonical(Files::ContentFolder()).parent_path();
    std::vector<std::string> command = {root / "run", "--data", m_data};
    command.insert(command.end(), options.run.begin(), options.run.end());
    Environment environment;
    if (!options.runtime.empty()) environment.emplace_back("XDG_RUNTIME_DIR", options.runtime);
    const int log = open((m_folder.Path() / "game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A terminal that closes sends ./run a hang-up, and it ends the game and its sandbox; a kill would leave them.
    m_game = Spawn(command, m_display, log, -1, environment, SIGHUP);
    close(log);
}

// A game that ended before its window came, such as one that found no display, opens none later.
void Hands::FindWindow(double seconds) {
    // The wait ends with true in two cases, a window or a game that has ended. Only m_window tells
    // them apart, so it has to be empty before this is called.
    const bool found = WaitFor(
        [&] {
            const std::optional<std::string> ids =
                Run({"xdotool", "search", "--onlyvisible", "--name", "^Quillmere$"}, m_display);
            if (!ids || ids->empty()) return !IsRunning();
            // The search prints one window id per line, and the first is taken.
            m_window = ids->substr(0, ids->find('\n'));
            return true;
        },
        seconds);
    if (m_window.empty())
        throw std::runtime_error(fmt::format("the game's window did not open on {}{}: {}", m_display,
                                             found ? ", and the game ended" : "", Log()));
}

bool Hands::Xdotool(const std::vector<std::string>& commands) const {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), commands.begin(), commands.end());
    return Run(command, m_display).has_value();
}

// A failed query, or a line missing from its output, leaves zeros, which match no size that a test
// asks for.
Hands::Point Hands::QuerySize() const {
    const std::optional<std::string> shape = Run({"xdotool", "getwindowgeometry", "--shell", m_window}, m_display);
    Point size;
    if (!shape) return size;
    if (const auto width = Regex(R"(WIDTH=(\d+))").Match(*shape); !width.empty()) size.x = std::stoi(width[1]);
    if (const auto height = Regex(R"(HEIGHT=(\d+))").Match(*shape); !height.empty()) size.y = std::stoi(height[1]);
    return size;
}

// The X server may still be working when xdotool returns, so the size is asked for until it
// matches. m_size is set at every look and holds the last size seen, even when this returns false.
bool Hands::Resize(int width, int height) {
    Note(fmt::format("resize to {}×{}", width, height));
    if (!Xdotool({"windowsize", m_window, std::to_string(width), std::to_string(height)})) return false;
    // Nothing but this resizes it: the display has no window manager.
    return WaitFor(
        [&] {
            m_size = QuerySize();
            return m_size.x == width && m_size.y == height;
        },
        kStopSeconds);
}

void Hands::Hide(bool hidden) {
    Note(hidden ? "hide the window" : "show the window");
    Xdotool({hidden ? "windowunmap" : "windowmap", "--sync", m_window});
}

void Hands::Focus() {
    Note("focus the window");
    Xdotool({"windowfocus", "--sync", m_window});
}

void Hands::CloseFromOutside() {
    Note("destroy the window from outside");
    Xdotool({"windowclose", m_window});
}

void Hands::KillGame() {
    if (!IsRunning()) return;
    // For a game started directly this stays as it is, unless it has a child of the same name.
    pid_t game = m_game;
    // ./run's children: the game, and a sandbox only when it started one, which is not the game.
    const std::string children = Files::Read(fmt::format("/proc/{0}/task/{0}/children", m_game)).value_or("");
    std::istringstream words(children);
    for (pid_t child = 0; words >> child;) {
        const std::string name = Files::Read(fmt::format("/proc/{}/comm", child)).value_or("");
        // The kernel ends the name with a newline and cuts it to 15 characters. The sandbox shows
        // as quillmere-sandb, so comparing the whole line tells the two apart.
        if (name == "quillmere\n") game = child;
    }
    Note(fmt::format("kill the game, process {}", game));
    // m_game is left alone: the next IsRunning reaps the process once it has ended. StartAgain
    // refuses until then, so wait for IsRunning to turn false.
    kill(game, SIGKILL);
}

void Hands::StartAgain() {
    if (IsRunning()) throw std::runtime_error("the game is still running");
    Note("start the game again");
    // FindWindow takes a filled id for success, so the old window's id has to go first.
    m_window.clear();
    StartGame();
    FindWindow(kStartSeconds);
    // The new window opens at a size of the game's own choosing, and places worked out from the
    // old one would miss.
    m_size = QuerySize();
}

// The kit keeps 1136×640 whole: a wider window adds width, a squarer one height.
Vec2 Hands::DesignSize() const {
    const Point window = m_size;
    // The smaller ratio decides. A 1600×640 window has ratio 1 and is 1600×640 units; a 568×640
    // one has ratio 0.5 and is 1136×1280 units. The lower bound below keeps a size of zero from
    // dividing by zero.
    const float scale = std::min(float(window.x) / Screen::kDesignWidth, float(window.y) / Screen::kDesignHeight);
    return Vec2(window.x, window.y) / std::max(scale, 1e-3f);
}

Hands::Point Hands::At(Vec2 design, Side side) const {
    const Vec2 screen = DesignSize();
    // Half of what the window has beyond the design size. At 1600×640 that is 232 units across, so
    // (-500, 0) held to the left moves to -732 and lands at pixel 68, just as far from the edge as
    // in a window 1136 wide.
    const Vec2 extra = (screen - Vec2(Screen::kDesignWidth, Screen::kDesignHeight)) / 2.0f;
    if (side == Side::Left || side == Side::TopLeft || side == Side::BottomLeft) design.x -= extra.x;
    if (side == Side::Right || side == Side::TopRight || side == Side::BottomRight) design.x += extra.x;
    if (side == Side::Top || side == Side::TopLeft || side == Side::TopRight) design.y += extra.y;
    if (side == Side::Bottom || side == Side::BottomLeft || side == Side::BottomRight) design.y -= extra.y;
    const float scale = float(m_size.x) / screen.x;
    // Design places count from the centre with y up, pixels from the top left with y down, hence
    // the minus for y. In a 1136×640 window, (0, -120) becomes 568,440.
    return {int(std::lround((screen.x / 2 + design.x) * scale)), int(std::lround((screen.y / 2 - design.y) * scale))};
}

Hands::Box Hands::At(Vec2 centre, Vec2 size, Side side) const {
    // The top left corner has the larger y in design units. Both corners are rounded on their own
    // and the size is their distance, so boxes that share an edge in the design share it in pixels
    // too.
    const Point corner = At(centre + Vec2(-size.x, size.y) / 2.0f, side);
    const Point opposite = At(centre + Vec2(size.x, -size.y) / 2.0f, side);
    return {corner.x, corner.y, opposite.x - corner.x, opposite.y - corner.y};
}

// The pictures were cut at the design size, where a pixel is a unit, so the picture's own size
// serves as the size in design units.
Hands::Box Hands::Place(const Sight& sight) const {
    const Bitmap& picture = SightPicture(sight.picture);
    return At(sight.centre, Vec2(picture.width, picture.height), sight.side);
}

bool Hands::Sees(const Bitmap& shot, const Sight& sight) const {
    const Bitmap& picture = SightPicture(sight.picture);
    if (shot.IsEmpty() || picture.IsEmpty()) return false;
    // Difference gives 255 for a box that reaches outside the shot, so a sight that is partly off
    // the window counts as not seen.
    return Difference(shot, Place(sight), picture, {0, 0, picture.width, picture.height}) < kSeenDifference;
}

bool Hands::SeesNear(const Bitmap& shot, const Sight& sight, int rise) const {
    const Bitmap& picture = SightPicture(sight.picture);
    if (shot.IsEmpty() || picture.IsEmpty()) return false;
    // A rise of 4 tries the shifts -4, -2, 0, 2 and 4. Skipping every other pixel is bearable
    // because the comparison works on means of whole cells.
    constexpr int kStep = 2;
    const Box place = Place(sight);
    for (int shift = -rise; shift <= rise; shift += kStep) {
        Box there = place;
        there.y += shift;
        if (Difference(shot, there, picture, {0, 0, picture.width, picture.height}) < kSeenDifference) return true;
    }
    return false;
}

bool Hands::WaitToSee(const Sight& sight, double seconds) const {
    return WaitFor([&] { return Sees(sight); }, seconds);
}

bool Hands::TapUntil(const Sight& goal, const std::vector<Sight>& taps, double seconds, bool quick) {
    // Set at the first look of an unbroken row that shows the goal. A goal seen at 3.0 s and
    // covered at 4.2 s starts again from nothing when it comes back.
    std::optional<Clock::time_point> goalSince;
    return WaitFor(
        [&] {
            const Bitmap shot = Shot();
            // The goal is checked before the taps, so nothing is tapped while it shows, even if
            // one of the taps is on the screen too.
            if (Sees(shot, goal)) {
                // A screen shows a moment before what it brings up covers it.
                if (!goalSince) goalSince = Clock::now();
                return Clock::now() - *goalSince >= std::chrono::duration<double>(kSteadySeconds);
            }
            goalSince.reset();
            // The order of `taps` is their rank: only the first one seen is tapped, and then a new
            // picture is taken.
            const auto seen = std::ranges::find_if(taps, [&](const Sight& sight) { return Sees(shot, sight); });
            if (seen != taps.end()) {
                Note("sees " + seen->picture);
                if (quick)
                    Click(Middle(Place(*seen)));
                else
                    Tap(*seen);
                // What it closes or opens moves first.
                Sleep(kSettleSeconds);
            }
            return false;
        },
        seconds);
}

void Hands::MoveTo(Point to) {
    Xdotool({"mousemove", "--window", m_window, std::to_string(to.x), std::to_string(to.y)});
}

void Hands::Tap(Point at) {
    Hold(at, kClickSeconds);
}

void Hands::Click(Point at) {
    Note(fmt::format("click {},{}", at.x, at.y));
    Xdotool({"mousemove", "--window", m_window, std::to_string(at.x), std::to_string(at.y), "click", "1"});
}

// Press, pause and let-go go in one xdotool run, so the time it takes to start a program does not
// lengthen the press. That run is bound by kHelperSeconds.
void Hands::Hold(Point at, double seconds) {
    Note(fmt::format("press {},{} for {:.2f} s", at.x, at.y, seconds));
    Xdotool({"mousemove", "--window", m_window, std::to_string(at.x), std::to_string(at.y), "mousedown", "1", "sleep",
             Number(seconds), "mouseup", "1"});
}

std::vector<std::string> Hands::DragCommands(Point from, Point to, double seconds) const {
    Note(fmt::format("drag {},{} to {},{} in {:.2f} s", from.x, from.y, to.x, to.y, seconds));
    std::vector<std::string> commands = {
        "mousemove", "--window", m_window, std::to_string(from.x), std::to_string(from.y), "mousedown", "1"};
    // Half a second gives 30 steps. Even the shortest drag has two, so that the pointer is seen on
    // its way and does not only jump to the end.
    const int steps = std::max(2, int(std::lround(seconds / kDragStep)));
    for (int step = 1; step <= steps; ++step) {
        // Each place is worked out from the start and not from the last step, so rounding does not
        // add up, and the last share is exactly 1, which is `to`.
        const double share = double(step) / steps;
        const Point at{int(std::lround(from.x + (to.x - from.x) * share)),
                       int(std::lround(from.y + (to.y - from.y) * share))};
        commands.insert(commands.end(), {"sleep", Number(seconds / steps), "mousemove", "--window", m_window,
                                         std::to_string(at.x), std::to_string(at.y)});
    }
    // The button is still down at the end of these commands. Each caller has to send the mouseup.
    return commands;
}

void Hands::Drag(Point from, Point to, double seconds, double holdSeconds) {
    std::vector<std::string> commands = DragCommands(from, to, seconds);
    if (holdSeconds > 0) commands.insert(commands.end(), {"sleep", Number(holdSeconds)});
    commands.insert(commands.end(), {"mouseup", "1"});
    Xdotool(commands);
}

void Hands::Drag(Point from, Point to, double seconds, double holdSeconds, const std::function<bool()>& letGo) {
    // The X server keeps the button down between the separate xdotool runs, so the drag goes on
    // while `letGo` is asked. It is first asked when the pointer has arrived.
    Xdotool(DragCommands(from, to, seconds));
    const bool early = WaitFor(letGo, holdSeconds);
    if (early) Note("let go early");
    // Sent whether or not `letGo` came true, or the button would stay pressed for whatever the
    // test does next.
    Xdotool({"mouseup", "1"});
}

// The sign chooses the button and the size the number of clicks: -3 is three clicks of button 4,
// which is up.
void Hands::Wheel(Point at, int notches) {
    Note(fmt::format("wheel {},{} by {} notches", at.x, at.y, notches));
    Xdotool({"mousemove", "--window", m_window, std::to_string(at.x), std::to_string(at.y), "click", "--repeat",
             std::to_string(std::abs(notches)), "--delay", std::to_string(kNotchMilliseconds),
             notches > 0 ? "5" : "4"});
}

void Hands::Key(const std::string& name) {
    Note("key " + name);
    Xdotool({"key", "--delay", std::to_string(kKeyDelayMilliseconds), name});
}

void Hands::Type(const std::string& text) {
    Note("type " + text);
    Xdotool({"type", "--delay", std::to_string(kTypingDelayMilliseconds), text});
}

// Raw pixels, which take the helper a third of the time that a PNG does.
Bitmap Hands::Shot() const {
    if (!IsRunning()) return {};
    const std::optional<std::string> rgb = Run({"import", "-window", m_window, "-depth", "8", "rgb:-"}, m_display);
    Bitmap shot(m_size.x, m_size.y);
    // Three bytes a pixel, so 1136×640 must give 2,181,120. Any other count means that import
    // failed or that the window no longer has the size in m_size. The empty bitmap then counts as
    // nothing seen.
    if (!rgb || rgb->size() != shot.pixels.size() * 3) return {};
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = {std::uint8_t((*rgb)[i * 3]), std::uint8_t((*rgb)[i * 3 + 1]), std::uint8_t((*rgb)[i * 3 + 2]),
                          255};
    return shot;
}

void Hands::Keep(const Bitmap& picture, const std::string& name) const {
    const Files::Path kept = KeptFolder();
    if (kept.empty() || picture.IsEmpty()) return;
    Files::CreateFolder(kept);
    (void)Files::Write(kept / (m_name + name + ".png"), picture.EncodePng());
}

// Asks at least once, even with no time given. The clock is only read between two looks, so a slow
// `seen` can run past the limit.
bool Hands::WaitFor(const std::function<bool()>& seen, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!seen()) {
        if (Clock::now() > until) return false;
        Sleep(kLookInterval);
    }
    return true;
}

// Each picture is compared with the one just before it and not with the first, so a box that moved
// and then came to rest counts as still. An empty picture or a change of size counts as movement.
bool Hands::WaitForStill(const Box& box, double seconds) const {
    Bitmap before = Shot();
    return WaitFor(
        [&] {
            Bitmap now = Shot();
            const bool still = !before.IsEmpty() && !now.IsEmpty() && before.width == now.width &&
                               before.height == now.height && Difference(before, box, now, box) < kStillDifference;
            before = std::move(now);
            return still;
        },
        seconds);
}

void Hands::Note(const std::string& line) const {
    const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    const std::string text = fmt::format("{:7.2f} {}\n", seconds, line);
    // Opened and closed for every line, so that the notes are on disk even if the test breaks off,
    // and appended, so that lines from two threads do not overwrite each other.
    if (const int file = open((m_folder.Path() / "hands.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        file >= 0) {
        [[maybe_unused]] const ssize_t written = write(file, text.data(), text.size());
        close(file);
    }
}

bool Hands::IsRunning() const {
    // Once reaped, its id may be another process's.
    int status = 0;
    // Asking does not block. The call that finds the game ended also reaps it, which is why m_game
    // and m_exitStatus change in a const method and why ExitStatus has nothing to tell before it.
    if (m_game > 0 && waitpid(m_game, &status, WNOHANG) != 0) {
        m_game = 0;
        if (WIFEXITED(status)) m_exitStatus = WEXITSTATUS(status);
    }
    return m_game > 0;
}

double Hands::GameProcessorSeconds() const {
    if (m_game <= 0) return 0;
    const std::string stat = Files::Read("/proc/" + std::to_string(m_game) + "/stat").value_or("");
    // The name in parentheses may hold spaces; utime and stime are the 14th and 15th fields.
    const size_t end = stat.rfind(')');
    // After the parenthesis and a space comes the third field. The loop reads fields 3 to 13, so
    // the next two are the times.
    if (end == stat.npos) return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) fields >> field;
    long long user = 0, system = 0;
    fields >> user >> system;
    // The kernel counts in clock ticks: at 100 a second, 250 ticks are 2.5 seconds.
    return double(user + system) / sysconf(_SC_CLK_TCK);
}

std::string Hands::Log() const {
    return Files::Read(m_folder.Path() / "game.log").value_or("");
}

std::string Hands::SandboxLog() const {
    return Files::Read(m_folder.Path() / "sandbox.log").value_or("");
}

// Over cells a few pixels wide, so that text and edges drawn at another scale, or half a pixel aside, still match.
double Hands::Difference(const Bitmap& a, const Box& inA, const Bitmap& b, const Box& inB) {
    // The largest difference stands for boxes that cannot be compared. This also keeps the scales
    // and the final mean from dividing by zero.
    if (inA.width <= 0 || inA.height <= 0 || inB.width <= 0 || inB.height <= 0) return 255;
    const auto outside = [](const Bitmap& picture, const Box& box) {
        return box.x < 0 || box.y < 0 || box.x + box.width > picture.width || box.y + box.height > picture.height;
    };
    if (outside(a, inA) || outside(b, inB)) return 255;
    // From the first box to the second. With widths of 200 and 100 the scale is 0.5, and the cell
    // at x = 12, six pixels wide, is compared with three pixels from x = 6.
    const double scaleX = double(inB.width) / inA.width, scaleY = double(inB.height) / inA.height;
    double sum = 0;
    int cells = 0;
    for (int y = 0; y < inA.height; y += kCellPixels) {
        for (int x = 0; x < inA.width; x += kCellPixels) {
            // Cells at the right and bottom edges are cut to what is left of the box. They weigh
            // as much in the result as full ones.
            const Box cell{inA.x + x, inA.y + y, std::min(kCellPixels, inA.width - x),
                           std::min(kCellPixels, inA.height - y)};
            const int bx = inB.x + int(x * scaleX), by = inB.y + int(y * scaleY);
            const Box other{bx, by, std::max(1, int(std::lround(cell.width * scaleX))),
                            std::max(1, int(std::lround(cell.height * scaleY)))};
            const Pixel p = Mean(a, cell), q = Mean(b, other);
            // The colours are averaged within each cell before they are compared, and the three
            // channels count equally, so the result stays between 0 and 255.
            sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
            ++cells;
        }
    }
    return sum / cells;
}

Pixel Hands::Mean(const Bitmap& picture, const Box& box) {
    double r = 0, g = 0, b = 0;
    int count = 0;
    // Only the part inside the picture is counted. The rounding in Difference can put a cell a
    // pixel past the edge.
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, picture.height); ++y) {
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, picture.width); ++x) {
            const Pixel& pixel = picture.At(x, y);
            r += pixel.r, g += pixel.g, b += pixel.b;
            ++count;
        }
    }
    // A box with no pixel inside the picture gives a default Pixel instead of a division by zero.
    if (!count) return {};
    return {std::uint8_t(r / count), std::uint8_t(g / count), std::uint8_t(b / count), 255};
}
