/*
 * Takes quests from offer to hand-in, and the titles they earn, by sending a new player's requests
 * to a sandbox process and reading its replies. The fixture fills the board once before a test
 * begins, and the helpers ask the server again on each call, so what they give is its state after
 * the last request. Where play would be slow or inexact, as with a day's wait or a pie's exact
 * quality, a test opens the account database, changes the stored account, saves it and goes on
 * with requests. The defeat count is tested without a process, on accounts held in memory.
 */
#include <gmock/gmock.h>

#include "game/assets/master/master_item.h"
#include "game/messages/battle/battle_start.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/api/field_api.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/network_define.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/social_api.h"
#include "sandbox/server/account.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using sandbox::Refusal;
using Items = InventoryList::Items;

constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kTutorial = 100001001;  // main, handed in
constexpr int kSecondMain = 100001002;
constexpr int kPie = 400001001;  // free, a pie of quality 30 or more
constexpr int kPieItem = 10360001;

class QuestBoard : public SandboxTest {
protected:
    // The initializer of m_device runs before this body, so the player is already logged in when
    // the board is filled. The checks are EXPECT because ASSERT returns from its function with a
    // value, which a constructor does not allow.
    QuestBoard() {
        EXPECT_TRUE(MasterData::LoadFromFolder());
        EXPECT_EQ(m_device.Send<APIHomeQuest2Fill>().ERR, 0);
    }

    // Gives null when the summary does not list the quest, and tests use that to show that a quest
    // is not offered yet. The answer is a decoded copy: changing it does not change the server's
    // quest.
    Ref<QuestDetail> Quest(int df) {
        const auto quests = m_device.Send<APIHomeQuest2Summary>().API->LIST;
        return quests.Find([&](const auto& quest) { return quest->DF == df; });
    }
    int Ether() { return m_device.Send<APIComWealthInfo>().WTH->GetCount(kEther); }
    // Gives the rucksack's pies of at least this quality in the form that the hand-in request
    // takes. The container is left out, and a quality of 0 also lists the pies too poor for the
    // quest.
    List<Ref<IdRecord>> Pies(int quality) {
        const auto items = m_device.Send<APIHomeInventorySummary>().INV->RCK.FindAll(
            [&](const auto& item) { return item->DF == kPieItem && item->QTY >= quality && item->EC == 0; });
        return items.Map([](const auto& item) { return MakeRef(IdRecord{item->ID}); });
    }

    Device m_device = NewPlayer();
};

TEST_F(QuestBoard, OffersTheFirstMainQuestAndWhatNeedsNoneBefore) {
    ASSERT_TRUE(Quest(kTutorial));
    EXPECT_EQ(Quest(kTutorial)->STT, static_cast<int>(EQuestSTT::Orderable));
    EXPECT_TRUE(Quest(kPie));
    EXPECT_FALSE(Quest(kSecondMain));
    ASSERT_FALSE(Quest(kPie)->DLV.IsNull());
    // Other tests hand in what Pies(30) lists and rely on this figure: if the quest asked for
    // more, a listed pie could be refused.
    EXPECT_EQ(Quest(kPie)->DLV[0]->QTY, 30);
}

// Each main quest waits for the one just before it, not for any earlier one.
TEST_F(QuestBoard, AMainQuestIsOfferedOnceTheOneJustBeforeItIsCleared) {
    constexpr int kThirdMain = 100001003;
    // Marks a quest as cleared in the stored account and fills the board again. This replaces the
    // hand-in, so the test depends on the order of the main quests and not on the items they ask
    // for.
    const auto clear = [&](int df) {
        {
            // The inner block ends the store's life before the next request goes out, so the
            // server never works on the account while this process holds it open.
            sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
            const Ref<sandbox::Account> account = store.LoadAccount(m_device.userId);
            const Ref<QuestDetail> quest = account->quests.Find([&](const auto& q) { return q->DF == df; });
            // ASSERT returns from the lambda alone; the test itself runs on after it.
            ASSERT_TRUE(quest) << df;
            // Find gives a reference to the account's own entry, so this change is part of what
            // SaveAccount writes.
            quest->STT = static_cast<int>(EQuestSTT::Acheive);
            store.SaveAccount(*account);
        }
        EXPECT_EQ(m_device.Send<APIHomeQuest2Fill>().ERR, 0);
    };
    clear(kTutorial);
    EXPECT_TRUE(Quest(kSecondMain));
    EXPECT_FALSE(Quest(kThirdMain)) << "the first main quest opens only the second";
    clear(kSecondMain);
    EXPECT_TRUE(Quest(kThirdMain));
}

