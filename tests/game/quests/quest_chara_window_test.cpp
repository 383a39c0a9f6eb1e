// The window of a character's own quests: one row for each episode that has quests, marked by the player's records.
#include "game/quests/detail/quest_chara_window.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_quest.h"
#include "game/net/schema/quest.h"
#include "support/content_ui_fixture.h"
#include "support/records.h"

namespace {

class CharaQuests : public ContentUiTest {
protected:
    CharaQuests() {
        // Episode 1 has two steps; episode 2 one; the third entry names a quest the table lacks.
        SetTable(MasterData::Quest, R"([
            {DF: 301, NAME: 星のかけら, CATEG: Chara, GROUP: Chara, CHARA: 3, QUEST_NO: 1, QUEST_SUB_NO: 1},
            {DF: 302, NAME: 星の行方, CATEG: Chara, GROUP: Chara, CHARA: 3, QUEST_NO: 1, QUEST_SUB_NO: 2},
            {DF: 311, NAME: 夜の観測, CATEG: Chara, GROUP: Chara, CHARA: 3, QUEST_NO: 2, QUEST_SUB_NO: 1}])");
        SetTable(MasterData::Chara, R"([
            {DF: 3, NAME: リゼット, QST: [{NO: 1, QUEST_DF: 301, LV: 5}, {NO: 2, QUEST_DF: 311, LV: 15},
                                         {NO: 3, QUEST_DF: 399, LV: 30}]},
            {DF: 4, NAME: ガレン}])");
        window = Spawn("use: UI/UI_Quest/QuestCharaWindow", m_systemUi)->Get<QuestCharaWindow>();
    }
    static void Played(std::initializer_list<std::pair<int, EQuestSTT>> records) {
        State().sQuestStatusList.Clear();
        for (const auto& [df, state] : records) {
            const auto quest = MakeRef<QuestDetail>();
            quest->DF = df;
            quest->STT = static_cast<int>(state);
            State().sQuestStatusList.Add(quest);
        }
    }
    // "title Lv marks" for each shown row, marks as C (cleared), O (under way) and L (not yet open).
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < window->UseCount(); ++i) {
            const Handle<SceneObject> row = window->Get(i)->Object();
            if (!row->IsActive()) continue;
            std::string marks;
            for (const auto& [part, mark] : {std::pair{"Clear", 'C'}, {"Order", 'O'}, {"Lock", 'L'}})
                if (row->FindChild(part)->IsActive()) marks += mark;
            rows.push_back(row->FindChild("Title")->Get<Label>()->text + " " +
                           row->FindChild("Level/Value")->Get<Label>()->text + " " + marks);
        }
        return rows;
    }

    Handle<QuestCharaWindow> window;
};

TEST_F(CharaQuests, AnEpisodeIsClearedWhenEveryStepIsAndOpenOnceOneHasARecord) {
    const struct {
        std::initializer_list<std::pair<int, EQuestSTT>> played;
        bool cleared, ordered, locked;
    } cases[] = {
        {{}, false, false, true},
        {{{301, EQuestSTT::Orderable}}, false, false, false},
        {{{301, EQuestSTT::Acheive}, {302, EQuestSTT::Ordering}}, false, true, false},
        {{{301, EQuestSTT::Acheive}}, false, false, false},
        {{{301, EQuestSTT::Acheive}, {302, EQuestSTT::Acheive}}, true, false, false},
    };
    for (const auto& c : cases) {
        Played(c.played);
        const QuestCharaListItem::Marks marks = QuestCharaListItem::MarksOf(3, 1);
        SCOPED_TRACE(State().sQuestStatusList.Count());
        EXPECT_EQ(marks.cleared, c.cleared);
        EXPECT_EQ(marks.ordered, c.ordered);
        EXPECT_EQ(marks.locked, c.locked);
    }
    // An episode without quests reads as cleared and not yet open at once.
    const QuestCharaListItem::Marks none = QuestCharaListItem::MarksOf(3, 9);
    EXPECT_TRUE(none.cleared && none.locked && !none.ordered);
}

TEST_F(CharaQuests, TheWindowListsTheEpisodesWithQuestsAndHidesWhenClosed) {
    Played({{301, EQuestSTT::Acheive}, {302, EQuestSTT::Ordering}});
    window->Init(3);
    // Its picture comes from the asset host.
    const Handle<Picture> picture = window->Object()->FindDescendant("Picture")->Get<Picture>();
    EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(picture->texture); }));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"星のかけら 5 O", "夜の観測 15 L"}));
    EXPECT_FALSE(window->Object()->FindDescendant("None")->IsActive());

    UiDriver::Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !window->Object()->IsActive(); }));

    // Opened again for a character without quests: the old rows are hidden and the empty list says so.
    window->Init(4);
    EXPECT_TRUE(window->Object()->IsActive());
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(window->Object()->FindDescendant("None")->IsActive());

    // And for the first again: the rows handed out anew stand one under the other, not all on the first's place.
    UiDriver::Tap("Close");
    ASSERT_TRUE(StepUntil([&] { return !window->Object()->IsActive(); }));
    window->Init(3);
    Step(2);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_GT(window->Get(0)->Object()->LocalPosition().y, window->Get(1)->Object()->LocalPosition().y);
}

}  // namespace
