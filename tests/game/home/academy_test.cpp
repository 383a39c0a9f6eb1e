// The hub, entered from the title against a real sandbox.
#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/widgets/center_on_child.h"
#include "engine/widgets/label.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/home/academy_launcher.h"
#include "game/home/academy_manager.h"
#include "game/home/home_banner_manager.h"
#include "game/home/important_list_manager.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/messages/home/home_enter.h"
#include "game/net/schema/quest.h"
#include "game/quests/quest_kinds.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/coming_soon.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"
#include "support/wealth.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;
using Step = Academy_Manager::eMainStep;
using enum eTutorial;

constexpr const char* kNews = "アカデミー開校のごあいさつ";
// The first of the day's missions, which come before the news.
constexpr const char* kMissions = "クエストに挑戦";

class Hub : public RoadTest {
protected:
    static Academy_Manager& Home() { return *Academy_Manager::GetInst(); }
    static Sound_Manager& Sound() { return *Sound_Manager::GetInst(); }
    static void SetDone(eTutorial kind, bool done) { TutorialManager::Instance()->SetFlag(kind, done); }

    // Plays the field alone until the player has control, and comes home through the academy's gate.
    void VisitField() {
        Do("scene Field");
        WaitForControl();
        Game_MA_GateManager::RequestAcademy();
        Do("scene Academy");
    }

    void Reach(Step step) {
        Game().WaitUntil([step] { return Academy_Manager::GetInst() && Home().MainStep() == step; }, "the hub's step");
    }
    // The way back runs the daily checks again.
    void WalkToTheBackAndReturn() { Do("tap 奥へ\ntap 手前へ\nseconds 3"); }
    void EnterAgain() {
        System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Academy, true, false, true);
        Game().WaitUntil([old = Academy_Manager::GetInst()] { return !old; }, "the old hub's end");
    }
};

TEST_F(Hub, ARefusedStartReplyIsReadAndLeadsToTheTitle) {
    GoHome();
    for (const char* path : {"home/Enter", "quest2/Fill", "quest2/Summary", "hunt/Status"}) {
        SCOPED_TRACE(path);
        Refuse(path, "お断りします");
        EnterAgain();
        Do("wait お断りします\nseconds 2");
        EXPECT_EQ(Home().MainStep(), Step::End);
        Do("tap OK\nscene Title\ninclude steps/login.steps\nwait 奥へ");
    }

    // After a fatal one nothing more is asked on the way out.
    const int summaries = Requests("quest2/Summary");
    Refuse("quest2/Fill", "致命的です", -1);
    EnterAgain();
    Do("wait 致命的です\ntap OK\nscene Title");
    EXPECT_EQ(Requests("quest2/Summary"), summaries);
}

TEST_F(Hub, TheNewsOpensOnceForEachDate) {
    GoHome();
    const auto opensAfter = [&](const char* stored) {
        if (stored) Preferences::SetString(Academy_Manager::csDISPDAILYMISSION_KEY, stored);
        WalkToTheBackAndReturn();
        Do("seconds 1");
        const bool opened = IsShown(kMissions);
        EXPECT_NE(IsShown("奥へ"), opened);
        if (!opened) return false;
        Tap("UI_QuestMission_Wid/Frame/Close");
        Wait(kNews);
        Tap("UI_Web_View/Moving/Frame/Close");
        return true;
    };
    EXPECT_FALSE(opensAfter(nullptr));
    EXPECT_TRUE(opensAfter("2024-03-01 12:00:00"));
    EXPECT_TRUE(opensAfter("no date"));
    EXPECT_FALSE(opensAfter("2024-04-01 00:00:01"));
    SetDone(First_UnlockChapter, false);
    EXPECT_FALSE(opensAfter("no date"));
}

