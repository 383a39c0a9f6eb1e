/*
 * Runs an HTTPS server inside the test process, on the loopback address, and sends it real
 * requests through HttpRequest. The fixture makes a new key and certificate for each test, points
 * the `ca_file` setting at that certificate and binds a free port. A test then adds its routes,
 * calls Serve and fetches the addresses that At builds. In lockstep one frame completes a request,
 * which Exchange relies on; two tests turn lockstep off to watch transfers between frames. The
 * link test at the end needs no server.
 */
#include "engine/http/http_request.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <openssl/pem.h>

#include <future>
#include <semaphore>
#include <thread>

#include "engine/base/files.h"
#include "engine/device/settings.h"
#include "engine/http/url.h"
#include "engine/scene/frame.h"

namespace {

using httplib::Request;
using httplib::Response;
using testing::HasSubstr;

// A self-signed certificate that names the host "localhost" only.
X509* LocalhostCertificate(EVP_PKEY* key) {
    // The caller owns the result and releases it with X509_free. The key stays the caller's too,
    // since the certificate takes a reference of its own to it.
    X509* certificate = X509_new();
    X509_NAME* name = X509_get_subject_name(certificate);
    // The name belongs to the certificate, so the entry is added in place and must not be freed
    // here. Using the same name as issuer is what makes the certificate its own authority.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    // The offsets are seconds from now, so the certificate holds from an hour ago until an hour
    // ahead.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    // Signing comes last because the signature covers the fields set above; a change after it
    // would make the certificate invalid.
    X509_sign(certificate, key, EVP_sha256());
    return certificate;
}

// Mode "w" empties a file that exists, so writing to a path again replaces its certificate.
// Freeing the BIO flushes and closes the file, which makes it complete for the next reader.
void WritePem(const std::string& path, X509* certificate) {
    BIO* file = BIO_new_file(path.c_str(), "w");
    PEM_write_bio_X509(file, certificate);
    BIO_free(file);
}

// An HTTPS server whose self-signed certificate names the host "localhost" only.
class Https : public testing::Test {
protected:
    Https() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = LocalhostCertificate(key);
        WritePem(CaFile(), certificate);
        m_server = std::make_unique<httplib::SSLServer>(certificate, key);
        // The server's TLS context holds references of its own, so the local ones can go.
        X509_free(certificate);
        EVP_PKEY_free(key);

        // One request for each connection makes every fetch shake hands anew. The tests of
        // sessions and of key exchange depend on that.
        m_server->set_keep_alive_max_count(1);
        m_server->Get("/hello",
                      [](const Request&, Response& response) { response.set_content("hello", "text/plain"); });
        // The port is bound before the server listens, so At can build addresses while a test is
        // still adding routes. The system picks a free port, which keeps tests running side by
        // side from colliding.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        // Tests change both this setting and lockstep, so the fixture sets them again before each
        // one.
        Settings::Set("ca_file", CaFile());
        Frame::SetLockstep(true);
    }

    // The thread must be joined while the server still exists, and destroying a std::thread that
    // is still joinable would end the process.
    ~Https() override { StopServing(); }

    // After the test has added its routes.
    void Serve() {
        // Returns only when the server reports that it runs, so a test neither sends to it nor
        // stops it before its loop has begun.
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running()) std::this_thread::yield();
    }

    // May be called twice: after the first join the thread is no longer joinable. A test that
    // stops the server early relies on this when the destructor calls it again.
    void StopServing() {
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }

    std::string CaFile() const { return m_folder.Path() / "ca.pem"; }

    std::string At(std::string_view path, std::string_view host = "localhost") const {
        return fmt::format("https://{}:{}{}", host, m_port, path);
    }

    // Holds in lockstep only: a sent request is not done until a frame runs, and that one frame
    // carries it to its end. The request is moved in and handed back, so the caller reads the
    // reply from the result.
    static HttpRequest Exchange(HttpRequest request) {
        request.Send();
        EXPECT_FALSE(request.IsDone());
        Frame::Step();
        EXPECT_TRUE(request.IsDone());
        return request;
    }

    static HttpRequest Get(std::string_view url) { return Exchange(HttpRequest(url)); }

    TemporaryFolder m_folder;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace

