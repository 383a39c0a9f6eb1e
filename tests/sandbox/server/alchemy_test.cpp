/*
 * Plays a client's alchemy requests against a sandbox server and compares the replies with master
 * data and with what later requests read back. Each test starts from a new player, picks owned
 * items with Ingredients, wraps them with Order and sends them as a preview or a synthesis. States
 * that play would reach slowly are written into the account database through Edit between two
 * requests. Item ids are good for one successful synthesis, so a test that makes several picks
 * them anew each time.
 */
#include <gmock/gmock.h>

#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/net/api/alchemy_api.h"
#include "game/net/api/home_api.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/quest_api.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using sandbox::Refusal;
using Items = InventoryList::Items;

constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
constexpr int kBlastBall = 10790001;  // a pebble and two of another material; alchemy level 2
constexpr int kMoonRing = 40030001;   // alchemy level 6, above a new player's

class Alchemy : public SandboxTest {
protected:
    // The tests read recipes, costs and skills in their own process, so master data is loaded here
    // as well. This is an EXPECT because an ASSERT returns from its function, which a constructor
    // does not allow.
    Alchemy() { EXPECT_TRUE(MasterData::LoadFromFolder()); }

    Ref<InventoryList> Inventory() { return m_device.Send<APIHomeInventorySummary>().INV; }
    int Wealth(int kind) { return m_device.Send<APIComWealthInfo>().WTH->GetCount(kind); }

    // What the recipe asks for, out of the rucksack and the container.
    List<int64_t> Ingredients(int df) {
        // One reply serves both lists, so rucksack and container show the same moment.
        const Ref<InventoryList> inventory = Inventory();
        Items stock = inventory->RCK;
        stock.AddRange(inventory->CON);
        List<int64_t> ids = List<int64_t>::Empty();
        for (const auto& row : MasterData::Item->Load(df)->RSP) {
            const Items held = stock.FindAll([&](const auto& item) { return item->DF == row->DF; });
            // Takes the first NC matches of each row: one pebble and two of the other material
            // give three ids for the blast ball. Too few held items shorten the list without a
            // failure here; the order made from it is then refused.
            for (int i = 0; i < row->NC && i < held.Count(); ++i) ids.Add(held[i]->ID);
        }
        return ids;
    }

    // A free of 0 means no extra item. The same request type serves the preview and the synthesis,
    // so one order can be sent to both.
    APIAlchemyAlter::Request Order(int df, const List<int64_t>& ids, int64_t free = 0) {
        return {{df, IdRecord::ListOf(ids), free}, nullptr};
    }

    // Works on the database behind the server's back, so the member named here has to be the one
    // m_device plays as. An ASSERT that fails inside change leaves only the lambda: the account is
    // still saved and the test goes on.
    void Edit(const std::function<void(sandbox::Account&)>& change) {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.AccountOfMember("1");
        change(*account);
        store.SaveAccount(*account);
    }

    Device m_device = NewPlayer();
};

TEST_F(Alchemy, RecipesAreKnownFromTheirLevelOnAndNewUntilMadeOnce) {
    // Sends a new request on each call, so the check after the synthesis sees the changed flag.
    const auto recipes = [&] { return m_device.Send<APIHomeAlchemyInfo>().API->RCP; };
    const Ref<RecipeInfo> blast = recipes().Find([](const auto& r) { return r->DF == kBlastBall; });
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->NEW, 1);
    EXPECT_FALSE(recipes().Exists([](const auto& r) { return r->DF == kMoonRing; }));
    EXPECT_EQ(m_device.Send<APIHomeAlchemyRecipe>({kMoonRing}).ERR, Refusal::kNotAllowed);

    ASSERT_EQ(m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, Ingredients(kBlastBall))).ERR, 0);
    EXPECT_EQ(recipes().Find([](const auto& r) { return r->DF == kBlastBall; })->NEW, 0);
}

