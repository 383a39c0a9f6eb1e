// The rankings screen over a summary of its own: which cycle each kind shows, how far back the past pages go, which
// tabs a past page keeps, and what the panel of a cycle says.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/message_pack.h"
#include "engine/widgets/label.h"
#include "engine/widgets/web_view.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/game_define.h"
#include "game/messages/social/ranking.h"
#include "game/net/api/ranking_api.h"
#include "game/net/api/social_api.h"
#include "game/social/ranking_response_manager.h"
#include "game/social/ranking_ui_manager.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

using Ranking::eRankingState;
using Ranking::eRankingType;
using UiDriver::IsShown;

constexpr auto kAcademy = eRankingType::MonthlyContribute;
constexpr auto kAlchemist = eRankingType::MonthlyAlchemist;

class RankingScreen : public RoadTest {
protected:
    // By default the academy's cycles come out of order, and the alchemists' ran twice.
    Handle<RankingUIManager> Open(std::initializer_list<std::pair<eRankingType, int>> cycles = {
                                      {kAcademy, 2}, {kAcademy, 4}, {kAcademy, 3}, {kAlchemist, 1}, {kAlchemist, 2}}) {
        GoHome();
        RankingSummaryResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef<RankingInfoList>();
        for (const auto& [type, cycle] : cycles)
            reply.API->LIST.Add(MakeRef(RankingMngInfo{.TYPE = type, .CYC = cycle}));
        Proxy().Spoil(ActionPath<APIHomeRankingSummary>(), FaultProxy::Answer(MessagePack::Encode(reply)));
        Do("tap メニュー\ntap ランキング\nwait リドット\nseconds 1");
        return RankingUIManager::Instance();
    }
};

TEST_F(RankingScreen, EachKindShowsItsNewestCycleAndPagesBackToItsFirst) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->RankingType(), kAcademy);
    EXPECT_EQ(screen->Cycle(), 4) << "the highest cycle of the kind, wherever the summary lists it";
    EXPECT_EQ(screen->GetPageMax(kAcademy), 3);
    EXPECT_EQ(screen->GetPageMax(kAlchemist), 1);
    EXPECT_FALSE(UiDriver::CanTap("降臨バトル")) << "a kind that never ran takes no tap";
    EXPECT_FALSE(UiDriver::CanTap("イベント"));
    // A cycle whose lists were never fetched is told by the summary.
    ASSERT_TRUE(RankingResponseManager::Instance());
    const Ref<RankingMngInfo> told = RankingResponseManager::Instance()->GetRankingMngInfo(kAlchemist, 1);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->TYPE, kAlchemist);
    EXPECT_EQ(told->CYC, 1);

    Do("tap 錬金術士\nseconds 1");
    EXPECT_EQ(screen->Cycle(), 2);
    EXPECT_TRUE(UiDriver::CanTap("過去のランキング")) << "a second cycle has one before it";
    Do("tap アカデミーPT\nseconds 1");
    // The newest cycle's panel gives way to the past pages, which take its place.
    const Handle<RankingUILatest> latest = screen->GetInChildren<RankingUILatest>(Inactive::Include);
    ASSERT_TRUE(latest);
    EXPECT_TRUE(latest->Object()->IsActiveInHierarchy());

    // Page by page: the title counts back, the tabs keep only the kinds that ran then, the arrows stop at the ends.
    const struct {
        const char* step;
        const char* title;
        int cycle;
        bool alchemist, older, newer;
    } pages[] = {
        {"tap 過去のランキング", "1回前のランキング", 3, true, true, false},
        {"tap 前のシーズン", "2回前のランキング", 2, false, true, true},
        {"tap 前のシーズン", "3回前のランキング", 1, false, false, true},
        {"tap 次のシーズン", "2回前のランキング", 2, false, true, true},
    };
    for (const auto& page : pages) {
        Do(fmt::format("{}\nwait {}\nseconds 1", page.step, page.title));
        EXPECT_EQ(screen->Cycle(), page.cycle) << page.title;
        EXPECT_EQ(IsShown("錬金術士"), page.alchemist) << page.title;
        EXPECT_EQ(UiDriver::CanTap("錬金術士"), page.alchemist) << page.title;
        EXPECT_EQ(IsShown("前のシーズン"), page.older) << page.title;
        EXPECT_EQ(IsShown("次のシーズン"), page.newer) << page.title;
        EXPECT_FALSE(latest->Object()->IsActiveInHierarchy()) << page.title;
    }
}