TEST_F(QuestBoard, AHandedInQuestPaysOnceAndTakesTheItems) {
    const List<Ref<IdRecord>> pies = Pies(30);
    ASSERT_FALSE(pies.empty());
    // Read before the hand-in as the base for the sums below. The quest's 80 and the mission's 100
    // make 180, and the same 180 must still hold after the second hand-in is refused.
    const int ether = Ether();
    EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, {pies[0]}}).ERR, Refusal::kNotAllowed);  // not ordered

    const auto started = m_device.Send<APIHomeQuest2Start>({kPie});
    ASSERT_EQ(started.ERR, 0);
    EXPECT_EQ(started.QST->LIST[0]->STT, static_cast<int>(EQuestSTT::Ordering));
    EXPECT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, Refusal::kNotAllowed);  // already under way

    const auto shown = m_device.Send<APIHomeQuest2Show>({kPie});
    ASSERT_TRUE(shown.INV);
    // The reply lists only items that would do for the quest, so its count matches Pies(30) and
    // not the whole rucksack.
    EXPECT_EQ(shown.INV->RCK.Count(), pies.Count());

    const auto delivered = m_device.Send<APIHomeQuest2Deliver>({kPie, {pies[0]}});
    ASSERT_EQ(delivered.ERR, 0);
    EXPECT_EQ(delivered.QST->LIST[0]->STT, static_cast<int>(EQuestSTT::Acheive));
    // The quest's 80, and 100 of the day's first mission, which the clear completes; a banner says what the mission
    // paid, so that the balance's rise past the quest's reward is explained.
    EXPECT_EQ(Ether(), ether + 180);
    ASSERT_TRUE(delivered.DMS);
    ASSERT_EQ(delivered.POP.Count(), 1);
    EXPECT_EQ(delivered.POP[0]->TYPE, static_cast<int>(EPopupKind::eGUIDE));
    EXPECT_EQ(std::string(delivered.POP[0]->MSG), "デイリーミッション「クエストに挑戦」達成！ エーテル×100");
    const auto daily = m_device.Send<APIComMissionDaily>().API;
    ASSERT_EQ(daily->LST.Count(), 2);
    // The first daily mission is marked as paid. The second has moved to 1 but is not paid, which
    // agrees with a balance that rose by only one mission's 100.
    EXPECT_EQ(daily->LST[0]->GVN, 1);
    EXPECT_EQ(daily->LST[1]->NOW, 1);
    EXPECT_EQ(daily->LST[1]->GVN, 0);
    EXPECT_EQ(Pies(30).Count(), pies.Count() - 1);

    // The quest is cleared by now, so the remaining pies are refused although they are good
    // enough. The list is asked for afresh because pies[0] has left the rucksack.
    EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, Pies(30)}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Fill>().ERR, 0);
    EXPECT_EQ(Quest(kPie)->STT, static_cast<int>(EQuestSTT::Acheive));  // not a day yet
    EXPECT_EQ(Ether(), ether + 180);
    const auto titles = m_device.Send<APIComMissionTitle>().API;
    // Three hand-ins were sent and one was accepted, so the count of 1 shows that refused ones are
    // not counted. That one earns the title's first step; the mission then stands at the second,
    // which asks for ten, and so is not achieved.
    const auto deliveries = titles.Find([](const auto& title) { return title->DF == 3; });
    ASSERT_TRUE(deliveries);
    EXPECT_EQ(deliveries->CNT, 1);
    EXPECT_FALSE(deliveries->IsAchieve());
}

