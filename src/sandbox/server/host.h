// Host: the sandbox's HTTPS listener, on loopback unless told otherwise. It serves the game's API, the packed bundles,
// the web pages and where its room server is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sandbox {

inline constexpr const char* kApiPath = "/zvserver/kel/api/";
inline constexpr const char* kAssetPath = "/assets";
inline constexpr const char* kWebPath = "/web/";
// Answers with the room server's "HOST:PORT", for a player who joins from elsewhere.
inline constexpr const char* kRoomServerPath = "/room-server";
// The key exchanges it takes, quickest first, as OpenSSL names them.
inline constexpr const char* kKeyExchanges = "X25519:P-256";

class Host {
public:
    struct Options {
        std::filesystem::path dataFolder;
        std::filesystem::path assetFolder;
        // The address of this machine that it listens on, and that its certificate vouches for besides loopback.
        std::string host = "127.0.0.1";
        int port = 0;            // 0 takes a free one
        std::string roomServer;  // "HOST:PORT", or empty when there is none
        bool isSeeded = false;
        std::filesystem::path clockFile;                // see GameServer
        std::function<bool(int64_t user)> isConnected;  // see GameServer
    };

    // Serves on threads of its own until it is destroyed. Throws std::runtime_error when it cannot start.
    explicit Host(Options options);
    ~Host();

    // "https://HOST:PORT"
    std::string Address() const;

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace sandbox
