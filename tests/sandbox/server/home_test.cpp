/*
 * Checks what the sandbox server gives a player outside the field: the first character, a new
 * account's contents, lessons, the profile, the fairy, presents and the daily login bonus. Each
 * server test makes its own player and checks the replies to its requests. Entering home is itself
 * a booking, since the day's first entry gives the login bonus, so it matters which request a
 * count is read from. Tests that need another beginning restart the sandbox before making the
 * player, and one edits the saved account through the store. The last test needs no server and
 * pays from an account directly.
 */
#include <gmock/gmock.h>

#include <set>

#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/messages/home/home_enter.h"
#include "game/net/api/field_api.h"
#include "game/net/api/hunt_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/shop_api.h"
#include "game/net/api/social_api.h"
#include "game/tutorial/tutorial_define.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using sandbox::Refusal;
using Home = SandboxTest;

Ref<AppearanceInfo> Look(Text name, int hair = 2) {
    const auto look = MakeRef<AppearanceInfo>(1, hair, 1, 1, 1, 1);
    look->NAME = name;
    return look;
}

TEST_F(Home, TheTitleMakesTheCharacterWithoutBeingSentPartyOrQuests) {
    Device device = NewPlayer();
    const auto salon = device.Send<APIHomeSalonInfo>();
    EXPECT_EQ(salon.API->MAKE->GEN, 0);
    // An empty name, one of eleven characters, hair 99 and no look at all. They go before the
    // valid choice, so the GEN of 1 further down comes from that choice.
    for (const auto& refused : {Look(""), Look("あいうえおかきくけこさ"), Look("レン", 99), Ref<AppearanceInfo>()})
        EXPECT_EQ(device.Send<APIHomeSalonChoose>({1, refused}).ERR, Refusal::kNotAllowed);

    const auto chosen = device.Send<APIHomeSalonChoose>({1, Look("レン")});
    EXPECT_EQ(chosen.API->CH->MK->NAME, "レン");
    EXPECT_EQ(device.Send<APIHomeSalonInfo>().API->MAKE->GEN, 1);
    const auto login = device.Send<APITitleUserLogin>({.ID = device.userId});
    EXPECT_EQ(login.USER->NA, "レン");
    // The list copies only the part that all replies share, which is where PTY and QST are.
    for (const ResponseDataCommon& reply : List<ResponseDataCommon>{salon, chosen, login})
        EXPECT_FALSE(reply.PTY || reply.QST);
}

TEST_F(Home, ANewAccountIsConsistentAndVaried) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    Device device = NewPlayer();
    const auto home = device.Send<APIHomeEnter>();
    EXPECT_EQ(home.PTY->GetBattleMember().Count(), 4);
    EXPECT_GT(home.WTH->GetCount(2), 0);
    EXPECT_GT(home.PNT->CNT, 0);
    EXPECT_EQ(home.ALC->NRC, -1);
    EXPECT_EQ(home.INV->INFO->CON->CNT, home.INV->CON.Count());
    EXPECT_FALSE(home.INV->INFO->IsCapacityOver());

    std::set<int64_t> ids;
    std::set<int> categories;
    // insert gives false for an ID already seen, so an item in both rucksack and container, or two
    // items with one ID, fails here.
    for (const Ref<InventoryInfo>& item : home.INV->AllAndContainer()) {
        EXPECT_TRUE(ids.insert(item->ID).second);
        categories.insert(item->CATEG);
    }
    EXPECT_GE(categories.size(), 8u);
    // The link holds from both sides: the member names what it wears by item ID, and the item
    // names the member in EC. Both items must be in the rucksack, as `false` keeps the container
    // out of the search.
    for (const Ref<PartyMember>& member : home.PTY->MMB)
        for (const int64_t id : {member->EQU->WR, member->EQU->BD})
            EXPECT_EQ(home.INV->Find(id, false)->EC, member->DF);

    const auto tutorials = device.Send<APIComTutoSummary>().TUTO->LIST;
    // By default a new player has every lesson done, so finishing the first once more must still
    // answer without an error.
    EXPECT_EQ(tutorials.Count(), static_cast<int>(eTutorial::EnumMax));
    for (const int error : {device.Send<APIComTutoFinish>({tutorials[0]->DF}).ERR, device.Send<APIHomeQuest2Fill>().ERR,
                            device.Send<APIHomeQuest2Summary>().ERR, device.Send<APIComHuntStatus>().ERR,
                            device.Send<APIHomeGateInfo>().ERR, device.Send<APIComFriendInfo>().ERR})
        EXPECT_EQ(error, 0);
}

