// The local stand-in for the game server, the asset host and the web site.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/game_define.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/server/account.h"
#include "sandbox/server/host.h"
#include "sandbox/server/room_accounts.h"

namespace {

// Runs a game server and a room server in one process until a stop signal comes. main reads the
// options, then sets up what the whole process shares (tutorial and story start, lowest enemy
// level, random seed, clock and master tables) before ServeUntilStopped starts the servers, so
// that no request meets half of the setup. The room server starts first, since the host is given
// its address and asks it which users are connected. Failures, such as a --date that does not
// parse, are thrown and end in main as a message on stderr.
void StopClockAt(const std::string& date) {
    const std::optional<DateTime> moment = DateTime::Parse(date);
    if (!moment) throw std::runtime_error("--date: \"" + date + "\" is not a date");
    Time::Simulate(static_cast<double>(moment->ToUnixSeconds()));
}

// The order of the locals matters: rooms is built before host and, as locals are destroyed in
// reverse, outlives it, so the reference that isConnected holds stays valid for as long as the
// host can call it.
void ServeUntilStopped(const sandbox::Host::Options& options, const sandbox::RoomServer::Options& roomOptions) {
    // Blocked before any thread starts, so that only sigwait receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stopSignals, signal);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sandbox::RoomServer rooms(roomOptions);
    // A copy, because the room server's address is known only once it runs: with --room-port 0 the
    // port is chosen then.
    sandbox::Host::Options hostOptions = options;
    hostOptions.roomServer = rooms.Address();
    hostOptions.isConnected = [&rooms](int64_t user) { return rooms.IsConnected(user); };
    const sandbox::Host host(hostOptions);
    fmt::print("The sandbox is listening at {}\n", host.Address());
    fmt::print("Its room server is listening at {}\n", rooms.Address());
    // Both addresses must be out before the wait, also when stdout is a pipe and buffers in
    // blocks.
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    // Its players hear at once that their rooms are gone, and the game server goes with them.
    rooms.Close();
}

}  // namespace

int main(int argc, char** argv) {
    // By default the assets lie beside the program's folder: a program in /opt/game/bin looks in
    // /opt/game/assets.
    sandbox::Host::Options options{.assetFolder = Files::ProgramFolder().parent_path() / "assets"};
    // Optional, so that --seed 0 counts as a seed and differs from no seed at all.
    std::optional<uint64_t> seed;
    std::string date;
    sandbox::RoomServer::Options roomOptions;
    CLI::App app(
        "A local game server for Quillmere, with its room server. It listens on loopback unless --listen says.");
    app.add_option("--data", options.dataFolder, "Where accounts and the certificate (ca.pem) live")
        ->type_name("DIR")
        ->required();
    app.add_option("--listen", options.host, "The IPv4 address of this machine to listen on, for other machines")
        ->type_name("ADDRESS")
        ->check(CLI::ValidIPV4);
    app.add_option("--port", options.port, "The port; 0 takes a free one")->type_name("N")->check(CLI::Range(0, 65535));
    app.add_option("--room-port", roomOptions.port, "The room server's port; 0 takes a free one")
        ->type_name("N")
        ->check(CLI::Range(0, 65535));
    app.add_option("--room-ttl", roomOptions.playerTtlMilliseconds,
                   "Hold a dropped player this many milliseconds in every room, whatever the room asks")
        ->type_name("MS")
        ->check(CLI::Range(1, 300'000));
    app.add_option("--assets", options.assetFolder, "The output of quillmere-pack")->type_name("DIR");
    app.add_option("--seed", seed, "Make everything random repeat, transfer codes included")->type_name("N");
    app.add_option("--date", date, "Hold the clock at this moment, such as 2024-04-01T03:00:00Z")->type_name("DATE");
    app.add_option("--clock", options.clockFile, "Before each action, set the clock to the Unix time in this file")
        ->type_name("FILE");
    sandbox::TutorialStart tutorials = sandbox::TutorialStart::None;
    // The transformer turns each word into its enum value; an unknown word is a parse error.
    app.add_option("--tutorials", tutorials,
                   "Where new players start: none done, the field's done, all but the later unlocks done, or all done")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, sandbox::TutorialStart>{{"none", sandbox::TutorialStart::None},
                                                          {"field", sandbox::TutorialStart::Field},
                                                          {"later", sandbox::TutorialStart::Later},
                                                          {"all", sandbox::TutorialStart::All}}));
    int story = 0;
    app.add_option("--story", story, "New players start with the main quests of the chapters up to this one cleared")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    int enemyLevel = 0;
    app.add_option("--enemy-level", enemyLevel, "Draw enemies at this level at least, for battles that last")
        ->type_name("N")
        ->check(CLI::Range(0, 99));

    try {
        app.parse(argc, argv);
        // Both servers listen on the one address of --listen; only their ports are separate.
        roomOptions.host = options.host;
        roomOptions.gameVersion = std::to_string(GameDefine::ciVESION);
        // Its players are who their tickets' accounts are, not whom they name.
        roomOptions.identify = sandbox::RoomAccounts(options.dataFolder);
        sandbox::SetLowestEnemyLevel(enemyLevel);
        Log::SetEnabled(false);
        sandbox::SetTutorialStart(tutorials);
        sandbox::SetStoryStart(story);
        options.isSeeded = seed.has_value();
        if (seed) Random::Seed(*seed);
        if (!date.empty()) StopClockAt(date);
        // Loaded before serving, so that a wrong --assets folder stops the program here and not at
        // a player's first request.
        if (!MasterData::LoadFromFolder(options.assetFolder))
            throw std::runtime_error("cannot read the master tables in " + options.assetFolder.string());
        ServeUntilStopped(options, roomOptions);
    } catch (const CLI::ParseError& error) {
        // Caught before std::exception, its base, so that --help exits with 0 and a bad option
        // gets the parser's own message and code.
        return app.exit(error);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillmere-sandbox: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
