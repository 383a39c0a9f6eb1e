/*
 * Replays server replies against the shared game state and checks what the state keeps, replaces,
 * orders and announces. Replies are written as short record text, parsed into ResponseDataCommon
 * and merged through ModifyResponseData; the checks then read the lists, counters and notice
 * queues. The state outlives a merge, so later replies in a test build on earlier ones and their
 * order matters. The last tests turn to the server clock, saved settings, the screen resolution
 * and visited areas.
 */
#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_quest.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/game_fixture.h"
#include "support/records.h"
#include "support/work_meter.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GameStateTest : public GameTest {
protected:
    // Google Test builds the fixture anew for each test, so a test that needs a lesson still
    // pending clears just that one flag.
    GameStateTest() { TutorialManager::Instance()->SetAllFlag(true); }

    // Takes the fields without the outer braces. The error is written after parsing, so the
    // parameter overrides an ERR in the text. The reply returned is the very object that was
    // merged, which lets a test hand it on to ModifyPartyInfo.
    static Ref<ResponseDataCommon> Merge(const std::string& fields, int error = 0) {
        const auto reply = Record<ResponseDataCommon>("{" + fields + "}");
        reply->ERR = error;
        State().ModifyResponseData(reply);
        return reply;
    }

    static List<std::string> Messages(const List<Ref<PopupInfo>>& queue) {
        return queue.Map([](const Ref<PopupInfo>& popup) { return std::string(popup->MSG); });
    }

    static List<int> BattleParty() {
        return GameStateManager::GetPartyCharaDataList().Map(
            [](const Ref<PartyCharaData>& holder) { return holder->DF(); });
    }
};

// The steps share one state and must run in order. LV 0 discards the EXP 99 beside it and NRC -1
// leaves the badge at 1, whereas NRC 0 is a real value and is stored. Recipes [8] do not displace
// [7], a list of the same length, but the longer [7, 8] does and brings a notice; the very first
// list brings none. LV and EXP may also fall, as the last step shows.
TEST_F(GameStateTest, AlchemyKeepsWhatAReplyLeavesOut) {
    const struct {
        const char* received;
        int level, experience, badge;
        List<int> recipes;
        int notices;
    } steps[] = {
        {"{LV: 2, EXP: 30, NRC: 1}", 2, 30, 1, {}, 0},
        {"{LV: 0, EXP: 99, NRC: -1, ULRCP: [7]}", 2, 30, 1, {7}, 0},
        {"{LV: 3, EXP: 50, NRC: 0, ULRCP: [8]}", 3, 50, 0, {7}, 0},
        {"{ULRCP: [7, 8]}", 3, 50, 0, {7, 8}, 1},
        {"{ULRCP: [7, 8, 9]}", 3, 50, 0, {7, 8, 9}, 1},
        {"{LV: 1, EXP: 5, NRC: -1}", 1, 5, 0, {7, 8, 9}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.received);
        Merge(std::string("ALC: ") + step.received);
        const AlchemyUserInfo& stored = *State().sAlchemyInfo;
        EXPECT_EQ(std::tie(stored.LV, stored.EXP, stored.NRC, stored.ULRCP),
                  std::tie(step.level, step.experience, step.badge, step.recipes));
        EXPECT_EQ(State().vGuideList.Count(), step.notices);
    }
}

// Call adds both parts of the balance, 100 + 20 = 120. Of two entries with DF 2 in one reply the
// first counts, so Mana is 5 and not 9.
TEST_F(GameStateTest, CurrenciesAndItemsAreMergedWhateverTheError) {
    Merge(
        "WTH: {LIST: [{DF: 1, CHG: {PRC: 100, GVN: 20}}, {DF: 2, CHG: {GVN: 5}}, {DF: 2, CHG: {GVN: 9}}]},"
        "INV: {RCK: [{ID: 1, DF: 10}, {ID: 2, DF: 11}]}, INV_ADD: {RCK: [{ID: 1, DF: 12}]}",
        -1);
    EXPECT_EQ(State().Call(), 120);
    EXPECT_EQ(State().Mana(), 5);
    EXPECT_EQ(State().GetWealth(77), 0);
    // INV_ADD replaces the item with ID 1 and puts the new one at the end, so 10, 11 becomes 11,
    // 12.
    EXPECT_THAT(DFs(State().Inventory()->RCK), ElementsAre(11, 12));

    // An entry without CHG brings the total to 0, but the compensation stays at the 100 that came
    // as PRC before.
    Merge("WTH: {LIST: [{DF: 1}]}");
    EXPECT_EQ(State().Call(), 0);
    EXPECT_EQ(State().GetWealthCompensation(1), 100);
}

