// The board's event page: which events it lists in which order, their ends, and the events the player has opened.
#include "game/quests/board/quest_event_list.h"
#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/quest.h"
#include "game/ui/ui_banner.h"
#include "support/game_fixture.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

// Checks how quest records, the quest table and the banners combine into the event page, first
// through static calls and then on a board built from its prefab. A quest record carries only an
// id, a state and a limit; the table row with the same DF says which event it belongs to, and the
// banners give the order. Opened events live in one Preferences string, which both the static
// tests and the page tests seed and read back. The fixture here supplies the table and builders
// for the records, and the later one also sets the server's clock and the player's quest list.
class EventPage : public GameTest {
protected:
    EventPage() {
        // Quests 1 and 2 share event 3, so their two limits have to be merged into one entry.
        // Quest 5 names no EVENT, which makes it the row that must be left out.
        SetTable(MasterData::Quest, R"([
            {DF: 1, NAME: 飾り石, CATEG: Event_Normal, GROUP: Event, EVENT: 3},
            {DF: 2, NAME: 花畑, CATEG: Event_Normal, GROUP: Event, EVENT: 3},
            {DF: 3, NAME: 月見, CATEG: Event_Normal, GROUP: Event, EVENT: 12},
            {DF: 4, NAME: 夜店, CATEG: Event_Normal, GROUP: Event, EVENT: 7},
            {DF: 5, NAME: 採取, CATEG: Main, GROUP: Main, CHAPTER: 1, QUEST_NO: 1}])");
    }
    static Ref<QuestDetail> Quest(int df, std::string limit, EQuestSTT state = EQuestSTT::Orderable) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        quest->TL = std::move(limit);
        return quest;
    }
    // The order of the ids matters: an event's dispOrder is the position of its banner in this
    // list. The plain banner takes position 0, so Banners({12, 3}) puts event 12 at 1 and event 3
    // at 2.
    static Ref<BannerInfo> Banners(std::initializer_list<int> events) {
        const auto info = MakeRef<BannerInfo>();
        info->bannerList = List<Ref<ShopBanner>>::Empty();
        // One banner without attributes, which matches no event.
        info->bannerList.Add(MakeRef(ShopBanner{"plain", "", nullptr}));
        for (const int id : events)
            info->bannerList.Add(
                MakeRef(ShopBanner{"banner", "", {MakeRef(ShopBanner::Attribute{BannerAttributeType::EVENT, id})}}));
        return info;
    }
    // Writes each event as "id@order " in list order, so one string comparison covers both the
    // sequence and the numbers. Each entry ends in a space, the last one too.
    static std::string Listed(const std::vector<QuestEventList::EventList>& events) {
        std::string listed;
        for (const auto& event : events) listed += fmt::format("{}@{} ", event.iID, event.dispOrder);
        return listed;
    }
};

TEST_F(EventPage, EventsGoByTheirBannersWithTheLatestLimitOfTheirQuests) {
    // Event 3 comes first here and its later limit belongs to the finished quest, so neither the
    // input order nor the orderable quests alone would give the expected result.
    const List<Ref<QuestDetail>> quests = {Quest(1, "2019-05-01 12:00:00"), Quest(3, ""),
                                           Quest(2, "2019-05-10 18:05:00", EQuestSTT::Acheive), Quest(4, "いつか"),
                                           Quest(5, "2019-06-01 00:00:00")};
    const std::vector<QuestEventList::EventList> events = QuestEventList::Events(quests, Banners({12, 3}));
    // Event 7 has no banner and comes last; a finished quest still counts; a main quest is no event.
    EXPECT_EQ(Listed(events), "12@1 3@2 7@99 ");
    // Entry 1 is event 3, whose quests end on 1 May and 10 May; the later date wins.
    EXPECT_EQ(events[1].sLimit, *DateTime::Parse("2019-05-10 18:05:00"));
    // An empty limit and one that is not a date are no limit.
    EXPECT_EQ(events[0].sLimit, DateTime{});
    EXPECT_EQ(events[2].sLimit, DateTime{});
    // Without banner info, as on a page built before any came, every event is listed as one without a banner.
    EXPECT_EQ(Listed(QuestEventList::Events(quests, nullptr)), "3@99 12@99 7@99 ");
}