TEST_F(Hub, TheWayOutIsBarredByARefusalOrTooManyItems) {
    GoHome();
    Game_MA_GateManager::SetMultiRequest(false, false);
    const auto leavesAfter = [&](int error, int container, int rucksack) {
        GateInfoResponse reply;
        reply.ERR = error;
        reply.API = MakeRef<GateOpenInfo>();
        // A negative count sends no inventory block at all, as a refusal does.
        if (container >= 0) {
            reply.INV = MakeRef<InventoryList>();
            reply.INV->INFO = MakeRef(InventoryList::Info{MakeRef(InventoryList::Have{container, 100}),
                                                          MakeRef(InventoryList::Have{rucksack, 50})});
        }
        Proxy().Spoil("gate/Info", FaultProxy::Answer(MessagePack::Encode(reply)));
        const Handle<AcademyLauncher> launcher = SceneObject::FindFirst<AcademyLauncher>();
        launcher->OnGotoField();
        launcher->OnGotoField();
        Do("frames 10");
        // A full box is told in a scenario, which the player reads to its end.
        const bool told = !ADVManager::Instance()->IsEnd();
        while (!ADVManager::Instance()->IsEnd()) Do("frames 15\ntap 0,0");
        EXPECT_EQ(told, container > 100 || rucksack > 50);
        return Game_MA_GateManager::IsExistRequest();
    };
    EXPECT_FALSE(leavesAfter(1, 0, 0));
    EXPECT_FALSE(leavesAfter(1, -1, -1));
    EXPECT_FALSE(leavesAfter(0, 101, 0));
    EXPECT_FALSE(leavesAfter(0, 100, 51));
    EXPECT_TRUE(leavesAfter(0, 100, 50));
    EXPECT_EQ(Requests("gate/Info"), 5);
    EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, 1);

    // Coming home closes that request. Before the first quest is cleared, the way leads to the training area unasked.
    VisitField();
    Do("wait 奥へ\nseconds 2");
    SetDone(Main12_QuestClear, false);
    Do("tap フィールドへ\nscene Field");
    EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, 99);
    EXPECT_EQ(Requests("gate/Info"), 5);
}

TEST_F(Hub, TheMenuBorrowsTheMusicAndALaterVisitJoinsItMidway) {
    GoHome();
    Do("seconds 3");
    const float left = Sound().GetNowMusicTime();
    EXPECT_GT(left, 3);
    Home().OpenLauncher();
    Home().OpenLauncher();
    Do("seconds 5");
    EXPECT_EQ(Sound().GetPlayMusicID(), eMusicID::MyRoom);
    Home().CloseLauncher();
    Do("seconds 1");
    EXPECT_EQ(Sound().GetPlayMusicID(), eMusicID::Academy);
    EXPECT_NEAR(Sound().GetNowMusicTime(), left + 1, 1);

    Game_MA_GateManager::SetMultiRequest(false, false);
    Do("tap フィールドへ");
    VisitField();
    Do("wait 奥へ");
    // The sample tune is 35.6 seconds long, so second 40 lies in its next round.
    EXPECT_NEAR(Sound().GetNowMusicTime(), 5, 1);
}

// The hall's camera takes its clip's second and a half to the back of the hall, and as long to the front.
TEST_F(Hub, TheCameraTakesASecondAndAHalfEachWayAcrossTheHall) {
    GoHome();
    const std::pair<const char*, Step> legs[]{{"奥へ", Step::BackSide_MoveIn}, {"手前へ", Step::BackSide_MoveOut}};
    for (const auto& [button, moving] : legs) {
        Do(std::string("tap ") + button);
        Reach(moving);
        Do("seconds 1.2");
        EXPECT_EQ(Home().MainStep(), moving) << button;
        Do("seconds 0.5");
        EXPECT_NE(Home().MainStep(), moving) << button;
    }
}

TEST_F(Hub, ATalkSendsTheLauncherOutAndReturnsToItsSide) {
    GoHome();
    Do("tap 奥へ\nframes 5");
    Home().OnTalkStart(nullptr);
    Reach(Step::BackSide_Wait);
    Do("frames 3");
    EXPECT_EQ(Home().MainStep(), Step::BackSide_Wait);
    EXPECT_GT(Home().GetWorldPos({0, 0, 0}, 20).z, 24);

    EXPECT_TRUE(CanTap("Fairy"));
    Home().OnTalkStart(nullptr);
    Reach(Step::Adventure_End);
    Reach(Step::BackSide_Wait);
    HoldWealth(EWealthKind::eTICKET, 0);
    Do("tap 手前へ\ntap 奥へ\nwait NoTicket\nseconds 1");
    EXPECT_FALSE(CanTap("Fairy"));

    // A jump that someone else asks for is followed from this side too.
    Game_MA_GateManager::RequestJump(2, 1, 0);
    Do("scene Field");
}