// PNT without its LIST leaves the count at 3 although it says 9, and an empty REG list takes no
// area away. IsUnlockArea wants every area asked for, so {1, 2} fails with 1 and 4 open.
TEST_F(GameStateTest, AMissingListChangesNothing) {
    Merge(
        "PNT: {CNT: 3, LIST: []}, REG: {LIST: [{DF: 1}, {DF: 4}]}, SVR: {NTC: [{ID: 1}]},"
        "DMS: {DF: 5, LST: [{NO: 1, NOW: 0}, {NO: 2, NOW: 0}]}");
    Merge("PNT: {CNT: 9}, REG: {LIST: []}, DMS: {DF: 6}");
    EXPECT_EQ(State().iPresentNum, 3);
    EXPECT_TRUE(State().IsUnlockArea(List<int>{1, 4}));
    EXPECT_FALSE(State().IsUnlockArea(List<int>{1, 2}));
    EXPECT_EQ(State().NoticeInfoList.Count(), 1);

    // SVR is present but without notices, and that empties the list; the reply before had no SVR
    // and left it alone. Missions merge by NO: 1 stays, 2 is replaced in place and 3 is added,
    // which gives 0, 4, 1.
    Merge("SVR: {}, DMS: {DF: 6, LST: [{NO: 2, NOW: 4}, {NO: 3, NOW: 1}]}");
    EXPECT_THAT(State().NoticeInfoList, IsEmpty());
    EXPECT_EQ(State().sDailyMission->DF, 5);
    EXPECT_THAT(State().sDailyMission->LST.Map([](const auto& mission) { return mission->NOW; }), ElementsAre(0, 4, 1));
}

// The master table supplies name and category; a quest without a row, like 2, keeps the name from
// the reply. While the tutorial flag is unset, the merged quests are not listed as updates.
TEST_F(GameStateTest, AQuestIsReplacedOnlyByANewStatusOrStep) {
    SetTable(MasterData::Quest, "[{DF: 1, NAME: 採取, CATEG: Side}]");
    TutorialManager::Instance()->SetFlag(eTutorial::Main11_Quest, false);
    Merge("QST: {LIST: [{DF: 1, STT: 3, STP: 1, CT: 1}, {DF: 2, NAME: 未登録, STT: 2}]}");
    const List<Ref<QuestDetail>>& stored = State().sQuestStatusList;
    EXPECT_EQ(stored[0]->NAME, "採取");
    EXPECT_EQ(stored[0]->CATEG, 2);
    EXPECT_EQ(stored[1]->NAME, "未登録");
    EXPECT_THAT(State().sUpdateQuestList, IsEmpty());

    TutorialManager::Instance()->SetFlag(eTutorial::Main11_Quest, true);
    // Quest 1 comes with the same STT and STP, so its CT of 2 is dropped. Quest 2 goes from STT 2
    // to 4 and is taken. Both are listed as updates, 2 ahead of 1.
    Merge("QST: {LIST: [{DF: 1, STT: 3, STP: 1, CT: 2}, {DF: 2, STT: 4}]}");
    EXPECT_EQ(stored[0]->CT, 1);
    EXPECT_TRUE(State().IsQuestStatus(2, EQuestSTT::Acheive));
    EXPECT_TRUE(State().IsQuestStatus(99, EQuestSTT::Impossible));
    EXPECT_THAT(DFs(State().sUpdateQuestList), ElementsAre(2, 1));

    Merge("QST: {LIST: [{DF: 1, STT: 3, STP: 2, CT: 3}]}");
    EXPECT_THAT(DFs(stored), ElementsAre(1, 2));
    EXPECT_EQ(stored[0]->CT, 3);
}

