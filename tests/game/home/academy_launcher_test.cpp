// The launcher by itself, without the hub or a login.
#include "game/home/academy_launcher.h"

#include "engine/audio/audio_source.h"
#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/util/util.h"
#include "game/home/academy_controls.h"
#include "game/hud/launcher_sub_menu.h"
#include "game/messages/battle/hunt.h"
#include "game/messages/home/home_enter.h"
#include "game/shop/shop_home_manager.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/boxes.h"
#include "support/content_ui_fixture.h"
#include "support/wealth.h"
#include "support/writable_content.h"

namespace {

using namespace UiDriver;
using enum eTutorial;

// Every test starts with a launcher of its own, built from the real template and filled once. A
// test that changes m_entry calls Init() again to have the launcher take the change in.
class Launcher : public ContentUiTest, protected WritableContent {
protected:
    Launcher() {
        // With each flag set, no lesson is due and nothing is locked. A test about a lesson clears
        // just the flags it needs.
        Tutorials().SetAllFlag(true);
        m_launcher = Resources::Instantiate<AcademyLauncher>("UI/Academy/Launcher");
        Init();
    }

    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }
    // The constructor can call this because m_entry has its initial value before the constructor's
    // body runs.
    void Init() { m_launcher->Init(MakeRef<ResponseDataCommon>(), m_entry, nullptr); }
    // Its text, or nothing while it is hidden.
    std::string Badge(std::string_view name) const {
        // A badge that is shown with an empty text reads the same as a hidden one, so "" means
        // that the player sees no count. The label is looked up among inactive objects too.
        const Handle<SceneObject> badge = m_launcher->Object()->FindDescendant(name);
        return badge->IsActive() ? std::string(badge->GetInChildren<Label>(Inactive::Include)->text) : "";
    }

    Ref<HomeEnter> m_entry = MakeRef<HomeEnter>();
    Handle<AcademyLauncher> m_launcher;
};

TEST_F(Launcher, AnEntryWithoutUserPartyOrOffersStillFillsIt) {
    // The name looks like markup, and the test expects it on the screen as typed, brackets
    // included.
    State().SetUserName("[b]レン");
    Init();
    EXPECT_TRUE(IsShown("[b]レン") && IsShown("-"));
    EXPECT_FALSE(IsShown("Banners"));
    // The joined text is empty only if none of the four badges shows anything.
    EXPECT_EQ(Badge("GachaBadge") + Badge("TreasureBadge") + Badge("MissionBadge") + Badge("PresentBadge"), "");
}

TEST_F(Launcher, TheGachaBadgeMeansALimitedOfferThatCanBeDrawnAndPaid) {
    // 300 are held in all, and 100 of them are paid ones. So a price of 300 passes and 301 fails,
    // while an offer for paid ones only fails at 150 although 300 are held.
    HoldWealth(EWealthKind::eCALL, 300, 100);
    const struct {
        const char* what;
        // An offer counts as limited once it has a limit per day or for good, and it can be drawn
        // while the count is below that limit: DAY_LMT 3 with DAY_CNT 2 leaves one draw. The first
        // case has no limit, so it shows no badge even though it names no price.
        GachaInfo::SellInfo sell;
        bool shown;
    } cases[]{
        {"not limited", {.WTHDF = 1}, false},
        {"used up today", {.WTHDF = 1, .DAY_LMT = 3, .DAY_CNT = 3}, false},
        {"used up for good", {.WTHDF = 1, .WL_LMT = 1, .WL_CNT = 1}, false},
        {"just affordable", {.WTHDF = 1, .WTHCNT = 300, .DAY_LMT = 3, .DAY_CNT = 2}, true},
        {"too dear", {.WTHDF = 1, .WTHCNT = 301, .WL_LMT = 1}, false},
        {"too little is paid", {.WTHDF = 1, .PAYONLY = 1, .WTHCNT = 150, .WL_LMT = 1}, false},
    };
    m_entry->GB = MakeRef<HomeEnter::GachaBadgeInfo>();
    for (const auto& [what, sell, shown] : cases) {
        // Each case replaces the offer under the same key, so no earlier offer can light the badge
        // for a later one.
        m_entry->GB->GI["7"] = {MakeRef(sell)};
        Init();
        EXPECT_EQ(!Badge("GachaBadge").empty(), shown) << what;
    }
    // The offer left from the last case lights no badge, so what shows now comes from IS_UPDT
    // alone.
    m_entry->GB->IS_UPDT = 1;
    Init();
    EXPECT_NE(Badge("GachaBadge"), "");
}

