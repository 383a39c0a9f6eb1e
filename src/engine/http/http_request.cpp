#include "engine/http/http_request.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/base/strings.h"
#include "engine/device/settings.h"
#include "engine/http/url.h"
#include "engine/scene/frame.h"

namespace {

constexpr long kConnectSeconds = 30;
constexpr long kMaxRedirects = 8;
constexpr size_t kMaxBodySize = size_t{1} << 30;
constexpr int kLongestPollMilliseconds = 1000;
// The key exchanges offered, as the TLS library names them. The first one's key goes into the greeting; a system whose
// settings put P-384 first made that key, 25 times dearer than X25519's, for each connection, and a server that takes
// X25519 then asked again. The others stay for servers that take only those.
constexpr const char* kKeyExchanges = "X25519:P-256:P-384:P-521";

struct Header {
    std::string name;
    std::string value;
};

struct Reply {
    int code = 0;
    std::vector<Header> headers;
    std::string body;
    std::string error;
    std::string address;
};

// The TLS sessions of the servers that the exchanges spoke to, so that the next connection to one resumes its session
// instead of receiving, parsing and checking its certificates again. A session is resumed only by connections that
// trust the same authorities as the one that made it.
class Sessions {
public:
    Sessions() {
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, &m_mutexes);
        curl_share_setopt(
            m_share, CURLSHOPT_LOCKFUNC,
            +[](CURL*, curl_lock_data data, curl_lock_access, void* mutexes) { Of(mutexes, data).lock(); });
        curl_share_setopt(
            m_share, CURLSHOPT_UNLOCKFUNC,
            +[](CURL*, curl_lock_data data, void* mutexes) { Of(mutexes, data).unlock(); });
    }
    Sessions(const Sessions&) = delete;
    // Once no transfer uses them.
    ~Sessions() { curl_share_cleanup(m_share); }

    CURLSH* Share() const { return m_share; }

private:
    // One for each kind of data, which the library may lock one inside another.
    using Mutexes = std::array<std::mutex, CURL_LOCK_DATA_LAST>;
    static std::mutex& Of(void* mutexes, curl_lock_data data) {
        return (*static_cast<Mutexes*>(mutexes))[std::min<size_t>(data, CURL_LOCK_DATA_LAST - 1)];
    }

    CURLSH* const m_share = curl_share_init();
    Mutexes m_mutexes;
};

// The certificates of a "ca_file" setting, read once: the TLS library would read and parse the file anew for each
// connection, about a millisecond of the thread that does the transfers.
struct Authority {
    Authority() = default;
    Authority(const Authority&) = delete;
    ~Authority() {
        for (X509* certificate : certificates) X509_free(certificate);
    }

    std::vector<X509*> certificates;
    Sessions sessions;
};

// The authority of a file as it is now, read again once it changed; null when it holds no certificate that can be read,
// and the library then reads the file itself and reports that. Game thread only.
std::shared_ptr<const Authority> AuthorityOf(const std::string& path) {
    static auto& s_last = *new std::shared_ptr<const Authority>;
    static auto& s_text = *new std::string;
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) return nullptr;
    if (s_last && text == s_text) return s_last;
    s_last.reset();
    auto authority = std::make_shared<Authority>();
    BIO* bytes = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
    while (X509* certificate = PEM_read_bio_X509(bytes, nullptr, nullptr, nullptr))
        authority->certificates.push_back(certificate);
    BIO_free(bytes);
    ERR_clear_error();  // The end of the text reads as an error.
    if (authority->certificates.empty()) return nullptr;
    s_text = std::move(text);
    return s_last = std::move(authority);
}

// Into the store of a connection about to start, on the thread that does the transfers.
CURLcode AddAuthority(CURL*, void* context, void* authority) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    for (X509* certificate : static_cast<const Authority*>(authority)->certificates)
        X509_STORE_add_cert(store, certificate);
    ERR_clear_error();  // A certificate that the store holds already.
    return CURLE_OK;
}

// Those of connections that trust the system's authorities. Never destroyed, like the courier.
CURLSH* SystemSessions() {
    static Sessions& sessions = *new Sessions;
    return sessions.Share();
}

bool IsConnectionLost(CURLcode result) {
    return result == CURLE_GOT_NOTHING || result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR ||
           result == CURLE_PARTIAL_FILE || result == CURLE_HTTP2_STREAM;
}