TEST_F(EventPage, TheEndIsToldWhileItLiesAheadOfTheServersClock) {
    const DateTime limit = *DateTime::Parse("2019-05-10 18:05:00");
    // The first argument is the limit, the second the current time. A one-digit month is padded
    // with a space, not a zero.
    EXPECT_EQ(QuestEventListItem::LimitText(limit, *DateTime::Parse("2019-05-01 00:00:00")),
              "2019年 5月10日 18:05まで");
    EXPECT_EQ(QuestEventListItem::LimitText(*DateTime::Parse("2030-12-31 23:59:00"), limit),
              "2030年12月31日 23:59まで");
    // The limit must lie strictly ahead: at the very moment of the end the text is already empty.
    EXPECT_EQ(QuestEventListItem::LimitText(limit, limit), "");
    // A default DateTime stands for no limit, as in the list's entries, and gives no text.
    EXPECT_EQ(QuestEventListItem::LimitText(DateTime{}, limit), "");
}

TEST_F(EventPage, OpenedEventsAreKeptEachOnceAndAStoredTextThatIsNoNumberIsPassedOver) {
    EXPECT_TRUE(QuestEventList::GetAlreadyRead().empty());
    Preferences::SetString(QuestEventList::sKEY_EVENT_NEW, "3,");
    QuestEventList::SaveRead(12);
    // Each id is followed by a comma, the last one included, so a new id is simply appended.
    EXPECT_EQ(Preferences::GetString(QuestEventList::sKEY_EVENT_NEW), "3,12,");
    QuestEventList::SaveRead(3);
    // Saving an id that is already stored leaves the text as it was.
    EXPECT_EQ(Preferences::GetString(QuestEventList::sKEY_EVENT_NEW), "3,12,");
    Preferences::SetString(QuestEventList::sKEY_EVENT_NEW, "3,x,,12abc,-4,");
    // A piece counts only if the whole of it is a number: "x", the empty piece and "12abc" are
    // dropped, while -4 is kept.
    EXPECT_EQ(QuestEventList::GetAlreadyRead(), (List<int>{3, -4}));
}

}  // namespace

namespace {

// The page itself, on the board: an item for each event, marked new until it is picked, and the pick told only once
// the page has gone.
class EventPageOnBoard : public GameUiTest {
protected:
    EventPageOnBoard() {
        SetTable(MasterData::Quest, R"([
            {DF: 1, NAME: 飾り石, CATEG: Event_Normal, GROUP: Event, EVENT: 3},
            {DF: 3, NAME: 月見, CATEG: Event_Normal, GROUP: Event, EVENT: 12}])");
        // Lies before the quests' limit of 10 May, so the items have an end to show.
        GameStateManager::Instance()->SetServerTime("2019-05-01 00:00:00");
        for (const int df : {1, 3}) {
            const auto quest = MakeRef<QuestDetail>();
            quest->DF = df;
            quest->STT = static_cast<int>(EQuestSTT::Orderable);
            quest->TL = "2019-05-10 18:05:00";
            // The page's Init is given no quests, so they are put into the game state before the
            // board is built.
            State().sQuestStatusList.Add(quest);
        }
    }
    // Has no plain banner in front, so here bannerList[0] belongs to the first id passed.
    static Ref<BannerInfo> Banners(std::initializer_list<int> events) {
        const auto info = MakeRef<BannerInfo>();
        info->bannerList = List<Ref<ShopBanner>>::Empty();
        for (const int id : events)
            info->bannerList.Add(
                MakeRef(ShopBanner{"banner", "", {MakeRef(ShopBanner::Attribute{BannerAttributeType::EVENT, id})}}));
        return info;
    }
    // The items top first: "id new" for each.
    std::vector<std::string> Items() const {
        List<Handle<QuestEventListItem>> items = m_list->Object()->GetAllInChildren<QuestEventListItem>();
        // A greater y is higher up, so the descending sort gives the order seen on screen,
        // whatever order the children are in.
        items.Sort([](const auto& a, const auto& b) { return a->Object()->Position().y > b->Object()->Position().y; });
        std::vector<std::string> shown;
        for (const Handle<QuestEventListItem>& item : items)
            shown.push_back(fmt::format("{} {}", item->Object()->Name(),
                                        item->Object()->FindChild("New")->IsActive() ? "new" : "seen"));
        return shown;
    }

