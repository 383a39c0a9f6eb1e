// The board's side, character, free and event tabs: which quest each opens on, how its rows and folders are ordered,
// and what the folders and the free list's sorting do.
#include <gmock/gmock.h>

#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "game/quests/board/free_quest_sort_filter.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/board/quest_single_window.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/mission_manager.h"
#include "game/quests/quest_list_window.h"
#include "game/quests/quest_window.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using ETabKind = QuestListWindow::ETabKind;
using enum EQuestSTT;

class QuestListTabs : public GameUiTest {
protected:
    QuestListTabs() {
        SetTable(MasterData::Quest, R"([
            {DF: 201, NAME: 二章の鍵一, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1,
             QUEST_SUB_NO: 1, KEY_QUEST: 1},
            {DF: 202, NAME: 二章の鍵二, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1,
             QUEST_SUB_NO: 2, KEY_QUEST: 1},
            {DF: 203, NAME: 二章の脇, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 2, QUEST_SUB_NO: 1},
            {DF: 301, NAME: 三章の鍵四, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 3, QUEST_NO: 4,
             QUEST_SUB_NO: 1, KEY_QUEST: 1},
            {DF: 302, NAME: 三章の鍵二, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 3, QUEST_NO: 2,
             QUEST_SUB_NO: 1, KEY_QUEST: 1},
            {DF: 303, NAME: 三章の脇, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 3, QUEST_NO: 3, QUEST_SUB_NO: 1},
            {DF: 501, NAME: 五章の脇, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 5, QUEST_NO: 1, QUEST_SUB_NO: 1},
            {DF: 701, NAME: 二十の一, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 20, QUEST_NO: 1, QUEST_SUB_NO: 1},
            {DF: 702, NAME: 十の二, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 10, QUEST_NO: 2, QUEST_SUB_NO: 1},
            {DF: 703, NAME: 十の一後, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 10, QUEST_NO: 1, QUEST_SUB_NO: 2},
            {DF: 704, NAME: 十の一前, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 10, QUEST_NO: 1, QUEST_SUB_NO: 1},
            {DF: 11, NAME: 五百, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery, KANA: あ,
             RWD_WTH: [{DF: 2, CNT: 500}]},
            {DF: 12, NAME: 百, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery, KANA: い, RWD_WTH: [{DF: 2, CNT: 100}]},
            {DF: 13, NAME: 無し, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery, KANA: う},
            {DF: 300001003, NAME: 実習, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery, KANA: え,
             RWD_WTH: [{DF: 2, CNT: 900}]},
            {DF: 41, NAME: 祭一, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, QUEST_NO: 1},
            {DF: 42, NAME: 祭二, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, QUEST_NO: 2},
            {DF: 43, NAME: 祭三, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, QUEST_NO: 3},
            {DF: 44, NAME: 祭四, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, QUEST_NO: 4}])");
    }

    static Ref<QuestDetail> Quest(int df, EQuestSTT state) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        return quest;
    }
    static List<Ref<QuestDetail>> Quests(std::initializer_list<std::pair<int, EQuestSTT>> records) {
        List<Ref<QuestDetail>> list;
        for (const auto& [df, state] : records) list.Add(Quest(df, state));
        return list;
    }

    void Open(ETabKind tab, std::initializer_list<std::pair<int, EQuestSTT>> records) {
        State().sQuestStatusList = Quests(records);
        Heard();
        m_board = QuestWindow::Create(m_systemUi);
        m_board->Init(nullptr, nullptr, {}, nullptr, tab);
        Step(2);
    }
    Handle<QuestListView> View() const { return m_board->Object()->GetInChildren<QuestListView>(); }
    int Shown() const {
        const Handle<QuestDetailWindow> detail = m_board->Object()->GetInChildren<QuestDetailWindow>();
        return detail ? detail->ShownQuest() : 0;
    }
    // The quest rows as the list shows them, top first: each by the id of the record it shows.
    std::vector<int> Rows() const {
        List<Handle<QuestBar>> rows = View()->Object()->GetAllInChildren<QuestBar>();
        rows.Sort([](const auto& a, const auto& b) { return a->Object()->Position().y > b->Object()->Position().y; });
        std::vector<int> dfs;
        for (const Handle<QuestBar>& row : rows) dfs.push_back(row->Info() ? row->Info()->DF : row->Master()->DF);
        return dfs;
    }
    std::vector<std::string> Names(bool folders) const {
        std::vector<std::string> names;
        if (folders)
            for (const Handle<QuestBarRoot>& folder : View()->Object()->GetAllInChildren<QuestBarRoot>())
                names.emplace_back(folder->Object()->Name());
        else
            for (const Handle<QuestBar>& row : View()->Object()->GetAllInChildren<QuestBar>())
                names.emplace_back(row->Object()->Name());
        std::ranges::sort(names);
        return names;
    }
    Handle<QuestBarRoot> Folder(std::string_view name) const {
        return View()->Object()->FindDescendant(name)->Get<QuestBarRoot>();
    }
    static bool Marked(const Handle<SceneObject>& row) { return row->FindDescendant("Selected")->IsActive(); }
    // The sounds begun since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (std::ranges::find(m_seen, sound) == m_seen.end()) {
                m_seen.push_back(sound);
                heard.emplace_back(sound->Get<AudioSource>()->clip->name);
            }
        return heard;
    }
    // One of the parts that lie beside the list: its buttons and its texts.
    Handle<SceneObject> Beside(std::string_view name) const { return View()->Object()->Parent()->FindDescendant(name); }
    std::string LabelOf(std::string_view name) const { return Beside(name)->GetInChildren<Label>()->text; }

    Handle<QuestWindow> m_board;
    std::vector<Handle<Sound_OneShot>> m_seen;
};

