/*
 * Keeps accounts, the members linked to them, ticket hashes and logins in one SQLite file. The
 * methods send their SQL through Run, which binds the parameters, steps once and hands back the
 * first row as byte strings. Accounts are stored whole as MessagePack blobs, so a change means
 * loading, editing and saving the entire account. Steps that belong together need a Transaction
 * around them, since each statement otherwise commits by itself.
 */
#include "sandbox/server/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "engine/base/crypto.h"
#include "engine/base/message_pack.h"
#include "sandbox/platform_ticket.h"

namespace sandbox {
namespace {

constexpr int64_t kFirstUserId = 100'000'001;
// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyMilliseconds = 5000;

// A write-ahead log keeps every committed action when the process is killed.
constexpr const char* kSetUp = R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = NORMAL;
    CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, state BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS members (member BLOB PRIMARY KEY, account INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS member_tickets (member BLOB PRIMARY KEY, ticket_hash BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS logins (cookie_hash BLOB PRIMARY KEY, member BLOB NOT NULL,
                                       last_request BLOB, last_reply BLOB);
)";

Ref<Account> DecodeAccount(const std::vector<Bytes>& row) {
    return row.empty() ? nullptr : MessagePack::Decode<Ref<Account>>(row[0]);
}

// SQLite would create the file open to everybody. New log files take the rights of the database.
void KeepPrivate(const std::string& file) {
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    // O_EXCL creates the file only if it is missing, with its narrow rights from the start. An
    // existing file makes open fail, which is fine: the chmod below narrows it. The log files may
    // not exist yet, hence the pass for ENOENT.
    if (const int created = open(file.c_str(), O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly); created >= 0) close(created);
    for (const char* suffix : {"", "-wal", "-shm"})
        if (chmod((file + suffix).c_str(), kOwnerOnly) != 0 && errno != ENOENT)
            throw std::system_error(errno, std::generic_category(), file + suffix);
}

}  // namespace

Store::Store(const std::filesystem::path& file) : m_database(nullptr, sqlite3_close) {
    KeepPrivate(file);
    sqlite3* database = nullptr;
    const int opened = sqlite3_open(file.c_str(), &database);
    // SQLite hands out a handle even when opening fails. It is owned before the check, so that the
    // error text can be read from it and it is closed when the constructor throws.
    m_database.reset(database);
    if (opened != SQLITE_OK || sqlite3_busy_timeout(database, kBusyMilliseconds) != SQLITE_OK ||
        sqlite3_exec(database, kSetUp, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(file.string() + ": " + sqlite3_errmsg(database));
}

Store::Transaction::Transaction(Store& store) : m_store(store) {
    // IMMEDIATE takes the write lock at once, so nobody else can write between what the
    // transaction reads and what it saves.
    store.Run("BEGIN IMMEDIATE");
}

Store::Transaction::~Transaction() {
    sqlite3* const database = m_store.m_database.get();
    // Autocommit is off only while a transaction is open, so after a successful Commit nothing
    // happens here. The rollback bypasses Run, because Run throws and a destructor must not.
    if (!sqlite3_get_autocommit(database)) sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Store::Transaction::Commit() {
    m_store.Run("COMMIT");
}

int64_t Store::NextUserId() {
    // On an empty table max(id) is NULL and coalesce falls back to the first id; with 100000005 as
    // the highest, the result is 100000006. Nothing reserves the id until SaveAccount writes it,
    // so both calls belong in one Transaction.
    return std::stoll(Run("SELECT coalesce(max(id) + 1, ?) FROM accounts", {kFirstUserId})[0]);
}

Ref<Account> Store::LoadAccount(int64_t userId) {
    return DecodeAccount(Run("SELECT state FROM accounts WHERE id = ?", {userId}));
}

void Store::SaveAccount(const Account& account) {
    Run("REPLACE INTO accounts VALUES (?, ?)", {account.user.ID, MessagePack::Encode(account)});
}

Ref<Account> Store::AccountOfMember(std::string_view member) {
    return DecodeAccount(Run("SELECT state FROM accounts JOIN members ON account = id WHERE member = ?", {member}));
}

std::optional<int64_t> Store::UserOfMember(std::string_view member) {
    const std::vector<Bytes> row = Run("SELECT account FROM members WHERE member = ?", {member});
    if (row.empty()) return std::nullopt;
    return std::stoll(row[0]);
}

bool Store::SignIn(std::string_view member, std::string_view ticket) {
    // A member with a stored ticket gets its answer here, yes or no. Only an unknown member goes
    // on to claim the ticket.
    if (const std::optional<bool> holds = HoldsTicket(member, ticket)) return *holds;
    if (!IsTicket(ticket)) return false;
    // INSERT fails if the member already has a row, where REPLACE would hand the member over to
    // the new ticket.
    Run("INSERT INTO member_tickets VALUES (?, ?)", {member, Crypto::Sha256Hex(ticket)});
    return true;
}

std::optional<bool> Store::HoldsTicket(std::string_view member, std::string_view ticket) {
    const std::vector<Bytes> row = Run("SELECT ticket_hash FROM member_tickets WHERE member = ?", {member});
    if (row.empty()) return std::nullopt;
    return IsTicket(ticket) && Crypto::Sha256Hex(ticket) == row[0];
}

std::optional<std::string> Store::TicketHashOf(std::string_view member) {
    const std::vector<Bytes> row = Run("SELECT ticket_hash FROM member_tickets WHERE member = ?", {member});
    if (row.empty()) return std::nullopt;
    return std::string(row[0]);
}

void Store::LinkMember(std::string_view member, int64_t userId) {
    Run("REPLACE INTO members VALUES (?, ?)", {member, userId});
}

void Store::UnlinkMembersOf(int64_t userId) {
    Run("DELETE FROM members WHERE account = ?", {userId});
}

std::optional<Login> Store::FindLogin(std::string_view cookie) {
    const auto row =
        Run("SELECT member, last_request, last_reply FROM logins WHERE cookie_hash = ?", {Crypto::Sha256Hex(cookie)});
    return row.empty() ? std::nullopt : std::optional(Login{row[0], row[1], row[2]});
}

void Store::SaveLogin(std::string_view cookie, const Login& login) {
    Run("REPLACE INTO logins VALUES (?, ?, ?, ?)",
        {Crypto::Sha256Hex(cookie), login.member, login.lastRequest, login.lastReply});
}

std::vector<int64_t> Store::UserIds() {
    std::vector<int64_t> ids;
    // Run returns a single row, so the ids are joined into one text such as "100000001,100000002".
    // Without accounts the result is NULL, which arrives as an empty string and skips the loop.
    const std::vector<Bytes> row = Run("SELECT group_concat(id) FROM (SELECT id FROM accounts ORDER BY id)");
    if (row.empty()) return ids;
    for (std::string_view rest = row[0]; !rest.empty();) {
        // No comma follows the last id, so find gives npos; both minimums cut back to the end of
        // the text.
        const size_t comma = std::min(rest.find(','), rest.size());
        ids.push_back(std::stoll(std::string(rest.substr(0, comma))));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return ids;
}

void Store::DeleteLogin(std::string_view cookie) {
    Run("DELETE FROM logins WHERE cookie_hash = ?", {Crypto::Sha256Hex(cookie)});
}

std::vector<Bytes> Store::Run(const char* sql, std::initializer_list<Parameter> parameters) {
    const auto check = [this](int status) {
        if (status != SQLITE_OK && status != SQLITE_ROW && status != SQLITE_DONE)
            throw std::runtime_error(std::string("the account store failed: ") + sqlite3_errmsg(m_database.get()));
        return status;
    };
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(m_database.get(), sql, -1, &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);

    for (int index = 1; const Parameter& parameter : parameters) {
        // Text is bound as a blob, and SQLite never finds a blob equal to text, so keys must be
        // written and looked up the same way. SQLITE_STATIC makes no copy: the caller's strings
        // have to live until Run returns, as temporaries in the call do.
        if (const auto* bytes = std::get_if<std::string_view>(&parameter))
            check(sqlite3_bind_blob64(statement, index++, bytes->data(), bytes->size(), SQLITE_STATIC));
        else
            check(sqlite3_bind_int64(statement, index++, std::get<int64_t>(parameter)));
    }

    std::vector<Bytes> row;
    // One step completes a write, which leaves the row empty; further rows of a query are dropped.
    if (check(sqlite3_step(statement)) != SQLITE_ROW) return row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // The blob is fetched before its size, since fetching turns an integer into text and the
        // size must be that of the text. A NULL or empty column gives a null pointer, which a
        // string must not be built from.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        row.emplace_back(bytes ? bytes : "", sqlite3_column_bytes(statement, column));
    }
    return row;
}

}  // namespace sandbox