// The first main quest asks for the water herb that grows by the lakeside's pier, where the quest lesson sends the
// student: one picked there clears it, and leaves the rucksack.
TEST_F(QuestBoard, TheFirstMainQuestTakesWhatTheLakesidesPierGives) {
    constexpr int kHerb = 10710001, kHerbSpot = 1, kLakeside = 1;
    // Reads the rucksack anew on each call, so the same lambda gives the herbs before the pick,
    // after it and after the hand-in.
    const auto carried = [&](int df) {
        return m_device.Send<APIHomeInventorySummary>().INV->RCK.FindAll(
            [&](const auto& item) { return item->DF == df && item->EC == 0; });
    };
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kTutorial}).ERR, 0);
    // The order matters: creating the room gives the number that the enter request needs, and the
    // spot is then picked in the area entered.
    const int64_t room = m_device.Send<APIExploreRoomCreate>({"pier", kLakeside}).API->RID;
    ASSERT_EQ(m_device.Send<APIExploreFieldEnter2>({room, 1}).ERR, 0);
    const int before = carried(kHerb).Count();
    ASSERT_EQ(m_device.Send<APIExploreFieldSpotPick>({kHerbSpot, 0}).ERR, 0);
    // A pick may give more than one herb, so the last check counts from what is carried after it:
    // with 3 herbs then, 2 must be left. The one handed in may be a herb carried before, since
    // only the number is compared.
    const Items herbs = carried(kHerb);
    ASSERT_GT(herbs.Count(), before);
    const auto delivered = m_device.Send<APIHomeQuest2Deliver>({kTutorial, {MakeRef(IdRecord{herbs[0]->ID})}});
    ASSERT_EQ(delivered.ERR, 0);
    EXPECT_EQ(Quest(kTutorial)->STT, static_cast<int>(EQuestSTT::Acheive));
    EXPECT_EQ(carried(kHerb).Count(), herbs.Count() - 1);
}

// The board counts what waits in the container beside what the rucksack carries; only the rucksack's can be handed in.
TEST_F(QuestBoard, ShowsTheContainersItemsTooButTakesOnlyTheRucksacks) {
    const List<Ref<IdRecord>> pies = Pies(30);
    // One pie goes into the container and another has to stay in the rucksack for the hand-in that
    // succeeds.
    ASSERT_GE(pies.Count(), 2);
    ASSERT_EQ(m_device.Send<APIHomeInventoryReposit>({{pies[0]}}).ERR, 0);
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);

    // Read after the pie was stored, so it is included. Comparing with this count, not with 1,
    // also allows for fitting pies that the container held before.
    const auto stored = m_device.Send<APIHomeInventorySummary>().INV->CON.FindAll(
        [](const auto& item) { return item->DF == kPieItem && item->QTY >= 30; });
    ASSERT_GE(stored.Count(), 1);

    const auto shown = m_device.Send<APIHomeQuest2Show>({kPie});
    ASSERT_TRUE(shown.INV);
    const auto named = [](const Items& items, int64_t id) {
        return items.Exists([&](const auto& item) { return item->ID == id; });
    };
    EXPECT_EQ(shown.INV->CON.Count(), stored.Count());
    EXPECT_TRUE(named(shown.INV->CON, pies[0]->ID));
    EXPECT_EQ(shown.INV->RCK.Count(), pies.Count() - 1);
    EXPECT_FALSE(named(shown.INV->RCK, pies[0]->ID));

    // The pie is good enough and its quest is under way, so where it lies is what gets it refused.
    // The refusal must leave the quest open, or the next hand-in would fail too.
    EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, {pies[0]}}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, {pies[1]}}).ERR, 0);
}