// A quest under way comes first; of those on offer a tab takes its own order; the side tab's hot chapter puts its
// key quests first, under way before on offer, by their number.
TEST_F(QuestListTabs, EachTabOpensOnItsOwnChoiceOfQuest) {
    struct Case {
        ETabKind tab;
        std::initializer_list<std::pair<int, EQuestSTT>> records;
        int hotChapter;
        int expected;  // 0 for none
    };
    const Case cases[] = {
        {ETabKind::eFREE, {{12, Orderable}, {13, Ordering}, {11, Orderable}}, 0, 13},
        {ETabKind::eFREE, {{12, Orderable}, {11, Orderable}}, 0, 11},
        {ETabKind::eFREE, {{12, Impossible}, {11, Acheive}}, 0, 0},
        {ETabKind::eEVENT, {{44, Orderable}, {42, Orderable}}, 0, 42},
        {ETabKind::eSIDE, {{501, Orderable}, {203, Orderable}, {201, Orderable}}, 0, 201},  // key quests first
        {ETabKind::eSIDE, {{201, Orderable}, {301, Orderable}}, 0, 301},                    // then the later chapter
        {ETabKind::eSIDE, {{302, Orderable}, {301, Orderable}}, 0, 301},                    // then the lower id
        {ETabKind::eSIDE, {{501, Ordering}, {301, Ordering}, {302, Ordering}}, 0, 501},
        {ETabKind::eSIDE, {{501, Ordering}, {301, Ordering}, {302, Ordering}}, 3, 302},
        {ETabKind::eSIDE, {{501, Ordering}, {301, Orderable}, {303, Orderable}}, 3, 301},
        {ETabKind::eSIDE, {{501, Ordering}, {303, Orderable}}, 3, 501},
        {ETabKind::eSIDE, {{501, Ordering}, {303, Orderable}, {302, Ordering}}, 2, 501},
        {ETabKind::eFREE, {{12, Ordering}, {302, Orderable}}, 3, 12},
        {ETabKind::eCHARA, {{701, Orderable}, {702, Orderable}, {703, Orderable}, {704, Orderable}}, 0, 704},
        {ETabKind::eCHARA, {{701, Orderable}, {702, Orderable}, {703, Orderable}}, 0, 703},
    };
    for (const Case& c : cases) {
        const Ref<QuestDetail> active = QuestListView::GetActiveQuest(c.tab, Quests(c.records), c.hotChapter);
        EXPECT_EQ(active ? active->DF : 0, c.expected) << "tab " << static_cast<int>(c.tab) << ", hot chapter "
                                                       << c.hotChapter << ", first " << c.records.begin()->first;
    }
}