// A model wears its armour, so each member of a new party starts in the clothes of its own pictures, and no two alike.
TEST_F(Home, ANewPartyWearsEachCharactersOwnClothes) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    Device device = NewPlayer();
    const auto home = device.Send<APIHomeEnter>();
    std::set<int> bodies;
    for (const Ref<PartyMember>& member : home.PTY->MMB) {
        // From party to model: BD is an item ID, that item's DF leads to its master entry, and MDL
        // there must be the bodyId of the character's own model.
        const Ref<InventoryInfo> armour = home.INV->Find(member->EQU->BD, false);
        ASSERT_TRUE(armour) << member->NA;
        const int body = MasterData::Item->Find(armour->DF)->MDL;
        EXPECT_EQ(body, MasterData::Chara->Find(member->DF)->MDL->bodyId) << member->NA;
        bodies.insert(body);
    }
    // A set drops duplicates, so it is as large as the party only if no two bodies are the same.
    EXPECT_EQ(static_cast<int>(bodies.size()), home.PTY->MMB.Count());
}

TEST_F(Home, ANewPlayerStartsAtTheBeginningOrPastTheField) {
    // A beginner's avatar and alchemy start at level 1, so that training and cooking are not unlocked at once.
    struct Start {
        const char* tutorials;
        int done, avatarLevel, alchemyLevel;
    };
    for (const auto [start, count, avatar, alchemy] : {Start{"none", 0, 1, 1}, Start{"field", 20, 10, 5}}) {
        // The restart comes first, so that the player is made under this setting.
        m_sandbox.Restart(start);
        Device device = NewPlayer(start);
        const auto tutorials = device.Send<APIComTutoSummary>().TUTO->LIST;
        EXPECT_EQ(tutorials.Count(), count) << start;
        EXPECT_FALSE(tutorials.Exists([](const auto& done) { return done->DF == 60; }));
        EXPECT_EQ(device.Send<APIComTutoFinish>({1}).ERR, 0);
        // Finishing lesson 1 takes "none" from 0 to 1; "field" has it among its 20 already and
        // must stay at 20.
        EXPECT_EQ(device.Send<APIComTutoSummary>().TUTO->LIST.Count(), std::max(count, 1));
        const auto home = device.Send<APIHomeEnter>();
        EXPECT_EQ(home.PTY->GetMember(1)->LV, avatar) << start;
        EXPECT_EQ(home.ALC->LV, alchemy) << start;
        EXPECT_TRUE(home.PTY->MMB.Exists([](const auto& member) { return member->DF != 1 && member->LV == 10; }));
    }
}