TEST_F(Hub, AnnouncesMovedMaterialsAnUnsettledDrawAndTheAvatarEditor) {
    GoHome();
    HomeEnterResponse entry;
    entry.ERR = 0;
    entry.API = MakeRef(HomeEnter{.MVD = 1, .GACHA_RESULT = MakeRef<ShopGachaLot>()});
    entry.API->GACHA_RESULT->LOT.Add(MakeRef<ShopGachaLot::LotResult>());
    Proxy().Spoil("home/Enter", FaultProxy::Answer(MessagePack::Encode(entry)));
    EnterAgain();
    Do("wait フィールドで集めた材料をコンテナに移動しました。\nwait 受取方法が確定していない*\ntap OK");
    // The gacha opens on the receipt of that draw.
    ShopGachaDisassembleResponse settled;
    settled.ERR = 0;
    Proxy().Spoil("gacha/Disassemble", FaultProxy::Answer(MessagePack::Encode(settled)));
    Do("wait Single/Card\ntap 受け取る\ngone Single/Card\nseconds 2\ntap Back\nseconds 1");
    EXPECT_EQ(Requests("gacha/Disassemble"), 1);

    SetDone(First_Unlock_CharaEdit, false);
    const int salons = Requests("salon/Info");
    EnterAgain();
    Do("wait キャラエディットがアンロックされました*\ntap はい\nwait 決定");
    EXPECT_TRUE(TutorialManager::Instance()->GetFlag(First_Unlock_CharaEdit));
    EXPECT_EQ(Requests("salon/Info"), salons + 1);
    Do("back\ngone 決定\nwait 奥へ");
}

// An entry that moved nothing to the container tells of no move.
TEST_F(Hub, AnEntryThatMovedNothingTellsOfNoMove) {
    GoHome();
    HomeEnterResponse entry;
    entry.ERR = 0;
    entry.API = MakeRef(HomeEnter{.MVD = 0});
    Proxy().Spoil("home/Enter", FaultProxy::Answer(MessagePack::Encode(entry)));
    EnterAgain();
    bool told = false;
    for (int tenth = 0; tenth < 60; ++tenth) {
        Do("seconds 0.1");
        told = told || UiDriver::IsShown("フィールドで集めた材料をコンテナに移動しました。");
    }
    EXPECT_FALSE(told);
}

TEST_F(Hub, TheQuestTutorialSendsThePlayerToTheFirstArea) {
    GoHome();
    SetDone(Main11_Quest, false);
    SetDone(Main12_QuestClear, false);
    EnterAgain();
    Reach(Step::Tutorial_Wait);
    EXPECT_EQ(TutorialManager::Instance()->GetNowTutorial(), Main11_Quest);
    // The lesson has the student open the menu, and leads through it to the board's request tab, where its first
    // request is open already, then to the story tab, and taking the first main quest there ends it. Both are under way
    // in the field. After the order, a page tells when the request's salve can be handed in.
    Do("tap TutorialOK\ntap OpenMenu\ntap Quests\ntap TutorialOK\ntap Free\nreads Detail 保健室のおつかい\ntap Order\n"
       "tap NextPage\ntap TutorialOK\ntap Main\nreads Detail 採取実習\ntap Order\nscene Field");
    EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, 1);
    EXPECT_EQ(Requests("quest2/Start"), 2);
    for (const int quest : {300001003, 100001001}) {
        SCOPED_TRACE(quest);
        const Ref<QuestDetail> held = GameStateManager::Instance()->sQuestStatusList.Find(
            [quest](const Ref<QuestDetail>& detail) { return detail && detail->DF == quest; });
        ASSERT_TRUE(held);
        EXPECT_EQ(held->STT, static_cast<int>(EQuestSTT::Ordering));
    }
}

TEST_F(Hub, AfterATutorialTheNewsWaitsForOpenWindows) {
    GoHome();
    Do("tap プレゼント\nseconds 1");
    Preferences::DeleteKey(Academy_Manager::csDISPDAILYMISSION_KEY);
    Home().EndTutorial(Main14_Present, true, false);
    Do("seconds 2");
    EXPECT_FALSE(IsShown(kMissions));
    Back();
    Wait(kMissions);
    Tap("UI_QuestMission_Wid/Frame/Close");
    Wait(kNews);
}