// The key quest's chapter opens silently with the row of its line marked; a folder's tap closes exactly its rows with
// the closing sound, another's opens with the tap's; a row's tap marks its own folder only.
TEST_F(QuestListTabs, TheSideTabOpensTheChapterOfItsQuestAndFoldersOpenAndCloseOnATap) {
    Open(ETabKind::eSIDE, {{501, Orderable}, {201, Acheive}, {202, Orderable}, {203, Orderable}});
    EXPECT_EQ(Shown(), 202);
    EXPECT_THAT(Names(true), ElementsAre("00002", "00005"));
    EXPECT_THAT(Names(false), ElementsAre("00002_00001", "00002_00002"));
    EXPECT_THAT(Rows(), ElementsAre(202, 203));
    EXPECT_TRUE(Marked(View()->Object()->FindDescendant("00002_00001")));
    EXPECT_FALSE(Marked(View()->Object()->FindDescendant("00002_00002")));
    EXPECT_TRUE(Marked(Folder("00002")->Object()));
    EXPECT_EQ(Folder("00005")->GetElementNum(), 0);
    EXPECT_THAT(Heard(), testing::Not(testing::Contains("system_000"))) << "the tab opens its chapter without a sound";

    // The pane asks the server for the quest's progress, which this test has not, so it taps by hand.
    View()->OnSelectRoot(Folder("00002"), false);
    EXPECT_THAT(Names(false), testing::IsEmpty());
    EXPECT_EQ(Folder("00002")->GetElementNum(), 0);
    EXPECT_THAT(Heard(), ElementsAre("system_003"));
    View()->OnSelectRoot(Folder("00005"), false);
    EXPECT_THAT(Names(false), ElementsAre("00005_00001"));
    EXPECT_EQ(Folder("00005")->GetElementNum(), 1);
    EXPECT_THAT(Heard(), ElementsAre("system_000"));
    View()->OnSelectQuest(View()->Object()->FindDescendant("00005_00001")->Get<QuestBar>());
    EXPECT_EQ(Shown(), 501);
    EXPECT_TRUE(Marked(Folder("00005")->Object()));
    EXPECT_FALSE(Marked(Folder("00002")->Object()));
    EXPECT_THAT(Heard(), ElementsAre("system_000"));
    // A folder of a single row closes on its next tap as any other does.
    View()->OnSelectRoot(Folder("00005"), false);
    EXPECT_THAT(Names(false), testing::IsEmpty());
    EXPECT_EQ(Folder("00005")->GetElementNum(), 0);
}

// A chapter named hot, as by a title mission, is chosen the next time the side tab is built and forgotten after.
TEST_F(QuestListTabs, AHotChapterIsChosenOnce) {
    Open(ETabKind::eSIDE, {{501, Ordering}, {301, Orderable}, {303, Orderable}});
    EXPECT_EQ(Shown(), 501);
    const List<Ref<QuestDetail>> list = State().sQuestStatusList;
    View()->HotChapter(3);
    View()->Init(ETabKind::eSIDE, list, {});
    EXPECT_EQ(Shown(), 301);
    View()->Init(ETabKind::eSIDE, list, {});
    EXPECT_EQ(Shown(), 501);
}

// Only the characters of the party have folders; a character's lines follow their numbers.
TEST_F(QuestListTabs, TheCharacterTabHasAFolderForEachMemberOfTheParty) {
    const auto member = MakeRef<PartyMember>();
    member->DF = 10;
    State().sParty = MakeRef(PartyInfo{.MMB = {member}});
    Open(ETabKind::eCHARA, {{701, Orderable}, {702, Orderable}, {703, Orderable}, {704, Orderable}});
    EXPECT_THAT(Names(true), ElementsAre("00010"));
    EXPECT_THAT(Names(false), ElementsAre("00010_00001", "00010_00002"));
    EXPECT_EQ(Shown(), 704);
    EXPECT_TRUE(Marked(View()->Object()->FindDescendant("00010_00001")));
}

