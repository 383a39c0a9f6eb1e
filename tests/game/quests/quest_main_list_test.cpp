// The board's main tab: a bar for each chapter of the story, with its state, and the chapter shown in the pane.
#include "engine/audio/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_main_list_view.h"
#include "game/quests/board/quest_unlock.h"
#include "game/quests/detail/quest_detail_window.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using Stat = EQuestBarStat;

class MainStory : public GameUiTest {
protected:
    MainStory() {
        // A side quest shares chapter 2's number and comes first; a hidden quest closes chapter 1.
        SetTable(MasterData::Quest, R"([
            {DF: 11, NAME: はじまり, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1, AREA: 1},
            {DF: 12, NAME: つづき, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 2,
             UNLOCK: [{DF: 1, STP: 2}]},
            {DF: 13, NAME: 裏道, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 3, INVISIBLE: true},
            {DF: 40, NAME: 寄り道, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1},
            {DF: 21, NAME: 星見の塔, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1,
             UNLOCK: [{DF: 1, STP: 2}, {DF: 2, STP: 1}]},
            {DF: 31, NAME: 𠮷の章, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 3, QUEST_NO: 1}])");
        MasterData::Degree = ::Record<MasterDegree>("{List: [{DF: 1, STP: 2, NAME: 一}, {DF: 2, STP: 1, NAME: 二}]}");
        m_root = Spawn(R"(
children:
  - use: kit/List
    name: MainList
    Widget: {size: [500, 520]}
    at: [-300, 0]
    cellSize: [480, 132]
    QuestMainListView:
      m_goObjectPrefab: "@UI/UI_Quest/QuestMainBar"
      m_goNoneText: None
      m_goEnableQuestNoneText: NoneOrderable
      m_sDetail: Detail
  - {name: None, active: false}
  - {name: NoneOrderable, active: false}
  - {use: UI/UI_Quest/QuestDetail, name: Detail, at: [280, 0], active: false}
)");
        m_list = m_root->FindChild("MainList")->Get<QuestMainListView>();
        m_root->FindChild("Detail")->Get<QuestDetailWindow>()->SetTargetDetailRoot(Spawn("name: Popups"));
    }
    static Ref<QuestDetail> Record(int df, EQuestSTT state) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        // Under way with its goal not yet met.
        if (state == EQuestSTT::Ordering) quest->DLV = {MakeRef(QuestConditions{.DF = 5, .BDR = 1})};
        return quest;
    }
    List<Handle<QuestMainBar>> Bars() const {
        return m_list->Object()->GetAllInChildren<QuestMainBar>().FindAll(
            [](const auto& bar) { return bar->Object()->IsActive(); });
    }
    static std::string Text(const Handle<QuestMainBar>& bar, std::string_view path) {
        return bar->Object()->FindChild(path)->Get<Label>()->text;
    }
    static bool Shown(const Handle<QuestMainBar>& bar, std::string_view path) {
        return bar->Object()->FindChild(path)->IsActive();
    }
    static int ShownConditions(const Handle<QuestMainBar>& bar) {
        return bar->Object()
            ->FindChild("Details/Conditions")
            ->GetAllInChildren<QuestUnlockCondition>(Inactive::Include)
            .FindAll([](const auto& row) { return row->Object()->IsActive(); })
            .Count();
    }
    static std::string Pips(const Handle<QuestMainBar>& bar) {
        std::string pips;
        for (const Handle<Sprite>& pip :
             bar->Object()->FindChild("Details/Pips")->GetAllInChildren<Sprite>(Inactive::Include))
            if (pip->Object()->IsActive()) pips += pip->color == QuestMainBar::kDonePip ? "●" : "○";
        return pips;
    }
    Handle<QuestDetailWindow> Detail() const { return m_root->FindChild("Detail")->Get<QuestDetailWindow>(); }
    std::string DetailName() const { return m_root->FindChild("Detail/Name")->Get<Label>()->text; }
    // What the list shows of its bars, in world units.
    Box View() const {
        const Handle<Panel> panel = m_list->Scroll()->GetPanel();
        const Rect view = BoxAround(panel->ViewRect(), panel->Object()->LocalToWorld());
        return {view.Min(), view.Max()};
    }

    Handle<SceneObject> m_root;
    Handle<QuestMainListView> m_list;
};

