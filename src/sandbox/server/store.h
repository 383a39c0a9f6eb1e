// Store: the sandbox's SQLite file. A failing statement throws std::runtime_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sandbox/server/account.h"

struct sqlite3;

namespace sandbox {

// What a session cookie stands for.
struct Login {
    std::string member;
    // The last request that was booked, and its sealed reply.
    std::string lastRequest;
    Bytes lastReply;
};

// The file of a data folder that holds its accounts.
inline constexpr const char* kAccountsFile = "accounts.sqlite";

class Store {
public:
    explicit Store(const std::filesystem::path& file);

    // Everything between its construction and Commit happens, or nothing does.
    class Transaction {
    public:
        explicit Transaction(Store& store);
        Transaction(const Transaction&) = delete;
        ~Transaction();
        void Commit();

    private:
        Store& m_store;
    };

    int64_t NextUserId();
    Ref<Account> LoadAccount(int64_t userId);
    // Of every account, in ascending order.
    std::vector<int64_t> UserIds();
    void SaveAccount(const Account& account);

    // The account that a platform member plays, or null.
    Ref<Account> AccountOfMember(std::string_view member);
    // Its user id alone, without reading the account.
    std::optional<int64_t> UserOfMember(std::string_view member);
    void LinkMember(std::string_view member, int64_t userId);
    // Whether the ticket is the member's: the first one that it signed in with, which a first sign-in makes its own.
    // Only its hash is written to the file.
    bool SignIn(std::string_view member, std::string_view ticket);
    // The same without signing in: none for a member that has never signed in.
    std::optional<bool> HoldsTicket(std::string_view member, std::string_view ticket);
    // The hash that is kept of the member's ticket, which keys its greetings at the room server: none for a member that
    // has never signed in.
    std::optional<std::string> TicketHashOf(std::string_view member);
    void UnlinkMembersOf(int64_t userId);

    // Only a hash of the cookie is written to the file.
    std::optional<Login> FindLogin(std::string_view cookie);
    void SaveLogin(std::string_view cookie, const Login& login);
    void DeleteLogin(std::string_view cookie);

private:
    using Parameter = std::variant<int64_t, std::string_view>;

    // The columns of the first row; none when there is no row.
    std::vector<Bytes> Run(const char* sql, std::initializer_list<Parameter> parameters = {});

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_database;
};

}  // namespace sandbox