TEST_F(Home, ALessonHandsOverItsGiftOnceAndTheFreePullIsBookedOnce) {
    m_sandbox.Restart("none");
    Device device = NewPlayer("none");
    const auto heldOf = [&](int df) {
        return device.Send<APIHomeEnter>().INV->AllAndContainer().FindAll(
            [&](const auto& item) { return item->DF == df; });
    };
    // A reply without INV_ADD has added nothing and counts as 0.
    const auto count = [](const Ref<InventoryList>& added) {
        return added ? added->RCK.Count() + added->CON.Count() : 0;
    };
    constexpr int kWelcomeBack = 17, kGachaLesson = 20, kQuestLesson = 24, kHerb = 10710001, kMace = 20090001;
    const int macesBefore = heldOf(kMace).Count();
    const int herbsBefore = heldOf(kHerb).Count();

    // The welcome back brings the first synthesis's two ingredients; the gacha lesson the free pull's mace, as drawn.
    for (const auto [lesson, gifts] : {std::pair{kWelcomeBack, 2}, {kGachaLesson, 1}, {kQuestLesson, 0}}) {
        const auto first = device.Send<APIComTutoFinish>({lesson});
        ASSERT_EQ(first.ERR, 0) << lesson;
        EXPECT_EQ(count(first.INV_ADD), gifts) << lesson;
        const auto again = device.Send<APIComTutoFinish>({lesson});
        EXPECT_EQ(again.ERR, 0) << lesson;
        EXPECT_EQ(count(again.INV_ADD), 0) << lesson;
    }
    const auto maces = heldOf(kMace);
    ASSERT_EQ(maces.Count(), macesBefore + 1);
    EXPECT_TRUE(maces.Exists([](const auto& item) { return item->QTY == 60; }));
    EXPECT_EQ(heldOf(kHerb).Count(), herbsBefore + 1);

    // The free pull is the tutorial's own gacha, which the server does not sell.
    EXPECT_EQ(device.Send<APIHomeShopGachaLot>({1, 1}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(heldOf(kMace).Count(), macesBefore + 1);
}

TEST_F(Home, TheProfileShowsTheAvatarWithWhatItWears) {
    Device device = NewPlayer();
    device.Send<APIHomeSalonChoose>({1, Look("レン")});
    const Ref<PlayerInfo> profile = device.Send<APIComProfileInfo>().API;
    EXPECT_EQ(profile->UID, device.userId);
    EXPECT_EQ(profile->NA, "レン");
    // UnorderedElementsAre takes neither more nor fewer items, so the profile must not send the
    // rest of the inventory.
    EXPECT_THAT(profile->INV.Map([](const auto& item) { return item->ID; }),
                testing::UnorderedElementsAre(profile->EQU->WR, profile->EQU->BD));
}

TEST_F(Home, TheFairyReachesOnlyUnlockedAreas) {
    Device device = NewPlayer();
    const auto areas = device.Send<APIComFairyArea>().API;
    ASSERT_EQ(areas.Count(), 2);
    EXPECT_EQ(areas[0]->FLD, 1);
    EXPECT_EQ(areas[1]->FLD, 99) << "the academy's practice wood";

    // Items of the first area, of a locked one, and of none.
    for (const auto& [df, area, reachable] : {std::tuple{10710001, 1, true}, {10140001, 3, false}, {1, 0, false}}) {
        // An item of a locked area still gets its area named, 3 here, and only IsAllive tells that
        // the fairy cannot go there; an item found in no area has 0.
        const Ref<FairyItemInfo> place = device.Send<APIComFairyItem>({df}).API;
        EXPECT_EQ(place->FLD, area) << df;
        EXPECT_EQ(place->IsAllive(), reachable) << df;
    }
}

TEST_F(Home, APresentIsReceivedOnceAndOnlyWhenItFits) {
    Device device = NewPlayer();
    // This first entry has taken the day's login bonus, so the wealth compared at the end differs
    // by the present alone.
    const auto before = device.Send<APIHomeEnter>();
    const auto money = before.PNT->LIST.Find([](const auto& present) { return !present->WTH.empty(); });
    const auto goods = before.PNT->LIST.FindAll([](const auto& present) { return !present->ITEM.empty(); });
    const int items = goods[0]->ITEM[0]->CNT;
    {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(device.userId);
        // Leaves room for exactly the first goods: with 30 items held and 5 to come, SZ is 35, the
        // first goods fill it and the second find no place.
        account->inventory.INFO->CON->SZ = account->inventory.CON.Count() + items;
        store.SaveAccount(*account);
    }

    // The money is named twice, and the second naming must be refused. PRD lists only what was
    // refused, in the order of the request; of the four IDs one repeats and one does not fit, so
    // two presents leave the box.
    const auto reply =
        device.Send<APIHomePresentReceive>({IdRecord::ListOf({money->ID, money->ID, goods[0]->ID, goods[1]->ID})});
    const auto refusals = reply.API->PRD.Map([](const auto& line) { return std::pair(line->ID, line->REASON); });
    EXPECT_THAT(refusals, testing::ElementsAre(std::pair(money->ID, 99999), std::pair(goods[1]->ID, 113)));
    EXPECT_EQ(reply.INV_ADD->CON.Count(), items);
    EXPECT_EQ(reply.PNT->CNT, before.PNT->CNT - 2);

    const auto after = device.Send<APIHomeEnter>();
    const int kind = money->WTH[0]->DF;
    EXPECT_EQ(after.WTH->GetCount(kind), before.WTH->GetCount(kind) + money->WTH[0]->CNT);
    EXPECT_EQ(after.INV->CON.Count(), before.INV->CON.Count() + items);
}

TEST_F(Home, TheLoginBonusIsGivenOnceADayAndCountsDaysInARow) {
    constexpr int64_t kStart = 1711940400;  // the sandbox's start date
    constexpr int64_t kDay = 24 * 60 * 60;
    constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
    constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
    Device device = NewPlayer();
    // Day 0 is the start date, and each further day adds 86,400 seconds, so the time of day stays
    // the same. The test has to enter on every day in turn, or the count of days in a row starts
    // over.
    const auto enterOn = [&](int64_t day) {
        m_sandbox.SetClock(kStart + day * kDay);
        return device.Send<APIHomeEnter>();
    };

    // Read from the wealth request and not from home, since entering home would already give the
    // bonus.
    const int spoons = device.Send<APIComWealthInfo>().WTH->GetCount(kSpoon);
    const auto first = enterOn(0);
    ASSERT_TRUE(first.API->LOGIN_BONUS);
    const auto& bonus = *first.API->LOGIN_BONUS->loginBonusList[0];
    EXPECT_EQ(std::tuple(bonus.type, bonus.isRepeat, bonus.sheetIdNow, bonus.dayCntNow), std::tuple(1, 1, 1, 1));
    ASSERT_EQ(bonus.sheetInfos.Count(), 1);
    const auto days = bonus.sheetInfos[0]->dailyInfos.Map([](const auto& day) { return day->dayCnt; });
    EXPECT_THAT(days, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7));
    const auto& reward = *bonus.sheetInfos[0]->dailyInfos[0]->rewards[0];
    EXPECT_EQ(std::tuple(reward.TYPE, reward.DF, reward.CNT), std::tuple(2, kSpoon, 1));
    EXPECT_EQ(first.WTH->GetCount(kSpoon), spoons + 1);

    // Later the same day there is nothing more.
    EXPECT_FALSE(enterOn(0).API->LOGIN_BONUS);
    EXPECT_EQ(device.Send<APIComWealthInfo>().WTH->GetCount(kSpoon), spoons + 1);

    const auto second = enterOn(1);
    EXPECT_EQ(second.API->LOGIN_BONUS->loginBonusList[0]->dayCntNow, 2);
    EXPECT_EQ(second.WTH->GetCount(kEther), first.WTH->GetCount(kEther) + 1000);

    // An item waits in the present box.
    const auto third = enterOn(2);
    EXPECT_EQ(third.PNT->CNT, second.PNT->CNT + 1);
    const auto item = third.PNT->LIST.Find([](const auto& present) { return !present->ITEM.empty(); });
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ITEM[0]->CNT, 3);

    // The last day of a card brings the next card along; the day after starts it.
    for (int day = 3; day < 6; ++day) enterOn(day);
    const auto seventh = enterOn(6);
    const auto& last = *seventh.API->LOGIN_BONUS->loginBonusList[0];
    // The days count on across cards: card 1 holds days 1 to 7, and card 2 begins with day 8, not
    // with 1.
    EXPECT_EQ(std::tuple(last.sheetIdNow, last.dayCntNow), std::tuple(1, 7));
    ASSERT_EQ(last.sheetInfos.Count(), 2);
    EXPECT_EQ(last.sheetInfos[1]->sheetId, 2);
    EXPECT_EQ(last.sheetInfos[1]->dailyInfos[0]->dayCnt, 8);
    // The reply is kept in a variable of its own so that the reference `eighth` into it stays
    // valid.
    const auto eighthReply = enterOn(7);
    const auto& eighth = *eighthReply.API->LOGIN_BONUS->loginBonusList[0];
    EXPECT_EQ(std::tuple(eighth.sheetIdNow, eighth.dayCntNow, eighth.sheetInfos.Count()), std::tuple(2, 8, 1));

    // A day missed starts again from the first.
    EXPECT_EQ(enterOn(9).API->LOGIN_BONUS->loginBonusList[0]->dayCntNow, 1);
}