TEST_F(MainStory, AChapterUnderWayIsSelectedAndTheUnreachedOnesAreMasked) {
    m_list->Init({Record(11, EQuestSTT::Ordering)}, nullptr);
    const List<Handle<QuestMainBar>> bars = Bars();
    ASSERT_EQ(bars.Count(), 3);
    EXPECT_EQ(bars[0]->Stat(), Stat::eACTIVE);
    EXPECT_EQ(Text(bars[0], "No"), "1章");
    EXPECT_EQ(Text(bars[0], "Details/Status/Caption"), "進行中");
    EXPECT_EQ(bars[0]->Object()->FindChild("Details/Status")->Get<Sprite>()->color, Color::FromRgb(0xe81818));
    EXPECT_EQ(bars[0]->Object()->FindChild("Details/Status/Icon")->Get<Sprite>()->sprite, "icon_quest_01");
    EXPECT_FALSE(Shown(bars[0], "Details/Conditions"));
    // The hidden quest is no pip: the chapter has two quests to clear.
    EXPECT_EQ(Pips(bars[0]), "○○");
    EXPECT_TRUE(Shown(bars[0], "Selected"));
    EXPECT_EQ(m_list->Selected(), bars[0]);
    EXPECT_EQ(DetailName(), "はじまり");
    for (int i : {1, 2}) {
        EXPECT_EQ(bars[i]->Stat(), Stat::eDISABLE);
        EXPECT_TRUE(Shown(bars[i], "Lock"));
        EXPECT_FALSE(BoxOf(*bars[i]->Object()->FindChild("Lock")->Get<UiRect>())
                         .Overlaps(BoxOf(*bars[i]->Object()->FindChild("Name")->Get<UiRect>())))
            << "the lock lies over the masked name";
        EXPECT_TRUE(Shown(bars[i], "Shade"));
        EXPECT_FALSE(bars[i]->SelectButton()->interactable);
    }
    EXPECT_EQ(Text(bars[1], "Name"), "？？？？");
    // A character outside the basic plane is two units of UTF-16, so two marks.
    EXPECT_EQ(Text(bars[2], "Name"), "？？？？");
}

TEST_F(MainStory, AClearedChapterLeadsToTheNextOneOrStaysOnTheLast) {
    // The hidden quest has no record, yet chapter 1 counts as cleared.
    m_list->Init({Record(11, EQuestSTT::Acheive), Record(12, EQuestSTT::Acheive)}, nullptr);
    List<Handle<QuestMainBar>> bars = Bars();
    EXPECT_EQ(bars[0]->Stat(), Stat::eCLEAR);
    EXPECT_TRUE(Shown(bars[0], "Cleared"));
    EXPECT_TRUE(Shown(bars[0], "Shade"));
    EXPECT_FALSE(Shown(bars[0], "Details/Status"));
    EXPECT_EQ(bars[1]->Stat(), Stat::eUNLOCK);
    EXPECT_EQ(Text(bars[1], "Name"), "星見の塔");
    EXPECT_EQ(Text(bars[1], "Details/Status/Caption"), "進行中");
    EXPECT_EQ(bars[1]->Object()->FindChild("Details/Status/Icon")->Get<Sprite>()->sprite, "icon_quest_01_lock");
    EXPECT_TRUE(Shown(bars[1], "Details/Conditions"));
    EXPECT_FALSE(Shown(bars[1], "Shade"));
    EXPECT_EQ(ShownConditions(bars[1]), 2);
    // The pane shows the chapter's opening main quest, not the side quest that shares its number.
    EXPECT_EQ(DetailName(), "解放条件");
    EXPECT_EQ(Detail()->Object()->FindChild("Unlock/Rows")->GetAllInChildren<QuestUnlockBar>().Count(), 2);

    m_list->Init({Record(11, EQuestSTT::Acheive), Record(12, EQuestSTT::Acheive), Record(21, EQuestSTT::Acheive),
                  Record(31, EQuestSTT::Acheive)},
                 nullptr);
    bars = Bars();
    EXPECT_EQ(m_list->Selected(), bars[2]);
    EXPECT_EQ(QuestMainListView::ActiveChapter({Record(21, EQuestSTT::Acheive), Record(31, EQuestSTT::Acheive)}), 3);
    // The first chapter counts as reached before any record: the one after it is next.
    EXPECT_EQ(QuestMainListView::ActiveChapter(List<Ref<QuestDetail>>::Empty()), 2);
}