// The library's side of a transfer. From Courier::Add until `ended`, the game touches only the atomic members.
struct Exchange {
    ~Exchange() {
        curl_easy_cleanup(easy);
        curl_mime_free(form);
        curl_slist_free_all(headerLines);
    }

    void Configure(const std::string& url, const std::vector<Header>& headers) {
        const bool secure = Strings::ToLower(url).starts_with("https:");
        curl_easy_setopt(easy, CURLOPT_URL, Strings::Replace(url, " ", "%20").c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_SSL_EC_CURVES, kKeyExchanges);
        if (const std::string& path = Settings::Get("ca_file"); path.empty()) {
            curl_easy_setopt(easy, CURLOPT_SHARE, SystemSessions());
        } else if ((authority = AuthorityOf(path))) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddAuthority);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, authority.get());
            curl_easy_setopt(easy, CURLOPT_SHARE, authority->sessions.Share());
        } else {
            curl_easy_setopt(easy, CURLOPT_CAINFO, path.c_str());
        }
        if (Url::IsLoopback(url)) curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);

        headerLines = curl_slist_append(headerLines, "Expect:");  // No extra round trip before a large body.
        for (const Header& header : headers) {
            headerLines = curl_slist_append(headerLines, (header.name + ": " + header.value).c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerLines);
        if (form) curl_easy_setopt(easy, CURLOPT_MIMEPOST, form);

        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mostBodyBytes));
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &incoming);
    }

    static size_t OnBody(char* bytes, size_t, size_t size, void* target) {
        Exchange& exchange = *static_cast<Exchange*>(target);
        std::string& body = exchange.incoming.body;
        if (body.size() + size > exchange.mostBodyBytes) {
            exchange.tooLong = true;
            return 0;
        }
        body.append(bytes, size);
        return size;
    }

    static size_t OnHeader(char* bytes, size_t, size_t size, void* target) {
        std::vector<Header>& received = static_cast<Reply*>(target)->headers;
        const std::string_view line(bytes, size);
        if (line.starts_with("HTTP/")) {
            received.clear();  // Those of a redirect.
        } else if (const size_t colon = line.find(':'); colon != line.npos) {
            received.push_back({std::string(line.substr(0, colon)), Strings::Trim(line.substr(colon + 1))});
        }
        return size;
    }

    void NoteProgress() {
        curl_off_t size = 0;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        if (size > 0) progress = std::min(static_cast<float>(incoming.body.size()) / size, 1.0f);
    }

    void End(CURLcode result) {
        if (tooLong || result == CURLE_FILESIZE_EXCEEDED)
            return Fail(fmt::format("the reply is longer than {} bytes", mostBodyBytes));
        if (result != CURLE_OK) {
            return Fail(errorText[0] ? errorText : curl_easy_strerror(result),
                        IsConnectionLost(result) ? HttpRequest::kConnectionLost : 0);
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        incoming.code = static_cast<int>(status);
        const char* address = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &address) == CURLE_OK && address)
            incoming.address = address;
        progress = 1;
        ended = true;
    }

    void Fail(std::string error, int code = 0) {
        incoming = {.code = code, .error = std::move(error)};
        ended = true;
    }

    CURL* easy = curl_easy_init();
    // What the connection trusts, and the sessions it may resume; they outlive the handle, which the destructor ends.
    std::shared_ptr<const Authority> authority;
    curl_mime* form = nullptr;
    curl_slist* headerLines = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    Reply incoming;
    std::size_t mostBodyBytes = kMaxBodySize;
    bool tooLong = false;

    std::atomic<float> progress = 0;
    std::atomic<bool> ended = false;
    std::atomic<bool> abandoned = false;
};

// Runs the exchanges. A TLS handshake takes much of a frame, so that is done on a thread, which lives only while there
// is work. In lockstep the frame waits for it.
class Courier {
public:
    // Never destroyed, because a request held by a static object may outlive any other static.
    static Courier& Instance() {
        static Courier& courier = *new Courier;
        return courier;
    }