TEST_F(Https, ChecksCertificateAndHostName) {
    Serve();
    EXPECT_EQ(Get(At("/hello")).Body(), "hello");
    // The authority is trusted here, so only the mismatch between address and certificate name can
    // cause the error.
    EXPECT_THAT(Get(At("/hello", "127.0.0.1")).Error(), HasSubstr("host name"));

    Settings::Set("ca_file", "");
    const HttpRequest untrusted = Get(At("/hello"));
    EXPECT_THAT(untrusted.Error(), HasSubstr("certificate"));
    // Code 0 means that no HTTP reply came: the handshake failed before there was one.
    EXPECT_EQ(untrusted.ResponseCode(), 0);
}

// Connections resume the sessions of earlier ones, but only under the same authorities: a session that the server's
// own certificate opened is no way around a CA file that does not trust it, whether the file is another or was
// written over.
TEST_F(Https, ResumesSessionsOnlyUnderTheAuthoritiesThatOpenedThem) {
    Serve();
    // The first fetch leaves a session that the second, on a new connection, may resume.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Get(At("/hello")).Body(), "hello");

    // The second certificate carries the same host name but another key, so a refusal can only
    // come from the authority and not from the name.
    EVP_PKEY* otherKey = EVP_EC_gen("P-256");
    X509* other = LocalhostCertificate(otherKey);
    const std::string otherFile = m_folder.Path() / "other.pem";
    WritePem(otherFile, other);
    Settings::Set("ca_file", otherFile);
    EXPECT_THAT(Get(At("/hello")).Error(), HasSubstr("certificate"));

    Settings::Set("ca_file", CaFile());
    EXPECT_EQ(Get(At("/hello")).Body(), "hello");
    // The setting still holds the same path, and only the file's content changes. A session cache
    // that went by the path alone would miss this.
    WritePem(CaFile(), other);
    EXPECT_THAT(Get(At("/hello")).Error(), HasSubstr("certificate"));
    X509_free(other);
    EVP_PKEY_free(otherKey);
}

TEST_F(Https, FetchesOnlyWebAddressesAlsoThroughRedirects) {
    // Redirects to whatever address the query names, so one route serves all the cases below.
    m_server->Get("/to", [](const Request& request, Response& response) {
        response.set_redirect(request.get_param_value("url"));
    });
    Serve();
    const HttpRequest moved = Get(At("/to?url=/hello"));
    EXPECT_EQ(moved.Body(), "hello");
    // Address gives where the redirect led, and the headers are those of the last reply, which has
    // no Location.
    EXPECT_EQ(moved.Address(), At("/hello"));
    EXPECT_EQ(moved.ResponseHeader("Location"), "");

    EXPECT_THAT(Get("file://" + CaFile()).Error(), HasSubstr("not an http"));
    EXPECT_THAT(Get(At("/to?url=file://" + CaFile())).Error(), HasSubstr("Protocol"));
    // A redirect may not leave https for plain http either, though http is a web address.
    EXPECT_THAT(Get(At("/to?url=http://localhost/")).Error(), HasSubstr("Protocol"));
}