TEST_F(QuestBoard, RefusesWhatTheQuestDoesNotAskFor) {
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
    const auto rucksack = m_device.Send<APIHomeInventorySummary>().INV->RCK;
    // The item also has an EC of 0, as the pies that Pies() lists do, so that this field does not
    // set it apart from them.
    const auto other = rucksack.Find([](const auto& item) { return item->DF != kPieItem && item->EC == 0; });
    ASSERT_TRUE(other);
    const List<Ref<IdRecord>> pies = Pies(30);
    ASSERT_FALSE(pies.empty());
    // Four lists are tried: an empty one, an item of another kind, a good pie named twice and an
    // ID made up for the test. The quest is under way throughout, so the refusals are due to the
    // lists. Had one been accepted, the quest would no longer be ordered and a pie might be gone,
    // which the checks after the loop would show.
    for (const List<Ref<IdRecord>>& wrong :
         {List<Ref<IdRecord>>::Empty(), List<Ref<IdRecord>>{MakeRef(IdRecord{other->ID})},
          List<Ref<IdRecord>>{pies[0], pies[0]}, List<Ref<IdRecord>>{MakeRef(IdRecord{123456789})}})
        EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, wrong}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Quest(kPie)->STT, static_cast<int>(EQuestSTT::Ordering));
    EXPECT_EQ(Pies(30).Count(), pies.Count());
}

// A pie one short of the quality asked is turned away and stays; one of exactly that quality is taken.
TEST_F(QuestBoard, APieBelowTheQualityAskedIsTurnedAway) {
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
    // Taken with no lower bound, so that the pie set to 29 below is still counted. Pies(30) would
    // drop it, and the counts could not show that it stayed.
    const List<Ref<IdRecord>> pies = Pies(0);
    ASSERT_GE(pies.Count(), 2);
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(m_device.userId);
        // Sets the two sides of the bound: the first pie gets 29, one short, and the second gets
        // exactly 30.
        for (const auto& [pie, quality] : {std::pair{pies[0], 29}, {pies[1], 30}})
            account->inventory.RCK.Find([&](const auto& item) { return item->ID == pie->ID; })->QTY = quality;
        // Without the save the new qualities would exist only in this process, and the server
        // would judge the pies by their old ones.
        store.SaveAccount(*account);
    }
    EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, {pies[0]}}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(Quest(kPie)->STT, static_cast<int>(EQuestSTT::Ordering));
    EXPECT_EQ(Pies(0).Count(), pies.Count());
    EXPECT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, {pies[1]}}).ERR, 0);
    EXPECT_EQ(Pies(0).Count(), pies.Count() - 1);
}

// A quest that may be retried, given up, waits a day, as its confirmation says; any other is offered again at once.
TEST_F(QuestBoard, GivingUpOffersTheQuestAgainButNotForMainQuests) {
    constexpr int kPatrol = 400001002;  // free, not one that waits
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kTutorial}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Giveup>({kTutorial}).ERR, Refusal::kNotAllowed);
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPatrol}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Giveup>({kPatrol}).ERR, 0);
    EXPECT_EQ(Quest(kPatrol)->STT, static_cast<int>(EQuestSTT::Orderable));
    // The quest was given up and is merely on offer again, so there is nothing to give up a second
    // time.
    EXPECT_EQ(m_device.Send<APIHomeQuest2Giveup>({kPatrol}).ERR, Refusal::kNotAllowed);

    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Giveup>({kPie}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Giveup>({kPie}).ERR, Refusal::kNotAllowed);
    // Filling the board right after giving up must not offer the pie quest again; it stays
    // discarded until its wait is over.
    ASSERT_EQ(m_device.Send<APIHomeQuest2Fill>().ERR, 0);
    EXPECT_EQ(Quest(kPie)->STT, static_cast<int>(EQuestSTT::Discard));
    const std::optional<DateTime> given = DateTime::Parse(Quest(kPie)->LT);
    // Parse gives an empty optional for text that it cannot read, so this has to hold before the
    // value is used.
    ASSERT_TRUE(given) << Quest(kPie)->LT;
    // The absolute value accepts a time slightly ahead of this process as well as one behind it. A
    // minute leaves room for the requests made in between.
    EXPECT_LT(std::abs((DateTime::Now() - *given).TotalSeconds()), 60.0);
    EXPECT_EQ(Quest(kPie)->INT_VAL, 24 * 60 * 60) << "the wait that the board counts down";
    EXPECT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, Refusal::kNotAllowed);

    // A day later the board offers it again.
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(m_device.userId);
        const auto pie = account->quests.Find([](const auto& quest) { return quest->DF == kPie; });
        // Moves the stored time 24 hours and one minute back. That is 60 seconds more than the
        // wait of 86,400 seconds, so the wait is over when the board is next filled. It is written
        // as text in the protocol's date format, since the field is a string.
        pie->LT = (DateTime::Now() - TimeSpan::FromHours(24) - TimeSpan::FromMinutes(1))
                      .ToString(NetworkDefine::ssDATE_FORMAT);
        store.SaveAccount(*account);
    }
    ASSERT_EQ(m_device.Send<APIHomeQuest2Fill>().ERR, 0);
    EXPECT_EQ(Quest(kPie)->STT, static_cast<int>(EQuestSTT::Orderable));
    EXPECT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
}

