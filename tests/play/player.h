// The real game in this process, without a window, on a simulated clock and a seeded random source. Every failure, a
// fault in the game included, throws PlayError. A process can have only one, once.
//
//     Player player;
//     player.Do(R"(wait "利用規約"
//                  tap "同意する")");
//     EXPECT_TRUE(Preferences::HasKey("AGREE_VDR_TERMS"));
#pragma once

#include <chrono>

#include <functional>
#include <memory>
#include <string_view>

#include "play/playground.h"
#include "play/script.h"
#include "play/ui_driver.h"

class Player {
public:
    // How long a wait lasts unless it says otherwise, in simulated seconds.
    static constexpr float kPatience = 60;

    // Both load the first scene but run no frame. The first has a fresh sandbox and data folder of its own.
    Player();
    explicit Player(Playground& playground);
    ~Player();

    static bool HasStartedHere();
    Playground& Ground() { return m_playground; }

    // A failed step prints what is on the screen.
    void Do(const Script& script);
    void Do(std::string_view text) { Do(ParseScript(text)); }

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // `what` completes "gave up waiting for ...".
    void WaitUntil(const std::function<bool()>& condition, std::string_view what, float seconds = kPatience);

    // From now on each frame takes at least its length in real time, as players in one room need
    // (UiDriver::SetRealTime).
    void SetRealTime(bool realTime) { UiDriver::SetRealTime(realTime); }

    // Ends the game as closing its window does. The destructor does too, but cannot report what goes wrong.
    void Quit();

private:
    void Start();
    void Run(const ScriptLine& line);
    void ShowScreen();

    std::unique_ptr<Playground> m_ownPlayground;
    Playground& m_playground;
    bool m_running = false;
};