TEST_F(Https, PostsFormsAndKeepsNoCookies) {
    // Carries a copy of the request from the server's thread to the test's. A promise takes one
    // value only, so this route can be posted to once in the test.
    std::promise<Request> posted;
    m_server->Post("/post", [&](const Request& request, Response& response) {
        posted.set_value(request);
        response.status = 503;
        response.set_header("Set-Cookie", "a=1");
        response.set_header("Set-Cookie", "b=2");
        response.set_content("busy", "text/plain");
    });
    m_server->Get("/cookie", [](const Request& request, Response& response) {
        response.set_content("[" + request.get_header_value("Cookie") + "]", "text/plain");
    });
    Serve();

    // The length is given because the second byte is zero and would end a plain C string. The line
    // break and dashes resemble a multipart boundary, which the form encoding must carry through
    // unchanged.
    const std::string bytes("\x93\0\r\n--", 6);
    HttpRequest request(At("/post"));
    request.SetHeader("Cookie", "id=7");
    request.AddFormBytes("ses", bytes);
    // A field without bytes must still arrive as a file part; its file name is the field's name
    // with ".dat" added.
    request.AddFormBytes("req", {});
    request = Exchange(std::move(request));

    // A 503 is still a reply: IsError tells of a failed exchange, not of an HTTP status.
    ASSERT_FALSE(request.IsError()) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 503);
    EXPECT_EQ(request.Body(), "busy");
    // The lookup ignores case and joins repeated headers with a comma, in the order they came.
    EXPECT_EQ(request.ResponseHeader("set-cookie"), "a=1, b=2");

    const Request seen = posted.get_future().get();
    EXPECT_EQ(seen.get_header_value("Cookie"), "id=7");
    EXPECT_EQ(seen.get_file_value("ses").content, bytes);
    EXPECT_EQ(seen.get_file_value("req").filename, "req.dat");
    EXPECT_EQ(seen.get_file_value("req").content_type, "application/octet-stream");
    // Neither the cookies set by the 503 reply nor the one given by hand to the earlier request
    // may turn up here. The brackets show that the route itself answered.
    EXPECT_EQ(Get(At("/cookie")).Body(), "[]");

    HttpRequest smuggling(At("/hello"));
    // The line break would start a header of its own, so such a value must end the request in an
    // error.
    smuggling.SetHeader("Cookie", "a\r\nHost: elsewhere");
    EXPECT_TRUE(Exchange(std::move(smuggling)).IsError());
}