TEST_F(Launcher, BadgesCountWhatWaitsAndOnlyTheFlaggedOnesRefresh) {
    // A mission waits while GVN is 0. Of the three below two wait, so the mission badge should
    // read 2.
    const auto mission = [](int given) { return MakeRef(DailyMissionInfo::Info{.GVN = given}); };
    State().sDailyMission = MakeRef(DailyMissionInfo{.LST = {mission(0), mission(1), mission(0)}});
    State().sAlchemyInfo = MakeRef(AlchemyUserInfo{.NRC = 3});
    State().iPresentNum = 5;
    Preferences::SetString("QUEST_BADGE_KEY", "side");
    const auto badges = [this] {
        // The order here is the order of the characters expected below: in "325!" alchemy gives 3,
        // missions 2, presents 5 and the quest mark "!".
        return Badge("AlterBadge") + Badge("MissionBadge") + Badge("PresentBadge") + Badge("QuestBadge");
    };

    // The constructor filled the launcher before these values were stored, so each badge stays
    // blank until its own flag asks for it. The last flag is the one for alchemy.
    LauncherBase::UpdateBadge(false, false, false, false, true);
    EXPECT_EQ(badges(), "3");
    LauncherBase::UpdateBadge(false, true, true, true, false);
    EXPECT_EQ(badges(), "325!");
    // Until the first quest is cleared the present badge stays hidden, whatever the count. The
    // other three keep their text, which leaves "32!".
    Tutorials().SetFlag(Main12_QuestClear, false);
    m_launcher->UpdatePresentBadge();
    EXPECT_EQ(badges(), "32!");

    // The quest board hands back the count of presents; the badge shows it only when the board says to refresh.
    Tutorials().SetFlag(Main12_QuestClear, true);
    // This puts the 5 back, so that the 7 handed in next can be told from the stored count.
    m_launcher->UpdatePresentBadge();
    m_launcher->OnCloseQuest(false, 7, false);
    EXPECT_EQ(Badge("PresentBadge"), "5");
    m_launcher->OnCloseQuest(true, 7, false);
    EXPECT_EQ(Badge("PresentBadge"), "7");

    const auto hunt = [](int status) { return MakeRef(HuntInfo{.STS = status}); };
    // Only hunts with status 2 count. The second list has none, and the badge goes away instead of
    // showing 0.
    m_launcher->UpdateTreasureBadge(MakeRef(HuntStatus{{hunt(1), hunt(2), hunt(2)}}));
    EXPECT_EQ(Badge("TreasureBadge"), "2");
    m_launcher->UpdateTreasureBadge(MakeRef(HuntStatus{{hunt(0), hunt(1)}}));
    EXPECT_EQ(Badge("TreasureBadge"), "");

    // UpdateBadge is static and is given no launcher, so it has to cope when there is none.
    // Nothing is expected after the call but that it returns.
    DestroyImmediate(m_launcher->Object());
    LauncherBase::UpdateBadge(true, true, true, true, true);
}

// A merged reply refreshes only the badges of what it brings: presents, missions, and items apart from both.
TEST_F(Launcher, AMergeRefreshesTheBadgesOfWhatItBrings) {
    const auto merge = [](Ref<ResponseDataCommon> reply) {
        reply->ERR = 0;
        State().ModifyResponseData(reply);
    };
    const auto open = MakeRef(DailyMissionInfo::Info{.GVN = 0});
    // Two missions wait in the state, but no badge has been told of them. A mission badge that
    // stays blank after the next merges shows that they left it alone.
    State().sDailyMission = MakeRef(DailyMissionInfo{.LST = {open, open}});

    // The list is empty while CNT is 4, so the badge must come from the count and not from the
    // length of the list.
    merge(MakeRef(ResponseDataCommon{.PNT = MakeRef(PresentList{.CNT = 4, .LIST = List<Ref<PresentInfo>>::Empty()})}));
    EXPECT_EQ(Badge("PresentBadge"), "4");
    EXPECT_EQ(Badge("MissionBadge"), "") << "no missions came";

    // The 9 is put into the state behind the badge's back. If a reply with items refreshed the
    // presents, the badge would jump from 4 to 9.
    State().iPresentNum = 9;
    merge(MakeRef(ResponseDataCommon{.INV = MakeRef<InventoryList>()}));
    EXPECT_EQ(Badge("PresentBadge"), "4") << "items are no presents";
    EXPECT_EQ(Badge("MissionBadge"), "");

    // The one mission of the reply joins the two already held instead of replacing them, which
    // makes 3.
    merge(MakeRef(
        ResponseDataCommon{.DMS = MakeRef(DailyMissionInfo{.LST = {MakeRef(DailyMissionInfo::Info{.NO = 5})}})}));
    EXPECT_EQ(Badge("MissionBadge"), "3");
    EXPECT_EQ(Badge("PresentBadge"), "4");
}

