// GameServer: the sandbox's side of one exchange, without the transport. Each action is one transaction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/store.h"

namespace sandbox {

class GameServer {
public:
    struct Request {
        std::string address;
        std::string path;
        std::string cookie;  // the value alone
        Bytes session;
        Bytes body;
    };
    struct Reply {
        Bytes body;
        std::string newCookie;  // empty when the client keeps its own
    };

    // The master tables must be loaded. While `clockFile` holds seconds since 1970, that is the time of each action.
    // `isConnected` tells whether a user's player is connected to the room server now; it is asked on any thread.
    GameServer(const std::filesystem::path& dataFolder, bool isSeeded, std::filesystem::path clockFile = {},
               std::function<bool(int64_t user)> isConnected = {});

    // Safe on any thread. Whatever goes wrong becomes an error reply.
    Reply Handle(const Request& request);

    // A web page made from the catalogue, as the fragment for the shared layout; nothing for any other path. Safe on
    // any thread.
    std::optional<std::string> Page(std::string_view path) const;

private:
    void FollowClockFile() const;
    Reply Book(const Request& request);
    Reply Refuse(const Refusal& refusal) const;

    std::mutex m_mutex;
    Store m_store;
    Catalog m_catalog;
    bool m_isSeeded;
    std::filesystem::path m_clockFile;
    std::function<bool(int64_t user)> m_isConnected;
};

}  // namespace sandbox
