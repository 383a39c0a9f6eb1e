#include "sandbox/server/room_accounts.h"

#include <memory>
#include <string>

#include "engine/base/crypto.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/server/store.h"

std::function<std::optional<sandbox::RoomServer::Identity>(int64_t, std::string_view, std::string_view)>
sandbox::RoomAccounts(const std::filesystem::path& dataFolder) {
    // Opened at the first greeting, on the server's thread: the game server makes the folder as it starts, after its
    // room server.
    struct Accounts {
        std::filesystem::path file;
        std::unique_ptr<Store> store;
    };
    auto accounts = std::make_shared<Accounts>(Accounts{.file = dataFolder / kAccountsFile});
    return [accounts](int64_t member, std::string_view challenge,
                      std::string_view answer) -> std::optional<RoomServer::Identity> {
        if (!accounts->store) accounts->store = std::make_unique<Store>(accounts->file);
        const std::string number = std::to_string(member);
        const std::optional<std::string> ticketHash = accounts->store->TicketHashOf(number);
        if (ticketHash && !Crypto::SameSecret(RoomWire::GreetingAnswer(*ticketHash, challenge, member), answer))
            return std::nullopt;
        const std::optional<int64_t> user = ticketHash ? accounts->store->UserOfMember(number) : std::nullopt;
        if (!user) return RoomServer::Identity{.user = RoomWire::kNoAccount, .ticketHash = ticketHash.value_or("")};
        // The name as it stands at this greeting: a player renames itself only at home, out of every room, and comes
        // back to the field on a connection of its own.
        const Ref<Account> account = accounts->store->LoadAccount(*user);
        return RoomServer::Identity{.user = *user,
                                    .nick = "User_" + std::to_string(*user),
                                    .name = account ? std::string(account->user.NA) : std::string(),
                                    .ticketHash = *ticketHash};
    };
}