    Handle<QuestEventList> m_list;
};

TEST_F(EventPageOnBoard, EachEventIsNewUntilPickedAndThePickIsToldOnceThePageHasGone) {
    // Stored before the page is built, so event 3 must come up as seen and event 12 as new.
    Preferences::SetString(QuestEventList::sKEY_EVENT_NEW, "3,");
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Quest/UI_QuestBoard_Root", m_systemUi);
    // The search includes inactive objects, since the page is only switched on by the next line.
    m_list = root->GetInChildren<QuestEventList>(Inactive::Include);
    m_list->Object()->SetActive(true);
    std::vector<int> picked;
    m_list->Init(Banners({12, 3}), Unowned([&](int id) { picked.push_back(id); }));
    Step(2);
    EXPECT_EQ(Items(), (std::vector<std::string>{"00012 new", "00003 seen"}));
    EXPECT_EQ(m_list->Object()->FindDescendant("00012")->FindChild("Limit")->Get<Label>()->text,
              "2019年 5月10日 18:05まで");

    m_list->OnSelect(12);
    EXPECT_TRUE(picked.empty()) << "told only once the page has gone";
    // The event is stored as opened at once, while the callback still waits for the page to go.
    EXPECT_EQ(Preferences::GetString(QuestEventList::sKEY_EVENT_NEW), "3,12,");
    ASSERT_TRUE(StepUntil([&] { return !picked.empty(); }, 120));
    EXPECT_EQ(picked, std::vector<int>{12});

    // Built again without banners, the page keeps the last ones and their order.
    m_list->Init(nullptr, Unowned([&](int id) { picked.push_back(id); }));
    Step(2);
    // Event 12 has lost its mark through the stored pick. It still stands above event 3, though
    // the quests name event 3 first, so the order comes from the earlier banners.
    EXPECT_EQ(Items(), (std::vector<std::string>{"00012 seen", "00003 seen"}));
}

// A banner whose picture is a web address is fetched from there; any other name falls back to the event's bundle.
TEST_F(EventPageOnBoard, ABannerFromTheWebIsFetchedAndAnyOtherFallsBackToTheEventsBundle) {
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Quest/UI_QuestBoard_Root", m_systemUi);
    m_list = root->GetInChildren<QuestEventList>(Inactive::Include);
    m_list->Object()->SetActive(true);
    const Ref<BannerInfo> banners = Banners({12, 3});
    banners->bannerList[0]->IMG = "https://127.0.0.1:9/banner_moon.png";
    banners->bannerList[1]->IMG = "banner_moon.png";
    m_list->Init(banners, Unowned([](int) {}));
    // Checked straight after Init without a step: what counts is which component an item was
    // given, not whether a picture has arrived.
    for (const auto& [item, web] : {std::pair{"00012", true}, std::pair{"00003", false}}) {
        const Handle<SceneObject> shown = m_list->Object()->FindDescendant(item);
        ASSERT_TRUE(shown) << item;
        // Together with the next check this asks for exactly one of the two components, counting
        // inactive ones as well.
        EXPECT_EQ(static_cast<bool>(shown->GetInChildren<UIBanner>(Inactive::Include)), web) << item;
        EXPECT_EQ(static_cast<bool>(shown->GetInChildren<UIAssetBundleTexture>(Inactive::Include)), !web) << item;
    }
}

}  // namespace
