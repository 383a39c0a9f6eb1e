// The login bonus card, fed with stored bonuses over a player who has just entered the home.
#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/core/util/game_define.h"
#include "game/home/login_bonus.h"
#include "game/home/login_bonus_manager.h"
#include "game/items/row/item_bar.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/ui/connecting_icon.h"
#include "support/boxes.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;
using Bonus = HomeEnter::LoginBonus;
using enum eTutorial;

constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kGems = static_cast<int>(EWealthKind::eCALL);
constexpr int kGiver = 3;

Ref<RewardInfoExt> Reward(int type, int df, int count) {
    auto reward = MakeRef<RewardInfoExt>();
    reward->TYPE = type;
    reward->DF = df;
    reward->CNT = count;
    return reward;
}

// Day d of every card gives d × 100 ether.
Ref<HomeEnter::LoginBonusSheetInfo> Sheet(int sheetId) {
    auto sheet = MakeRef(HomeEnter::LoginBonusSheetInfo{.sheetId = sheetId});
    for (int i = 1; i <= 7; ++i) {
        const int dayCnt = (sheetId - 1) * 7 + i;
        auto day = MakeRef(HomeEnter::LoginBonusDailyInfo{.dayCnt = dayCnt, .adv = "", .charaDf = kGiver});
        day->rewards = {Reward(2, kEther, dayCnt * 100)};
        sheet->dailyInfos.Add(day);
    }
    return sheet;
}

Ref<Bonus> MakeBonus(int type, int isRepeat, int dayCntNow, int sheets = 1) {
    auto bonus = MakeRef(Bonus{.bonusId = type, .type = type, .isRepeat = isRepeat});
    bonus->sheetIdNow = (dayCntNow - 1) / 7 + 1;
    bonus->dayCntNow = dayCntNow;
    for (int i = 0; i < sheets; ++i) bonus->sheetInfos.Add(Sheet(bonus->sheetIdNow + i));
    return bonus;
}

// The room the kit keeps between neighbours, in design units.
constexpr float kNeighbourGap = 12;

class LoginBonusPages : public SandboxHomeTest {
protected:
    LoginBonusPages() {
        m_manager = SceneObject::Create("LoginBonusManager", m_systemUi)->Add<LoginBonusManager>();
        NewScreen();
        // Each line shows whole at once, so that one tap ends it.
        ADVManager::SetTexEffect(false);
    }

    // A card presents once in its life.
    void NewScreen() {
        if (m_screen) DestroyImmediate(m_screen);
        m_screen = Resources::Instantiate("UI/LoginBonus/LoginBonus", m_systemUi);
        m_screen->SetActive(false);
        m_manager->m_LoginBonusUI = m_screen;
        m_manager->m_LoginBonus = m_screen->Get<LoginBonus>();
    }

    static void Store(std::initializer_list<Ref<Bonus>> bonuses) {
        HomeEnter::LoginBonusResponse response;
        response.loginBonusList = bonuses;
        Preferences::SetString(GameDefine::sKEY_LOGINBONUS_INFO, response.ToStoredText());
    }
    LoginBonus& Page() const { return *m_screen->Get<LoginBonus>(); }
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (const Handle<SceneObject>& cell : Page().Cells())
            marks.push_back(cell->FindChild("Get_Stamp_Mark")->IsActive());
        return marks;
    }
    // What the character says in the scenario.
    static std::string Line() { return ADVManager::Instance()->UI()->m_sTalk->m_sContent->text; }
    // Until the character speaks.
    void WaitForTalk() {
        ASSERT_TRUE(StepUntil(
            [] { return ADVManager::Instance()->NowOrder() == ADV::EOrderType::eCHARA_TALK && !Line().empty(); }));
    }
    // Every line to its end, and the card's next page or its way out.
    void HearOut() {
        for (int taps = 0; taps < 10 && !ADVManager::Instance()->IsEnd(); ++taps) {
            StepSeconds(0.5f);
            Tap("TapArea");
        }
        ASSERT_TRUE(StepUntil([] { return ADVManager::Instance()->IsEnd(); }));
        StepSeconds(1.5f);
    }

    Handle<SceneObject> m_screen;
    Handle<LoginBonusManager> m_manager;
};

