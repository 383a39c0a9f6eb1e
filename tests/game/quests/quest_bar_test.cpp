// A row of the board: one quest or a quest line, its looks by state, and the time it has left.
#include "engine/device/preferences.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_list_view.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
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
    EXPECT_FALSE(Shown("Ordered")) << "on offer, not under way";
    EXPECT_TRUE(bar->Get<Button>()->interactable);
    // The line's largest key mark shows, though its first step has none.
    EXPECT_TRUE(Shown("Parts/KeyTag"));
    EXPECT_EQ(Text("Parts/KeyTag/Caption"), "キークエスト");

    bar->Init(Line(), {Quest(11, EQuestSTT::Acheive), Quest(12, EQuestSTT::Ordering)}, false, 1);
    EXPECT_EQ(bar->Info()->DF, 12);
    EXPECT_TRUE(Shown("Ordered"));

    // A step's record that comes anew takes the place of that step's only: the line still holds its first.
    bar->UpdateInfo(Quest(12, EQuestSTT::Acheive));
    EXPECT_TRUE(bar->IsInclude(11));
    EXPECT_EQ(bar->Info()->STT, static_cast<int>(EQuestSTT::Acheive));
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

// A locked character quest tells what opens it: joining the party, then the level its entry asks; an episode before
// the first, or one its character does not list, says so.
TEST_F(QuestRow, ALockedCharacterQuestTellsWhatOpensIt) {
    SetTable(MasterData::Quest, R"([
        {DF: 31, NAME: 星見, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 3, QUEST_NO: 2, QUEST_SUB_NO: 1},
        {DF: 32, NAME: 前日, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 3, QUEST_NO: 0, QUEST_SUB_NO: 1},
        {DF: 33, NAME: 迷子, CATEG: Chara, GROUP: Chara, TYPE: Talk, CHARA: 3, QUEST_NO: 5, QUEST_SUB_NO: 1}])");
    SetTable(MasterData::Chara, "[{DF: 3, NAME: リゼット, QST: [{NO: 2, QUEST_DF: 31, LV: 15}]}]");
    const auto member = MakeRef<PartyMember>();
    member->DF = 3;
    const struct {
        int quest;
        bool inParty;
        const char* first;
        const char* second;
    } cases[] = {
        {31, false, "仲間になると解放", ""},
        {31, true, "LV15必要", "※解放済みキャラクエストをクリア"},
        {32, true, "まだ遊べないクエストです", ""},
        {33, true, "設定があるのにクエストがない", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        State().sParty =
            MakeRef(PartyInfo{.MMB = c.inParty ? List<Ref<PartyMember>>{member} : List<Ref<PartyMember>>{}});
        bar->Init(MasterData::Quest->Find(c.quest), nullptr, false);
        EXPECT_TRUE(Shown("Lock"));
        EXPECT_EQ(Text("Lock/Info"), c.first);
        EXPECT_EQ(Text("Lock/Info2"), c.second);
    }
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
        // No time left is no countdown, not a lone "あと": an interval the server leaves at 0, a day gone by, a
        // limit passed.
        {quest(extra, EQuestSTT::Acheive, "", "2024-04-01 11:00:00", "", 0), ""},
        {quest(extra, EQuestSTT::Acheive, "", "2024-03-30 09:00:00", "", 86400), ""},
        {quest(side, EQuestSTT::Ordering, "2024-04-01 11:00:00", "", "", 0), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuestBar::LimitText(*c.record, now), c.text);
}

// The picture of a quest's target, by what the quest asks for.
TEST_F(QuestRow, TheTargetIconShowsWhatTheQuestAsksFor) {
    SetTable(MasterData::Enemy, R"([{DF: 7, strName: ぷるりん, eKind: 31, iCategory: 2}])");
    SetTable(MasterData::Quest, R"([
        {DF: 1, NAME: 討伐, TYPE: Subjugation, ENM: [{DF: 7, BDR: 1}]},
        {DF: 2, NAME: 未知の討伐, TYPE: Subjugation, ENM: [{DF: 99, CATEG: 5, BDR: 1}]},
        {DF: 3, NAME: 戦闘, TYPE: Battle, BTL: [{DF: 0, BDR: 1}]},
        {DF: 4, NAME: 行く, TYPE: Place, AREA: 1, ARA: [{DF: 1, BDR: 1}]},
        {DF: 5, NAME: 調合, TYPE: Alchemy, ALC: [{DF: 0, BDR: 2}]},
        {DF: 6, NAME: 品を調合, TYPE: Alchemy, ALC: [{DF: 10010001, BDR: 1}]},
        {DF: 7, NAME: 連携, TYPE: SkillChain, SKL: [{DF: 0, BDR: 1}]},
        {DF: 8, NAME: 採取, TYPE: Pickup, PIC: [{DF: 0, BDR: 1}]},
        {DF: 9, NAME: 納品, TYPE: Delivery, DLV: [{DF: 10010001, BDR: 1}]},
        {DF: 10, NAME: 会話, TYPE: Talk, NPC_FD: [{STEP: OnOrder, CHA_ID: 6}], TALK: [{DF: 6, BDR: 1}]},
        {DF: 11, NAME: 触る, TYPE: Touch}])");
    const struct {
        int df;
        std::string part, kind;
    } cases[] = {
        {1, "Enemy", ""},
        {2, "Kind", "icon_questtype2_03"},
        {3, "Kind", "icon_questtype2_03"},
        {4, "Area", ""},
        {5, "Kind", "icon_questtype2_02"},
        {6, "Item", ""},
        {7, "Kind", "icon_questtype2_04"},
        {8, "Kind", "icon_questtype2_05"},
        {9, "Item", ""},
        {10, "Face", ""},
        // Nothing to show: it keeps what the quest before it showed.
        {11, "Face", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.df);
        bar->Init(MasterData::Quest->Find(c.df), Quest(c.df, EQuestSTT::Orderable), false);
        for (const char* part : {"Area", "Face", "Item", "Enemy", "Object", "Kind"})
            EXPECT_EQ(Shown(std::string("Target/") + part), part == c.part) << part;
        if (!c.kind.empty()) EXPECT_EQ(bar->Object()->FindChild("Target/Kind")->Get<Sprite>()->sprite, c.kind);
    }
    EXPECT_NE(bar->Object()->FindChild("Target/Area")->Get<Picture>()->texture, nullptr);
}

