#include "support/fault_proxy.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/base/message_pack.h"
#include "engine/base/regex.h"
#include "engine/base/strings.h"
#include "game/net/schema/response.h"
#include "sandbox/server/certificate.h"
#include "sandbox/server/host.h"

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

using Context = std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)>;
using TlsSession = std::unique_ptr<SSL_SESSION, void (*)(SSL_SESSION*)>;

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

int NewSocket() {
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Owns the socket. A peer that goes away shows as a short read.
class Connection {
public:
    // A client that passes the session of an earlier connection resumes it.
    Connection(const Context& context, int socket, int (*handshake)(SSL*), SSL_SESSION* resumed = nullptr)
        : m_socket(socket), m_tls(SSL_new(context.get())) {
        const int yes = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        SSL_set_fd(m_tls, socket);
        if (resumed) SSL_set_session(m_tls, resumed);
        handshake(m_tls);
    }
    ~Connection() {
        SSL_shutdown(m_tls);
        SSL_free(m_tls);
        close(m_socket);
    }

    // Null until the peer has sent a ticket, which it does before its first reply.
    TlsSession ResumableSession() const {
        TlsSession session(SSL_get1_session(m_tls), SSL_SESSION_free);
        if (session && !SSL_SESSION_is_resumable(session.get())) session.reset();
        return session;
    }

    void Write(std::string_view bytes) {
        if (!bytes.empty()) SSL_write(m_tls, bytes.data(), static_cast<int>(bytes.size()));
    }

    // One request or reply; empty when it does not come whole.
    std::string ReadMessage() {
        std::string message;
        while (message.find(kHeadEnd) == message.npos)
            if (!ReadMore(message)) return {};
        const std::size_t headSize = message.find(kHeadEnd) + kHeadEnd.size();
        static const Regex kLength(R"(content-length: (\d+))");
        const auto length = kLength.Match(Strings::ToLower(message.substr(0, headSize)));
        while (!length.empty() && message.size() < headSize + std::stoul(length[1]))
            if (!ReadMore(message)) return {};
        return message;
    }

private:
    bool ReadMore(std::string& message) {
        char buffer[16384];
        const int size = SSL_read(m_tls, buffer, sizeof buffer);
        message.append(buffer, std::max(size, 0));
        return size > 0;
    }

    int m_socket;
    SSL* m_tls;
};

}  // namespace

