// Hands: a person at the release game in a real X window. It starts a private Xvfb display, a sandbox and the game
// on an empty data folder as ./run does, and then moves the pointer, presses, drags, types and resizes through the X
// server at a hand's pace and on the real clock, and looks at the window's picture. The programs come from the build
// that QUILLMERE_PLAYERS_BUILD names (such as build/release); without it a test skips:
//
//     TEST(HandsSomethingTest, …) {
//         HANDS_OR_SKIP();
//         Hands hands;
//         hands.Tap(hands.At({0, -120}));
//         ASSERT_TRUE(hands.WaitFor([&] { return …(hands.Shot()); }, 10)) << hands.Log();
//     }
//
// With `run` set, the game starts as a person starts it from the README: through ./run with those options, which then
// also starts the sandbox, or joins the sandbox of another Hands started so in the same `runtime` folder.
//
// Places are given in the interface's design units (1136×640, origin at the centre, y up), held to a side of the
// window as the kit's anchors hold them, and turned into the window's pixels for its present size. With TEST_LOGS set
// to a folder, the outputs, the sandbox's accounts, every picture saved with Keep and the last screen are left in a
// folder of the test's name inside it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/math.h"
#include "engine/render/bitmap.h"

#define HANDS_OR_SKIP() \
    if (!Hands::IsAvailable()) GTEST_SKIP() << "plays the release build in Xvfb: set QUILLMERE_PLAYERS_BUILD"

class Hands {
public:
    // Pixels of the window, from its top left.
    struct Point {
        int x = 0, y = 0;
    };
    // A box of the window's pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Which side of the window a design place keeps its distance to.
    enum class Side { Centre, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    // Something seen on the screen: a picture of tests/hands/pictures, cut from a screenshot at 1136×640, and where its
    // middle lay there, in design units.
    struct Sight {
        std::string picture;
        Vec2 centre;
        Side side = Side::Centre;
    };

    struct Options {
        int width = 1136, height = 640;
        // Given to the sandbox beside what ./run gives it, such as {"--tutorials", "all"}.
        std::vector<std::string> sandboxArguments;
        // Options of ./run, such as {"--tutorials", "all"} or {"--join"}; empty to start the programs directly.
        std::vector<std::string> run;
        // Where ./run tells a --join of this machine where its sandbox is, in place of XDG_RUNTIME_DIR.
        Files::Path runtime;
        // Put before the names of what is kept in TEST_LOGS, so that several players keep theirs side by side.
        std::string name;
        // Settings of the game started directly, such as "debug_tools_number=1".
        std::vector<std::string> settings;
    };

    static bool IsAvailable();

    Hands() : Hands(Options{}) {}
    explicit Hands(const Options& options);
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;
    ~Hands();