TEST_F(LoginBonusPages, ThirdDayStampsItsCellAndEndsAfterTheLine) {
    Store({MakeBonus(1, 1, 3)});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_LOGINBONUS_INFO));
    EXPECT_FALSE(LoginBonusManager::IsEnd());
    WaitForTalk();

    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false, false, false, false, false}));
    ASSERT_TRUE(Page().CurrentStamp());
    EXPECT_EQ(Page().CurrentStamp()->Position(), Page().Cells()[2]->Position());
    EXPECT_EQ(Page().Cells()[2]->FindChild("Day/Day_Num_Lab")->Get<Label>()->text, "3");
    EXPECT_EQ(Page().TalkPath(), "ADV/LG_0003_001");
    EXPECT_THAT(Line(),
                testing::HasSubstr("今日のボーナスはエーテル×300だよ。明日はエーテル×400を用意して待ってるね！"));
    EXPECT_TRUE(IsShown("リゼット"));
    EXPECT_FALSE(LoginBonusManager::IsEnd());

    HearOut();
    EXPECT_TRUE(LoginBonusManager::IsEnd());
    Step(2);
    EXPECT_FALSE(m_screen->IsActive());
    // The names went into a copy: the scenario as loaded still waits for them.
    const Ref<ADV::ScriptInfo> loaded = AssetBundleManager::Get("ADV/LG_0003_001").At(0).As<ADV::ScriptInfo>();
    ASSERT_TRUE(loaded);
    EXPECT_THAT(loaded->vOrderList[1].vsParam[2], testing::HasSubstr("_NAME1_×_NUM1_"));
}

// The card stands on a page of its own, so the home's name plate and purses do not show behind the scenario's log and
// skip buttons in the corners, and those two stand a neighbour's gap above the card's frame, where their feet touched
// its top corners; the panel of today's bonus leaves the card's ribbon in sight.
TEST_F(LoginBonusPages, TheCardHidesTheHomeBehindItAndKeepsClearOfLogAndSkip) {
    Store({MakeBonus(1, 1, 3)});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    WaitForTalk();
    StepSeconds(1);
    const Handle<SceneObject> backdrop = m_screen->FindChild("Backdrop");
    ASSERT_TRUE(backdrop && backdrop->IsActiveInHierarchy());
    const Rect shown = UiRoot::ScreenRect();
    const Box screen{shown.Min() * UiRoot::Scale(), shown.Max() * UiRoot::Scale()};
    EXPECT_TRUE(BoxOf(*backdrop->Get<UiRect>()).Contains(screen));
    const Box frame = BoxOf(*m_screen->FindDescendant("NormalBase")->Get<UiRect>());
    const Handle<SceneObject> adv = ADVManager::Instance()->UI()->Object();
    for (const char* corner : {"Log/Open", "Skip/Button"}) {
        const Handle<SceneObject> button = adv->FindChild(corner);
        ASSERT_TRUE(button && button->IsActiveInHierarchy()) << corner;
        EXPECT_GE(BoxOf(*button->Get<UiRect>()).min.y - frame.max.y, kNeighbourGap * UiRoot::Scale()) << corner;
    }
    const Handle<SceneObject> ribbon = m_screen->FindDescendant("NormalBase")->FindChild("Ribbon");
    const Handle<SceneObject> today = m_screen->FindDescendant("GetItem")->FindChild("Frame");
    ASSERT_TRUE(ribbon && today && today->IsActiveInHierarchy());
    EXPECT_GE(BoxOf(*ribbon->Get<UiRect>()).min.y, BoxOf(*today->Get<UiRect>()).max.y) << "the ribbon under the panel";
}

// The sign of a download that the day's scenario waits for, as its pictures and voices come, stands clear of the
// card's lines, where it covered the note on how the stamps gather.
TEST_F(LoginBonusPages, TheSignOfADownloadKeepsClearOfTheCardsLines) {
    Store({MakeBonus(1, 1, 3)});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    WaitForTalk();
    const Handle<SceneObject> disc = SceneObject::FindFirst<ConnectingIcon>()->Object()->FindDescendant("Disc");
    ASSERT_TRUE(disc);
    const Box sign = BoxOf(*disc->Get<UiRect>());
    int lines = 0;
    for (const char* base : {"NormalBase", "EventBase"})
        for (const Handle<Label>& line : m_screen->FindDescendant(base)->GetAllInChildren<Label>(Inactive::Include)) {
            EXPECT_FALSE(sign.Overlaps(BoxOf(*line))) << line->Object()->Path() << " lies under the sign";
            ++lines;
        }
    EXPECT_GE(lines, 3) << "the ribbon, the note and the period";
}