// The client tells a known recipe from a locked one by the unlocked list alone, as the rucksack's list of the
// recipes that use an item does: a recipe known from the alchemy level has to be in it too.
TEST_F(Alchemy, TheAlchemyStateListsEveryKnownRecipeAsUnlocked) {
    const auto unlocked = [&] { return m_device.Send<APIHomeEnter>().ALC->ULRCP; };
    List<int> known = List<int>::Empty();
    // The reply is kept in a variable so that its list outlives the loop below.
    const auto info = m_device.Send<APIHomeAlchemyInfo>();
    for (const auto& recipe : info.API->RCP) known.Add(recipe->DF);
    ASSERT_TRUE(known.Contains(kBlastBall));
    EXPECT_EQ(unlocked(), known);
    EXPECT_FALSE(unlocked().Contains(kMoonRing));

    // The level stays below the recipe's here, so only the stored list can make it unlocked.
    Edit([](sandbox::Account& account) { account.alchemy.ULRCP = {kMoonRing}; });
    EXPECT_TRUE(unlocked().Contains(kMoonRing)) << "unlocked below its level";
    Edit([](sandbox::Account& account) {
        // Emptying the list leaves the level as the only way in; otherwise the entry saved by the
        // edit before would satisfy the next check.
        account.alchemy.ULRCP = List<int>();
        account.alchemy.LV = MasterData::Item->Load(kMoonRing)->ALT->LV;
    });
    EXPECT_TRUE(unlocked().Contains(kMoonRing)) << "known from its level";
    const auto made = m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, Ingredients(kBlastBall)));
    ASSERT_EQ(made.ERR, 0);
    EXPECT_TRUE(made.ALC->ULRCP.Contains(kMoonRing));
}

TEST_F(Alchemy, ASynthesisUsesUpItsIngredientsPaysItsEtherAndGivesTheProduct) {
    const List<int64_t> ids = Ingredients(kBlastBall);
    const Ref<InventoryList> before = Inventory();
    int quality = 0;
    for (const int64_t id : ids) quality += before->Find(id, true)->QTY;
    // The expected quality is the average rounded down: 40, 41 and 41 add up to 122 and give 40.
    // It is worked out before the synthesis, while the items can still be looked up.
    quality /= ids.Count();
    const int ether = Wealth(kEther);

    // The preview must book nothing: the same ids are ordered right after it, and the ether is
    // compared with the amount held before it.
    const auto preview = m_device.Send<APIHomeAlchemyConfirm>({kBlastBall, IdRecord::ListOf(ids), 0});
    ASSERT_EQ(preview.ERR, 0);
    EXPECT_EQ(preview.API->GET->QTY, quality);

    const auto made = m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, ids));
    ASSERT_EQ(made.ERR, 0);
    // The product can land in the rucksack or the container, so whichever list of additions is
    // filled is read.
    const Ref<InventoryInfo> product =
        made.INV_ADD->RCK.empty() ? made.INV_ADD->CON.front() : made.INV_ADD->RCK.front();
    EXPECT_EQ(product->DF, kBlastBall);
    // Either outcome of GRT is accepted. Above zero it adds ten, held at 100, so 95 becomes 100
    // and not 105.
    EXPECT_EQ(product->QTY, made.API->GRT > 0 ? std::min(100, quality + 10) : quality);
    EXPECT_EQ(made.WTH->GetCount(kEther), ether - MasterData::Item->Load(kBlastBall)->ALT->CST);
    EXPECT_EQ(made.ALC->EXP, 1200 + MasterData::Item->Load(kBlastBall)->ALT->EXP);
    EXPECT_EQ(made.API->RNK_PT, MasterData::Item->Load(kBlastBall)->ALT->EXP);

    const Ref<InventoryList> after = Inventory();
    for (const int64_t id : ids) EXPECT_FALSE(after->Find(id, true)) << id;
    EXPECT_TRUE(after->Find(product->ID, true));
    EXPECT_EQ(m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, ids)).ERR, Refusal::kNotAllowed) << "used up";
}

