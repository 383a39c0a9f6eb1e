// How the sandbox serves an action: a handler, and a line in the table at the end of its file.
//
//   void ChooseLook(Call& call, const APIHomeSalonChoose::Request& request, SalonChooseResponse& reply) { ... }
//
//   const ActionTable kSalonActions{
//       Serve<APIHomeSalonChoose>(ChooseLook),
//       Serve<APIHomePartyInfo, APIExploreFieldPartyInfo>(ShowParty),    // variants; no body, so no request
//   };
//
// The client's request class gives the path and both records. The handler edits call.account and fills the reply;
// the account is then saved and ERR is 0. Throwing a Refusal, or anything else, books nothing. The table is named for
// its file, since the build compiles a few files of a folder as one.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/net/api/api_base.h"
#include "sandbox/server/account.h"

namespace sandbox {

class Store;
struct Catalog;

// Becomes the reply's ERR and a dialog with the message.
struct Refusal {
    // Above 0 the screen goes on; below 0 the client returns to the title.
    enum Code { kSessionLost = -2, kMalformed = -1, kNotAllowed = 1, kNotServed = 2 };

    std::string message;
    Code code = kNotAllowed;
};

// Who may send an action.
enum class Access {
    Anyone,
    Member,  // the cookie of a ticket authentication
    Player,  // that member has an account, and the session record names it
};

struct Call {
    Store& store;
    const Catalog& catalog;
    // "https://127.0.0.1:PORT", as the client reached it.
    std::string address;
    // Secrets that a script must know follow the seed.
    bool isSeeded = false;

    // The session cookie's value. Only authentication and logout change it.
    std::string cookie;
    // The platform member behind the cookie, and that member's account; empty when there is none.
    std::string member;
    Ref<Account> account;
    // Whether a player of that user is connected to the room server now: playing, though it may ask the game server
    // nothing for a long while. Null without a room server.
    const std::function<bool(int64_t user)>* isConnected = nullptr;

    bool IsConnected(int64_t user) const { return isConnected && *isConnected && (*isConnected)(user); }
};

struct Action {
    std::vector<std::string> paths;
    Access access;
    // From the request's bytes to the reply's.
    std::function<Bytes(Call&, std::string_view)> run;

    // Null when no table has the path.
    static const Action* Find(const std::string& path);
};

struct ActionTable {
    ActionTable(std::initializer_list<Action> actions);
};

// Refuses what cannot be a player's name.
void RequireValidName(std::string_view name);

// The clock and the notices, which every reply carries.
Ref<ServerInfo> ServerBlock(const Catalog& catalog);

template <class API, class... Variants, class Handler>
Action Serve(Handler handler, Access access = Access::Player) {
    const auto run = [handler](Call& call, [[maybe_unused]] std::string_view body) {
        typename API::Reply reply;
        reply.ERR = 0;
        reply.SVR = ServerBlock(call.catalog);
        if constexpr (HasRequestBody<API>)
            handler(call, MessagePack::Decode<BodyOf<API>>(body), reply);
        else
            handler(call, reply);
        return MessagePack::Encode(reply);
    };
    return {{ActionPath<API>(), ActionPath<Variants>()...}, access, run};
}

}  // namespace sandbox
