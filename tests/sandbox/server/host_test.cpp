/*
 * Checks the sandbox server through its network side: how it answers broken requests, which files
 * and pages it hands out, where it listens and how it keeps its data folder. The tests work on the
 * process that the fixture holds in m_sandbox, and two of them start a further server in a folder
 * of its own. Client settings such as web_url and ca_file are set before the URLs and requests
 * that depend on them. Expected pictures, gacha names and chances are worked out from the content
 * files and the catalogue, not written into the tests.
 */
#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "engine/base/regex.h"
#include "engine/base/strings.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/net/api/network_define.h"
#include "game/social/ranking_ui_manager.h"
#include "play/script.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/certificate.h"
#include "sandbox/server/host.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

using sandbox::Refusal;

class Host : public SandboxTest {
protected:
    // Hands back the finished request whatever its outcome, so that a test can look at the body,
    // the response code or the error. Success is not checked here, because several tests expect a
    // 404.
    static HttpRequest Get(const std::string& url) {
        HttpRequest http(url);
        Complete(http);
        return http;
    }
};

TEST_F(Host, MalformedAndUnknownRequestsGetAnErrorWithADialog) {
    Device device = NewPlayer();
    // Decodes just the part that replies have in common, so it works whichever path was asked. It
    // also checks the first popup, so an error without a dialog fails even when its code is right.
    const auto errorOf = [](const Bytes& bytes) {
        const auto reply = MessagePack::Decode<ResponseDataCommon>(bytes);
        EXPECT_TRUE(reply.POP[0]->IsDialog());
        return reply.ERR;
    };
    // The empty body here would be malformed on a served path, as the loop below shows, so the
    // path has to be judged before the body.
    EXPECT_EQ(errorOf(device.Post("home/no/Such", "")), Refusal::kNotServed);
    // In MessagePack terms: no data at all, a bare nil, a byte the format leaves unused, an array
    // of two that ends after its first element, and an array that claims 4294967295 elements and
    // holds none. The last must be refused without making room for the claimed count.
    for (const char* body : {"", "\xc0", "\xc1", "\x92\xa1x", "\xdd\xff\xff\xff\xff"})
        EXPECT_EQ(errorOf(device.Post("home/salon/Choose", body)), Refusal::kMalformed);

    // Built by hand rather than through the device, to send a JSON body where the server expects a
    // form.
    HttpRequest formless(m_sandbox.Address() + sandbox::kApiPath + "title/server/Info");
    formless.SetBody("{}", "application/json");
    Complete(formless);
    EXPECT_EQ(errorOf(formless.Body()), Refusal::kMalformed);
    // The refusals must not have cost the device its session: its next ordinary request succeeds.
    EXPECT_EQ(device.Send<APIComWealthInfo>().ERR, 0);
}

TEST_F(Host, ServesThePackedFilesAndNothingOutsideThem) {
    const std::string base = NewDevice().Send<APITitleServerStatus>().API->URL->ASS + "/Android/";
    // The listed path is relative to the asset folder, so it serves both as the end of the URL and
    // as the end of the path on disk. An empty folder fails the test here, at the first element.
    const Files::Path file = Files::List(SandboxProcess::AssetFolder()).at(0);
    EXPECT_EQ(Get(base + file.string()).Body(), Files::Read(SandboxProcess::AssetFolder() / file));

    const std::string key = (DataFolder() / "sandbox/key.pem").string();
    // The slashes are percent-encoded so that the dots reach the server instead of being resolved
    // on the way. The full path of the key matters because joining an absolute path to a folder
    // with std::filesystem drops the folder. The empty name asks for the folder itself, which must
    // not be listed.
    for (const std::string& name :
         List<std::string>{"..%2FCMakeCache.txt", "%2e%2e%2fCMakeCache.txt", key, "", "missing"})
        EXPECT_EQ(Get(base + name).ResponseCode(), 404) << name;
    EXPECT_EQ(Get(m_sandbox.Address() + "/web/..%2Flayout").ResponseCode(), 404);
    for (const char* picture : {"..%2F..%2Fcatalog.yaml", "..%2Fnews.svg", "missing.svg", "banner_festival.yaml"})
        EXPECT_EQ(Get(m_sandbox.Address() + "/web/pictures/" + picture).ResponseCode(), 404) << picture;
}

