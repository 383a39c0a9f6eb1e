#include "sandbox/server/host.h"

#include <httplib.h>

#include <map>
#include <stdexcept>
#include <thread>

#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/regex.h"
#include "engine/base/strings.h"
#include "game/net/api/network_define.h"
#include "sandbox/server/certificate.h"
#include "sandbox/server/game_server.h"

namespace sandbox {
namespace {

constexpr const char* kBinary = "application/octet-stream";
constexpr std::size_t kLargestRequest = 1 << 20;
constexpr int kThreads = 6;
constexpr int kNotFound = 404;
constexpr const char* kPageDate = "yyyy/MM/dd";

std::string CookiePrefix() {
    return std::string(NetworkDefine::kSessionCookieName) + '=';
}

std::string SessionCookie(const httplib::Request& request) {
    for (const std::string& piece : Strings::Split(request.get_header_value("Cookie"), ';'))
        if (const std::string cookie = Strings::Trim(piece); cookie.starts_with(CookiePrefix()))
            return cookie.substr(CookiePrefix().size());
    return {};
}

// Nothing when the name, which comes from outside, leads out of the folder.
std::optional<std::string> ReadInside(const Files::Path& folder, const std::string& name) {
    if (!Files::IsSafeRelativePath(name) || !Files::IsFile(folder / name)) return std::nullopt;
    return Files::Read(folder / name);
}

void ServeAsset(const Files::Path& folder, const std::string& name, httplib::Response& response) {
    if (const std::optional<std::string> bytes = ReadInside(folder, name))
        response.set_content(*bytes, kBinary);
    else
        response.status = kNotFound;
}

// A picture that a page or a banner names by its web address: web/pictures/NAME.
void ServePicture(const std::string& name, httplib::Response& response) {
    const Files::Path folder = Files::ContentFolder() / "sandbox" / "web" / "pictures";
    if (const std::optional<std::string> bytes = ReadInside(folder, name))
        response.set_content(*bytes, name.ends_with(".svg") ? "image/svg+xml" : "image/png");
    else
        response.status = kNotFound;
}

// A page is the fragment web/PATH.html, or one made from the catalogue, inside the shared layout.
void ServePage(const GameServer& game, std::string path, httplib::Response& response) {
    const Files::Path site = Files::ContentFolder() / "sandbox";
    if (path.ends_with('/')) path.pop_back();
    std::optional<std::string> fragment = game.Page(path);
    if (!fragment) fragment = ReadInside(site / "web", path + ".html");
    if (!fragment) {
        response.status = kNotFound;
        fragment = Files::Read(site / "not_found.html");
    }
    // The sample news is dated the day it is read on, by the sandbox's clock, rather than on a day long past.
    const std::string page = Strings::Replace(fragment.value(), "{{today}}", DateTime::Now().ToString(kPageDate));
    const std::string layout = Files::Read(site / "layout.html").value();
    response.set_content(Strings::Replace(layout, "{{page}}", page), "text/html; charset=utf-8");
}

}  // namespace

class Host::Listener {
public:
    Listener(Options options, const Certificate& certificate)
        : m_options(std::move(options)),
          m_game(m_options.dataFolder, m_options.isSeeded, m_options.clockFile, m_options.isConnected),
          m_server(certificate.file.c_str(), certificate.keyFile.c_str()) {
        if (!m_server.is_valid())
            throw std::runtime_error("cannot use " + certificate.file.string() +
                                     " and its key; delete them to get new ones");
        Configure();
        Route();
        Listen();
    }

    ~Listener() {
        m_server.stop();
        m_thread.join();
    }

    std::string Address() const { return fmt::format("https://{}:{}", m_options.host, m_options.port); }

private:
    void Configure() {
        m_server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        m_server.set_payload_max_length(kLargestRequest);
        // Without these two a request takes 37 ms and a stop 5 s.
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(1);
        // A client whose system settings offer a slower group first is asked again for one of these: a handshake
        // over P-384 took each side 2 ms of processor.
        SSL_CTX_set1_groups_list(m_server.ssl_context(), kKeyExchanges);
        // The library's default would let a second sandbox share the port.
        m_server.set_socket_options([](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
    }

    void Route() {
        m_server.Post(std::string(kApiPath) + "(.*)",
                      [this](const auto& request, auto& response) { ServeAction(request, response); });
        m_server.Get(std::string(kAssetPath) + "/(?:Android|Common)/(.*)", [this](const auto& request, auto& response) {
            ServeAsset(m_options.assetFolder, request.matches[1], response);
        });
        // Before the pages, which take every other path below the web folder.
        m_server.Get(std::string(kWebPath) + "pictures/([^/]+\\.(?:svg|png))",
                     [](const auto& request, auto& response) { ServePicture(request.matches[1], response); });
        m_server.Get(std::string(kWebPath) + "(.*)",
                     [this](const auto& request, auto& response) { ServePage(m_game, request.matches[1], response); });
        m_server.Get(kRoomServerPath, [this](const auto&, auto& response) {
            if (m_options.roomServer.empty())
                response.status = kNotFound;
            else
                response.set_content(m_options.roomServer, "text/plain");
        });
    }

    void Listen() {
        const int wanted = m_options.port;
        const std::string& host = m_options.host;
        if (wanted == 0) m_options.port = m_server.bind_to_any_port(host);
        if (wanted == 0 ? m_options.port < 0 : !m_server.bind_to_port(host, wanted))
            throw std::runtime_error(fmt::format("cannot listen on {}:{}", host, wanted));
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop before that would be lost.
        while (!m_server.is_running()) std::this_thread::yield();
    }

    // A client that came through a forwarded port or a proxy is sent on through it; one that names another host is
    // sent to the address this listens on.
    std::string AddressAsReached(const httplib::Request& request) const {
        static const Regex kLocalHost(R"(^(127\.0\.0\.1|localhost):\d{1,5}$)");
        const std::string host = request.get_header_value("Host");
        return kLocalHost.IsMatch(host) ? "https://" + host : Address();
    }

    void ServeAction(const httplib::Request& request, httplib::Response& response) {
        const GameServer::Reply reply =
            m_game.Handle({AddressAsReached(request), request.matches[1], SessionCookie(request),
                           request.get_file_value("ses").content, request.get_file_value("req").content});
        if (!reply.newCookie.empty())
            response.set_header("Set-Cookie", CookiePrefix() + reply.newCookie + "; Path=/; Secure; HttpOnly");
        response.set_content(reply.body, kBinary);
    }

    Options m_options;
    GameServer m_game;
    httplib::SSLServer m_server;
    std::thread m_thread;
};

Host::Host(Options options) {
    const Certificate certificate = Certificate::In(options.dataFolder, options.host);
    m_listener = std::make_unique<Listener>(std::move(options), certificate);
}

Host::~Host() = default;

std::string Host::Address() const {
    return m_listener->Address();
}

}  // namespace sandbox
