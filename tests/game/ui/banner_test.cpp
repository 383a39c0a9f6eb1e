/*
 * Runs a small HTTP server on a thread of its own and lets UIBanner fetch pictures from it. The
 * server draws an SVG as wide as the number in the path, so the width of the target's texture
 * tells which picture arrived. Request counts and the caches directory then show whether an answer
 * came from the network or from disk, and what was kept.
 */
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/render/texture.h"
#include "engine/widgets/picture.h"
#include "game/assets/local_directory.h"
#include "game/ui/ui_banner.h"
#include "support/engine_fixture.h"

namespace {

class BannerTest : public EngineTest {
protected:
    // The order matters: the handlers are set first, the port is bound before the thread starts so
    // that m_port is known, and the wait for is_running keeps a test from fetching before the
    // server listens.
    BannerTest() {
        // One request for each connection, so that no idle connection holds up the server when it
        // is stopped.
        m_server.set_keep_alive_max_count(1);
        // A picture as wide as the folder's name says.
        m_server.Get(R"(/(\d+)/banner.svg)", [this](const httplib::Request& request, httplib::Response& response) {
            ++m_requests;
            m_queryKept = request.get_param_value("v") == "2" && request.has_param("time");
            const std::string picture = fmt::format(R"(<svg width="{}" height="8"><rect width="8" height="8"/></svg>)",
                                                    request.matches[1].str());
            // The broken answer still has a success status and an image type, so only its content
            // shows that it is no picture.
            response.set_content(m_broken ? "<html>sorry</html>" : picture, "image/svg+xml");
        });
        // A picture under an error status, as a host's own page for a refusal may be.
        m_server.Get(R"(/refused/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1].str());
            response.set_content(R"(<svg width="16" height="8"><rect width="8" height="8"/></svg>)", "image/svg+xml");
        });
        // The system picks a free port, which lets several test runs share a machine.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~BannerTest() override {
        // The thread sits in listen_after_bind until the server is stopped, so a join before the
        // stop would wait for ever.
        m_server.stop();
        m_thread.join();
    }

    // The width of what the target shows afterwards; 0 for nothing.
    int Fetch(std::string_view path) {
        UIBanner::Regist(fmt::format("http://127.0.0.1:{}{}", m_port, path), m_target, true);
        Step(3);
        return m_target->texture ? m_target->texture->Width() : 0;
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // The handlers write these on the server's threads while the test reads or sets them on its
    // own, hence the atomics.
    std::atomic<int> m_requests = 0;
    std::atomic<bool> m_queryKept = false;
    std::atomic<bool> m_broken = false;
    Handle<Picture> m_target = Spawn("Picture: {size: [200, 80]}")->Get<Picture>();
};

TEST_F(BannerTest, IsCachedByItsWholeAddress) {
    EXPECT_EQ(Fetch("/16/banner.svg"), 16);
    EXPECT_EQ(Fetch("/24/banner.svg"), 24);
    EXPECT_EQ(Fetch("/16/banner.svg"), 16);
    // Three fetches but two requests: the second 16 came from the cache. Both addresses end in
    // banner.svg, so a cache keyed by the file name alone would have given 16 for the 24.
    EXPECT_EQ(m_requests, 2);
    EXPECT_EQ(m_target->Object()->ChildCount(), 0) << "the loading icon has gone";
    for (const Files::Path& file : Files::List(LocalDirectory::CachesDirectoryPath()))
        EXPECT_EQ(file.parent_path(), "Banners");
}

TEST_F(BannerTest, WhatIsNoPictureIsNotCached) {
    m_broken = true;
    EXPECT_EQ(Fetch("/16/banner.svg"), 0);
    // No handler matches this path, so the server answers 404.
    EXPECT_EQ(Fetch("/absent"), 0);
    ASSERT_EQ(m_target->Object()->ChildCount(), 1) << "one loading icon stays";
    // The banner is 200 by 80, and the shorter side sets the square.
    EXPECT_EQ(m_target->Object()->Child(0)->Get<Picture>()->size, Vec2(80)) << "square, within the banner";
    EXPECT_TRUE(Files::List(LocalDirectory::CachesDirectoryPath()).empty());
    m_broken = false;
    EXPECT_EQ(Fetch("/16/banner.svg"), 16);
    EXPECT_EQ(m_target->Object()->ChildCount(), 0) << "the picture takes the loading icon's place";
}

// What comes with an error status is no banner, even where it is a picture, and it is not kept.
TEST_F(BannerTest, APictureUnderAnErrorStatusIsNotShown) {
    for (const int status : {400, 404, 503}) EXPECT_EQ(Fetch(fmt::format("/refused/{}", status)), 0) << status;
    EXPECT_TRUE(Files::List(LocalDirectory::CachesDirectoryPath()).empty());
    EXPECT_EQ(Fetch("/refused/200"), 16) << "the same picture with success is shown";
}

TEST_F(BannerTest, ADamagedCopyIsFetchedAgainWithTheAddressOwnQuery) {
    EXPECT_EQ(Fetch("/16/banner.svg?v=2"), 16);
    const Files::Path cache = LocalDirectory::CachesDirectoryPath();
    ASSERT_FALSE(Files::Write(cache / Files::List(cache).at(0), "damaged"));
    // The target still shows the first picture; without clearing it, a width of 16 would not prove
    // a second load.
    m_target->texture = nullptr;
    EXPECT_EQ(Fetch("/16/banner.svg?v=2"), 16);
    // One request for the first fetch and one because the cached copy could not be used. The query
    // flag is written anew by each request, so it speaks for the second.
    EXPECT_EQ(m_requests, 2);
    EXPECT_TRUE(m_queryKept);
}

}  // namespace