TEST_F(MainStory, AChapterWhoseFirstQuestIsOnOfferIsOpen) {
    m_list->Init({Record(11, EQuestSTT::Orderable), Record(12, EQuestSTT::Impossible)}, nullptr);
    const Handle<QuestMainBar> bar = Bars()[0];
    EXPECT_EQ(bar->Stat(), Stat::eUNLOCK);
    EXPECT_EQ(Text(bar, "Details/Status/Caption"), "進行中");
    EXPECT_EQ(bar->Master()->DF, 11);
    EXPECT_EQ(DetailName(), "はじまり");
}

// The server offers a quest that waits for titles once they are earned: its bar is open, not 未開放 beside 受注する,
// and still shows the titles it asked for, those of the quest on offer rather than of the chapter's first.
TEST_F(MainStory, AChapterWhoseQuestIsOfferedOnceItsTitlesAreEarnedIsOpen) {
    struct Case {
        const char* what;
        List<Ref<QuestDetail>> records;
        int bar, quest, titles;
        const char* pane;
    };
    const Case cases[] = {
        {"the chapter's next quest",
         {Record(11, EQuestSTT::Acheive), Record(12, EQuestSTT::Orderable)},
         0,
         12,
         1,
         "つづき"},
        {"the next chapter's first quest",
         {Record(11, EQuestSTT::Acheive), Record(12, EQuestSTT::Acheive), Record(21, EQuestSTT::Orderable)},
         1,
         21,
         2,
         "星見の塔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list->Init(c.records,
                     {MakeRef(DegreeMissionInfo{.DF = 1, .NOW = 2}), MakeRef(DegreeMissionInfo{.DF = 2, .NOW = 1})});
        const Handle<QuestMainBar> bar = Bars()[c.bar];
        EXPECT_EQ(bar->Stat(), Stat::eUNLOCK);
        EXPECT_EQ(Text(bar, "Details/Status/Caption"), "進行中");
        EXPECT_EQ(bar->Object()->FindChild("Details/Status")->Get<Sprite>()->color, Color::FromRgb(0xe8640e));
        EXPECT_EQ(bar->Object()->FindChild("Details/Status/Icon")->Get<Sprite>()->sprite, "icon_quest_01_lock");
        EXPECT_TRUE(Shown(bar, "Details/Conditions"));
        EXPECT_FALSE(Shown(bar, "Details/Pips"));
        EXPECT_EQ(ShownConditions(bar), c.titles);
        EXPECT_EQ(bar->Master()->DF, c.quest);
        EXPECT_EQ(m_list->Selected(), bar);
        EXPECT_EQ(DetailName(), c.pane);
        if (c.bar > 0) EXPECT_EQ(Bars()[0]->Stat(), Stat::eCLEAR);
    }
}

// A chapter whose next quest waits for a title is not offered that quest yet: its bar and, when tapped, the pane tell
// which title it asks for, not the nothing that its cleared opening quest asks.
TEST_F(MainStory, AChapterWhoseNextQuestIsNotOfferedYetShowsWhatItAsksFor) {
    m_list->Init({Record(11, EQuestSTT::Acheive)}, {MakeRef(DegreeMissionInfo{.DF = 1, .NOW = 1})});
    const Handle<QuestMainBar> bar = Bars()[0];
    EXPECT_EQ(bar->Stat(), Stat::eLOCK);
    EXPECT_EQ(Text(bar, "Details/Status/Caption"), "未開放");
    EXPECT_EQ(bar->Object()->FindChild("Details/Status")->Get<Sprite>()->color, Color::FromRgb(0x3a4ab0));
    EXPECT_EQ(bar->Object()->FindChild("Details/Status/Icon")->Get<Sprite>()->sprite, "icon_quest_01_lock");
    EXPECT_EQ(Text(bar, "Name"), "はじまり");
    EXPECT_EQ(bar->Master()->DF, 12);
    EXPECT_EQ(ShownConditions(bar), 1);
    m_list->OnSelectQuest(bar);
    EXPECT_EQ(DetailName(), "解放条件");
    EXPECT_EQ(Detail()->Object()->FindChild("Unlock/Rows")->GetAllInChildren<QuestUnlockBar>().Count(), 1);
}

