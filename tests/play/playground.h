// What outlasts one run of the game in a play-through: the sandbox, each device's data folder and the simulated date.
//
// Game state is process-wide, so a restart takes a new process. A test runs the earlier lives of the game apart, and
// may then have the last one in its own process:
//
//     Playground playground;
//     playground.Play("include steps/first_login.steps");
//     Player player(playground);
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/quillmere/client.h"
#include "engine/base/files.h"
#include "play/sandbox_process.h"
#include "play/script.h"

class Player;

class Playground {
public:
    struct Options {
        // Empty for a temporary one. It is the first device's data folder and holds the others' and the sandbox's.
        std::filesystem::path folder;
        // NAME=VALUE each, applied after those that point at the sandbox.
        std::vector<std::string> settings;
        bool startSandbox = true;
        int seed = SandboxProcess::kDefaultSeed;
        std::string date = SandboxProcess::kDefaultDate;
        std::string tutorials = SandboxProcess::kDefaultTutorials;
        // The last main chapter that the sandbox's new players have cleared.
        std::string story = "0";
        // The lowest level at which the sandbox draws enemies; 0 keeps the content's levels.
        int enemyLevel = 0;
    };

    Playground();
    explicit Playground(Options options);

    // A whole script, each life of the game in a process of its own. Throws PlayError when one fails.
    void Play(const Script& script);
    void Play(std::string_view text) { Play(ParseScript(text)); }
    // One life in a process of its own. Only an exception or a fault fails it: assertions there do not reach the test.
    void PlayApart(const std::function<void(Player&)>& life);

    // The device of the lives that follow.
    void UseDevice(std::string_view name);
    std::filesystem::path DataFolder() const;
    SandboxProcess& Sandbox() { return m_sandbox.value(); }
    // Stops the sandbox, and throws PlayError if it has crashed.
    void Finish();

private:
    friend class Player;

    Client::Options ClientOptions() const;

    Options m_options;
    std::optional<TemporaryFolder> m_temporary;
    std::optional<SandboxProcess> m_sandbox;
    std::string m_device;
    double m_unixSeconds = 0;
    int m_lives = 0;
};