TEST_F(QuestBoard, AnOrderPaysItsCostOrIsRefused) {
    constexpr int kTicket = static_cast<int>(EWealthKind::eTICKET);
    constexpr int kTrial = 600001001, kGreatTrial = 600001002;  // one ticket, and three
    const auto tickets = [&] { return m_device.Send<APIComWealthInfo>().WTH->GetCount(kTicket); };
    const int before = tickets();
    // The two trials are chosen for this balance: two tickets are too few for the one that costs
    // three and enough for the one that costs one. Another starting balance would make the cases
    // meaningless, so the test stops here.
    ASSERT_EQ(before, 2);
    EXPECT_EQ(m_device.Send<APIHomeQuest2Start>({kGreatTrial}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(tickets(), before);
    const auto started = m_device.Send<APIHomeQuest2Start>({kTrial});
    ASSERT_EQ(started.ERR, 0);
    // The reply to the order already carries the new balance; the check after giving up asks the
    // server for it again.
    EXPECT_EQ(started.WTH->GetCount(kTicket), before - 1);
    // Giving up returns nothing.
    EXPECT_EQ(m_device.Send<APIHomeQuest2Giveup>({kTrial}).ERR, 0);
    EXPECT_EQ(tickets(), before - 1);
}

TEST_F(QuestBoard, ATalkClearsOnlyAnOrderedTalkQuest) {
    constexpr int kReport = 200002001;
    EXPECT_EQ(m_device.Send<APIExploreFieldNpcQuestTalk>({kReport}).ERR, Refusal::kNotAllowed);  // not ordered
    // The delivery quest is ordered first, so that the talk is refused for the quest's kind and
    // not because it was never started.
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIExploreFieldNpcQuestTalk>({kPie}).ERR, Refusal::kNotAllowed);  // a delivery
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kReport}).ERR, 0);
    const auto talked = m_device.Send<APIExploreFieldNpcQuestTalk>({kReport});
    ASSERT_EQ(talked.ERR, 0);
    EXPECT_EQ(talked.API->QST->STT, static_cast<int>(EQuestSTT::Acheive));
    // The quest was cleared by the talk before, so the same request no longer finds it ordered.
    EXPECT_EQ(m_device.Send<APIExploreFieldNpcQuestTalk>({kReport}).ERR, Refusal::kNotAllowed);
}

