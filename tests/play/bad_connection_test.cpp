// Every exchange from a first start to home goes wrong once, and the player still arrives.
#include <gmock/gmock.h>

#include <set>

#include "engine/base/regex.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "play/ui_driver.h"
#include "play/way_home.h"
#include "support/road_fixture.h"

namespace {

using testing::ElementsAreArray;

constexpr const char* kUnknownError = "原因不明のエラーが発生しました";
constexpr const char* kBadHeader = "更新情報の取得に失敗しました。\n再取得します。";
constexpr const char* kNoTables = "起動に必要なファイルがありません\n再ダウンロードします";
constexpr const char* kBadFile = "ファイルの保存に失敗しました\n再接続します";

struct Exchange {
    const char* path;
    const char* afterGarbage;  // the dialog, if there is one
};

// The actions and pages are all here; of the files, one of each kind.
constexpr Exchange kRoad[] = {
    {"title/server/Info", kUnknownError},
    {"title/server/Status", kUnknownError},
    {"auth/Orv", kUnknownError},
    {"title/user/Create", kUnknownError},
    {"title/user/Login", kUnknownError},
    {"home/salon/Info", kUnknownError},
    {"home/salon/Choose", kUnknownError},
    {"assetHeader.dat", kBadHeader},
    {"icon.list.dat", nullptr},
    {"master.list.dat", kNoTables},
    {"sound.list.dat", nullptr},
    {"Master/Item/item.dat", kBadFile},
    {"com/tuto/Summary", kUnknownError},
    {"home/Enter", kUnknownError},
    {"home/quest2/Fill", kUnknownError},
    {"home/quest2/Summary", kUnknownError},
    {"com/hunt/Status", kUnknownError},
    {"Icon/Chara/icon_chara_face_0002.dat", kBadFile},
    {"Banner/01_Home/banner_welcome.dat", kBadFile},
    {"Sound/Music/academy.dat", kBadFile},
    {"Game/Chara/Body/body0001.dat", kBadFile},
    {"ADV/lg_0003_001.dat", kBadFile},
    {"com/mission/Daily", kUnknownError},
    {"com/mission/Title", kUnknownError},
    {"webview/news/", nullptr},
    {"pictures/banner_festival.svg", nullptr},
};

// Version lists are one kind, and so are the bundles of one top folder.
std::string KindOf(const std::string& path) {
    if (path.ends_with(".list.dat")) return "version list";
    return path.ends_with(".dat") ? path.substr(0, path.find('/')) : path;
}

class BadConnection : public RoadTest {
protected:
    // The dialogs on the way, but for the questions that a sound road asks too.
    std::vector<std::string> ComplaintsOnTheWayHome() {
        std::vector<std::string> messages = FindWayHome(Game());
        std::erase_if(messages, [](const std::string& message) {
            return message.find("か？") != message.npos && !message.starts_with("サーバ");
        });

        EXPECT_FALSE(SceneObject::FindFirst<UIAssetBundleTexture>()) << "a picture has not come";
        EXPECT_GT(Sound_Manager::GetInst()->GetNowMusicTime(), 0) << "the music has not come";
        EXPECT_TRUE(UiDriver::IsShown("20,000")) << "the player's coins are not shown";
        return messages;
    }

    // Nothing is shown for a lost connection, so one road can lose them all.
    void LoseEachOnce(const FaultProxy::Fault& fault) {
        for (const Exchange& exchange : kRoad) Proxy().Spoil(exchange.path, fault);
        EXPECT_THAT(ComplaintsOnTheWayHome(), testing::IsEmpty());
        for (const Exchange& exchange : kRoad) {
            // Only a page and a banner from the web pages are not asked for again: the window stays blank, and the
            // banner shows its loading mark.
            const std::string_view path = exchange.path;
            const bool isPage = path.starts_with("webview/") || path.starts_with("pictures/");
            EXPECT_EQ(Requests(exchange.path), isPage ? 1 : 2) << exchange.path;
        }
    }
};

TEST_F(BadConnection, DroppedRequestsAreSentAgainSilentlyAndTheTableNamesEveryExchange) {
    LoseEachOnce(FaultProxy::Drop());

    const Regex belowRoot("^/(?:zvserver/kel/api|assets/Android|web)/(.*)");
    std::set<std::string> met, listed;
    for (const FaultProxy::Exchange& exchange : Proxy().Exchanges())
        met.insert(KindOf(belowRoot.Match(exchange.path).at(1)));
    for (const Exchange& exchange : kRoad) listed.insert(KindOf(exchange.path));
    EXPECT_EQ(met, listed);
}

TEST_F(BadConnection, RepliesThatBreakOffAreAskedForAgainSilently) {
    LoseEachOnce(FaultProxy::CutReply());
}

class GarbageReply : public BadConnection, public testing::WithParamInterface<Exchange> {};

TEST_P(GarbageReply, IsReportedOnceAndHomeIsStillReached) {
    const auto& [path, message] = GetParam();
    Proxy().Spoil(path, FaultProxy::GarbleReply());
    EXPECT_THAT(ComplaintsOnTheWayHome(), ElementsAreArray(&message, message ? 1 : 0));
    EXPECT_GT(Requests(path), 0);
}

INSTANTIATE_TEST_SUITE_P(Road, GarbageReply, testing::ValuesIn(kRoad), [](const auto& info) {
    std::string name = info.param.path;
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

}  // namespace