TEST_F(Launcher, ClosingTakesTheSubMenuFirst) {
    Tap("メニュー");
    Tap("錬金");
    StepSeconds(0.3f);
    // While the sub-menu is open, the buttons of the main menu behind it take no taps.
    EXPECT_FALSE(CanTap("ガチャ"));
    // With a sub-menu open, Close() ends only that one and the launcher itself stays open.
    m_launcher->Close();
    Gone("調合");
    EXPECT_TRUE(m_launcher->IsOpen());
    EXPECT_FALSE(CanTap("お知らせ"));

    // One that was hidden half-way in comes back whole.
    m_launcher->OpenSubMenu(ELauncherKind::eALTER);
    // No frame passes between the two calls, so the sub-menu is cut off at the very start of its
    // way in. The taps that follow need it complete again.
    m_launcher->ForceAllClose();
    Gone("錬金");
    Tap("メニュー");
    Tap("錬金");
    // The enhancement menu takes the first back, the launcher the second.
    Tap("強化");
    Wait("強化メニュー");
    Back();
    Gone("強化メニュー");
    Back();
    Gone("錬金");
    // The buttons outside the menu are asked about only after the closing animation has ended.
    EXPECT_TRUE(StepUntil([this] { return m_launcher->IsEndAnimation(); }));
    EXPECT_TRUE(CanTap("お知らせ"));
}

TEST_F(Launcher, AlchemyAndThePartyWaitForTheirTutorials) {
    // Sets the two flags, opens the menu afresh and tells whether alchemy's 調合 and the party can
    // be tapped, in that order. The party is asked first, because an open sub-menu covers its
    // button.
    const auto usable = [this](bool hadLesson, bool finished) {
        Tutorials().SetFlag(Main06_Alter001, hadLesson);
        Tutorials().SetFlag(Main12_QuestClear, finished);
        m_launcher->UpdateUIActive();
        // The round before left the menu and its sub-menu open, and the taps below start from a
        // closed launcher.
        m_launcher->ForceAllClose();
        Tap("メニュー");
        StepSeconds(0.5f);
        const bool party = CanTap("パーティ");
        Tap("錬金");
        StepSeconds(0.5f);
        return std::pair(CanTap("調合"), party);
    };
    EXPECT_EQ(usable(true, true), std::pair(true, true));
    // Between the alchemy lesson and the first cleared quest both are barred. Before that lesson
    // 調合 is open, and the party stays barred until the quest is cleared.
    EXPECT_EQ(usable(true, false), std::pair(false, false));
    EXPECT_EQ(usable(false, false), std::pair(true, false));
    Tap("調合");
    EXPECT_FALSE(m_launcher->IsOpen());
}

TEST_F(Launcher, ClosingStartsTheUnlockTutorialOfTheAlchemyLevel) {
    // The lesson is replaced by a single step that waits for a touch, so once started it is still
    // the current one when the test asks.
    Write(First_Unlock_CompositeForge, "[{eKind: WaitTouch}]");
    Tutorials().SetFlag(First_Unlock_CompositeForge, false);
    const auto closeAt = [this](int level) {
        State().sAlchemyInfo = MakeRef(AlchemyUserInfo{.LV = level});
        m_launcher->Open();
        m_launcher->Close();
        return Tutorials().GetNowTutorial();
    };
    // EnumMax stands for no tutorial. This one is due from level 7, so level 6 starts nothing.
    EXPECT_EQ(closeAt(6), EnumMax);
    EXPECT_EQ(closeAt(7), First_Unlock_CompositeForge);

    // And the tutorial keeps its music.
    Sound_Manager::GetInst()->PlayMusic(eMusicID::Title);
    // Without a lesson, opening the menu switches to its own music. The tutorial started above is
    // still running, so the title's tune must stay.
    m_launcher->Open();
    EXPECT_EQ(Sound_Manager::GetInst()->GetPlayMusicID(), eMusicID::Title);
}

