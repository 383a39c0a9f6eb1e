// A real quillmere-sandbox on a free loopback port, serving the packed content. It ends with this object or this
// process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class SandboxProcess {
public:
    static constexpr int kDefaultSeed = 1;
    static constexpr const char* kDefaultDate = "2024-04-01T03:00:00Z";

    // Where the build puts the sandbox, the players and the packed content: this program's build, or the one that the
    // environment's QUILLMERE_PLAYERS_BUILD names (such as build/release), for a run of the release build's players.
    static std::filesystem::path ProgramFolder();
    static std::filesystem::path Program();
    static std::filesystem::path AssetFolder();

    // Where its new players start in the tutorial, as its option --tutorials says.
    static constexpr const char* kDefaultTutorials = "all";

    // Starts it, and throws PlayError when it does not come up. A `roomTtlMilliseconds` above 0 holds every dropped
    // player that long, whatever its room asks.
    explicit SandboxProcess(std::filesystem::path dataFolder, int seed = kDefaultSeed, std::string date = kDefaultDate,
                            std::string tutorials = kDefaultTutorials, std::string story = "0", int enemyLevel = 0,
                            int roomTtlMilliseconds = 0);
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;
    ~SandboxProcess();

    // For outages: it comes back at the same address with the same accounts, once another process that took its ports
    // meanwhile has let them go. Stop is false when it had crashed.
    bool Stop();
    void Start();
    // Stops it and starts it on new ports with the same accounts, its new players starting there in the tutorial: for a
    // test that asks for its address again after, which no other process can have taken.
    void Restart(std::string tutorials);
    // Ends it without warning.
    void Kill();

    // Its clock stands at the start date until it is set, and then at that moment. Not during an action. The file stays
    // open and is written in place, since this comes once a second of every play-through.
    void SetClock(int64_t unixSeconds) const;

    // Gives a platform member the account of that user and signs it in with its test ticket, as a peer of the test's
    // own that greets the room server with that ticket plays it: the room server shows a player as its account's user.
    // With a name, that user gets an account of its own under that name where it has none, as one enrolled.
    void LinkMember(int64_t member, int64_t userId, const std::string& name = {}) const;

    // "https://127.0.0.1:PORT"
    const std::string& Address() const { return m_address; }
    // "127.0.0.1:PORT", where its room server listens.
    const std::string& RoomAddress() const { return m_roomAddress; }
    // The NAME=VALUE settings that point a client at it.
    std::vector<std::string> ClientSettings() const;

private:
    // Starts it once. Unless this is the `last` try, false when one that was to listen on its old ports ended before it
    // gave its addresses, as one does that finds a port taken; otherwise throws PlayError when it does not come up.
    bool Launch(bool last);

    std::filesystem::path m_dataFolder;
    mutable int m_clockFile = -1;
    mutable size_t m_clockLength = 0;
    int m_seed;
    std::string m_date;
    std::string m_tutorials;
    // The last main chapter that its new players have cleared, as its option --story says.
    std::string m_story;
    // The lowest level of the enemies it draws, for battles that last; 0 keeps the areas' own.
    int m_enemyLevel = 0;
    int m_roomTtlMilliseconds = 0;
    std::string m_address;
    std::string m_port = "0";
    std::string m_roomAddress;
    std::string m_roomPort = "0";
    pid_t m_process = 0;
    int m_output = -1;
};