TEST_F(Hub, TheQuestBoardStopsAtARefusalAndComesBackFromTheShop) {
    GoHome();
    // The day's missions asked once on the way in.
    EXPECT_EQ(Requests("mission/Title"), 1);
    Refuse("mission/Title", "お断りします");
    Do("tap メニュー\ntap クエスト\ntap OK\nseconds 1");
    EXPECT_FALSE(IsShown(kComingSoonNotice));

    Do("tap イベント");
    Wait("イベントクエスト");
    EXPECT_EQ(Requests("banner/Info"), 1);
    EXPECT_EQ(Requests("mission/Title"), 2);

    SceneObject::FindFirst<AcademyLauncher>()->OnCloseQuest(true, 9, true);
    EXPECT_TRUE(IsShown("9"));
    // The shop is open now; once it closes, the board opens again on its last tab.
    Do("wait 採取チケット×5\nseconds 1\ntap Back\nwait 採取実習\nback\ngone 採取実習");
    EXPECT_EQ(Requests("mission/Title"), 3);
    EXPECT_EQ(Requests("banner/Info"), 1);
}

// The strip wraps endlessly both ways: an item's place along it, however far before the first, names one of the four
// banners in turn.
TEST_F(Hub, ABannerPlaceBeforeTheFirstWrapsToTheLast) {
    GoHome();
    const Handle<HomeBannerManager> strip = SceneObject::FindFirst<HomeBannerManager>();
    ASSERT_TRUE(strip);
    const Handle<HomeBannerPlate> plate = SceneObject::Find("Plates")->GetInChildren<HomeBannerPlate>();
    ASSERT_TRUE(plate);
    for (const auto [place, shown] : {std::pair{0, 0}, {3, 3}, {4, 0}, {9, 1}, {-1, 3}, {-4, 0}, {-6, 2}}) {
        strip->OnInitializeItem(plate->Object(), 0, place);
        EXPECT_EQ(plate->Index(), shown) << "place " << place;
    }
}

TEST_F(Hub, BannersMoveOnByThemselvesOrBySwipeAndOpenTheirPage) {
    GoHome();
    const auto banner = [] {
        return SceneObject::Find("Plates")->Get<CenterOnChild>()->Centered()->Get<HomeBannerPlate>();
    };
    const auto next = [&] {
        const Handle<HomeBannerPlate> was = banner();
        Game().WaitUntil([&] { return banner() != was; }, "the next banner", 5.1f);
        return banner()->Index();
    };
    // They may have moved on already while the day's greeting played: four banners, counted from the one shown.
    constexpr int kBanners = 4;
    const int start = banner()->Index();
    const auto after = [start](int steps) { return ((start + steps) % kBanners + kBanners) % kBanners; };
    EXPECT_THAT((std::array{next(), next(), next(), next(), next()}),
                ElementsAre(after(1), after(2), after(3), after(4), after(5)));

    // Backwards past the first, each swipe starting the wait anew.
    for (int back = 1; back <= 6; ++back) {
        Do("seconds 3\ndrag -380,-224 150 0");
        EXPECT_EQ(banner()->Index(), after(5 - back));
    }
    EXPECT_EQ(next(), after(0));
    // The first banner is the news.
    for (int waits = 0; waits < kBanners && banner()->Index() != 0; ++waits) next();
    Do("seconds 1\ntap -380,-224");
    Wait(kNews);
}

TEST_F(Hub, TheImportantListShowsTheKnownCurrenciesInOrder) {
    GoHome();
    HoldWealth(EWealthKind::eCALL, 1500, 200);
    HoldWealth(EWealthKind::eTICKET, 0);
    HoldWealth(EWealthKind::eEXCEED_03, 12345);
    HoldWealth(static_cast<EWealthKind>(404), 1);
    Proxy().Spoil("wealth/Info", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})), 2);

    for (int visit = 0; visit < 2; ++visit) {
        Do(visit == 0 ? "tap メニュー\ntap その他" : "back\ngone ImportantList");
        Do("tap 大事なもの(財貨)\nwait 1,300\nwait 200");
        auto rows = SceneObject::FindAll<ImportantListItem>();
        rows.Sort([](auto a, auto b) { return a->Object()->Position().y > b->Object()->Position().y; });
        const auto describe = [](Handle<ImportantListItem> row) {
            const auto text = [&](const char* name) { return row->Object()->FindChild(name)->Get<Label>()->text; };
            const bool face = row->Object()->FindChild("Face")->IsActive();
            return fmt::format("{} {}{}", text("Name"), text("Held"), face ? " face" : "");
        };
        // The first day's login bonus was a spoon.
        EXPECT_THAT(rows.Map(describe),
                    ElementsAre("ジェム 1,500", "エーテル 20,000", "妖精のスプーン 6", "復活の羽根 3",
                                "見習いの記章 3,000 face", "リゼットの記章 12,345 face", "探索チケット 20"));
    }
}

}  // namespace