// The card comes in once the day's scenario has come, so that the wait for its download is never shown over the card.
TEST_F(LoginBonusPages, TheCardComesInOnceItsScenarioHasLoaded) {
    Store({MakeBonus(1, 1, 2)});
    ASSERT_FALSE(AssetBundleManager::IsExistObjectRefs("ADV/LG_0003_001"));
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    const Handle<SceneObject> card = m_screen->FindChild("Page");
    int shownWithoutScenario = 0;
    // Frames from the scenario's arrival, with the download's sign gone, until the card is in.
    int framesAfterLoad = -1;
    ASSERT_TRUE(StepUntil([&] {
        if (card->IsActiveInHierarchy() && !AssetBundleManager::IsLoad("ADV/LG_0003_001")) ++shownWithoutScenario;
        if (framesAfterLoad >= 0 && !card->IsActiveInHierarchy()) ++framesAfterLoad;
        if (framesAfterLoad < 0 && AssetBundleManager::IsLoad("ADV/LG_0003_001") && !ConnectingIcon::IsDisp())
            framesAfterLoad = 0;
        return card->IsActiveInHierarchy() && Page().CurrentStamp();
    }));
    EXPECT_EQ(shownWithoutScenario, 0);
    EXPECT_LE(framesAfterLoad * Frame::kDefaultLength, 1.0f) << "the card waited on after its scenario had come";
    WaitForTalk();
    EXPECT_THAT(Line(), testing::HasSubstr("今日のボーナスはエーテル×200だよ。"));
}

// A card that the server sent with fewer days than its cells fills those and leaves the others empty.
TEST_F(LoginBonusPages, ACardOfFewerDaysFillsOnlyTheirCells) {
    auto bonus = MakeBonus(1, 1, 3);
    List<Ref<HomeEnter::LoginBonusDailyInfo>>& days = bonus->sheetInfos[0]->dailyInfos;
    while (days.Count() > 5) days.RemoveAt(days.Count() - 1);
    Store({bonus});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    WaitForTalk();
    std::vector<bool> filled;
    for (const Handle<SceneObject>& cell : Page().Cells())
        filled.push_back(
            cell->FindChild("(Item_Bar)")->GetInChildren<ItemBar>(Inactive::Include)->Object()->IsActive());
    EXPECT_EQ(filled, (std::vector<bool>{true, true, true, true, true, false, false}));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false, false, false, false, false}));
    HearOut();
    EXPECT_TRUE(LoginBonusManager::IsEnd());
}

// A giver without a scenario of its own: the card goes on without the talk and ends.
TEST_F(LoginBonusPages, ADayWithoutItsScenarioStillEnds) {
    auto bonus = MakeBonus(1, 1, 2);
    for (const auto& day : bonus->sheetInfos[0]->dailyInfos) day->charaDf = 5;
    Store({bonus});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    ASSERT_TRUE(StepUntil(LoginBonusManager::IsEnd, 300));
    EXPECT_EQ(Page().TalkPath(), "ADV/LG_0005_001");
    EXPECT_TRUE(ADVManager::Instance()->IsEnd());
}

TEST_F(LoginBonusPages, TheLastDayOfARepeatingCardShowsTheNextCardBeforeItEnds) {
    Store({MakeBonus(1, 1, 7, 2)});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    WaitForTalk();
    EXPECT_EQ(Page().TalkPath(), "ADV/LG_0003_002");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true, true, true, true, false}));

    HearOut();
    WaitForTalk();
    EXPECT_FALSE(LoginBonusManager::IsEnd());
    EXPECT_EQ(Page().TalkPath(), "Menu/Academy/LG_0003_003");
    EXPECT_EQ(Marks(), std::vector<bool>(7, false));
    EXPECT_THAT(Line(), testing::HasSubstr("最初の日はエーテル×800を"));

    HearOut();
    EXPECT_TRUE(LoginBonusManager::IsEnd());
}

// Without a next card, or without repeating, the last day ends like any other.
TEST_F(LoginBonusPages, TheLastDayWithoutANextCardEndsAtOnce) {
    for (const auto& bonus : {MakeBonus(1, 0, 7, 2), MakeBonus(1, 1, 7, 1)}) {
        SCOPED_TRACE(bonus->isRepeat);
        NewScreen();
        Store({bonus});
        ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
        WaitForTalk();
        EXPECT_EQ(Page().TalkPath(), "ADV/LG_0003_002");
        HearOut();
        EXPECT_TRUE(LoginBonusManager::IsEnd());
    }
}