// The free list goes by the ether it pays, opening on its first row, or on the lesson's quest until the lesson is done;
// the dialog's order turns the list and the arrow, and its labels say what it chose.
TEST_F(QuestListTabs, TheFreeListOpensOnItsFirstRowAndFollowsTheDialog) {
    Open(ETabKind::eFREE, {{11, Orderable}, {12, Orderable}, {13, Orderable}, {300001003, Orderable}});
    EXPECT_THAT(Rows(), ElementsAre(300001003, 13, 12, 11)) << "before the quest lesson";
    EXPECT_EQ(Shown(), 300001003);
    DestroyImmediate(m_board->Object());

    TutorialManager::Instance()->SetFlag(eTutorial::Main11_Quest, true);
    Open(ETabKind::eFREE, {{11, Orderable}, {12, Orderable}, {13, Orderable}, {300001003, Orderable}});
    EXPECT_THAT(Rows(), ElementsAre(13, 12, 11, 300001003));
    EXPECT_EQ(Shown(), 13);
    EXPECT_EQ(LabelOf("SortButton"), "　並び替え");
    EXPECT_EQ(LabelOf("FilterButton"), "絞り込み");
    EXPECT_FALSE(Beside("SortButton")->FindDescendant("Arrow")->IsActive());

    struct Case {
        const char* kind;
        const char* order;
        std::vector<int> rows;
        const char* sortText;
        float arrow;
    };
    const Case cases[] = {
        {"Ether", "Desc", {300001003, 11, 12, 13}, "エーテル順", 0},
        {"Name", "Asc", {11, 12, 13, 300001003}, "名前順", 180},
        {"Points", "Desc", {300001003, 13, 12, 11}, "アカデミーPt順", 0},
    };
    const Handle<FreeQuestListSortFilterDialog> dialog =
        m_board->Object()->GetInChildren<FreeQuestListSortFilterDialog>(Inactive::Include);
    const auto toggle = [&](std::string_view group, std::string_view name) {
        return dialog->Object()->FindDescendant(group)->FindChild(name)->Get<Toggle>();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        View()->OnSortFilter();
        dialog->OnChangeSortKind(toggle("Sort", c.kind));
        dialog->OnChangeSortOrder(toggle("Order", c.order));
        dialog->OnClose();
        Step(2);
        EXPECT_THAT(Rows(), testing::ElementsAreArray(c.rows));
        EXPECT_EQ(Shown(), c.rows.front());
        EXPECT_EQ(LabelOf("SortButton"), c.sortText);
        EXPECT_EQ(LabelOf("FilterButton"), "絞り込みなし");
        const Handle<SceneObject> arrow = Beside("SortButton")->FindDescendant("Arrow");
        EXPECT_TRUE(arrow->IsActive());
        EXPECT_NEAR(arrow->LocalEuler().z, c.arrow, 0.01f);
    }

    // A filter that keeps nothing says so and hides the pane.
    View()->OnSortFilter();
    dialog->OnClickQuestTypeFilterKindAll();
    dialog->OnClose();
    Step(2);
    EXPECT_EQ(LabelOf("FilterButton"), "絞り込み中");
    EXPECT_THAT(Rows(), testing::IsEmpty());
    EXPECT_TRUE(Beside("None")->IsActive());
    EXPECT_FALSE(m_board->Object()->GetInChildren<QuestDetailWindow>());
}

// The sort and filter buttons stand over the free list alone; the other lists begin where they would stand.
TEST_F(QuestListTabs, OnlyTheFreeListLeavesAStripForItsButtons) {
    // The top of the first row or folder.
    const auto topRow = [this] {
        float top = -1e9f;
        for (const Handle<QuestBar>& row : View()->Object()->GetAllInChildren<QuestBar>())
            top = std::max(top, row->Get<UiRect>()->WorldCorners()[1].y);
        for (const Handle<QuestBarRoot>& folder : View()->Object()->GetAllInChildren<QuestBarRoot>())
            top = std::max(top, folder->Get<UiRect>()->WorldCorners()[1].y);
        return top;
    };
    // How far below the top of the list's area its first row begins, in design units.
    const auto drop = [&] {
        return (View()->Object()->Parent()->Get<UiRect>()->WorldCorners()[1].y - topRow()) / UiRoot::Scale();
    };
    Open(ETabKind::eFREE, {{11, Orderable}, {12, Orderable}});
    ASSERT_TRUE(Beside("SortButton")->IsActiveInHierarchy());
    EXPECT_LE(topRow(), Beside("SortButton")->Get<UiRect>()->WorldCorners()[0].y) << "the buttons cover no row";
    const float free = drop();
    DestroyImmediate(m_board->Object());

    for (const ETabKind tab : {ETabKind::eEVENT, ETabKind::eSIDE}) {
        SCOPED_TRACE(static_cast<int>(tab));
        Open(tab, {{41, Orderable}, {42, Orderable}, {201, Orderable}});
        EXPECT_FALSE(Beside("SortButton")->IsActiveInHierarchy());
        EXPECT_LT(drop(), 24);
        EXPECT_GT(free - drop(), 40);
        DestroyImmediate(m_board->Object());
    }
}

