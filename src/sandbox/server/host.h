// Host: the sandbox's HTTPS listener on loopback. It serves the game's API, the packed bundles and the web pages.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace sandbox {

inline constexpr const char* kApiPath = "/zvserver/kel/api/";
inline constexpr const char* kAssetPath = "/assets";
inline constexpr const char* kWebPath = "/web/";
// The key exchanges it takes, quickest first, as OpenSSL names them.
inline constexpr const char* kKeyExchanges = "X25519:P-256";

class Host {
public:
    struct Options {
        std::filesystem::path dataFolder;
        std::filesystem::path assetFolder;
        int port = 0;  // 0 takes a free one
        bool isSeeded = false;
        std::filesystem::path clockFile;  // see GameServer
    };

    // Serves on threads of its own until it is destroyed. Throws std::runtime_error when it cannot start.
    explicit Host(Options options);
    ~Host();

    // "https://127.0.0.1:PORT"
    std::string Address() const;

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace sandbox