TEST_F(LoginBonusPages, AnEventAfterTheRegularBonusTurnsThePageToItsBannerAndPeriod) {
    auto event = MakeBonus(2, 0, 2);
    event->open = "2019/04/01 00:00:00";
    event->close = "2019/04/30 23:59:59";
    event->banner = MakeRef<ShopBanner>();
    event->sheetInfos[0]->dailyInfos[1]->rewards.Add(Reward(2, kGems, 5));
    // Listed first, shown second.
    Store({event, MakeBonus(1, 1, 1)});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    WaitForTalk();
    EXPECT_TRUE(m_screen->FindChild("Page/NormalBase")->IsActive());
    EXPECT_EQ(Page().TalkPath(), "ADV/LG_0003_001");

    HearOut();
    WaitForTalk();
    EXPECT_TRUE(m_screen->FindChild("Page/EventBase")->IsActive());
    EXPECT_FALSE(m_screen->FindChild("Page/NormalBase")->IsActive());
    EXPECT_TRUE(IsShown("2019年 4月 1日 ～ 2019年 4月30日 まで"));
    EXPECT_EQ(Page().CurrentStamp()->Position(), Page().Cells()[1]->Position());
    // Both rewards of the day are on the panel, the cell shows the last, and the line names the first.
    EXPECT_EQ(m_screen->FindChild("GetItem/Frame/Rewards")->ChildCount(), 2);
    EXPECT_EQ(Page().Cells()[1]->FindDescendant("Count")->Get<Label>()->text, "5");
    EXPECT_THAT(Line(), testing::HasSubstr("今日のボーナスはエーテル×200だよ。明日はエーテル×300"));

    HearOut();
    EXPECT_TRUE(LoginBonusManager::IsEnd());
}

// A second card whose day has a scenario of its own, as a seventh day has, loads it as its page turns, and its
// character speaks there too.
TEST_F(LoginBonusPages, ASecondCardLoadsItsOwnDaysScenarioAsItsPageTurns) {
    auto event = MakeBonus(2, 0, 7);
    event->open = "2019/04/01 00:00:00";
    event->close = "2019/04/30 23:59:59";
    event->banner = MakeRef<ShopBanner>();
    Store({event, MakeBonus(1, 1, 1)});
    ASSERT_TRUE(LoginBonusManager::DispLoginBonus());
    WaitForTalk();
    EXPECT_EQ(Page().TalkPath(), "ADV/LG_0003_001");
    HearOut();
    WaitForTalk();
    EXPECT_EQ(Page().TalkPath(), "ADV/LG_0003_002");
    EXPECT_TRUE(m_screen->FindChild("Page/EventBase")->IsActive());
    HearOut();
    EXPECT_TRUE(LoginBonusManager::IsEnd());
}

TEST_F(LoginBonusPages, TheTutorialDecidesWhetherTheStoredBonusesAreTakenAndShown) {
    Store({MakeBonus(1, 1, 3)});
    TutorialManager::Instance()->SetFlag(Main13_ManualItem, false);
    EXPECT_FALSE(LoginBonusManager::DispLoginBonus());
    EXPECT_TRUE(Preferences::HasKey(GameDefine::sKEY_LOGINBONUS_INFO));

    TutorialManager::Instance()->SetFlag(Main13_ManualItem, true);
    TutorialManager::Instance()->SetFlag(Main04_Battle011, false);
    EXPECT_TRUE(LoginBonusManager::DispLoginBonus());
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_LOGINBONUS_INFO));
    EXPECT_TRUE(LoginBonusManager::IsEnd());
    EXPECT_FALSE(m_screen->IsActive());

    // A damaged record is dropped and holds nobody up.
    TutorialManager::Instance()->SetFlag(Main04_Battle011, true);
    Preferences::SetString(GameDefine::sKEY_LOGINBONUS_INFO, "{not json");
    EXPECT_TRUE(LoginBonusManager::DispLoginBonus());
    EXPECT_TRUE(LoginBonusManager::IsEnd());
}

TEST(LoginBonusText, PeriodsPadMonthAndDayWithASpace) {
    EXPECT_EQ(LoginBonus::GetPeriodString("2019/04/01 00:00:00", "2019/04/30 23:59:59"),
              "2019年 4月 1日 ～ 2019年 4月30日 まで");
    EXPECT_EQ(LoginBonus::GetPeriodString("2019-11-05", "2020-01-12"), "2019年11月 5日 ～ 2020年 1月12日 まで");
    EXPECT_EQ(LoginBonus::GetPeriodString("", "2020-01-12"), "");
    EXPECT_EQ(LoginBonus::GetPeriodString("2019-11-05", Text{}), "");
}

}  // namespace
