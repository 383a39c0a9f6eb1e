#include "engine/http/http_request.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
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
constexpr int kLockstepPollMilliseconds = 50;

struct Header {
    std::string name;
    std::string value;
};

struct Reply {
    int code = 0;
    std::vector<Header> headers;
    std::string body;
    std::string error;
};

// The transfers between Send and the frame that shows their end.
struct Pool {
    CURLM* multi = curl_multi_init();
    std::vector<HttpRequest::Transfer*> sent;
};

// Never destroyed, because a request held by a static object may outlive any other static.
Pool& ThePool() {
    static Pool& pool = *new Pool;
    return pool;
}

bool IsConnectionLost(CURLcode result) {
    return result == CURLE_GOT_NOTHING || result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR ||
           result == CURLE_PARTIAL_FILE || result == CURLE_HTTP2_STREAM;
}

}  // namespace

struct HttpRequest::Transfer {
    enum class Stage { Unsent, Running, Ended, Done };

    explicit Transfer(std::string_view address) : url(address) {}

    ~Transfer() {
        if (stage == Stage::Running) curl_multi_remove_handle(ThePool().multi, easy);
        std::erase(ThePool().sent, this);
        curl_easy_cleanup(easy);
        curl_mime_free(form);
        curl_slist_free_all(headerLines);
    }

    void Start() {
        ThePool().sent.push_back(this);
        if (!Url::IsWeb(url)) refusal = "not an http or https address";
        if (refusal.empty()) {
            Configure();
            if (curl_multi_add_handle(ThePool().multi, easy) != CURLM_OK) refusal = "the transfer could not start";
        }
        incoming.error = refusal;
        stage = refusal.empty() ? Stage::Running : Stage::Ended;
    }

    void Configure() {
        const bool secure = Strings::ToLower(url).starts_with("https:");
        curl_easy_setopt(easy, CURLOPT_URL, Strings::Replace(url, " ", "%20").c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (const std::string& authority = Settings::Get("ca_file"); !authority.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, authority.c_str());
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

        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &incoming);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &incoming);
    }

    static size_t OnBody(char* bytes, size_t, size_t size, void* target) {
        std::string& body = static_cast<Reply*>(target)->body;
        if (body.size() + size > kMaxBodySize) return 0;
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

    void End(CURLcode result) {
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            incoming.code = static_cast<int>(status);
        } else {
            incoming = {.code = IsConnectionLost(result) ? kConnectionLost : 0,
                        .error = errorText[0] ? errorText : curl_easy_strerror(result)};
        }
        curl_multi_remove_handle(ThePool().multi, easy);
        stage = Stage::Ended;
    }

    // Lets the game see how far the transfer has come.
    void Publish() {
        if (stage == Stage::Running) {
            curl_off_t size = 0;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
            if (size > 0) progress = std::min(static_cast<float>(incoming.body.size()) / size, 1.0f);
            return;
        }
        reply = std::move(incoming);
        if (reply.error.empty()) {
            progress = 1;
            const char* address = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &address) == CURLE_OK && address) url = address;
        }
        stage = Stage::Done;
    }

    std::string url;
    std::vector<Header> headers;
    std::string refusal;
    Stage stage = Stage::Unsent;
    float progress = 0;
    Reply incoming;
    Reply reply;

    CURL* easy = curl_easy_init();
    curl_mime* form = nullptr;
    curl_slist* headerLines = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

using Stage = HttpRequest::Transfer::Stage;

// Does what can be done without waiting. True while a transfer is still running.
bool Advance() {
    Pool& pool = ThePool();
    if (pool.sent.empty()) return false;
    int running = 0;
    curl_multi_perform(pool.multi, &running);
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(pool.multi, &queued)) {
        HttpRequest::Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        transfer->End(message->data.result);
    }
    return running > 0;
}

void AwaitActivity(int milliseconds) {
    curl_multi_poll(ThePool().multi, nullptr, 0, milliseconds, nullptr);
}

void PollTransfers() {
    while (Advance() && Frame::IsLockstep()) AwaitActivity(kLockstepPollMilliseconds);
    std::vector<HttpRequest::Transfer*>& sent = ThePool().sent;
    for (HttpRequest::Transfer* transfer : sent) transfer->Publish();
    std::erase_if(sent, [](const HttpRequest::Transfer* transfer) { return transfer->stage == Stage::Done; });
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
    if (!m_transfer->form) m_transfer->form = curl_mime_init(m_transfer->easy);
    curl_mimepart* field = curl_mime_addpart(m_transfer->form);
    curl_mime_name(field, std::string(name).c_str());
    curl_mime_filename(field, (std::string(name) + ".dat").c_str());
    curl_mime_type(field, "application/octet-stream");
    curl_mime_data(field, bytes.empty() ? "" : bytes.data(), bytes.size());
}

void HttpRequest::SetBody(std::string_view bytes, std::string_view contentType) {
    SetHeader("Content-Type", contentType);
    curl_easy_setopt(m_transfer->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(m_transfer->easy, CURLOPT_COPYPOSTFIELDS, bytes.empty() ? "" : bytes.data());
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

bool IsNetworkReachable() {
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

void IdleUntil(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    while (Advance()) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) break;
        AwaitActivity(static_cast<int>(left));
    }
    std::this_thread::sleep_until(deadline);
}

}  // namespace Http