    void Add(std::shared_ptr<Exchange> exchange) {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(exchange));
    }

    void Abandon(Exchange& exchange) {
        exchange.abandoned = true;
        curl_multi_wakeup(m_multi);
    }

    void WorkInBackground() {
        const std::lock_guard lock(m_mutex);
        if (m_waiting.empty()) return;
        if (std::exchange(m_threadIsWorking, true)) {
            curl_multi_wakeup(m_multi);
        } else {
            JoinThread();
            m_thread = std::thread(&Courier::Work, this);
        }
    }

    // Returns when every exchange has ended. The thread does the work all the same, so that a frame that waits for its
    // transfers costs the game's thread what a player's game pays for them, not the handshakes. The thread, idle by
    // then, is joined too, so that a process that forks between such frames leaves its child no thread to join.
    void WorkAndWait() {
        WorkInBackground();
        {
            std::unique_lock lock(m_mutex);
            m_idle.wait(lock, [this] { return !m_threadIsWorking; });
        }
        JoinThread();
    }

private:
    using Exchanges = std::vector<std::shared_ptr<Exchange>>;

    // The TLS library, started by m_multi, cleans up at exit too; handlers run in reverse, so the thread ends first.
    Courier() {
        std::atexit([] { Instance().Stop(); });
    }

    void Stop() {
        m_stopping = true;
        curl_multi_wakeup(m_multi);
        JoinThread();
    }

    void JoinThread() {
        if (m_thread.joinable()) m_thread.join();
    }

    void Work() {
        while (!m_stopping && StartWaiting()) {
            Advance();
            if (!m_running.empty()) curl_multi_poll(m_multi, nullptr, 0, kLongestPollMilliseconds, nullptr);
        }
        if (!m_stopping) return;
        const std::lock_guard lock(m_mutex);
        Idle();
    }

    // With m_mutex held.
    void Idle() {
        m_threadIsWorking = false;
        m_idle.notify_all();
    }

    // False when there is nothing left to do.
    bool StartWaiting() {
        Exchanges waiting;
        {
            const std::lock_guard lock(m_mutex);
            waiting.swap(m_waiting);
            if (waiting.empty() && m_running.empty()) {
                Idle();
                return false;
            }
        }
        for (const std::shared_ptr<Exchange>& exchange : waiting) {
            if (curl_multi_add_handle(m_multi, exchange->easy) == CURLM_OK)
                m_running.push_back(exchange);
            else
                exchange->Fail("the transfer could not start");
        }
        return true;
    }

    void Advance() {
        for (const std::shared_ptr<Exchange>& exchange : Exchanges(m_running)) {
            if (exchange->abandoned) Remove(exchange->easy);
        }
        int count = 0;
        curl_multi_perform(m_multi, &count);
        while (const CURLMsg* message = curl_multi_info_read(m_multi, &count)) {
            const CURLcode result = message->data.result;  // Removing frees the message.
            Remove(message->easy_handle)->End(result);
        }
        for (const std::shared_ptr<Exchange>& exchange : m_running) exchange->NoteProgress();
    }

    std::shared_ptr<Exchange> Remove(CURL* easy) {
        curl_multi_remove_handle(m_multi, easy);
        const auto found = std::ranges::find(m_running, easy, &Exchange::easy);
        std::shared_ptr<Exchange> exchange = std::move(*found);
        m_running.erase(found);
        return exchange;
    }

    CURLM* const m_multi = curl_multi_init();
    Exchanges m_running;  // belongs to whichever thread is working
    std::thread m_thread;
    std::atomic<bool> m_stopping = false;

    std::mutex m_mutex;  // guards these two
    Exchanges m_waiting;
    bool m_threadIsWorking = false;
    std::condition_variable m_idle;  // told when the thread has nothing left to do
};

// The transfers between Send and the frame that shows their end. Never destroyed, like the courier.
std::vector<HttpRequest::Transfer*>& Sent() {
    static auto& sent = *new std::vector<HttpRequest::Transfer*>;
    return sent;
}

}  // namespace

// The game's side, which changes only among a frame's answers.
struct HttpRequest::Transfer {
    enum class Stage { Unsent, Running, Done };

    explicit Transfer(std::string_view address) : url(address) {}

    ~Transfer() {
        if (stage != Stage::Running) return;
        Courier::Instance().Abandon(*exchange);
        std::erase(Sent(), this);
    }

    void Start() {
        stage = Stage::Running;
        Sent().push_back(this);
        if (!Url::IsWeb(url)) refusal = "not an http or https address";
        if (!refusal.empty()) return exchange->Fail(refusal);

        exchange->Configure(url, headers);
        Courier::Instance().Add(exchange);
        if (!Frame::IsLockstep()) Courier::Instance().WorkInBackground();
    }