    Point At(Vec2 design, Side side = Side::Centre) const;
    Box At(Vec2 centre, Vec2 size, Side side = Side::Centre) const;
    static Point Middle(const Box& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

    // Where a sight lies in the window now.
    Box Place(const Sight& sight) const;
    // Whether the window shows it now, or a given shot shows it.
    bool Sees(const Sight& sight) const { return Sees(Shot(), sight); }
    bool Sees(const Bitmap& shot, const Sight& sight) const;
    // Whether it is seen somewhere up to `rise` pixels above or below its place, as a line of a list that grows.
    bool SeesNear(const Bitmap& shot, const Sight& sight, int rise) const;
    bool WaitToSee(const Sight& sight, double seconds) const;
    void Tap(const Sight& sight) { Tap(Middle(Place(sight))); }
    // Until `goal` is seen for two seconds on end, taps the first of `taps` that is, such as the buttons that close
    // what a first day brings up; false when the goal did not stay that long. `quick` clicks them with no pause between
    // press and let-go, as a quick hand does.
    bool TapUntil(const Sight& goal, const std::vector<Sight>& taps, double seconds, bool quick = false);

    void MoveTo(Point to);
    // Presses and lets go on the spot, as a click does.
    void Tap(Point at);
    // Presses and lets go at once, so that both may come within one frame.
    void Click(Point at);
    void Hold(Point at, double seconds);
    // Presses at `from`, moves to `to` in steps a sixtieth of a second apart, holds there `holdSeconds` and lets go.
    void Drag(Point from, Point to, double seconds, double holdSeconds = 0);
    // The same, letting go early once `letGo` holds, as a hand does when what it dragged for has come.
    void Drag(Point from, Point to, double seconds, double holdSeconds, const std::function<bool()>& letGo);
    // Turns the wheel over a place, a notch at a time at a hand's pace: down (towards the person) for positive notches,
    // as X's buttons 4 and 5 do.
    void Wheel(Point at, int notches);
    // An X key name, such as "Escape" or "Return". Keys, and typing, go where the X server sends a person's: to the
    // window that has the keyboard's focus, or nowhere.
    void Key(const std::string& name);
    void Type(const std::string& text);
    // As a window manager does; true once the window has that size.
    bool Resize(int width, int height);
    // Unmaps the window, as a minimise does, or maps it again.
    void Hide(bool hidden);
    // Gives the window the keyboard's focus, as a click on its frame does.
    void Focus();
    // Destroys the window from outside, as a window manager's kill does: the game is sent no close.
    void CloseFromOutside();
    // Asks the game to close its window, as a window manager's close button does; false when it could not be sent.
    bool AskToClose();
    // Ends the game's own process at once, as a crash or a kill does: it saves nothing and says goodbye to nobody. A
    // game started through ./run is the child of that ./run, which then stops as at the game's end.
    void KillGame();
    // Starts the game again on the same data folder and sandbox once it has ended, and finds its new window, which
    // keeps the size that the game gives it. Only for a game started directly, not through ./run.
    void StartAgain();
    Point WindowSize() const { return m_size; }

    // What the window shows now.
    Bitmap Shot() const;
    // Into the test's folder in TEST_LOGS, if that is set, as NAME.png.
    void Keep(const Bitmap& picture, const std::string& name) const;
    // Asks again every tenth of a second until `seen`, at most that long; false when it never was.
    static bool WaitFor(const std::function<bool()>& seen, double seconds);
    // Waits until two pictures a tenth of a second apart show `box` alike; false when it kept changing.
    bool WaitForStill(const Box& box, double seconds) const;

    // A line of hands.log, which says what the hands did when, beside the outputs.
    void Note(const std::string& line) const;

    // Whether the game's process still runs, and what it printed.
    bool IsRunning() const;
    // How it ended, once IsRunning has seen it end: its exit status, or nothing when a signal ended it.
    std::optional<int> ExitStatus() const { return m_exitStatus; }
    // The processor seconds that the game's process, all its threads, has used so far (user and system).
    double GameProcessorSeconds() const;
    std::string Log() const;
    std::string SandboxLog() const;
    const Files::Path& DataFolder() const { return m_data; }
    Files::Path SandboxFolder() const { return m_data / "sandbox"; }

    // The mean difference of two boxes' pixels, 0 to 255, the second scaled to the first's size.
    static double Difference(const Bitmap& a, const Box& inA, const Bitmap& b, const Box& inB);
    // The mean colour of a box.
    static Pixel Mean(const Bitmap& picture, const Box& box);

private:
    void StartDisplay();
    void StartSandbox(const Options& options);
    void StartGame();
    void StartThroughRun(const Options& options);
    void FindWindow(double seconds);
    // Runs xdotool with these commands on the display; false when it failed.
    bool Xdotool(const std::vector<std::string>& commands) const;
    // Presses at `from` and moves to `to`, still pressed.
    std::vector<std::string> DragCommands(Point from, Point to, double seconds) const;
    Vec2 DesignSize() const;
    Point QuerySize() const;

    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    TemporaryFolder m_folder;
    Files::Path m_data;
    std::string m_display;
    pid_t m_xvfb = 0, m_sandbox = 0;
    mutable pid_t m_game = 0;
    mutable std::optional<int> m_exitStatus;
    std::vector<std::string> m_settings;
    std::string m_window;
    std::string m_name;
    Point m_size;
};