// The event list puts the quest it opens on first, then the others under way by their number, then the rest by state.
TEST_F(QuestListTabs, TheEventListLeadsWithItsChoiceThenTheQuestsUnderWay) {
    Open(ETabKind::eEVENT, {{44, Orderable}, {43, Ordering}, {42, Acheive}, {41, Ordering}});
    EXPECT_EQ(Shown(), 43);
    EXPECT_THAT(Rows(), ElementsAre(43, 41, 44, 42));
    EXPECT_FALSE(Beside("NoneOrderable")->IsActive());
    DestroyImmediate(m_board->Object());

    // Quests of which none can be ordered or is under way: the tab says so, and shows no quest.
    Open(ETabKind::eEVENT, {{44, Impossible}, {42, Acheive}});
    EXPECT_TRUE(Beside("NoneOrderable")->IsActive());
    EXPECT_FALSE(Beside("None")->IsActive());
    EXPECT_EQ(Shown(), 0);
}

// A board opened on one quest, as a character in the field offers it, shows that quest alone, with no list behind it.
TEST_F(QuestListTabs, ABoardOpenedOnOneQuestShowsItAlone) {
    State().sQuestStatusList = Quests({{12, Orderable}});
    m_board = QuestWindow::Create(m_systemUi);
    m_board->Init(Quest(12, Orderable));
    Step(2);
    EXPECT_FALSE(m_board->Object()->GetInChildren<QuestListWindow>(Inactive::Include)->Object()->IsActive());
    EXPECT_TRUE(m_board->Object()->GetInChildren<QuestSingleWindow>(Inactive::Include)->Object()->IsActive());
}

// The board's イベント button stands over any other tab while an event quest is known, and not over the event's own.
TEST_F(QuestListTabs, TheEventButtonStandsOnlyWhileAnEventQuestIsKnown) {
    struct Case {
        ETabKind tab;
        std::initializer_list<std::pair<int, EQuestSTT>> records;
        bool shown;
    };
    const Case cases[] = {{ETabKind::eFREE, {{12, Orderable}}, false},
                          {ETabKind::eFREE, {{12, Orderable}, {41, Orderable}}, true},
                          {ETabKind::eSIDE, {{201, Orderable}, {42, Ordering}}, true},
                          {ETabKind::eEVENT, {{41, Orderable}}, false}};
    for (const Case& c : cases) {
        Open(c.tab, c.records);
        EXPECT_EQ(m_board->Object()->FindDescendant("EventButton")->IsActive(), c.shown)
            << "tab " << static_cast<int>(c.tab) << ", first " << c.records.begin()->first;
        DestroyImmediate(m_board->Object());
    }
}

