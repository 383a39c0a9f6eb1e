// The local stand-in for the room service, alone. The sandbox starts one of its own beside the game server.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "game/core/util/game_define.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/server/room_accounts.h"

// Runs one RoomServer until the process is told to stop. The options are parsed first, then
// SIGTERM, SIGINT and SIGHUP are blocked, the server is built and main sleeps in sigwait; the
// signal that arrives leads to Close and an exit code of 0. An exception on the way, such as one
// for a bad option, is caught at the end and becomes a message and an exit code.
int main(int argc, char** argv) {
    sandbox::RoomServer::Options options;
    options.gameVersion = std::to_string(GameDefine::ciVESION);
    CLI::App app("A local room server for Quillmere's field rooms. It listens on loopback unless --listen says.");
    app.add_option("--listen", options.host, "The IPv4 address of this machine to listen on, for other machines")
        ->type_name("ADDRESS")
        ->check(CLI::ValidIPV4);
    app.add_option("--port", options.port, "The port; 0 takes a free one")->type_name("N")->check(CLI::Range(0, 65535));
    app.add_option("--game-version", options.gameVersion,
                   "Refuse clients of other versions of the game; empty takes any")
        ->type_name("N")
        ->capture_default_str();
    std::filesystem::path accounts;
    app.add_option("--data", accounts,
                   "A sandbox's data folder: its accounts say which user each player is. Without, players are "
                   "shown under the names they give")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
        // Without --data, identify keeps its default and players go by the names that they give.
        if (!accounts.empty()) options.identify = sandbox::RoomAccounts(accounts);
        // Blocked before the server's thread starts, so that only sigwait receives them.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stopSignals, signal);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        Log::SetEnabled(false);
        sandbox::RoomServer server(options);
        fmt::print("The room server is listening at {}\n", server.Address());
        // Standard output is buffered in blocks when it is a pipe, so without this a program that
        // waits for the address would not see it while main sleeps in sigwait.
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Close();
    } catch (const CLI::ParseError& error) {
        // A request for --help arrives here too; exit prints the help and returns 0.
        return app.exit(error);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillmere-rooms: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