TEST_F(Https, AReplyLongerThanItsLimitIsAnError) {
    m_server->Get("/long", [](const Request& request, Response& response) {
        const std::string body(100'000, 'x');
        // The plain reply announces its length up front, while the chunked one does not, so there
        // the limit must be kept by counting what arrives. The provider holds a copy of the body
        // because it runs after the handler has returned.
        if (request.has_param("unannounced"))
            response.set_chunked_content_provider("text/plain", [body](size_t, httplib::DataSink& sink) {
                sink.write(body.data(), body.size());
                sink.done();
                return true;
            });
        else
            response.set_content(body, "text/plain");
    });
    Serve();
    for (const char* path : {"/long", "/long?unannounced=1"}) {
        SCOPED_TRACE(path);
        HttpRequest limited(At(path));
        // One byte below the body's 100,000, so the reply must be refused and none of it handed
        // out; the next request shows that a reply exactly as long as its limit passes.
        limited.LimitReply(99'999);
        const HttpRequest refused = Exchange(std::move(limited));
        EXPECT_EQ(refused.Error(), "the reply is longer than 99999 bytes");
        EXPECT_EQ(refused.ResponseCode(), 0);
        EXPECT_EQ(refused.Body(), "");

        HttpRequest enough(At(path));
        enough.LimitReply(100'000);
        EXPECT_EQ(Exchange(std::move(enough)).Body().size(), 100'000u);
    }
}

TEST_F(Https, ShowsProgressAndTellsADroppedConnectionFromARefusedOne) {
    std::promise<void> drop;
    // Shared, because the providers of two requests wait on it.
    const std::shared_future<void> dropped = drop.get_future();
    m_server->Get("/half", [&](const Request&, Response& response) {
        // Announces 8 bytes and sends 4, which gives a progress of 4 / 8 = 0.5. Returning false
        // then breaks the connection off with the reply incomplete.
        response.set_content_provider(8, "image/png", [&](size_t, size_t, httplib::DataSink& sink) {
            sink.write("half", 4);
            // Holds the connection open until the test has seen the half; otherwise the drop could
            // come before the progress is read.
            dropped.wait();
            return false;
        });
    });
    Serve();
    // In lockstep a single step would have to see the transfer to its end, which cannot come
    // before the test sets `drop`.
    Frame::SetLockstep(false);
    const auto stepUntil = [](auto condition) {
        // Gives up after a minute without reporting it; the checks after each call fail instead.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frame::Step();
        }
    };

    HttpRequest request(At("/half"));
    request.Send();
    auto abandoned = std::make_unique<HttpRequest>(At("/half"));
    abandoned->Send();
    stepUntil([&] { return request.Progress() > 0; });
    EXPECT_EQ(request.Progress(), 0.5f);
    EXPECT_FALSE(request.IsDone());

    // Destroyed while its transfer is still under way, which must not disturb the other request to
    // the same route.
    abandoned.reset();
    drop.set_value();
    stepUntil([&] { return request.IsDone(); });
    EXPECT_EQ(request.ResponseCode(), HttpRequest::kConnectionLost);
    EXPECT_EQ(request.Body(), "");

    // Comes after `drop` is set, since the server's thread cannot finish while a provider waits.
    // With nothing listening, the next connection is refused and gives 0, unlike the loss in
    // mid-reply above.
    StopServing();
    Frame::SetLockstep(true);
    const HttpRequest refused = Get(At("/hello"));
    EXPECT_TRUE(refused.IsError());
    EXPECT_EQ(refused.ResponseCode(), 0);
}

TEST_F(Https, OutsideLockstepTransfersNeedNoFramesButEndOnlyInOne) {
    std::counting_semaphore<> arrived(0);
    m_server->Get("/count", [&](const Request&, Response& response) {
        response.set_content("counted", "text/plain");
        arrived.release();
    });
    Serve();
    Frame::SetLockstep(false);

    // The second round finds the thread of the first one ended.
    for (int round = 0; round < 2; ++round) {
        std::vector<HttpRequest> requests;
        // The vector grows as it fills and relocates requests already sent, so a request must
        // survive being moved during its transfer.
        for (int i = 0; i < 4; ++i) requests.emplace_back(At("/count")).Send();
        // No frame has run yet, so four arrivals prove that the requests travel without one. The
        // check after it shows that they are still not done.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(arrived.try_acquire_for(std::chrono::seconds(30)));
        EXPECT_TRUE(std::ranges::none_of(requests, &HttpRequest::IsDone));

        while (!std::ranges::all_of(requests, &HttpRequest::IsDone)) Frame::Step();
        for (const HttpRequest& request : requests) EXPECT_EQ(request.Body(), "counted");
    }
}

// The group of the first key share in each greeting the server received: a second greeting is the client asked again.
TEST_F(Https, PutsTheQuickKeyExchangeFirstAndStillTakesTheOthers) {
    // Static because OpenSSL takes a plain function pointer here, and a lambda that captures
    // cannot become one.
    static std::vector<int> greetings;
    SSL_CTX_set_client_hello_cb(
        m_server->ssl_context(),
        [](SSL* tls, int*, void*) {
            const unsigned char* share = nullptr;
            std::size_t size = 0;
            // The extension starts with the two-byte length of its list, then the first share's
            // group, high byte first: bytes 0x00 0x1d at positions 2 and 3 give 0x1d. Four bytes
            // are needed to read that far.
            if (SSL_client_hello_get0_ext(tls, TLSEXT_TYPE_key_share, &share, &size) == 1 && size >= 4)
                greetings.push_back(share[2] << 8 | share[3]);
            return SSL_CLIENT_HELLO_SUCCESS;
        },
        nullptr);
    Serve();
    constexpr int kX25519 = 0x1d, kP384 = 0x18;
    const struct {
        const char* serverTakes;
        std::vector<int> greetings;
    } cases[] = {
        {"X25519:P-256", {kX25519}},
        {"P-384", {kX25519, kP384}},
    };
    // A server that takes X25519 accepts the first share, which makes one greeting. One that takes
    // only P-384 asks for another share, so the client greets twice, the second time with P-384.
    for (const auto& [serverTakes, expected] : cases) {
        SCOPED_TRACE(serverTakes);
        greetings.clear();
        ASSERT_EQ(SSL_CTX_set1_groups_list(m_server->ssl_context(), serverTakes), 1);
        EXPECT_EQ(Get(At("/hello")).Body(), "hello");
        EXPECT_EQ(greetings, expected);
    }
}

TEST(Url, ResolvesLinks) {
    // The base's folder is /news/, so "../b.html" climbs to the root. A query replaces the old
    // one, a fragment keeps it, and a link starting with two slashes keeps only the scheme.
    const std::pair<const char*, const char*> cases[] = {
        {"../b.html", "https://a.example/b.html"},
        {"?page=2", "https://a.example/news/1?page=2"},
        {"#top", "https://a.example/news/1?x#top"},
        {"//b.example/", "https://b.example/"},
    };
    for (const auto& [link, expected] : cases) EXPECT_EQ(Url::Resolve("https://a.example/news/1?x", link), expected);
}