// The menu plays its own music while open, and closing it takes the music back up where it was, looping as before.
TEST_F(Launcher, ClosingTakesTheMusicBackUpWhereItWasAndKeepsItLooping) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    sound->PlayMusic(eMusicID::Title);
    // The tune has to be well past its beginning, or resuming it could not be told from starting
    // it over.
    StepSeconds(1);
    // The music ID changes as soon as the menu opens, while the tune itself is still fading. So
    // this looks for the source that is really playing the clip.
    const auto title = [] {
        return SceneObject::FindAll<AudioSource>().Find([](const Handle<AudioSource>& source) {
            return source->clip && source->IsPlaying() && source->clip->name == "Title";
        });
    };
    ASSERT_TRUE(title());
    m_launcher->Open();
    EXPECT_EQ(sound->GetPlayMusicID(), eMusicID::MyRoom);
    // The old source must be silent first, or the search after closing could find it still fading
    // out.
    ASSERT_TRUE(StepUntil([&] { return !title(); })) << "the music fades out";
    m_launcher->Close();
    EXPECT_EQ(sound->GetPlayMusicID(), eMusicID::Title);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(title()); }));
    EXPECT_TRUE(title()->loop);
    EXPECT_GT(sound->GetNowMusicTime(), 0.5f) << "where it was";
}

// Each unlock tutorial waits for its alchemy level, and a closing starts the first whose level is reached and that is
// not yet done; one that ends well hands the turn to the next.
TEST_F(Launcher, ClosingStartsTheFirstUnlockTutorialDueAndEachThatEndsWellTheNext) {
    for (const eTutorial kind : {First_Unlock_Cooking, First_Unlock_CompositeForge, First_Unlock_CompositeItem})
        Write(kind, "[{eKind: WaitTouch}]");
    // The third tutorial is never done here, so from level 10 on it is due as well and shows
    // whether the order is kept.
    const auto due = [](int level, bool cooked, bool forged) {
        Tutorials().SetFlag(First_Unlock_Cooking, cooked);
        Tutorials().SetFlag(First_Unlock_CompositeForge, forged);
        Tutorials().SetFlag(First_Unlock_CompositeItem, false);
        State().sAlchemyInfo = MakeRef(AlchemyUserInfo{.LV = level});
    };
    const struct {
        // Cooking is due from level 5, the forge from 7 and the item from 10. At level 10 with
        // cooking undone two are due, and cooking goes first. At 6 with cooking done the forge is
        // still a level away, so nothing starts.
        int level;
        bool cooked, forged;
        eTutorial started;
    } cases[] = {
        {4, false, false, EnumMax},
        {5, false, false, First_Unlock_Cooking},
        {10, false, true, First_Unlock_Cooking},
        {6, true, false, EnumMax},
        {9, true, true, EnumMax},
        {10, true, true, First_Unlock_CompositeItem},
    };
    for (const auto& c : cases) {
        due(c.level, c.cooked, c.forged);
        m_launcher->Open();
        m_launcher->Close();
        EXPECT_EQ(Tutorials().GetNowTutorial(), c.started)
            << "level " << c.level << ", cooked " << c.cooked << ", forged " << c.forged;
        // A tutorial still running would be taken for the next case's result.
        Tutorials().ForceEnd();
        StepSeconds(0.1f);
    }

    // Forge and item are both due now, so the turn must pass to the forge. The second argument of
    // EndTutorial says whether the lesson ended well.
    due(10, true, false);
    m_launcher->EndTutorial(First_Unlock_Cooking, false, false);
    EXPECT_EQ(Tutorials().GetNowTutorial(), EnumMax) << "one that did not end well passes nothing on";
    m_launcher->EndTutorial(First_Unlock_Cooking, true, false);
    EXPECT_EQ(Tutorials().GetNowTutorial(), First_Unlock_CompositeForge);
    Tutorials().ForceEnd();
    StepSeconds(0.1f);
}