TEST_F(Host, EveryPageThatTheGameOpensAndEveryLinkOnItExists) {
    using namespace URLDefine;
    Settings::Set("web_url", m_sandbox.Address() + "/web");
    List<std::string> pages{csINFO(),
                            csSUPPORT(),
                            csTAKEOVER(),
                            csPLAYGUIDE(),
                            csENHANCEMENT(),
                            csLAW_TERMS(),
                            csSELLEMENT(),
                            csTRANSACTION_LAW(),
                            csPRIVACY_POLICY(),
                            csRANDOM_POLICY(),
                            csGACHA_LINEUP(),
                            csHOWTO_TREASURE(),
                            csSYSTEM_REQUIREMENTS(),
                            GetContactUsURL()};
    const std::string web = NewDevice().Send<APITitleServerStatus>().API->URL->WEB;
    // The ranking rules have no function in URLDefine, so their addresses are put together from
    // the web address the server reports, the name for the kind and the ending 01.
    for (const auto kind : {Ranking::eRankingType::MonthlyContribute, Ranking::eRankingType::MonthlyAlchemist})
        pages.Add(web + RankingUIManager::RuleURLName(kind) + "01");
    const auto banners = NewPlayer().Send<APIComBannerInfo>({BannerCategory::HOME}).API->bannerList;
    ASSERT_FALSE(banners.empty());
    for (const Ref<ShopBanner>& banner : banners) {
        pages.Add(banner->URL);
        const std::string picture = banner->IMG;
        // A banner's picture is either a full https address or the bare name of an SVG in the
        // banner bundle. A bare name cannot be fetched, so the file is looked up on disk.
        if (!picture.starts_with("https://")) {
            EXPECT_TRUE(Files::IsFile(Files::ContentFolder() / "bundles/Banner/01_Home" / (picture + ".svg")));
            continue;
        }
        // A picture on the web pages is served as it lies there.
        const std::string name = picture.substr(picture.rfind('/') + 1);
        EXPECT_EQ(Get(picture).Body(), Files::Read(Files::ContentFolder() / "sandbox/web/pictures" / name)) << picture;
    }

    // The list grows while it is walked, so the loop goes by index and asks for the count again on
    // each round. Links found on a page are thereby visited too, and the check for known addresses
    // ends the walk when pages link to each other.
    for (int i = 0; i < pages.Count(); ++i) {
        const HttpRequest page = Get(pages[i]);
        EXPECT_EQ(page.ResponseCode(), 200) << pages[i];
        // A match runs from /web/ up to the next double quote: href="/web/a" yields /web/a, to
        // which the server's address is then added.
        for (const std::string& link : Regex(R"(/web/[^"]*)").Matches(page.Body()))
            if (!pages.Contains(m_sandbox.Address() + link)) pages.Add(m_sandbox.Address() + link);
    }
}

// A new player reads the news on the day the sandbox's clock shows, in a real run today's, not on the sample's own day.
TEST_F(Host, TheNewsIsDatedByTheSandboxsClock) {
    // Noon UTC is 21:00 in Japan, so the date is 20 November in both time zones.
    const SandboxProcess later(DataFolder() / "later", SandboxProcess::kDefaultSeed, "2026-11-20T12:00:00Z");
    // The second server has its own certificate, which the client must be told of before it
    // connects.
    Settings::Set("ca_file", (DataFolder() / "later/ca.pem").string());
    Settings::Set("web_url", later.Address() + "/web");
    const std::string news = Get(URLDefine::csINFO()).Body();
    EXPECT_THAT(news, testing::HasSubstr("<div class=\"date\">2026/11/20</div>"));
    EXPECT_THAT(news, testing::Not(testing::HasSubstr("2024/04/01")));
    // Double braces left in the page would be a placeholder that was not filled in.
    EXPECT_THAT(news, testing::Not(testing::HasSubstr("{{")));
}