// Kinds that have each run a single season are offered, the first of them open.
// The screen comes in with the windows' opening sound.
TEST_F(RankingScreen, TheScreenOpensWithTheOpeningSound) {
    GoHome();
    Do("tap メニュー\nseconds 1");
    std::vector<std::string> heard;
    const auto listen = [&] {
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                source && source->clip && source->clip->name.starts_with("system_")) {
                heard.push_back(source->clip->name);
                DestroyImmediate(sound->Object());
            }
    };
    listen();
    heard.clear();
    Do("tap ランキング");
    for (int frame = 0; frame < 150; ++frame) {
        listen();
        Game().Step(1);
    }
    listen();
    ASSERT_TRUE(IsShown("リドット"));
    EXPECT_THAT(heard, testing::Contains("system_005"));
}

TEST_F(RankingScreen, KindsThatRanASingleSeasonAreOffered) {
    const Handle<RankingUIManager> screen = Open({{kAcademy, 1}, {kAlchemist, 1}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->RankingType(), kAcademy);
    EXPECT_EQ(screen->Cycle(), 1);
    EXPECT_TRUE(UiDriver::CanTap("錬金術士"));
    EXPECT_FALSE(UiDriver::CanTap("降臨バトル"));
}

// A tab chosen in a past view stays on the same page, and so shows the season of the new kind that lies as far back.
TEST_F(RankingScreen, AnotherKindChosenOnAPastPageShowsThatPageOfIt) {
    const Handle<RankingUIManager> screen = Open({{kAcademy, 4}, {kAlchemist, 3}});
    ASSERT_TRUE(screen);
    Do("tap 過去のランキング\nwait 1回前のランキング\nseconds 1\ntap 前のシーズン\nwait 2回前のランキング\nseconds 1");
    ASSERT_EQ(screen->Cycle(), 2);
    Do("tap 錬金術士\nseconds 1");
    EXPECT_EQ(screen->RankingType(), kAlchemist);
    EXPECT_EQ(screen->Cycle(), 1);
    EXPECT_TRUE(IsShown("2回前のランキング"));
    EXPECT_TRUE(IsShown("次のシーズン"));
}

// However long a kind has run, six seasons before the newest are the most the past pages go back; a kind in its first
// season has none before it to show.
TEST_F(RankingScreen, ThePastGoesBackSixSeasonsAtMostAndNotBeforeTheFirst) {
    // The sandbox runs four seasons; the boards of the others come without a player.
    RankingTopShowResponse empty;
    empty.ERR = 0;
    empty.API = MakeRef(TopRankingData{{.INFO = MakeRef(RankingMngInfo{.TYPE = kAcademy, .CYC = 9})}});
    Proxy().Spoil(ActionPath<APIHomeRankingTopShow>(), FaultProxy::Answer(MessagePack::Encode(empty)), 20);
    const Handle<RankingUIManager> screen = Open({{kAcademy, 9}, {kAlchemist, 1}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetPageMax(kAcademy), 6);
    EXPECT_EQ(screen->GetPageMax(kAlchemist), 0);
    EXPECT_TRUE(UiDriver::CanTap("過去のランキング"));
    Do("tap 錬金術士\nseconds 1");
    EXPECT_EQ(screen->Cycle(), 1);
    EXPECT_FALSE(UiDriver::CanTap("過去のランキング")) << "the first season has none before it";
    Do("tap アカデミーPT\nseconds 1\ntap 過去のランキング\nwait 1回前のランキング\nseconds 1");
    for (int page = 1; page < 6; ++page)
        Do(fmt::format("tap 前のシーズン\nwait {}回前のランキング\nseconds 1", page + 1));
    EXPECT_EQ(screen->Cycle(), 3);
    EXPECT_FALSE(IsShown("前のシーズン")) << "the sixth page back is the last";
    EXPECT_TRUE(IsShown("次のシーズン"));
}

// A kind's rules are its own first page; every kind but the academy's shares the alchemists'.
TEST_F(RankingScreen, TheRulesOpenTheKindsFirstPage) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    const auto address = [] { return std::string(WebViewWindow::Create()->Get<WebView>()->Url()); };
    Do("tap ルール\nseconds 1");
    EXPECT_EQ(address(), GameDefine::sWEB_URL + "academy_pt_ranking_rure_01");
    Do("back\ngone UI_Web_View\ntap 錬金術士\nseconds 1\ntap ルール\nseconds 1");
    EXPECT_EQ(address(), GameDefine::sWEB_URL + "alchemy_pt_ranking_rure_01");
}

TEST_F(RankingScreen, ACyclesPanelTellsWhenItWasCountedAndOneProfileOpensAtATime) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    const Handle<RankingUILatest> latest = screen->Object()->GetInChildren<RankingUILatest>(Inactive::Include);
    const auto Read = [&](const char* path) {
        return std::string(latest->Object()->FindChild(path)->Get<Label>()->text);
    };
    const struct {
        eRankingState state;
        const char* term;
        const char* update;
    } cases[] = {
        {eRankingState::Opening, "シーズン終了　4月30日 23:59", "最終更新時間　4月20日 08:00"},
        {eRankingState::Finish, "シーズン終了　4月30日 23:59", "最終更新時間　4月30日 23:59"},
    };
    // While a cycle is being counted, the panel says so in place of its dates.
    latest->Init(MakeRef(RankingMngInfo{.TYPE = kAcademy, .CYC = 4, .STATE = eRankingState::Count}));
    EXPECT_TRUE(latest->Object()->FindChild("Counting")->IsActive());
    EXPECT_FALSE(latest->Object()->FindChild("Open")->IsActive());
    for (const auto& c : cases) {
        latest->Init(MakeRef(RankingMngInfo{.TYPE = kAcademy,
                                            .CYC = 4,
                                            .STATE = c.state,
                                            .END_DT = "2024-04-30 23:59:00",
                                            .LAST_UPDATE_DT = "2024-04-20 08:00:00"}));
        EXPECT_EQ(Read("Open/Term"), c.term);
        EXPECT_EQ(Read("Open/Update"), c.update);
    }

    // The player's own row opens the own profile.
    const int before = Requests(ActionPath<APIComProfileInfo>());
    screen->ShowPlayerDetail(GameStateManager::Instance()->iUserID);
    screen->ShowPlayerDetail(GameStateManager::Instance()->iUserID);
    Do("wait コメント変更\nseconds 1");
    EXPECT_EQ(Requests(ActionPath<APIComProfileInfo>()), before + 1) << "a second tap while the first loads";
}