// The fairy's button takes taps only while a ticket is held, and shows how many.
TEST_F(Launcher, TheFairysButtonWantsATicket) {
    // The menu is not opened in this test, so the search takes in inactive objects.
    const Handle<Academy_FairyPickButton> fairy =
        m_launcher->Object()->GetInChildren<Academy_FairyPickButton>(Inactive::Include);
    ASSERT_TRUE(fairy);
    for (const int held : {0, 1, 12}) {
        HoldWealth(EWealthKind::eTICKET, held);
        // The button reads the number of tickets when told to, so this has to follow each change
        // of what is held.
        fairy->UpdateInfo();
        EXPECT_EQ(fairy->Object()->Get<Button>()->interactable, held > 0) << held;
        EXPECT_EQ(fairy->Object()->FindChild("NoTicket")->IsActive(), held == 0) << held;
        EXPECT_EQ(fairy->Object()->FindChild("Tickets/Amount")->Get<Label>()->text, std::to_string(held));
    }
}

// The plate behind a sub-menu's buttons fits two to five of them.
TEST_F(Launcher, ASubMenusPlateFitsItsButtons) {
    const Handle<Game_UI_Launcher_SubMenu> menu = m_launcher->GetSubMenu(ELauncherKind::eALTER);
    const Handle<Sprite> plate = menu->Object()->FindChild("Plate")->Get<Sprite>();
    // Up to four, each further button adds 122, but the fifth adds 126, so the widths follow no
    // single step. Counts outside two to five, here 6 and 1, get the width for five.
    for (const auto& [count, width] : {std::pair(2, 280.0f), std::pair(3, 402.0f), std::pair(4, 524.0f),
                                       std::pair(5, 650.0f), std::pair(6, 650.0f), std::pair(1, 650.0f)}) {
        menu->Resize(count);
        EXPECT_EQ(plate->size.x, width) << count << " buttons";
    }
}

// A lesson's arrow at a button of the menu that a lesson points at lies wholly on the menu's window.
TEST_F(Launcher, ALessonsArrowAtAButtonOfTheMenuStaysOnItsWindow) {
    Tap("OpenMenu");
    // The window is measured once, below, so the menu must have come to rest before that.
    StepSeconds(1);
    const Handle<SceneObject> frame = m_launcher->Object()->FindDescendant("Frame");
    ASSERT_TRUE(frame && frame->IsActiveInHierarchy());
    const Box window = BoxOf(*frame->Get<UiRect>());
    for (const char* name : {"Alchemy", "Quests", "Gacha"}) {
        SCOPED_TRACE(name);
        const Handle<SceneObject> target = frame->FindDescendant(name);
        // The arrow becomes a child of the button, so its place on the screen follows from the
        // button's.
        const Handle<SceneObject> arrow =
            Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), target, false, false, true);
        arrow->Add<TutorialArrow>();
        Step();
        const Handle<SceneObject> picture = arrow->FindChild("Arrow");
        // The arrow is measured on fifteen frames in a row, so a place it reaches only while
        // moving counts too.
        for (int frameNo = 0; frameNo < 15; ++frameNo) {
            Step();
            EXPECT_TRUE(window.Contains(BoxOf(*picture->Get<UiRect>()))) << "frame " << frameNo;
        }
        DestroyImmediate(arrow);
    }
}

// While a lesson runs, the gacha's button opens the gacha only once the gacha's first lesson is done, which is so for
// the lesson that points at it and not for the lessons before; without a lesson it always opens.
TEST_F(Launcher, WhileALessonRunsTheGachaOpensOnlyOnceItsFirstLessonIsDone) {
    const struct {
        const char* what;
        bool lesson, firstDone, opens;
    } cases[] = {
        {"no lesson", false, false, true},
        {"the gacha's own lesson", true, true, true},
        {"a lesson before the gacha's", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases with a lesson run the same one, and only this flag makes it stand for the
        // gacha's own lesson or for an earlier one.
        Tutorials().SetFlag(Main07_Gacha000, c.firstDone);
        if (c.lesson) ASSERT_TRUE(Tutorials().ExecTutorial(Main07_Gacha001, nullptr, true));
        m_launcher->OnOpenGacha();
        Step(2);
        const Handle<ShopHomeManager> shop = SceneObject::FindFirst<ShopHomeManager>();
        EXPECT_EQ(static_cast<bool>(shop), c.opens);
        // A shop left open would be found again in the next case, and the last case expects none.
        if (shop) DestroyImmediate(shop->Object());
        if (c.lesson) {
            Tutorials().ForceEnd();
            // The next case sets its flag and may start a lesson, so this one must have ended
            // completely.
            ASSERT_TRUE(StepUntil([] { return !Tutorials().IsExec(); }, 300));
        }
    }
}

}  // namespace