// First and last are found by QUEST_NO, not by place in the reply, which is why some cases send
// quest 2 before quest 1. Quest 3 is a side quest and 99 has no row, so neither counts; the first
// case is left without a main quest, and there both Impossible and Acheive hold. With quest 1 at
// STT 2 and quest 2 at 1 the chapter is Orderable.
TEST_F(GameStateTest, AChapterGoesByItsFirstAndLastMainQuest) {
    SetTable(MasterData::Quest,
             "[{DF: 1, CATEG: Main, CHAPTER: 1, QUEST_NO: 1}, {DF: 2, CATEG: Main, CHAPTER: 1, QUEST_NO: 2}, {DF: 3, "
             "CATEG: Side, CHAPTER: 1, QUEST_NO: 9}]");
    using enum EQuestSTT;
    const struct {
        const char* quests;
        List<EQuestSTT> holds;
    } cases[] = {
        {"{DF: 3, STT: 3}, {DF: 99, STT: 2}", {Impossible, Acheive}},
        {"{DF: 2, STT: 1}, {DF: 1, STT: 1}", {Impossible}},
        {"{DF: 2, STT: 1}, {DF: 1, STT: 2}", {Orderable}},
        {"{DF: 1, STT: 4}, {DF: 2, STT: 3}", {Ordering}},
        {"{DF: 2, STT: 4}, {DF: 1, STT: 5}, {DF: 3, STT: 2}", {Acheive}},
    };
    for (const auto& each : cases) {
        // Drops the quests of the case before, which would otherwise count towards this one.
        State().Init();
        Merge(fmt::format("QST: {{LIST: [{}]}}", each.quests));
        for (const EQuestSTT status : {Impossible, Orderable, Ordering, Acheive, Discard})
            EXPECT_EQ(State().IsQuestChapterStatus(1, status), each.holds.Contains(status))
                << each.quests << EnumName(status);
    }
}

// An advent quest needs an enemy with bBoss 2 and must be at STT 3. Quest 1 is at 3 but has bBoss
// 1 and an enemy 9 without a row, which the search must bear; quest 2 qualifies only once it moves
// from 2 to 3.
TEST_F(GameStateTest, FindsAdventAndEventQuests) {
    SetTable(MasterData::Enemy, "[{DF: 1, bBoss: 1}, {DF: 2, bBoss: 2}]");
    SetTable(MasterData::Quest,
             "[{DF: 1, TYPE: Subjugation, ENM: [{DF: 1}, {DF: 9}]}, {DF: 2, TYPE: Subjugation, GROUP: Event, ENM: "
             "[{DF: 2}]}]");
    Merge("QST: {LIST: [{DF: 1, STT: 3}]}");
    EXPECT_FALSE(State().IsExistEventQuest());
    Merge("QST: {LIST: [{DF: 2, STT: 2}]}");
    EXPECT_TRUE(State().IsExistEventQuest());
    EXPECT_FALSE(State().IsOrderAdventQuest());
    Merge("QST: {LIST: [{DF: 2, STT: 3}]}");
    EXPECT_TRUE(State().IsOrderAdventQuest());
}

// Each reply is applied twice, inside Merge and by the direct call, and the second pass must not
// announce anyone again. The members of the first party are not news; member 3, who joins later,
// is.
TEST_F(GameStateTest, ANewMemberIsAnnouncedOnce) {
    EXPECT_FALSE(State().GetLeader());
    State().ModifyPartyInfo(Merge("PTY: {FRM: [{NO: 1, DF: 1}], MMB: [{DF: 5}, {DF: 1, LV: 4, EXP_LV: [{LV: 1}]}]}"));
    EXPECT_THAT(State().sMemberDFList, IsEmpty());
    EXPECT_THAT(DFs(State().sParty->MMB), ElementsAre(1, 5));

    State().ModifyPartyInfo(
        Merge("PTY: {FRM: [{NO: 1, DF: 3}, {NO: 2, DF: 1}], MMB: [{DF: 3, LV: 7}, {DF: 1, LV: 5}]}"));
    EXPECT_THAT(State().sMemberDFList, ElementsAre(3));
    // Formation members come first, in formation order, then the rest. Member 5 was not in this
    // reply but is kept.
    EXPECT_THAT(DFs(State().sParty->MMB), ElementsAre(3, 1, 5));
    EXPECT_THAT(BattleParty(), ElementsAre(3, 1));
    EXPECT_EQ(State().GetLeader()->makeCharaData->lv, 7);
    EXPECT_EQ(GameStateManager::GetPartyCharaMakeData(1)->lv, 5);
    EXPECT_FALSE(GameStateManager::GetPartyCharaMakeData(5));
    EXPECT_EQ(State().sCharaEXPTable[1].Count(), 1);
}