TEST_F(QuestRow, KindMarksFollowTheCategoryAndATicketIsAlwaysSpecial) {
    SetTable(MasterData::Quest, R"([
        {DF: 1, NAME: 検定, CATEG: Sub_Extra, GROUP: Normal, TYPE: Delivery, OFFICIAL_EXAMINATION: true},
        {DF: 2, NAME: 特別, CATEG: Event_Special, GROUP: Event, TYPE: Subjugation},
        {DF: 3, NAME: 切符, CATEG: Sub_Extra, GROUP: Ticket, TYPE: Subjugation, OFFICIAL_EXAMINATION: true},
        {DF: 4, NAME: 仲間と, CATEG: Chara, GROUP: Chara, TYPE: Talk, QUEST_NO: 2, PARTY_IN: 3},
        {DF: 5, NAME: 挑戦, CATEG: Event_Extra, GROUP: Event, TYPE: Item, CHALLENGE: true}])");
    const struct {
        int df;
        bool extra, extra2, special, note, partyIn, challenge;
        std::string kind;
    } cases[] = {
        {1, true, true, false, false, false, false, "btn_icon_questtype01"},
        {2, false, false, true, false, false, false, "btn_icon_questtype02"},
        {3, false, false, true, false, false, false, "btn_icon_questtype02"},
        {4, false, false, false, true, true, false, ""},
        {5, false, true, false, false, false, true, "btn_icon_questtype04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.df);
        bar->Init(MasterData::Quest->Find(c.df), Quest(c.df, EQuestSTT::Orderable), false);
        EXPECT_EQ(Shown("Parts/Marks/Extra"), c.extra);
        EXPECT_EQ(Shown("Parts/Marks/Extra2"), c.extra2);
        EXPECT_EQ(Shown("Parts/Marks/Special"), c.special);
        EXPECT_FALSE(Shown("Parts/Marks/Academy"));
        EXPECT_EQ(Shown("Parts/Note"), c.note);
        EXPECT_EQ(Shown("Parts/PartyIn"), c.partyIn);
        EXPECT_EQ(Shown("Parts/Challenge"), c.challenge);
        EXPECT_EQ(Shown("Kind"), !c.kind.empty());
        if (!c.kind.empty()) EXPECT_EQ(bar->Object()->FindChild("Kind")->Get<Sprite>()->sprite, c.kind);
    }
    EXPECT_EQ(Text("Parts/Note/Caption"), "EP2");
}

// Only a cleared quest's stamp opens what it brought; a given-up one's does not.
TEST_F(QuestRow, TheStampOfAClearedQuestIsTappable) {
    bar->Init(Line(), {Quest(11, EQuestSTT::Acheive)}, false, 1);
    EXPECT_TRUE(bar->Object()->FindChild("Cleared")->Get<Button>()->interactable);
    bar->Init(Line(), {Quest(11, EQuestSTT::Discard)}, false, 1);
    EXPECT_FALSE(bar->Object()->FindChild("Cleared")->Get<Button>()->interactable);
}