// The title of alchemy counts the syntheses: its first step comes with the second.
// A synthesis that brings the experience to exactly what the next level asks reaches that level.
TEST_F(Alchemy, ExactlyTheNextLevelsExperienceReachesIt) {
    const int gain = MasterData::Item->Load(kBlastBall)->ALT->EXP;
    int level = 0;
    Edit([&](sandbox::Account& account) {
        level = account.alchemy.LV;
        // Leaves the account short by exactly one synthesis: if the next level asks 1000 and the
        // gain is 30, it stores 970. A server that wanted more than the threshold would stay on
        // the old level.
        account.alchemy.EXP = sandbox::ExperienceAt(level + 1) - gain;
    });
    const auto made = m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, Ingredients(kBlastBall)));
    ASSERT_EQ(made.ERR, 0);
    EXPECT_EQ(made.ALC->LV, level + 1);
    EXPECT_EQ(made.ALC->EXB, made.ALC->EXP) << "the level starts at the experience reached";
}

TEST_F(Alchemy, TheSecondSynthesisEarnsTheTitleOfAlchemy) {
    const auto alchemyTitle = [&] {
        return m_device.Send<APIComMissionTitle>().API.Find([](const auto& title) { return title->DF == 2; });
    };
    ASSERT_TRUE(alchemyTitle());
    EXPECT_EQ(alchemyTitle()->CNT, 0);
    ASSERT_EQ(m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, Ingredients(kBlastBall))).ERR, 0);
    EXPECT_EQ(alchemyTitle()->CNT, 1);
    EXPECT_EQ(alchemyTitle()->NOW, 0);
    // The first synthesis used up its items, so they are picked again; the new player has to own
    // enough for two.
    ASSERT_EQ(m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, Ingredients(kBlastBall))).ERR, 0);
    EXPECT_EQ(alchemyTitle()->NOW, 1);
    EXPECT_EQ(alchemyTitle()->BDR, 20) << "the next step asks for ten times as many";
}

TEST_F(Alchemy, WhatDoesNotFitTheRecipeIsRefusedAndBooksNothing) {
    const List<int64_t> ids = Ingredients(kBlastBall);
    const Ref<InventoryList> inventory = Inventory();
    const int64_t worn = inventory->EQU.front()->ID;
    // Has no trait and is not among the ingredients, so it serves both as the surplus ingredient
    // and as the extra item without a trait.
    const int64_t stranger =
        inventory->CON.Find([&](const auto& item) { return !ids.Contains(item->ID) && item->TRT == 0; })->ID;
    List<int64_t> short_ = ids;
    short_.RemoveAt(short_.Count() - 1);
    List<int64_t> twice = ids;
    // The count stays right, so the repeated id is the only thing wrong with this order.
    twice[1] = twice[0];
    List<int64_t> more = ids;
    more.Add(stranger);
    List<int64_t> dressed = ids;
    dressed[0] = worn;

    for (const auto& [why, order] : {std::pair{"unknown recipe", Order(kMoonRing, ids)},
                                     {"one ingredient short", Order(kBlastBall, short_)},
                                     {"the same item twice", Order(kBlastBall, twice)},
                                     {"an item that the recipe lacks", Order(kBlastBall, more)},
                                     {"a worn item", Order(kBlastBall, dressed)},
                                     {"an extra item without a trait", Order(kBlastBall, ids, stranger)},
                                     {"an extra item that is an ingredient", Order(kBlastBall, ids, ids[0])}}) {
        // The preview has to refuse on the same terms as the synthesis. The cases share their ids,
        // so each relies on the earlier ones having used nothing up.
        EXPECT_EQ(m_device.Send<APIHomeAlchemyConfirm>(order).ERR, Refusal::kNotAllowed) << why;
        EXPECT_EQ(m_device.Send<APIHomeAlchemyAlter>(order).ERR, Refusal::kNotAllowed) << why;
    }
    // Leaves a single ether, less than the recipe costs. It comes last because every later order
    // would be refused for want of ether, whatever else was wrong with it.
    Edit([](sandbox::Account& account) { ASSERT_TRUE(account.Pay(kEther, account.WealthOf(kEther) - 1)); });
    EXPECT_EQ(m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, ids)).ERR, Refusal::kNotAllowed) << "no ether";
    for (const int64_t id : ids) EXPECT_TRUE(Inventory()->Find(id, true)) << id;
}