// Each check of the free list's filter takes its own kind away and gives it back, whichever of its group it is.
TEST_F(QuestListTabs, EachFilterCheckTurnsItsOwnKindOffAndOnAgain) {
    const Handle<FreeQuestListSortFilterDialog> dialog =
        Resources::Instantiate("UI/UI_Quest/FreeQuestSortFilter", m_systemUi)->Get<FreeQuestListSortFilterDialog>();
    ASSERT_TRUE(dialog);
    dialog->Init({});
    const auto toggle = [&](std::string_view path) {
        const size_t slash = path.find('/');
        return dialog->Object()
            ->FindDescendant(path.substr(0, slash))
            ->FindChild(path.substr(slash + 1))
            ->Get<Toggle>();
    };
    const auto kinds = [&] {
        return std::tuple(static_cast<int>(dialog->RewardFilterKind()), static_cast<int>(dialog->QuestTypeFilterKind()),
                          static_cast<int>(dialog->ConditionFilterKind()));
    };
    const struct {
        const char* check;
        std::tuple<int, int, int> off;
    } cases[] = {
        {"Reward/Material", {15 & ~1, 7, 3}},  {"Reward/Weapon", {15 & ~2, 7, 3}}, {"Reward/Food", {15 & ~4, 7, 3}},
        {"Reward/Item", {15 & ~8, 7, 3}},      {"Kind/Delivery", {15, 7 & ~1, 3}}, {"Kind/Get", {15, 7 & ~2, 3}},
        {"Kind/Subjugation", {15, 7 & ~4, 3}}, {"When/Anytime", {15, 7, 3 & ~1}},  {"When/Daily", {15, 7, 3 & ~2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        const std::string group(std::string_view(c.check).substr(0, std::string_view(c.check).find('/')));
        const auto flip = [&] {
            if (group == "Reward") dialog->OnChangeRewardFilterKind(toggle(c.check));
            if (group == "Kind") dialog->OnChangeQuestTypeFilterKind(toggle(c.check));
            if (group == "When") dialog->OnChangeConditionFilterKind(toggle(c.check));
        };
        flip();
        EXPECT_EQ(kinds(), c.off);
        flip();
        EXPECT_EQ(kinds(), std::tuple(15, 7, 3));
    }
}

// A daily mission's bar shows its name, what it asks and how far it has come, marks it done at its target, and holds a
// picture of each reward that tells what it is when held: an item by its detail, the first item of the table too, a
// currency by its name.
TEST_F(QuestListTabs, ADailyMissionsBarShowsItsProgressAndEachRewardTellsWhatItIs) {
    SetTable(MasterData::Item, "[{DF: 1, NAME: 木の枝}, {DF: 10010001, NAME: 丸石}, {DF: 10710001, NAME: 薬草}]");
    SetTable(MasterData::Wealth, "[{DF: 2, NAME: エーテル, DESC: 錬金のお金, ICON: 2}]");
    const Handle<MissionBar> bar = Resources::Instantiate("UI/UI_Quest/MissionBar", m_systemUi)->Get<MissionBar>();
    ASSERT_TRUE(bar);
    auto info = MakeRef(DailyMissionInfo::Info{
        .NO = 1, .BDR = 3, .NAME = "採取の日", .DESC = "素材を3回採取する", .NOW = 2, .DLN = "2030-01-01 00:00:00"});
    info->RWD_ITM = {MakeRef(Mission::RewardItem{.DF = 10010001, .CNT = 2, .QTY = 30}),
                     MakeRef(Mission::RewardItem{.DF = 10710001, .CNT = 1, .QTY = 10}),
                     MakeRef(Mission::RewardItem{.DF = 1, .CNT = 1, .QTY = 5})};
    info->RWD_WTH = {MakeRef(Mission::RewardWorth{.DF = 2, .CNT = 100})};
    bar->Init(info);
    Step(2);
    const auto text = [&](const char* name) { return bar->Object()->FindDescendant(name)->Get<Label>()->text; };
    EXPECT_EQ(text("Title"), "採取の日");
    EXPECT_EQ(text("Detail"), "素材を3回採取する");
    EXPECT_EQ(text("Progress"), "2/3");
    EXPECT_FALSE(bar->Object()->FindDescendant("Achieved")->IsActive());
    const auto rewards = [&] {
        return bar->Object()->FindDescendant("Rewards")->GetAllInChildren<ItemBar>().FindAll(
            [](const Handle<ItemBar>& row) { return row->Object()->IsActiveInHierarchy(); });
    };
    ASSERT_EQ(rewards().Count(), 4);
    // A long press asks for the detail.
    const auto details = [&] {
        return bar->Object()->FindDescendant("Details")->GetAllInChildren<ItemDetailWindow>().Count();
    };
    rewards()[0]->OnDetail();
    Step(10);
    EXPECT_EQ(details(), 1) << "the stone's detail";
    rewards()[2]->OnDetail();
    Step(10);
    EXPECT_EQ(details(), 2) << "the twig's detail";
    rewards()[3]->OnDetail();
    Step(10);
    EXPECT_TRUE(UiDriver::IsShown("錬金のお金"));

    info->NOW = 3;
    info->RWD_ITM = List<Ref<Mission::RewardItem>>::Empty();
    bar->Init(info);
    Step(2);
    EXPECT_EQ(text("Progress"), "3/3");
    EXPECT_TRUE(bar->Object()->FindDescendant("Achieved")->IsActive());
    EXPECT_EQ(rewards().Count(), 1);
}

}  // namespace