struct FaultProxy::State {
    void Serve() {
        for (int socket; (socket = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            Connection client(asServer, socket, SSL_accept);
            const std::string request = client.ReadMessage();
            if (request.empty()) continue;
            const auto forward = [&] { return Forward(request); };
            const Fault fault = Record(request);
            client.Write(fault ? fault(forward) : forward());
        }
    }

    // Gives the fault that is due, if any.
    Fault Record(const std::string& request) {
        const std::size_t headSize = request.find(kHeadEnd);
        const std::string head = request.substr(0, headSize);
        const std::string path = Strings::Split(Strings::Split(head, ' ').at(1), '?').at(0);
        const std::lock_guard lock(mutex);
        exchanges.push_back({path, head, request.substr(headSize + kHeadEnd.size())});
        const auto due = std::ranges::find_if(faults, [&](const auto& entry) { return path.ends_with(entry.first); });
        if (due == faults.end()) return nullptr;
        Fault fault = std::move(due->second);
        faults.erase(due);
        return fault;
    }

    std::string Forward(const std::string& request) {
        const int socket = NewSocket();
        const sockaddr_in address = Loopback(sandboxPort);
        const bool connected = connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // Resuming the last session spares both ends the certificate and its signature: the handshakes took a third
        // of a proxied test's processor time.
        Connection sandbox(asClient, socket, SSL_connect, connected ? lastSession.get() : nullptr);
        if (!connected) return {};
        sandbox.Write(request);
        std::string reply = sandbox.ReadMessage();
        if (TlsSession session = sandbox.ResumableSession()) lastSession = std::move(session);
        return reply;
    }

    Context asServer{SSL_CTX_new(TLS_server_method()), SSL_CTX_free};
    Context asClient{SSL_CTX_new(TLS_client_method()), SSL_CTX_free};
    TlsSession lastSession{nullptr, SSL_SESSION_free};  // touched by the serving thread only
    int listener = NewSocket();
    int port = 0;
    int sandboxPort = 0;
    std::thread thread;

    std::mutex mutex;
    std::vector<std::pair<std::string, Fault>> faults;
    std::vector<Exchange> exchanges;
};

std::string FaultProxy::Exchange::Request() const {
    const std::size_t start = body.find("\r\n\r\n", body.find("name=\"req\"")) + 4;
    return body.substr(start, body.rfind("\r\n--") - start);
}

FaultProxy::Fault FaultProxy::Drop() {
    return [](const auto&) { return std::string(); };
}

FaultProxy::Fault FaultProxy::Answer(std::string body, int status, std::string header) {
    if (!header.empty()) header += "\r\n";
    return [=](const auto&) {
        return fmt::format("HTTP/1.1 {} Made Up\r\n{}Connection: close\r\nContent-Length: {}\r\n\r\n{}", status, header,
                           body.size(), body);
    };
}

FaultProxy::Fault FaultProxy::Refusal(const char* message, int error) {
    ResponseDataCommon reply{.ERR = error};
    reply.RegistPopup(message);
    return Answer(MessagePack::Encode(reply));
}

FaultProxy::Fault FaultProxy::CutReply() {
    return [](const auto& forward) {
        const std::string reply = forward();
        return reply.substr(0, (reply.find(kHeadEnd) + kHeadEnd.size() + reply.size()) / 2);
    };
}

FaultProxy::Fault FaultProxy::GarbleReply() {
    return [](const auto& forward) {
        std::string reply = forward();
        if (!reply.empty()) std::fill(reply.begin() + reply.find(kHeadEnd) + kHeadEnd.size(), reply.end(), '\xc1');
        return reply;
    };
}

FaultProxy::FaultProxy(const std::string& sandboxAddress, const std::filesystem::path& sandboxFolder)
    : m_state(std::make_unique<State>()) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto certificate = sandbox::Certificate::In(sandboxFolder, "127.0.0.1");
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    auto* const name = reinterpret_cast<sockaddr*>(&address);
    // The sandbox's quick key exchanges on both sides, whatever the system prefers.
    if (SSL_CTX_use_certificate_file(m_state->asServer.get(), certificate.file.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_state->asServer.get(), certificate.keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_set1_groups_list(m_state->asServer.get(), sandbox::kKeyExchanges) != 1 ||
        SSL_CTX_set1_groups_list(m_state->asClient.get(), sandbox::kKeyExchanges) != 1 ||
        bind(m_state->listener, name, size) != 0 || listen(m_state->listener, SOMAXCONN) != 0 ||
        getsockname(m_state->listener, name, &size) != 0)
        throw std::runtime_error("the proxy cannot start");
    m_state->port = ntohs(address.sin_port);
    m_state->sandboxPort = std::stoi(sandboxAddress.substr(sandboxAddress.rfind(':') + 1));
    m_state->thread = std::thread(&State::Serve, m_state.get());
}

FaultProxy::~FaultProxy() {
    shutdown(m_state->listener, SHUT_RDWR);
    m_state->thread.join();
    close(m_state->listener);
}

std::string FaultProxy::ApiUrl() const {
    return fmt::format("https://127.0.0.1:{}{}", m_state->port, sandbox::kApiPath);
}

std::string FaultProxy::WebUrl() const {
    return fmt::format("https://127.0.0.1:{}/web", m_state->port);
}

void FaultProxy::Spoil(std::string pathEnd, Fault fault, int times) {
    const std::lock_guard lock(m_state->mutex);
    m_state->faults.insert(m_state->faults.end(), times, {pathEnd, fault});
}

std::vector<FaultProxy::Exchange> FaultProxy::Exchanges(std::string_view pathEnd) const {
    const std::lock_guard lock(m_state->mutex);
    std::vector<Exchange> found = m_state->exchanges;
    std::erase_if(found, [&](const Exchange& exchange) { return !exchange.path.ends_with(pathEnd); });
    return found;
}