TEST_F(Host, TheGachaPagesShowEachGachaOfTheCatalogueWithItsPrizesAndTheirChances) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    Settings::Set("web_url", m_sandbox.Address() + "/web");
    const std::string lineup = Get(URLDefine::csGACHA_LINEUP()).Body();
    const std::string rates = Get(URLDefine::csRANDOM_POLICY()).Body();
    EXPECT_THAT(lineup, testing::Not(testing::HasSubstr("ありません")));
    const sandbox::Catalog catalog = sandbox::Catalog::Load();
    int gachas = 0;
    for (const Ref<GachaInfo>& category : catalog.gachaCategories) {
        for (const Ref<GachaInfo::Data>& gacha : category->LIST) {
            ++gachas;
            EXPECT_THAT(lineup, testing::HasSubstr("<h2>" + std::string(gacha->NAME) + "</h2>"));
            EXPECT_THAT(rates, testing::HasSubstr("<h2>" + std::string(gacha->NAME) + "</h2>"));
        }
    }
    // Without this, a catalogue with no gachas would pass, since the loops would check nothing.
    EXPECT_GE(gachas, 2);
    for (const Ref<sandbox::GachaPool>& pool : catalog.gachaPools) {
        // A chance is the prize's weight as a share of its whole pool, so the total has to be
        // complete before the first row is checked. Weights 1 and 2 give a total of 3 and the
        // texts 33.33% and 66.67%. Starting from 100.0 keeps the division from being done in
        // integers.
        int total = 0;
        for (const Ref<sandbox::GachaPrize>& prize : pool->PRIZES) total += prize->WEIGHT;
        for (const Ref<sandbox::GachaPrize>& prize : pool->PRIZES) {
            // DF is looked up among the characters or the items, depending on CHR.
            const std::string name = prize->CHR > 0 ? std::string(MasterData::Chara->Find(prize->DF)->NAME)
                                                    : std::string(MasterData::Item->Load(prize->DF)->NAME);
            EXPECT_THAT(lineup, testing::HasSubstr("<li>" + name + "（品質 " + std::to_string(prize->QTY) + "）</li>"));
            EXPECT_THAT(rates,
                        testing::HasSubstr(fmt::format("<tr><td>{}</td><td>{}</td><td>{}%</td></tr>", name, prize->QTY,
                                                       Format::Number(100.0 * prize->WEIGHT / total, "F2"))));
        }
    }
}

TEST_F(Host, ListensOnOneLoopbackAddressAndStopsCleanly) {
    // The port stays the same while the address changes. Plain http rules out a certificate error,
    // which would also end without a response code.
    HttpRequest elsewhere(Strings::Replace(m_sandbox.Address(), "https://127.0.0.1", "http://127.0.0.2"));
    elsewhere.Send();
    ASSERT_TRUE(StepUntil([&] { return elsewhere.IsDone(); }));
    EXPECT_TRUE(elsewhere.IsError());
    EXPECT_EQ(elsewhere.ResponseCode(), 0) << "refused, not dropped by a listener";
    EXPECT_TRUE(m_sandbox.Stop());
}

TEST_F(Host, KeepsAllButItsCertificateFromOtherUsers) {
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder() / "sandbox";
    const auto expectPrivate = [&] {
        for (const char* file : {"key.pem", "accounts.sqlite", "accounts.sqlite-wal", "accounts.sqlite-shm"})
            EXPECT_EQ(fs::status(folder / file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
    };
    NewPlayer();
    expectPrivate();

    // Killed, not stopped: SQLite removes the -wal and -shm files when its last connection closes
    // in good order, and the loop below needs the -wal file to be there.
    m_sandbox.Kill();
    for (const char* file : {"accounts.sqlite", "accounts.sqlite-wal"})
        fs::permissions(folder / file, fs::perms::others_read, fs::perm_options::add);
    // Starting again must narrow the permissions of files that already exist, not just create new
    // ones correctly.
    m_sandbox.Start();
    expectPrivate();
}

// A host told to listen on another address of this machine, for players on others, answers there with a certificate
// that vouches for that address too, made anew where the folder's old one did not, and names its room server.
TEST_F(Host, ListensWhereItIsToldWithACertificateForThatAddressAndNamesItsRoomServer) {
    const Files::Path folder = DataFolder() / "elsewhere";
    const std::string loopbackOnly = Files::Read(sandbox::Certificate::In(folder, "127.0.0.1").file).value();
    const sandbox::Host host({.dataFolder = folder,
                              .assetFolder = SandboxProcess::AssetFolder(),
                              .host = "127.0.0.2",
                              .roomServer = "127.0.0.2:40100"});
    ASSERT_TRUE(host.Address().starts_with("https://127.0.0.2:")) << host.Address();
    EXPECT_NE(Files::Read(folder / "ca.pem").value(), loopbackOnly);

    // Trusted for that address, which the client checks.
    Settings::Set("ca_file", (folder / "ca.pem").string());
    const HttpRequest rooms = Get(host.Address() + sandbox::kRoomServerPath);
    EXPECT_EQ(rooms.ResponseCode(), 200) << rooms.Error();
    EXPECT_EQ(rooms.Body(), "127.0.0.2:40100");
}

}  // namespace