TEST_F(GameStateTest, MembersFirstKnownAfterThePartyBringNoNews) {
    Merge("PTY: {FRM: [{NO: 1, DF: 1}], ITM: {ENB: [{DF: 7}]}}");
    Merge("PTY: {MMB: [{DF: 5}, {DF: 1, LV: 4}]}");
    EXPECT_THAT(State().sMemberDFList, IsEmpty());
    EXPECT_THAT(DFs(State().sParty->MMB), ElementsAre(1, 5));
    EXPECT_THAT(DFs(State().sParty->ITM->ENB), ElementsAre(7)) << "a reply without items keeps them";

    // The item list is replaced as a whole, not merged, so 7 is gone.
    Merge("PTY: {ITM: {ENB: [{DF: 8}, {DF: 9}]}}");
    EXPECT_THAT(DFs(State().sParty->ITM->ENB), ElementsAre(8, 9));
    EXPECT_THAT(DFs(State().sParty->FRM), ElementsAre(1)) << "nor does one without a formation change it";
}

// A hostile server could send tens of thousands of quests, missions or members: each merge must look at each record
// about once, and keep the stored order, replacing in place and adding at the end.
TEST_F(GameStateTest, LongListsMergeInLinearWork) {
    constexpr int kCount = 20'000;
    // Builds kCount records numbered from first. Member 1 leads in both replies but is missing
    // from the members of the second, so the leader has to be found among those already stored.
    const auto reply = [](int first) {
        auto common = MakeRef<ResponseDataCommon>();
        common->QST = MakeRef(QuestSummary{.LIST = List<Ref<QuestDetail>>::Empty()});
        common->DMS = MakeRef(DailyMissionInfo{.LST = List<Ref<DailyMissionInfo::Info>>::Empty()});
        common->PTY = MakeRef(PartyInfo{.FRM = {MakeRef(FormationInfo{1, 1})}, .MMB = List<Ref<PartyMember>>::Empty()});
        for (int df = first; df < first + kCount; ++df) {
            auto quest = MakeRef<QuestDetail>();
            quest->DF = df;
            // The status differs between the replies, 1 against 10,001. With equal ones the
            // repeated quests would be passed over and replacing would go untested.
            quest->STT = first;
            common->QST->LIST.Add(quest);
            common->DMS->LST.Add(MakeRef(DailyMissionInfo::Info{.NO = df}));
            common->PTY->MMB.Add(MakeRef(PartyMember{.DF = df}));
        }
        return common;
    };
    State().ModifyResponseData(reply(1));

    // Half of them again, with a new status, and as many new ones.
    WorkMeter meter;
    State().ModifyResponseData(reply(1 + kCount / 2));
    // The reply holds 60,000 records in three lists, against a limit of 200,000. Comparing 20,000
    // received with 20,000 stored records in a single list could take 400 million looks.
    EXPECT_LT(meter.Searched(), 10 * kCount);

    const int total = kCount * 3 / 2;
    const List<Ref<QuestDetail>>& quests = State().sQuestStatusList;
    ASSERT_EQ(quests.Count(), total);
    ASSERT_EQ(State().sDailyMission->LST.Count(), total);
    ASSERT_EQ(State().sParty->MMB.Count(), total);
    // The ends of the three stretches: untouched up to 9,999, replaced from 10,000 to 19,999,
    // added from 20,000 to 29,999.
    for (const int i : {0, kCount / 2 - 1, kCount / 2, kCount - 1, kCount, total - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quests[i]->DF, i + 1);
        EXPECT_EQ(quests[i]->STT, i < kCount / 2 ? 1 : 1 + kCount / 2);
        EXPECT_EQ(State().sDailyMission->LST[i]->NO, i + 1);
    }
    EXPECT_EQ(State().sParty->MMB[0]->DF, 1) << "the leader first";
    EXPECT_EQ(State().sMemberDFList.Count(), kCount / 2);
}

