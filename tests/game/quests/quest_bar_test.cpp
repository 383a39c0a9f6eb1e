// A row of the board: one quest or a quest line, its looks by state, and the time it has left.
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/util.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_list_view.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

class QuestRow : public GameUiTest {
protected:
    QuestRow() {
        SetTable(MasterData::Quest, R"([
            {DF: 11, NAME: 見本集め, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1, QUEST_SUB_NO: 1},
            {DF: 12, NAME: 見本の仕分け, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1,
             QUEST_SUB_NO: 2, KEY_QUEST: 1},
            {DF: 13, NAME: 見本の報告, CATEG: Side, GROUP: Side, TYPE: Talk, CHAPTER: 1, QUEST_NO: 1, QUEST_SUB_NO: 3}])");
        bar = Spawn("use: UI/UI_Quest/QuestBar")->Get<QuestBar>();
    }
    static Ref<QuestDetail> Quest(int df, EQuestSTT state) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        quest->CATEG = static_cast<int>(EQuestCategory::Side);
        return quest;
    }
    static List<Ref<MasterQuestInfo>> Line() {
        // Out of step order, as a folder may hand them.
        return {MasterData::Quest->Find(13), MasterData::Quest->Find(11), MasterData::Quest->Find(12)};
    }
    bool Shown(std::string_view path) const { return bar->Object()->FindChild(path)->IsActive(); }
    std::string Text(std::string_view path) const { return bar->Object()->FindChild(path)->Get<Label>()->text; }

    Handle<QuestBar> bar;
};

TEST_F(QuestRow, ALineShowsItsStepUnderWayOrOnOfferUnderTheNameOfItsFirstStep) {
    bar->Init(Line(), {Quest(11, EQuestSTT::Acheive), Quest(12, EQuestSTT::Orderable)}, false, 1);
    EXPECT_EQ(Text("Name"), "見本集め");
    EXPECT_EQ(bar->Info()->DF, 12);
    EXPECT_EQ(bar->Master()->DF, 12);
    EXPECT_EQ(bar->RootID(), 1);
    EXPECT_TRUE(bar->IsInclude(11));
    EXPECT_FALSE(bar->IsInclude(13));
    EXPECT_FALSE(Shown("Cleared"));
    EXPECT_TRUE(bar->Get<Button>()->interactable);
    // The line's largest key mark shows, though its first step has none.
    EXPECT_TRUE(Shown("Parts/KeyTag"));
    EXPECT_EQ(Text("Parts/KeyTag/Caption"), "キークエスト");

    bar->Init(Line(), {Quest(11, EQuestSTT::Acheive), Quest(12, EQuestSTT::Ordering)}, false, 1);
    EXPECT_EQ(bar->Info()->DF, 12);
    EXPECT_TRUE(Shown("Ordered"));
}

TEST_F(QuestRow, FinishedGivenUpAndLockedQuestsLookSoAndCannotBeTapped) {
    const struct {
        List<Ref<QuestDetail>> records;
        bool cleared, shade, locked, parts, tappable;
        std::string clearText;
    } cases[] = {
        {{Quest(11, EQuestSTT::Acheive)}, true, true, false, true, false, "[b]CLEAR"},
        {{Quest(11, EQuestSTT::Discard)}, true, true, false, true, false, "[b]GIVEUP"},
        {{Quest(11, EQuestSTT::Ordering)}, false, false, false, true, true, ""},
        {List<Ref<QuestDetail>>::Empty(), false, true, true, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearText + (c.locked ? "locked" : ""));
        bar->Init(Line(), c.records, false, 1);
        EXPECT_EQ(Shown("Cleared"), c.cleared);
        if (c.cleared) EXPECT_EQ(Text("Cleared/Caption"), c.clearText);
        EXPECT_EQ(Shown("Shade"), c.shade);
        EXPECT_EQ(Shown("Lock"), c.locked);
        EXPECT_EQ(Shown("Parts"), c.parts);
        EXPECT_EQ(bar->Get<Button>()->interactable, c.tappable);
    }
    // A locked side quest keeps its first line hidden.
    EXPECT_EQ(Text("Lock/Info"), "まだ遊べないクエストです");
    EXPECT_FALSE(Shown("Lock/Info"));
}

TEST_F(QuestRow, TheTimeLeftReadsItsDatesWithCare) {
    const DateTime now = *DateTime::Parse("2024-04-01 12:00:00");
    const auto quest = [](int categ, EQuestSTT state, std::string tl, std::string lc, std::string lt,
                          int64_t interval) {
        const auto record = MakeRef<QuestDetail>();
        record->CATEG = categ;
        record->STT = static_cast<int>(state);
        record->TL = std::move(tl);
        record->LC = std::move(lc);
        record->LT = std::move(lt);
        record->INT_VAL = interval;
        return record;
    };
    const int side = static_cast<int>(EQuestCategory::Side), extra = static_cast<int>(EQuestCategory::Event_Extra);
    const struct {
        Ref<QuestDetail> record;
        std::string text;
    } cases[] = {
        {quest(side, EQuestSTT::Ordering, "2024-04-01 14:00:00", "", "", 0),
         "あと" + Util::GetTimeSpanString(TimeSpan::FromHours(2))},
        {quest(side, EQuestSTT::Ordering, "", "", "", 0), ""},
        // A limit that is no date is no limit, not a fault.
        {quest(side, EQuestSTT::Ordering, "来週", "", "", 0), ""},
        // A finished extra quest waits a day after its later try or clear, or its own interval below a day.
        {quest(extra, EQuestSTT::Acheive, "", "2024-04-01 06:00:00", "2024-04-01 09:00:00", 86400),
         "あと" + Util::GetTimeSpanString(TimeSpan::FromHours(21))},
        {quest(extra, EQuestSTT::Acheive, "", "壊れた", "", 3600),
         "あと" + Util::GetTimeSpanString(TimeSpan::FromHours(1))},
        {quest(extra, EQuestSTT::Orderable, "", "2024-04-01 06:00:00", "", 86400), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuestBar::LimitText(*c.record, now), c.text);
}

}  // namespace