TEST_F(MainStory, TappingAChapterMovesTheSelectionAndThePane) {
    m_list->Init({Record(11, EQuestSTT::Acheive), Record(12, EQuestSTT::Acheive), Record(21, EQuestSTT::Ordering)},
                 nullptr);
    const List<Handle<QuestMainBar>> bars = Bars();
    EXPECT_EQ(DetailName(), "星見の塔");
    EXPECT_EQ(Pips(bars[1]), "○");
    // A cleared chapter cannot be tapped.
    EXPECT_FALSE(bars[0]->SelectButton()->AcceptsClicks());
    EXPECT_TRUE(bars[1]->SelectButton()->AcceptsClicks());
    const size_t sounds = SceneObject::FindAll<Sound_OneShot>().size();
    m_list->OnSelectQuest(bars[0]);
    const List<Handle<Sound_OneShot>> heard = SceneObject::FindAll<Sound_OneShot>();
    ASSERT_EQ(heard.size(), sounds + 1);
    EXPECT_EQ(heard.back()->Get<AudioSource>()->clip->name, "system_000");
    EXPECT_TRUE(Shown(bars[0], "Selected"));
    EXPECT_FALSE(Shown(bars[1], "Selected"));
    // Its pane shows the chapter's opening quest, which has no record left to show.
    EXPECT_EQ(DetailName(), "解放条件");
    bars[1]->SelectButton()->onClick.Fire();
    EXPECT_EQ(DetailName(), "星見の塔");
    EXPECT_TRUE(Shown(bars[1], "Selected"));
    EXPECT_FALSE(Shown(bars[0], "Selected"));
}

// The selected chapter comes to the top of the list, as far as the list goes on below it: a list that fits shows every
// bar whole, and one that does not never scrolls past its last bar.
TEST_F(MainStory, TheSelectedChapterComesToTheTopAsFarAsTheListGoes) {
    m_list->Init({Record(11, EQuestSTT::Acheive), Record(12, EQuestSTT::Acheive), Record(21, EQuestSTT::Ordering)},
                 nullptr);
    Step(2);
    for (const Handle<QuestMainBar>& bar : Bars())
        EXPECT_TRUE(View().Contains(BoxOf(*bar->Get<UiRect>()))) << Text(bar, "No") << " is cut off";

    std::string table = "[";
    for (int chapter = 1; chapter <= 8; ++chapter)
        table += fmt::format(
            "{{DF: {0}1, NAME: 章{0}, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: {0}, "
            "QUEST_NO: 1}},",
            chapter);
    SetTable(MasterData::Quest, table + "]");
    const auto clearedTo = [](int last) {
        List<Ref<QuestDetail>> records;
        for (int chapter = 1; chapter <= last; ++chapter) records.Add(Record(chapter * 10 + 1, EQuestSTT::Acheive));
        records.Add(Record((last + 1) * 10 + 1, EQuestSTT::Ordering));
        return records;
    };
    m_list->Init(clearedTo(2), nullptr);
    Step(2);
    Box third = BoxOf(*Bars()[2]->Get<UiRect>());
    EXPECT_EQ(m_list->Selected(), Bars()[2]);
    EXPECT_NEAR(third.max.y, View().max.y, 2) << "chapter 3 is at the top";

    m_list->Init(clearedTo(7), nullptr);
    Step(2);
    const Box last = BoxOf(*Bars()[7]->Get<UiRect>());
    EXPECT_EQ(m_list->Selected(), Bars()[7]);
    EXPECT_TRUE(View().Contains(last));
    EXPECT_NEAR(last.min.y, View().min.y, 2) << "the list ends at its last bar";
}

TEST_F(MainStory, WithoutMainQuestsTheTabSaysSo) {
    SetTable(MasterData::Quest, "[{DF: 40, NAME: 寄り道, CATEG: Side, GROUP: Side, CHAPTER: 2, QUEST_NO: 1}]");
    m_list->Init(nullptr, nullptr);
    EXPECT_TRUE(Bars().empty());
    EXPECT_TRUE(m_root->FindChild("None")->IsActive());
    EXPECT_FALSE(m_root->FindChild("Detail")->IsActive());
    EXPECT_TRUE(m_root->FindChild("NoneOrderable")->IsActive());
}

}  // namespace
