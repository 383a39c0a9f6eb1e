// The window on an X display of its own, typed into as xdotool types: a character that the keyboard's layout lacks is
// given to a spare key for the press and taken back at once, so it must be read while the game waits for its frame.
#include "engine/device/window.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/input.h"
#include "support/engine_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDisplayStartMilliseconds = 20000;

// With `keep` as its descriptor 3.
pid_t Start(std::vector<std::string> command, const std::string& display, int keep = -1) {
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const pid_t process = fork();
    if (process == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        if (keep >= 0) dup2(keep, 3);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    return process;
}

bool Finishes(pid_t process) {
    int status = 0;
    return waitpid(process, &status, 0) == process && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HasTools() {
    return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") == 0;
}

// A private Xvfb, on a display that it chooses itself, or the first free one of HANDS_DISPLAYS=FIRST-LAST on a machine
// whose displays are shared out; ended by its id.
class Display {
public:
    Display() {
        std::vector<std::string> command{"Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
        if (const char* range = std::getenv("HANDS_DISPLAYS"); range && *range) {
            int number = 0, last = -1;
            if (std::sscanf(range, "%d-%d", &number, &last) != 2) return;
            while (number <= last && (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                                      std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")))
                ++number;
            if (number > last) return;
            command.push_back(":" + std::to_string(number));
        }
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        m_xvfb = Start(command, "", ends[1]);
        close(ends[1]);
        std::string number;
        pollfd readable{ends[0], POLLIN};
        for (char c; poll(&readable, 1, kDisplayStartMilliseconds) == 1 && read(ends[0], &c, 1) == 1 && c != '\n';)
            number += c;
        close(ends[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~Display() {
        if (m_xvfb <= 0) return;
        kill(m_xvfb, SIGTERM);
        waitpid(m_xvfb, nullptr, 0);
    }
    std::string name;

private:
    pid_t m_xvfb = 0;
};

std::string Typed() {
    std::string text;
    for (const Keystroke& stroke : Input::Keystrokes()) text += stroke.text;
    return text;
}

}  // namespace

class DesktopWindowTest : public EngineTest {};

TEST_F(DesktopWindowTest, ACharacterTypedWhileTheGameWaitsForItsFrameIsRead) {
    if (!HasTools()) GTEST_SKIP() << "needs Xvfb and xdotool";
    Display display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name.c_str(), 1);
    Window window("typing", 320, 200);
    Input::BeginTextEntry({0, 0, 100, 20});
    for (int frame = 0; frame < 10; ++frame) {
        window.PollEvents();
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }

    const pid_t typing = Start({"xdotool", "type", "--delay", "120", "ミ"}, display.name);
    window.WaitUntil(Clock::now() + std::chrono::seconds(2));
    ASSERT_TRUE(Finishes(typing));
    window.PollEvents();
    Step();
    EXPECT_EQ(Typed(), "ミ");
}