TEST_F(QuestRow, FoldersTellTheirShareClearedOrTheCharactersLevelAndWhatATapDoes) {
    GameStateManager::Instance()->sParty = ::Record<PartyInfo>("{MMB: [{DF: 3, LV: 12, LVCAP: 40}]}");
    EXPECT_EQ(QuestBarRoot::LevelText(3), "12/40");
    EXPECT_EQ(QuestBarRoot::LevelText(5), "1/--");

    const Handle<SceneObject> folder = Spawn("use: UI/UI_Quest/QuestFolder");
    const auto text = [&](std::string_view path) { return folder->FindChild(path)->Get<Label>()->text; };
    // One of the chapter's three side quests is cleared.
    folder->Get<QuestBarRoot>()->Init(1, QuestListWindow::ETabKind::eSIDE,
                                      {Quest(11, EQuestSTT::Acheive), Quest(12, EQuestSTT::Ordering)});
    EXPECT_EQ(text("Side/Progress"), "33%") << "only the cleared one counts";
    EXPECT_FALSE(folder->FindChild("Chara")->IsActive());
    EXPECT_EQ(text("OpenClose"), "ひらく");
    folder->Get<QuestBarRoot>()->Open(3);
    EXPECT_EQ(text("OpenClose"), "とじる");

    folder->Get<QuestBarRoot>()->Init(3, QuestListWindow::ETabKind::eCHARA, {});
    EXPECT_TRUE(folder->FindChild("Chara")->IsActive());
    EXPECT_FALSE(folder->FindChild("Side")->IsActive());
    EXPECT_EQ(text("Chara/Level"), "12/40");
    // The player's own avatar goes by the player's name.
    GameStateManager::Instance()->SetUserName("ミラ");
    folder->Get<QuestBarRoot>()->Init(1, QuestListWindow::ETabKind::eCHARA, {});
    EXPECT_EQ(text("Chara/Name"), "ミラ");
}

// Until the quest lesson is done the lesson's arrow points at the bar that is selected, and at no other.
TEST_F(QuestRow, TheLessonsArrowPointsAtTheSelectedBarUntilTheLessonIsDone) {
    for (const auto& [select, done, marked] :
         {std::tuple{true, false, true}, std::tuple{false, false, false}, std::tuple{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << select << done);
        TutorialManager::Instance()->SetFlag(eTutorial::Main11_Quest, done);
        const Handle<QuestBar> row = Spawn("use: UI/UI_Quest/QuestBar")->Get<QuestBar>();
        row->Init(MasterData::Quest->Find(11), Quest(11, EQuestSTT::Orderable), select);
        const Handle<TutorialButton> mark = row->Get<TutorialButton>();
        EXPECT_EQ(mark && mark->DummyName() == "Irai_Btn", marked);
    }
}

// Open, the folder's frame grows over its bars in a tenth of a second and its arrow points up; closed, it shrinks back
// at once and the arrow points down.
TEST_F(QuestRow, AFolderGrowsOverItsBarsAndShrinksBackAtOnce) {
    const Handle<QuestBarRoot> folder = Spawn("use: UI/UI_Quest/QuestFolder")->Get<QuestBarRoot>();
    folder->Init(1, QuestListWindow::ETabKind::eSIDE, {});
    const auto height = [&](std::string_view part) {
        return folder->Object()->FindChild(part)->Get<Sprite>()->Height();
    };
    const auto arrow = [&] { return folder->Object()->FindChild("Arrow")->LocalEuler().z; };
    const float closed = height("Frame");
    EXPECT_NEAR(arrow(), 180, 0.01);
    EXPECT_FALSE(folder->Object()->FindChild("Opened")->IsActive());

    folder->Open(3);
    EXPECT_EQ(folder->GetElementNum(), 3);
    EXPECT_NEAR(arrow(), 0, 0.01);
    EXPECT_TRUE(folder->Object()->FindChild("Opened")->IsActive());
    EXPECT_FALSE(folder->Object()->FindChild("Closed")->IsActive());
    Step();
    EXPECT_GT(height("Frame"), closed);
    EXPECT_LT(height("Frame"), closed + 293);
    StepSeconds(0.2f);
    for (const char* part : {"Frame", "Base"}) EXPECT_FLOAT_EQ(height(part), closed + 96 * 3 + 5) << part;

    folder->Close();
    EXPECT_EQ(folder->GetElementNum(), 0);
    for (const char* part : {"Frame", "Base"}) EXPECT_FLOAT_EQ(height(part), closed) << part;
    EXPECT_NEAR(arrow(), 180, 0.01);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(height("Frame"), closed) << "the shrink is not undone by the grow's tween";

    // An open folder without bars keeps the closed height.
    folder->Open(0);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(height("Frame"), closed);
}
// While the board asks for it, a key side quest on offer wears the badge; a side quest that is no key quest does not,
// nor does any quest before the board asks.
TEST_F(QuestRow, OnlyAKeySideQuestOnOfferWearsTheBadgeWhileTheBoardAsks) {
    const auto badged = [&](int df) {
        bar->Init(MasterData::Quest->Find(df), Quest(df, EQuestSTT::Orderable), false);
        return Shown("Badge");
    };
    Preferences::DeleteKey("QUEST_BADGE_KEY");
    EXPECT_FALSE(badged(12));
    Preferences::SetString("QUEST_BADGE_KEY", "1");
    EXPECT_TRUE(badged(12));
    EXPECT_FALSE(badged(11));
}

}  // namespace