// Until the field tutorial has ended, the battle party is 1, 3 and 4 although the formation names
// just 1. The lent characters stay out of the stored members, and the EXP_LV in this reply is not
// stored either.
TEST_F(GameStateTest, TheFieldTutorialLendsAParty) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    TutorialManager::Instance()->SetFlag(eTutorial::End_FieldTutorial, false);
    Merge("PTY: {FRM: [{NO: 1, DF: 1}], MMB: [{DF: 1, MK: {NAME: ルビ, GEN: 2}, EXP_LV: [{LV: 1}]}]}");
    EXPECT_THAT(BattleParty(), ElementsAre(1, 3, 4));
    EXPECT_EQ(GameStateManager::GetPartyCharaMakeData(3)->weaponKind, EWeaponKind::eROD);
    EXPECT_EQ(GameStateManager::GetPartyCharaMakeData(1)->name, "ルビ");
    EXPECT_THAT(DFs(State().sParty->MMB), ElementsAre(1));
    EXPECT_TRUE(State().sCharaEXPTable.empty());

    Merge("PTY: {MMB: [{DF: 9}]}");
    EXPECT_EQ(GameStateManager::GetPartyCharaMakeData(1)->name, "ルビ");
}

// The empty sections in the text make PTY, QST and the others exist, so that null entries can be
// added to their lists by hand.
TEST_F(GameStateTest, NilEntriesNeverReachTheStore) {
    const auto reply = Record<ResponseDataCommon>("{ERR: 0, PTY: {}, QST: {}, WTH: {}, REG: {}, DMS: {}}");
    reply->POP.Add(nullptr);
    reply->PTY->MMB.Add(nullptr);
    reply->PTY->FRM.Add(nullptr);
    reply->QST->LIST.Add(nullptr);
    reply->WTH->LIST.Add(nullptr);
    reply->REG->LIST.Add(nullptr);
    reply->DMS->LST.Add(nullptr);
    State().ModifyResponseData(reply);
    EXPECT_THAT(State().sParty->MMB, IsEmpty());
    EXPECT_THAT(State().sQuestStatusList, IsEmpty());
    EXPECT_FALSE(State().IsUnlockArea(0));
}

// The popup that comes with error -1 is not queued, those with error 3 are. Types 0, 1 and 9 share
// the popup list, where the second text a is dropped. Type 2 has a list of its own, so the same a
// is new there: duplicates are judged within one queue.
TEST_F(GameStateTest, PopupsAreQueuedByKindWithoutDuplicates) {
    Merge("POP: [{MSG: fatal}]", -1);
    Merge("POP: [{TYPE: 1, MSG: a}, {TYPE: 9, MSG: b}, {TYPE: 0, MSG: a}, {TYPE: 2, MSG: a}, {TYPE: 3, MSG: c}]", 3);
    EXPECT_THAT(Messages(State().vPopupList), ElementsAre("a", "b"));
    EXPECT_THAT(Messages(State().vInformationList), ElementsAre("a"));
    EXPECT_THAT(Messages(State().vGuideList), ElementsAre("c"));
}

TEST_F(GameStateTest, ARunOfNoticesShowsOneDialogAndThenTheTicker) {
    Merge("POP: [{MSG: 一つ目, BTN: [{NA: 確認}]}, {MSG: 二つ目}, {TYPE: 2, MSG: 速報}], QST: {LIST: [{DF: 1}]}");
    // The second call comes while the run is under way and must not start another, so one popup is
    // left over at the end.
    State().DispAllNotice(false);
    State().DispAllNotice(true);
    UiDriver::Wait("一つ目");
    EXPECT_TRUE(State().IsDispAllNotice());
    EXPECT_TRUE(State().IsExistDispAnyInformation());

    UiDriver::Tap("確認");
    UiDriver::Wait("速報");
    EXPECT_FALSE(State().IsDispAllNotice());
    EXPECT_THAT(Messages(State().vPopupList), ElementsAre("二つ目"));
    EXPECT_THAT(DFs(State().sUpdateQuestList), ElementsAre(1));
}