    // Lets the game see how far the transfer has come.
    void Publish() {
        const bool ended = exchange->ended;
        progress = exchange->progress;
        if (!ended) return;
        reply = std::move(exchange->incoming);
        if (!reply.address.empty()) url = reply.address;
        stage = Stage::Done;
    }

    std::string url;
    std::vector<Header> headers;
    std::string refusal;
    Stage stage = Stage::Unsent;
    float progress = 0;
    Reply reply;
    const std::shared_ptr<Exchange> exchange = std::make_shared<Exchange>();
};

namespace {

using Stage = HttpRequest::Transfer::Stage;

void PollTransfers() {
    if (Sent().empty()) return;
    Frame::IsLockstep() ? Courier::Instance().WorkAndWait() : Courier::Instance().WorkInBackground();
    for (HttpRequest::Transfer* transfer : Sent()) transfer->Publish();
    std::erase_if(Sent(), [](const HttpRequest::Transfer* transfer) { return transfer->stage == Stage::Done; });
}

const FrameTask s_poll(FrameTask::Answers, &PollTransfers);

}  // namespace

HttpRequest::HttpRequest(std::string_view url) : m_transfer(std::make_unique<Transfer>(url)) {}
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() = default;

void HttpRequest::SetHeader(std::string_view name, std::string_view value) {
    constexpr std::string_view kLineEnders("\r\n\0", 3);
    if (name.find_first_of(kLineEnders) != name.npos || value.find_first_of(kLineEnders) != value.npos) {
        m_transfer->refusal = "a request header holds a line break";
        return;
    }
    std::erase_if(m_transfer->headers,
                  [&](const Header& header) { return Strings::EqualsIgnoringCase(header.name, name); });
    m_transfer->headers.push_back({std::string(name), std::string(value)});
}

void HttpRequest::AddFormBytes(std::string_view name, std::string_view bytes) {
    Exchange& exchange = *m_transfer->exchange;
    if (!exchange.form) exchange.form = curl_mime_init(exchange.easy);
    curl_mimepart* field = curl_mime_addpart(exchange.form);
    curl_mime_name(field, std::string(name).c_str());
    curl_mime_filename(field, (std::string(name) + ".dat").c_str());
    curl_mime_type(field, "application/octet-stream");
    curl_mime_data(field, bytes.empty() ? "" : bytes.data(), bytes.size());
}

void HttpRequest::LimitReply(std::size_t bytes) {
    m_transfer->exchange->mostBodyBytes = std::min(bytes, kMaxBodySize);
}

void HttpRequest::SetBody(std::string_view bytes, std::string_view contentType) {
    SetHeader("Content-Type", contentType);
    const Exchange& exchange = *m_transfer->exchange;
    curl_easy_setopt(exchange.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(exchange.easy, CURLOPT_COPYPOSTFIELDS, bytes.empty() ? "" : bytes.data());
}

void HttpRequest::Send() {
    if (m_transfer->stage != Stage::Unsent) throw std::logic_error("an HTTP request is sent only once");
    m_transfer->Start();
}

bool HttpRequest::IsDone() const {
    return m_transfer->stage == Stage::Done;
}

bool HttpRequest::IsError() const {
    return !Error().empty();
}

const std::string& HttpRequest::Error() const {
    return m_transfer->reply.error;
}

float HttpRequest::Progress() const {
    return m_transfer->progress;
}

int HttpRequest::ResponseCode() const {
    return m_transfer->reply.code;
}

const std::string& HttpRequest::Body() const {
    return m_transfer->reply.body;
}

std::string HttpRequest::ResponseHeader(std::string_view name) const {
    return Strings::Join(ResponseHeaders(name), ", ");
}

std::vector<std::string> HttpRequest::ResponseHeaders(std::string_view name) const {
    std::vector<std::string> values;
    for (const Header& header : m_transfer->reply.headers) {
        if (Strings::EqualsIgnoringCase(header.name, name)) values.push_back(header.value);
    }
    return values;
}

const std::string& HttpRequest::Address() const {
    return m_transfer->url;
}

namespace Http {

namespace {
std::optional<bool> s_simulatedReachability;
}  // namespace

void SimulateReachability(std::optional<bool> reachable) {
    s_simulatedReachability = reachable;
}

bool IsNetworkReachable() {
    if (s_simulatedReachability) return *s_simulatedReachability;
    if (Url::IsLoopback(Settings::Get("api_url"))) return true;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        reachable |= (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
    }
    freeifaddrs(interfaces);
    return reachable;
}

}  // namespace Http