TEST_F(Home, ARequestThatFailsHalfwayBooksNothing) {
    Device device = NewPlayer();
    const Ref<PresentList> box = device.Send<APIHomePresentSummary>().PNT;
    // A hole in the list is refused as such, before anything is received.
    const auto holed = device.Send<APIHomePresentReceive>({{MakeRef(IdRecord{box->LIST[0]->ID}), nullptr}});
    EXPECT_EQ(holed.ERR, Refusal::kMalformed);
    ASSERT_FALSE(holed.POP.empty());
    EXPECT_EQ(std::string(holed.POP[0]->MSG), "受け取るプレゼントの指定が正しくありません。");
    // The first ID in the list was a valid one, so an unchanged count shows that it was not
    // received before the hole was found.
    EXPECT_EQ(device.Send<APIHomePresentSummary>().PNT->CNT, box->CNT);
}

// Earn adds 10 free and 100 paid, 110 in all. Paying 111 or a negative amount is refused and
// changes nothing; paying 30 takes the 10 free and then 20 paid, which leaves 80 in PRC and 80 in
// total.
TEST(Account, PayingTakesTheFreePartFirstAndNeverOverdraws) {
    sandbox::Account account;
    account.Earn(1, 10, 100);
    EXPECT_FALSE(account.Pay(1, 111));
    EXPECT_FALSE(account.Pay(1, -1));
    EXPECT_TRUE(account.Pay(1, 30));
    EXPECT_EQ(account.wealth[0]->CHG->PRC, 80);
    EXPECT_EQ(account.WealthOf(1), 80);
}

}  // namespace