// Only a run of the notices that announced a new member offers the lesson on the party.
TEST_F(GameStateTest, ARunWithoutANewMemberOffersNoPartyLesson) {
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    tutorial->SetFlag(eTutorial::First_PartyEdit, false);
    Merge("POP: [{TYPE: 2, MSG: 速報}]");
    State().DispAllNotice(false);
    ASSERT_TRUE(StepUntil([] { return !State().IsDispAllNotice(); }));
    // Leaves a few steps in which a lesson that starts just after the run would show itself.
    Step(5);
    EXPECT_FALSE(tutorial->IsExec());
}

// A quest's achievement waits while the avatar rides a boat; without an avatar the flag alone holds nothing back.
TEST_F(GameStateTest, QuestAchievementsWaitForTheAvatarToLeaveTheBoat) {
    const struct {
        bool avatar, aboard, shown;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    // Each case brings a quest of its own, because one merged again with the same status would not
    // be news.
    int quest = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "avatar " << each.avatar << ", aboard " << each.aboard);
        Merge(fmt::format("QST: {{LIST: [{{DF: {}, STT: 1}}]}}", ++quest));
        ASSERT_THAT(DFs(State().sUpdateQuestList), ElementsAre(quest));
        const Handle<SceneObject> avatar = each.avatar ? SceneObject::Create("Player") : Handle<SceneObject>();
        if (avatar) avatar->Add<Game_Chara_MA_Player>();
        Game_Chara_MA_Player::SetOnBoat(each.aboard);

        EXPECT_EQ(State().DispAnyQuestAcheive(), each.shown);
        EXPECT_EQ(State().sUpdateQuestList.empty(), each.shown);

        // In the first case the quest is still waiting, and left here it would spoil the next
        // case's check of the list.
        State().sUpdateQuestList.Clear();
        if (avatar) DestroyImmediate(avatar);
    }
}

// The player's own character has id 1, or else 2; a list of no areas asks for none.
TEST_F(GameStateTest, ThePlayersOwnModelIsTheFirstCharacterOrElseTheSecond) {
    EXPECT_FALSE(GameStateManager::GetPlayerCharaMakeData());
    Merge("PTY: {MMB: [{DF: 5}, {DF: 2, LV: 3}]}");
    ASSERT_TRUE(GameStateManager::GetPlayerCharaMakeData());
    EXPECT_EQ(GameStateManager::GetPlayerCharaMakeData()->charaId, 2);
    // Member 2 is still stored, but 1 takes precedence as soon as it is known.
    Merge("PTY: {MMB: [{DF: 1}]}");
    EXPECT_EQ(GameStateManager::GetPlayerCharaMakeData()->charaId, 1);

    EXPECT_TRUE(State().IsUnlockArea(List<int>::Empty()));
    EXPECT_TRUE(State().IsUnlockArea(List<int>()));
}

// Currencies, party and popups go, while the user name, the notice counts and the level tables
// stay. The run of notices is started beforehand so that Init has one to break off.
TEST_F(GameStateTest, InitForgetsTheSessionButNotThePlayer) {
    State().SetUserName("ルビ");
    State().PlusCntNoticeInfo(4);
    Merge("WTH: {LIST: [{DF: 2, CHG: {GVN: 5}}]}, PTY: {MMB: [{DF: 1, EXP_LV: [{LV: 1}]}]}, POP: [{MSG: a}, {MSG: b}]");
    State().DispAllNotice(false);

    State().Init();
    EXPECT_EQ(State().Mana(), 0);
    EXPECT_FALSE(State().sParty);
    EXPECT_FALSE(State().IsExistDispAnyPopup());
    EXPECT_FALSE(State().IsDispAllNotice());
    EXPECT_EQ(State().UserName(), "ルビ");
    EXPECT_EQ(State().GetCntNoticeInfo(4), 1);
    EXPECT_TRUE(State().sCharaEXPTable.Contains(1));
}