// A second tap on the rewards while their tables are asked for opens them once.
TEST_F(RankingScreen, TheRewardsTappedTwiceAreAskedForOnce) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    const int before = Requests(ActionPath<APIHomeRankingTopRewardShow>());
    screen->OnClickedReward();
    screen->OnClickedReward();
    Do("wait アカデミーPTランキング報酬\nseconds 1");
    EXPECT_EQ(Requests(ActionPath<APIHomeRankingTopRewardShow>()), before + 1);
}

// The rewards open from a past page as from the newest, for the season shown there.
TEST_F(RankingScreen, TheRewardsOpenOnAPastPageToo) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    Do("tap 過去のランキング\nwait 1回前のランキング\nseconds 1\ntap 報酬\nwait アカデミーPTランキング報酬\nseconds 1");
    const std::vector<FaultProxy::Exchange> asked = Proxy().Exchanges(ActionPath<APIHomeRankingTopRewardShow>());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(MessagePack::Decode<RankingCycleRequest>(asked.back().Request()).CYC, 3);
}

// The back key leaves the rewards for the rankings underneath, and then the screen.
TEST_F(RankingScreen, BackLeavesTheRewardsBeforeTheScreen) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    Do("tap 報酬\nwait アカデミーPTランキング報酬\nseconds 1\nback\ngone アカデミーPTランキング報酬\nseconds 1");
    EXPECT_TRUE(screen);
    EXPECT_TRUE(UiDriver::CanTap("過去のランキング"));
    Do("back\nseconds 2");
    EXPECT_FALSE(screen);
}

// A reply that holds no profile opens none, and the next tap asks again.
TEST_F(RankingScreen, AnOwnProfileReplyWithoutAProfileOpensNothing) {
    const Handle<RankingUIManager> screen = Open();
    ASSERT_TRUE(screen);
    ProfileInfoResponse empty;
    empty.ERR = 0;
    Proxy().Spoil(ActionPath<APIComProfileInfo>(), FaultProxy::Answer(MessagePack::Encode(empty)));
    screen->ShowPlayerDetail(GameStateManager::Instance()->iUserID);
    Do("seconds 1");
    EXPECT_FALSE(UiDriver::IsShown("コメント変更"));
    screen->ShowPlayerDetail(GameStateManager::Instance()->iUserID);
    Do("wait コメント変更");
}

}  // namespace