// The ferry village's quests: one handed in to a townsperson, one reached at a place of the lakeside.
TEST_F(QuestBoard, ATownspersonTakesTheStoneThatTheirQuestAsksFor) {
    constexpr int kMoorings = 200002003;
    constexpr int kStone = 10010001;
    const auto stones = m_device.Send<APIHomeInventorySummary>().INV->RCK.FindAll(
        [](const auto& item) { return item->DF == kStone && item->EC == 0; });
    ASSERT_FALSE(stones.empty());
    // The same stone is offered before and after the order, so only the quest's state differs
    // between the refusal and the success.
    const List<Ref<IdRecord>> one{MakeRef(IdRecord{stones[0]->ID})};
    EXPECT_EQ(m_device.Send<APIExploreFieldQuest2Deliver>({kMoorings, one}).ERR, Refusal::kNotAllowed);
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kMoorings}).ERR, 0);
    const auto delivered = m_device.Send<APIExploreFieldQuest2Deliver>({kMoorings, one});
    ASSERT_EQ(delivered.ERR, 0);
    EXPECT_EQ(Quest(kMoorings)->STT, static_cast<int>(EQuestSTT::Acheive));
    // Looks for the very stone by its ID, since others of the same kind may still be carried.
    EXPECT_FALSE(m_device.Send<APIHomeInventorySummary>().INV->RCK.Exists(
        [&](const auto& item) { return item->ID == stones[0]->ID; }));
}

TEST_F(QuestBoard, APlaceQuestIsReachedOnlyInTheAreaOfItsTarget) {
    constexpr int kWatchPost = 200002004;
    // Creates a room in the given area and enters it with the number from the reply. A failed
    // ASSERT leaves only the lambda.
    const auto enter = [&](const char* room, int area) {
        const auto made = m_device.Send<APIExploreRoomCreate>({.PHO = room, .DF = area});
        ASSERT_EQ(made.ERR, 0);
        ASSERT_EQ(m_device.Send<APIExploreFieldEnter2>({.RID = made.API->RID, .RNO = 1}).ERR, 0);
    };
    EXPECT_EQ(m_device.Send<APIExploreFieldQuest2Achieve>({kWatchPost}).ERR, Refusal::kNotAllowed);  // not ordered
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kWatchPost}).ERR, 0);
    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
    EXPECT_EQ(m_device.Send<APIExploreFieldQuest2Achieve>({kWatchPost}).ERR, Refusal::kNotAllowed);  // at home
    // The quest is ordered and the player is in the field now, so the area is the one thing left
    // that can be wrong.
    enter("forest", 3);
    EXPECT_EQ(m_device.Send<APIExploreFieldQuest2Achieve>({kWatchPost}).ERR, Refusal::kNotAllowed);
    enter("lakeside", 1);
    // This quest was ordered above and would otherwise be refused for its state; here its kind is
    // what counts.
    EXPECT_EQ(m_device.Send<APIExploreFieldQuest2Achieve>({kPie}).ERR, Refusal::kNotAllowed);  // not a place
    ASSERT_EQ(m_device.Send<APIExploreFieldQuest2Achieve>({kWatchPost}).ERR, 0);
    EXPECT_EQ(Quest(kWatchPost)->STT, static_cast<int>(EQuestSTT::Acheive));
    EXPECT_EQ(m_device.Send<APIExploreFieldQuest2Achieve>({kWatchPost}).ERR, Refusal::kNotAllowed);
}

}  // namespace

namespace {

// Joins number and step of the titles in list order, with a space after each entry: titles 3 and
// 5, both at step 1, give "3.1 5.1 ".
std::string Titles(const List<Ref<DegreeInfo>>& titles) {
    std::string held;
    for (const Ref<DegreeInfo>& title : titles) held += fmt::format("{}.{} ", title->DF, title->STP);
    return held;
}

// A title mission tells how far its next step is, in percent of that step's border.
TEST_F(QuestBoard, ATitleMissionShowsHowFarItsNextStepIs) {
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        // Member "1" is the default of NewPlayer(), so this is the account that m_device plays.
        const Ref<sandbox::Account> account = store.AccountOfMember("1");
        account->syntheses = 1;
        store.SaveAccount(*account);
    }
    const auto missions = m_device.Send<APIComMissionTitle>().API;
    ASSERT_FALSE(missions.empty());
    const auto alchemy = missions.Find([](const auto& mission) { return mission->TYP == 2; });
    ASSERT_TRUE(alchemy);
    EXPECT_EQ(alchemy->BDR, 2) << "調合を2回";
    EXPECT_EQ(alchemy->CMP, 50) << "one of two";
    for (const auto& mission : missions) {
        // The border divides in the next check, so a zero has to stop the test here. That division
        // drops the fraction and is capped at 100: 1 of 3 gives 33, and 7 of 5 gives 100.
        ASSERT_GT(mission->BDR, 0);
        EXPECT_EQ(mission->CMP, std::min(100, mission->CNT * 100 / mission->BDR)) << mission->NAME;
    }
}

