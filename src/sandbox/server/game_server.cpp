/*
 * Turns one request into one reply, under a lock that admits one exchange at a time. The path
 * selects the action, the cookie finds the login with its member and account, and access is
 * checked before the action runs. The account and a sealed copy of the reply are then saved in the
 * same transaction, so a repeat of the login's last request gets that copy instead of a second
 * run. A throw anywhere before the commit skips it and ends as an error reply.
 */
#include "sandbox/server/game_server.h"

#include "engine/base/crypto.h"
#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "game/net/api/network_define.h"
#include "sandbox/server/catalog_pages.h"

namespace sandbox {
namespace {

constexpr std::size_t kCipherBlock = 16;

// The counter alone does not identify a request: it stands still after every refusal.
std::string Fingerprint(const GameServer::Request& request) {
    return Crypto::Sha256Hex(request.path + '\n' + request.session + request.body);
}

// A kept reply may hold a transfer code, so it is sealed with the cookie, which the store does not have.
std::string SealingKey(const std::string& cookie) {
    // The first 32 of the digest's 64 hex characters.
    return Crypto::Sha256Hex("reply:" + cookie).substr(0, 2 * kCipherBlock);
}

Bytes Seal(const Bytes& reply, const std::string& cookie) {
    const Bytes iv = Crypto::RandomBytes(kCipherBlock);
    // The fresh IV goes in front, where Unseal cuts off the first 16 bytes to get it back.
    return iv + Crypto::EncryptAesCbc(reply, SealingKey(cookie), iv);
}

// Throws on fewer than 16 bytes, which Handle turns into the general error reply.
Bytes Unseal(std::string_view sealed, const std::string& cookie) {
    return Crypto::DecryptAesCbc(sealed.substr(kCipherBlock), SealingKey(cookie), sealed.substr(0, kCipherBlock))
        .value();
}

// A player's action needs more than the cookie: the session must also name the user of the login's
// account.
bool IsAllowed(Access access, const Call& call, const Session& session) {
    if (access == Access::Player) return call.account && static_cast<int>(call.account->user.ID) == session.ID;
    return access == Access::Anyone || !call.member.empty();
}

}  // namespace

GameServer::GameServer(const std::filesystem::path& dataFolder, bool isSeeded, std::filesystem::path clockFile,
                       std::function<bool(int64_t user)> isConnected)
    : m_store(dataFolder / kAccountsFile),
      m_catalog(Catalog::Load()),
      m_isSeeded(isSeeded),
      m_clockFile(std::move(clockFile)),
      m_isConnected(std::move(isConnected)) {}

GameServer::Reply GameServer::Handle(const Request& request) {
    // Held while the action runs, so neither an action nor m_isConnected may call Handle again.
    const std::lock_guard lock(m_mutex);
    try {
        FollowClockFile();
        return Book(request);
    } catch (const Refusal& refusal) {
        return Refuse(refusal);
    } catch (const std::exception& error) {
        Log::Problem("sandbox: " + request.path + ": " + error.what());
        return Refuse({"リクエストを処理できませんでした。", Refusal::kMalformed});
    }
}

std::optional<std::string> GameServer::Page(std::string_view path) const {
    return CatalogPage(m_catalog, path);
}

void GameServer::FollowClockFile() const {
    if (m_clockFile.empty()) return;
    // Without a readable number the time stays as an earlier request left it.
    if (const std::optional<double> now = Parse::Double(Files::Read(m_clockFile).value_or(""))) Time::Simulate(*now);
}

GameServer::Reply GameServer::Book(const Request& request) {
    const Action* action = Action::Find(request.path);
    if (!action) throw Refusal{"この機能は現在ご利用いただけません。", Refusal::kNotServed};
    const auto session = MessagePack::Decode<Session>(request.session);

    Store::Transaction transaction(m_store);
    Call call{m_store, m_catalog, request.address, m_isSeeded, request.cookie};
    call.isConnected = &m_isConnected;
    const std::optional<Login> login = m_store.FindLogin(request.cookie);
    // A client that lost a reply sends the very same request again. Actions open to anyone are safe to repeat, and a
    // restarted client opens with the same ones as before, so their replies are never replayed.
    const std::string fingerprint = action->access == Access::Anyone ? "" : Fingerprint(request);
    if (login) {
        // Actions open to anyone store an empty fingerprint, so two of them would match here
        // without the first test.
        if (!fingerprint.empty() && fingerprint == login->lastRequest) return {Unseal(login->lastReply, call.cookie)};
        call.member = login->member;
        call.account = m_store.AccountOfMember(call.member);
    }
    if (!IsAllowed(action->access, call, session))
        throw Refusal{"ログイン情報を確認できませんでした。\r\nタイトルに戻ります。", Refusal::kSessionLost};

    // The action may change the call's member, account and cookie, so what follows reads them from
    // the call, not from the login.
    Reply reply{action->run(call, request.body)};
    if (call.account) {
        call.account->lastSeen = DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT);
        m_store.SaveAccount(*call.account);
    }
    if (call.cookie != request.cookie) {
        m_store.DeleteLogin(request.cookie);
        reply.newCookie = call.cookie;
    }
    // Sealed with the cookie it is stored under, since the next request brings that one.
    if (!call.member.empty()) m_store.SaveLogin(call.cookie, {call.member, fingerprint, Seal(reply.body, call.cookie)});
    transaction.Commit();
    return reply;
}

GameServer::Reply GameServer::Refuse(const Refusal& refusal) const {
    ResponseDataCommon reply;
    reply.RegistError(refusal.code);
    reply.RegistPopup(refusal.message);
    reply.SVR = ServerBlock(m_catalog);
    return {MessagePack::Encode(reply)};
}

}  // namespace sandbox