// Set to 23:59:58, the clock goes on with the game's time: one second later it is still the same
// day, and another 1.1 seconds take it past midnight. Text that is no date puts it back to local
// time.
TEST_F(GameStateTest, TheServerClockRunsOnFromTheLastReply) {
    StepSeconds(10);
    State().Init();
    EXPECT_EQ(State().sServerTime(), DateTime::Now());
    EXPECT_TRUE(State().IsChangedFieldDate());

    State().SetServerTime("2030-05-06 23:59:58");
    State().SetServerTime("");
    State().UpdateFieldDate();
    StepSeconds(1);
    EXPECT_FALSE(State().IsChangedFieldDate());
    EXPECT_FALSE(State().IsOverServerTime(DateTime(2030, 5, 7)));
    StepSeconds(1.1f);
    EXPECT_TRUE(State().IsChangedFieldDate());
    EXPECT_TRUE(State().IsOverServerTime(DateTime(2030, 5, 7)));

    State().SetServerTime("soon");
    EXPECT_EQ(State().sServerTime(), DateTime::Now());
}

// A stored 2 reads as off for TimeScale but as on for AutoPickBomb, so the two treat odd values
// differently. RareItemAnim and ControlType show the defaults for keys that this test has not set.
TEST_F(GameStateTest, SettingsAreReadLenientlyAndSavedAtOnce) {
    Preferences::SetInt("TIMESCALE", 2);
    Preferences::SetInt("AUTOPICK_BOMB", 2);
    EXPECT_FALSE(State().TimeScale());
    EXPECT_TRUE(State().AutoPickBomb());
    EXPECT_TRUE(State().RareItemAnim());
    EXPECT_EQ(State().ControlType(), EControler::OnlyPad);

    State().SetRareItemAnim(false);
    State().SetControlType(EControler::Both);
    // Reads the saved values back in, so the checks below pass only if the setters wrote them out
    // at once.
    Preferences::Load();
    EXPECT_FALSE(State().RareItemAnim());
    EXPECT_EQ(Preferences::GetInt("RAREANIM", -1), 0);
    EXPECT_EQ(Preferences::GetInt("CONTROLER"), 3);
}

// On a display 2160 wide the middle level renders 1080 and the low one 720, with the height scaled
// alike. A display 960 wide is already below 1080 and keeps its size instead of being enlarged.
TEST_F(GameStateTest, TheResolutionKeepsTheShapeAndNeverExceedsTheDisplay) {
    const struct {
        Vec2 display;
        EResolutionLevel level;
        Vec2 rendered;
    } cases[] = {
        {{2160, 1080}, EResolutionLevel::eMIDDLE, {1080, 540}},
        {{2160, 1080}, EResolutionLevel::eLOW, {720, 360}},
        {{2160, 1080}, EResolutionLevel::eHIGH, {2160, 1080}},
        {{960, 640}, EResolutionLevel::eMIDDLE, {960, 640}},
    };
    for (const auto& each : cases) {
        Screen::SetDisplaySize(each.display.x, each.display.y);
        State().SetResolution(each.level);
        EXPECT_EQ(Screen::Size(), each.rendered);
    }
}

// x is no number, 300 and -1 lie outside 0 to 255, and the second 3 is a duplicate. What is left,
// 3 and 7, is written back with 12 at the end.
TEST_F(GameStateTest, VisitedAreasSkipWhatIsNoByte) {
    Preferences::SetString("ViArea", "3,x,300,3,-1,7");
    State().SetFlag(EFlag::eVISIT_AREA, 12);
    EXPECT_EQ(Preferences::GetString("ViArea"), "3,7,12");
    for (const int area : {3, 7, 12}) State().RemoveFlag(EFlag::eVISIT_AREA, area);
    EXPECT_EQ(Preferences::GetString("ViArea", "absent"), "");
}

}  // namespace