TEST_F(QuestBoard, ATitleIsWornOnlyOnceItIsEarned) {
    const auto delivery = MakeRef(DegreeInfo{.DF = 3, .STP = 1});
    EXPECT_EQ(Titles(m_device.Send<APIComProfileInfo>().API->TTLS), "5.1 ");  // enrolment
    EXPECT_FALSE(m_device.Send<APIComProfileInfo>().API->TTL);
    EXPECT_EQ(m_device.Send<APIComProfileTitle>(delivery).ERR, Refusal::kNotAllowed);
    // A request without a title is refused as well; it is not taken as a wish to wear none.
    EXPECT_EQ(m_device.Send<APIComProfileTitle>(nullptr).ERR, Refusal::kNotAllowed);

    ASSERT_EQ(m_device.Send<APIHomeQuest2Start>({kPie}).ERR, 0);
    ASSERT_EQ(m_device.Send<APIHomeQuest2Deliver>({kPie, {Pies(30)[0]}}).ERR, 0);
    // The first delivery earns the title's first step; its second asks for ten.
    EXPECT_EQ(Titles(m_device.Send<APIComProfileInfo>().API->TTLS), "3.1 5.1 ");
    // Holding a title's first step does not allow the second to be worn, so the step is checked
    // along with the title.
    EXPECT_EQ(m_device.Send<APIComProfileTitle>(MakeRef(DegreeInfo{.DF = 3, .STP = 2})).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIComProfileTitle>(delivery).ERR, 0);
    const Ref<DegreeInfo> worn = m_device.Send<APIComProfileInfo>().API->TTL;
    ASSERT_TRUE(worn);
    EXPECT_EQ(Titles({worn}), "3.1 ");
}

// A subjugation counts the defeats it asks for and no more, however many fall in one battle.
TEST(QuestDefeats, ABattleCountsUpToTheTargetAndReportsTheQuest) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    constexpr int kShoreQuest = 100001002, kJelly = 1, kLakeside = 1;  // three jellies at the lakeside
    // Builds that many enemies of one kind, numbered from 1 as members of one battle.
    const auto jellies = [](int count) {
        List<Ref<BattleEnemyInfo>> defeated = List<Ref<BattleEnemyInfo>>::Empty();
        for (int i = 0; i < count; ++i) defeated.Add(MakeRef(BattleEnemyInfo{.NO = i + 1, .DF = kJelly}));
        return defeated;
    };
    // One defeat after none stays below the target of 3 and is not reported. One and 3 make 4, and
    // none and 5 make 5, but both stop at 3. Two and 1 reach the target exactly, which must be
    // enough for the report.
    const struct {
        int before, defeated, after;
        bool reported;
    } cases[] = {{0, 1, 1, false}, {1, 3, 3, true}, {0, 5, 3, true}, {2, 1, 3, true}};
    for (const auto& c : cases) {
        sandbox::Account account;
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = kShoreQuest;
        quest->STT = static_cast<int>(EQuestSTT::Ordering);
        quest->ENM = {MakeRef(QuestConditions{.DF = kJelly, .BDR = 3, .NOW = c.before})};
        // The account holds the same quest object as the local reference, so what CountDefeats
        // changes can be read through quest. Account and quest are made anew for each case, so no
        // count carries over.
        account.quests = {quest};
        sandbox::CountDefeats(account, jellies(c.defeated), kLakeside);
        EXPECT_EQ(quest->ENM[0]->NOW, c.after) << c.before << " and " << c.defeated;
        EXPECT_EQ(quest->STP == static_cast<int>(EQuestSTP::OnAcheive), c.reported)
            << c.before << " and " << c.defeated;
    }
}

}  // namespace