TEST_F(Alchemy, AnExtraItemGivesItsTraitForSpoonsAndGoesToo) {
    const List<int64_t> ids = Ingredients(kBlastBall);
    // Takes the extra item from the server's own list for picking a trait, leaving out the
    // ingredients, since an item cannot be both.
    const Ref<InventoryInfo> extra = m_device.Send<APIHomeAlchemyPicktrait>().INV->CON.Find(
        [&](const auto& item) { return !ids.Contains(item->ID); });
    ASSERT_TRUE(extra && extra->TRT > 0);
    const Ref<ActiveSkill> skill = MasterData::Skill->Find(extra->TRT);
    const int spoons = Wealth(kSpoon);

    const auto preview = m_device.Send<APIHomeAlchemyConfirm>({kBlastBall, IdRecord::ListOf(ids), extra->ID});
    ASSERT_EQ(preview.API->GET->TRC.Count(), 1);
    EXPECT_EQ(preview.API->GET->TRC[0]->DF, extra->TRT);

    const int cost = skill->skillLV * skill->rarity;
    // With a cost of 0 the payment below would ask for more spoons than the player has.
    ASSERT_GT(cost, 0);
    // Leaves one spoon too few: with 20 spoons and a cost of 6 it pays 15 and keeps 5. The order
    // is refused, one earned spoon makes 6, and the same order then passes and leaves none, which
    // pins the price from both sides.
    Edit([&](sandbox::Account& account) { ASSERT_TRUE(account.Pay(kSpoon, spoons - cost + 1)); });
    EXPECT_EQ(m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, ids, extra->ID)).ERR, Refusal::kNotAllowed);
    Edit([&](sandbox::Account& account) { account.Earn(kSpoon, 1); });
    const auto made = m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, ids, extra->ID));
    ASSERT_EQ(made.ERR, 0);
    EXPECT_EQ(made.WTH->GetCount(kSpoon), 0);
    const Ref<InventoryInfo> product =
        made.INV_ADD->RCK.empty() ? made.INV_ADD->CON.front() : made.INV_ADD->RCK.front();
    EXPECT_EQ(product->TRT, extra->TRT);
    EXPECT_FALSE(Inventory()->Find(extra->ID, true));
}

TEST_F(Alchemy, EnoughExperienceRaisesTheAlchemyLevel) {
    // One point short of the next level, so any gain crosses the border.
    Edit([](sandbox::Account& account) { account.alchemy.EXP = account.alchemy.EXN - 1; });
    const auto made = m_device.Send<APIHomeAlchemyAlter>(Order(kBlastBall, Ingredients(kBlastBall)));
    ASSERT_EQ(made.ERR, 0);
    EXPECT_EQ(made.ALC->LV, 6);
    // EXB and EXN frame the new level: the experience at which it starts and that at which the
    // following one does.
    EXPECT_EQ(made.ALC->EXB, sandbox::ExperienceAt(6));
    EXPECT_EQ(made.ALC->EXN, sandbox::ExperienceAt(7));
    // The moon ring asks for level 6, so the recipe that a new player lacks now appears by level
    // alone.
    EXPECT_TRUE(m_device.Send<APIHomeAlchemyInfo>().API->RCP.Exists([](const auto& r) { return r->DF == kMoonRing; }));
}

}  // namespace
