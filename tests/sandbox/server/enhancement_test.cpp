/*
 * Plays a new player against the sandbox server and checks what improves items and characters:
 * forging, fusing materials, overwriting traits, eating courses and drinking potions. The usual
 * path is an info request that offers feeds or dishes, an execute request built from the offered
 * ids, and then fresh reads of inventory and wealth, so that the reply is compared with what the
 * server kept. Refusals are recognised by the reply's ERR. Where the starting account lacks a
 * state, Edit rewrites it in the account database between two requests, so anything read earlier
 * is a snapshot that may no longer hold.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/net/api/alchemy_api.h"
#include "game/net/api/enhancement_api.h"
#include "game/net/api/growth_api.h"
#include "game/net/api/inventory_api.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using sandbox::Refusal;
using Items = InventoryList::Items;

constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
constexpr int kMace = 20090001;  // a new player holds two besides the one the avatar wears
constexpr int kPie = 10360001;
constexpr int kStew = 10360002;

// Each helper sends a new request instead of caching, so a value taken before an action has to be
// stored in a local to be compared with the one after it.
class Enhancement : public SandboxTest {
protected:
    // m_device is initialised before this body runs, so the player exists before the master tables
    // are loaded here for the tests' own lookups. EXPECT is used because gtest's ASSERT macros
    // return from the function and cannot stand in a constructor.
    Enhancement() { EXPECT_TRUE(MasterData::LoadFromFolder()); }

    Ref<InventoryList> Inventory() { return m_device.Send<APIHomeInventorySummary>().INV; }
    int Wealth(int kind) { return m_device.Send<APIComWealthInfo>().WTH->GetCount(kind); }
    // Joins the rucksack and the container, in that order, and leaves out what is worn. A Find on
    // the result therefore meets rucksack items first and never picks a piece that a character is
    // wearing.
    Items Carried() {
        const Ref<InventoryList> inventory = Inventory();
        Items items = inventory->RCK;
        items.AddRange(inventory->CON);
        return items;
    }

    // Loads the account from the database file, lets the callback change it in memory, and saves
    // it whole afterwards; nothing is written before the callback returns. The store is closed
    // when this function ends, ahead of the next request, which is expected to see the change.
    void Edit(const std::function<void(sandbox::Account&)>& change) {
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.AccountOfMember("1");
        change(*account);
        store.SaveAccount(*account);
    }

    Device m_device = NewPlayer();
};

TEST_F(Enhancement, ForgingFeedsACopyOfTheWeaponForQualityAndLevelAndChargesAHundredEtherALevel) {
    // The worn mace is not in this list, so the two found are both free: the first becomes the
    // target and the second the feed.
    const Items maces = Carried().FindAll([](const auto& item) { return item->DF == kMace; });
    ASSERT_EQ(maces.Count(), 2);
    const auto info = m_device.Send<APIHomeForgeInfo>({maces[0]->ID});
    ASSERT_EQ(info.ERR, 0);
    const Ref<CompositeTarget> target = info.API->TAR;
    // The expectations below read these curves, so the test stops here if one is absent.
    ASSERT_TRUE(target->EXP_COEF && target->EXP_COEF_FORGE_QTY && target->LV_LIMIT_FORGE_QTY);
    // A mace that was never forged stands exactly at the start of its quality step: its quality
    // experience is what the curve gives for its quality, with no progress on top.
    EXPECT_EQ(target->QTEXP, target->EXP_COEF_FORGE_QTY->GetValue(target->QTY));
    // The feed is matched by ID, since both maces share the same DF.
    const Ref<CompositeMaterial> copy = info.API->MAT.Find([&](const auto& m) { return m->ID == maces[1]->ID; });
    ASSERT_TRUE(copy);
    EXPECT_FALSE(info.API->MAT.Exists([&](const auto& m) { return m->ID == target->ID; }));

    const int ether = Wealth(kEther);
    const auto forged = m_device.Send<APIHomeForgeEnforce>({target->ID, IdRecord::ListOf({copy->ID}), nullptr});
    ASSERT_EQ(forged.ERR, 0);
    // The price follows the feed's level, with a floor of one level: a feed at level 0 or 1 costs
    // 100 ether, one at level 3 costs 300.
    EXPECT_EQ(Wealth(kEther), ether - 100 * std::max(1, copy->STT->LV));
    const RespireResult::ForgeResult& result = *forged.API->INFO;
    EXPECT_EQ(result.AF->EXP, result.BF->EXP + copy->EXP);
    // Quality experience stops at the curve's value for the highest forge quality. If that value
    // were 500, a target at 450 fed with 80 would end at 500 and the other 30 would be lost.
    EXPECT_EQ(result.AF->QTEXP, std::min(result.BF->QTEXP + copy->QTEXP,
                                         target->EXP_COEF_FORGE_QTY->GetValue(target->LV_LIMIT_FORGE_QTY->MAX_LV)));
    // One feed may be too little to reach the next quality step, so an unchanged quality is
    // accepted too.
    EXPECT_GE(result.AF->QTY, result.BF->QTY);
    EXPECT_EQ(forged.API->GET->QTY, result.AF->QTY);

    // Reads the inventory again, because the reply alone would not show that the feed was removed
    // and the result saved.
    const Items after = Carried();
    EXPECT_FALSE(after.Exists([&](const auto& item) { return item->ID == copy->ID; }));
    const Ref<InventoryInfo> kept = after.Find([&](const auto& item) { return item->ID == target->ID; });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->QTY, result.AF->QTY);
    EXPECT_EQ(kept->STT->EXP, result.AF->EXP);

    // A feed that was used up, or the target itself, is refused, and nothing is paid.
    const int left = Wealth(kEther);
    EXPECT_EQ(m_device.Send<APIHomeForgeEnforce>({target->ID, IdRecord::ListOf({copy->ID}), nullptr}).ERR,
              Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeForgeEnforce>({target->ID, IdRecord::ListOf({target->ID}), nullptr}).ERR,
              Refusal::kNotAllowed);
    EXPECT_EQ(m_device.Send<APIHomeForgeEnforce>({target->ID, IdRecord::ListOf(List<int64_t>::Empty()), nullptr}).ERR,
              Refusal::kNotAllowed)
        << "a forge with nothing to feed it";
    // The balance was taken after the successful forge, so this one comparison covers all three
    // refusals.
    EXPECT_EQ(Wealth(kEther), left);
}

// The level experience that the forge offers for a feed grows with the feed's quality.
TEST_F(Enhancement, ABetterFeedGivesTheForgeMoreExperience) {
    const Items maces = Carried().FindAll([](const auto& item) { return item->DF == kMace; });
    ASSERT_EQ(maces.Count(), 2);
    // Stores the given quality on the second mace, then asks again what it would give as a feed
    // for the first. A feed that is not offered yields -1, which fails the comparisons below
    // instead of dereferencing null.
    const auto offered = [&](int quality) {
        Edit([&](sandbox::Account& account) {
            // The mace may lie in either list, so both are searched for its ID.
            for (const Items* place : {&account.inventory.RCK, &account.inventory.CON})
                for (const Ref<InventoryInfo>& item : *place)
                    if (item->ID == maces[1]->ID) item->QTY = quality;
        });
        const auto info = m_device.Send<APIHomeForgeInfo>({maces[0]->ID});
        // This lambda returns a value, so the fatal ASSERT form cannot be used here.
        EXPECT_EQ(info.ERR, 0);
        const Ref<CompositeMaterial> feed = info.API->MAT.Find([&](const auto& m) { return m->ID == maces[1]->ID; });
        return feed ? feed->EXP : -1;
    };
    // The two initialisers run from left to right, so the offer at quality 10 is read before the
    // store is changed to 40.
    const int poor = offered(10), fine = offered(40);
    EXPECT_GT(poor, 0);
    EXPECT_GT(fine, poor);
}

// Weapons, shields, helms, armour and accessories are forged, carried or worn; nothing else is offered.
TEST_F(Enhancement, TheForgeOffersEveryPieceOfEquipmentHeldAndNothingElse) {
    const std::set<int> equipment{20, 21, 31, 32, 40};
    // Collects the IDs from the rucksack, the container and both worn lists. A multiset keeps
    // duplicates, so a piece that the forge offered twice would make the comparison fail.
    const auto ids = [](const InventoryList& list, const std::function<bool(int)>& fits) {
        std::multiset<int64_t> found;
        for (const Items* items : {&list.RCK, &list.CON, &list.EQU, &list.CD_EQU})
            for (const Ref<InventoryInfo>& item : *items)
                if (fits(item->CATEG)) found.insert(item->ID);
        return found;
    };
    const Ref<InventoryList> held = Inventory();
    std::set<int> kinds;
    for (const Items* items : {&held->RCK, &held->CON, &held->EQU, &held->CD_EQU})
        for (const Ref<InventoryInfo>& item : *items) kinds.insert(item->CATEG);
    // Without these kinds in the starting inventory, the comparison at the end could pass without
    // having tested them.
    for (const int kind : {20, 32, 40}) ASSERT_TRUE(kinds.contains(kind)) << "a new player holds category " << kind;
    // The player must also hold something that is not equipment, or "nothing else" would be
    // checked against nothing.
    ASSERT_TRUE(std::ranges::any_of(kinds, [&](int kind) { return !equipment.contains(kind); }));

    const auto offered = m_device.Send<APIHomeForgeSummary>();
    ASSERT_EQ(offered.ERR, 0);
    // Only the IDs are compared: the order, and the list in which each side places a piece, do not
    // matter.
    EXPECT_EQ(ids(*offered.INV, [](int) { return true; }),
              ids(*held, [&](int kind) { return equipment.contains(kind); }));
}

TEST_F(Enhancement, AMaterialGainsItsFeedsQualityForAThousandEtherAPointAndEtherItCannotPayIsRefused) {
    // At least two are needed: one to be improved and one to be used up.
    const Items materials = Carried().FindAll([](const auto& item) { return item->CATEG == 11; });
    ASSERT_GE(materials.Count(), 2);
    const Ref<InventoryInfo> base = materials[0];
    const auto info = m_device.Send<APIHomeRespireInfo>({base->ID});
    ASSERT_EQ(info.ERR, 0);
    ASSERT_TRUE(info.API->TAR->EXP_COEF && info.API->TAR->LV_LIMIT);
    // The cheapest feed that ether covers.
    List<Ref<CompositeMaterial>> feeds = info.API->MAT;
    // The price is the feed's quality times 1000, so sorting by quality puts the cheapest first.
    std::ranges::stable_sort(feeds, {}, [](const auto& m) { return m->QTY; });
    const Ref<CompositeMaterial> feed = feeds.front();
    const int ether = Wealth(kEther);
    // Makes sure that the fusion below cannot fail for want of ether: a feed of quality 12 needs
    // 12,000.
    ASSERT_LE(feed->QTY * 1000, ether);

    const auto fused = m_device.Send<APIHomeRespireFusion>({base->ID, IdRecord::ListOf({feed->ID})});
    ASSERT_EQ(fused.ERR, 0);
    EXPECT_EQ(Wealth(kEther), ether - feed->QTY * 1000);
    EXPECT_EQ(fused.API->INFO->AF->QTEXP, fused.API->INFO->BF->QTEXP + feed->QTEXP);
    EXPECT_FALSE(Carried().Exists([&](const auto& item) { return item->ID == feed->ID; }));
    EXPECT_EQ(Carried().Find([&](const auto& item) { return item->ID == base->ID; })->QTY, fused.API->GET->QTY);

    // Takes away all wealth, so that the next fusion differs from the accepted one in what the
    // player can pay.
    Edit([](sandbox::Account& account) { account.wealth.Clear(); });
    // A feed of quality 0 would cost nothing and so prove nothing about payment, and the first
    // feed has already been used up.
    const Ref<CompositeMaterial> dear = feeds.Find([&](const auto& m) { return m->QTY > 0 && m->ID != feed->ID; });
    ASSERT_TRUE(dear);
    EXPECT_EQ(m_device.Send<APIHomeRespireFusion>({base->ID, IdRecord::ListOf({dear->ID})}).ERR, Refusal::kNotAllowed);
    // A refusal for want of ether must not consume the feed.
    EXPECT_TRUE(Carried().Exists([&](const auto& item) { return item->ID == dear->ID; }));
}

TEST_F(Enhancement, AnOverwriteMovesTheFeedsTraitForItsListedPriceAndTheFeedIsGone) {
    const Ref<InventoryInfo> target =
        Carried().Find([](const auto& item) { return item->CATEG == static_cast<int>(ECategory::eWEAPON); });
    ASSERT_TRUE(target);
    const auto picked = m_device.Send<APIHomeAlchemyOverwritePicktrait>({target->ID});
    ASSERT_EQ(picked.ERR, 0);
    ASSERT_FALSE(picked.INV->All().empty());
    const Ref<InventoryInfo> feed = picked.INV->All().front();
    ASSERT_GT(feed->TRT, 0);
    // Costs are listed per feed, under its ID written as a decimal string.
    const auto& costs = *picked.API->WTH_COSTS.Find(std::to_string(feed->ID));
    // The result of Find is dereferenced at once, so the feed's price list has to name both ether
    // and spoons.
    const auto amount = [&](int kind) { return costs.Find([&](const auto& c) { return c->TYPE == kind; })->AMOUNT; };
    // Both balances are read before the overwrite, as they are the base from which the listed
    // amounts are subtracted.
    const int ether = Wealth(kEther), spoons = Wealth(kSpoon);

    const auto done = m_device.Send<APIHomeAlchemyOverwriteExecute>({target->ID, feed->ID});
    ASSERT_EQ(done.ERR, 0);
    EXPECT_EQ(done.API->OVERWRITTEN->TRT, feed->TRT);
    EXPECT_EQ(Wealth(kEther), ether - amount(kEther));
    EXPECT_EQ(Wealth(kSpoon), spoons - amount(kSpoon));
    EXPECT_FALSE(Carried().Exists([&](const auto& item) { return item->ID == feed->ID; }));
    // The reply showed the new trait above; this confirms that the target kept in the inventory
    // has it as well.
    EXPECT_EQ(Carried().Find([&](const auto& item) { return item->ID == target->ID; })->TRT, feed->TRT);
}

// Attack traits work on weapons and accessories, defence traits on armour, shields and helms, the rest on all: the
// overwrite offers each feed's trait as working or not by that.
TEST_F(Enhancement, AnOverwriteOffersAttackTraitsForWeaponsAndDefenceTraitsForArmour) {
    // Trait categories as the master data numbers them; a category above 2 works on every kind of
    // equipment.
    constexpr int kAttack = 1, kDefence = 2;
    const Items carried = Carried();
    const auto first = [&](ECategory kind) {
        return carried.Find([&](const auto& item) { return item->CATEG == static_cast<int>(kind); });
    };
    const struct {
        Ref<InventoryInfo> target;
        int refused;  // the kind of trait that does not work on it; every other does
    } cases[]{{first(ECategory::eWEAPON), kDefence}, {first(ECategory::eARMOR), kAttack}};
    for (const auto& [target, refused] : cases) {
        ASSERT_TRUE(target);
        const auto picked = m_device.Send<APIHomeAlchemyOverwritePicktrait>({target->ID});
        ASSERT_EQ(picked.ERR, 0);
        // These hold trait IDs, not items, so several feeds with the same trait count once.
        std::set<int> working, other;
        for (const Ref<InventoryInfo>& feed : carried) {
            // An item without a trait has nothing to give, and the target cannot feed itself.
            if (feed->TRT == 0 || feed->ID == target->ID) continue;
            // The expected split comes from the master data and not from the reply. For a weapon,
            // a trait of category 2 goes to the refused side, while one of category 1 or 3 goes to
            // the working side.
            const Ref<ActiveSkill> trait = FindSkill(feed->TRT);
            ASSERT_TRUE(trait) << feed->TRT;
            (trait->category == refused ? other : working).insert(feed->TRT);
        }
        // Both sides need an example, or an offer that enabled every trait, or only the matching
        // kind, could pass unnoticed.
        ASSERT_FALSE(other.empty()) << "a feed whose trait does not work on category " << target->CATEG;
        ASSERT_TRUE(std::ranges::any_of(working, [](int id) { return FindSkill(id)->category > kDefence; }))
            << "a feed whose trait works on everything";
        const std::set<int> enabled(picked.API->ENABLED_TRT.begin(), picked.API->ENABLED_TRT.end());
        EXPECT_EQ(enabled, working) << "category " << target->CATEG;
    }
}

// Follows one member through two courses, so the steps depend on each other: the first meal has to
// succeed before the limit break, and the limit break before the second course is on offer.
TEST_F(Enhancement, ACourseIsEatenWithItsDishesAndTheNextWaitsForItsGrade) {
    const auto food = m_device.Send<APIHomeGrowFoodInfo>({1});
    ASSERT_EQ(food.ERR, 0);
    ASSERT_EQ(food.API->FDM->NO, 1);
    ASSERT_EQ(food.API->FDM->RQ.Count(), 1);
    const Ref<InventoryInfo> pie = food.INV->All().Find([](const auto& item) { return item->DF == kPie; });
    ASSERT_TRUE(pie);

    // A dish that the course does not ask for is refused.
    const Ref<InventoryInfo> other = Carried().Find([](const auto& item) { return item->DF == kStew; });
    ASSERT_TRUE(other);
    // One wrong dish refuses the whole request, although the pie itself is right. The pie has to
    // survive this, because the next request eats it.
    EXPECT_EQ(m_device.Send<APIHomeGrowFoodApply>({1, IdRecord::ListOf({pie->ID, other->ID})}).ERR,
              Refusal::kNotAllowed);

    const auto eaten = m_device.Send<APIHomeGrowFoodApply>({1, IdRecord::ListOf({pie->ID})});
    ASSERT_EQ(eaten.ERR, 0);
    EXPECT_NE(eaten.API->INFO->SUC, 0);
    EXPECT_EQ(eaten.API->CH->STT->FDM, 1);
    EXPECT_FALSE(Carried().Exists([&](const auto& item) { return item->ID == pie->ID; }));
    // The second course belongs to grade 1.
    EXPECT_EQ(eaten.API->FDM->NO, 0);
    // Number 0 stands for no course being open, and a fresh request gives the same answer as the
    // reply to the meal.
    EXPECT_EQ(m_device.Send<APIHomeGrowFoodInfo>({1}).API->FDM->NO, 0);

    // After a limit break it opens; the third asks for the stew twice and waits for grade 2.
    ASSERT_EQ(m_device.Send<APIHomeGrowExceedApply>({1}).ERR, 0);
    const auto second = m_device.Send<APIHomeGrowFoodInfo>({1});
    ASSERT_EQ(second.API->FDM->NO, 2);
    // A dish counts as one the player can make from its recipe's alchemy level, or once its recipe is unlocked.
    const auto canMake = [&](int df) {
        const auto course = m_device.Send<APIHomeGrowFoodInfo>({1}).API->FDM;
        const auto dish = course->RQ.Find([df](const auto& asked) { return asked->DF == df; });
        return dish ? dish->IS_UNLOCK_RCP : -1;
    };
    // With alchemy at level 1 and no recipe unlocked, only the level can decide: the pie passes
    // and the stew does not.
    Edit([](sandbox::Account& account) {
        account.alchemy.LV = 1;
        account.alchemy.ULRCP = {};
    });
    EXPECT_EQ(canMake(kPie), 1);
    EXPECT_EQ(canMake(kStew), 0) << "its recipe asks for level 3";
    // The alchemy level stays at 1, so the change in the stew's flag can only come from the
    // unlocked recipe.
    Edit([](sandbox::Account& account) { account.alchemy.ULRCP = {kStew}; });
    EXPECT_EQ(canMake(kStew), 1);
    // The first meal used up a pie, so the second course gets new dishes.
    Edit([](sandbox::Account& account) {
        account.Put(account.MakeItem(kPie, 50), EStorageKind::eRUCK);
        account.Put(account.MakeItem(kStew, 50), EStorageKind::eRUCK);
    });
    const Items dishes = Carried();
    // Takes the last match of each kind, since an older one may still be held: the stew refused
    // earlier was never eaten.
    const int64_t newPie = dishes.FindAll([](const auto& item) { return item->DF == kPie; }).back()->ID;
    const int64_t newStew = dishes.FindAll([](const auto& item) { return item->DF == kStew; }).back()->ID;
    // Naming one pie twice gives the right number of dishes but not the stew, and is refused.
    EXPECT_EQ(m_device.Send<APIHomeGrowFoodApply>({1, IdRecord::ListOf({newPie, newPie})}).ERR, Refusal::kNotAllowed);
    const auto next = m_device.Send<APIHomeGrowFoodApply>({1, IdRecord::ListOf({newPie, newStew})});
    ASSERT_EQ(next.ERR, 0);
    EXPECT_EQ(next.API->CH->STT->FDM, 2);
    EXPECT_EQ(next.API->FDM->NO, 0);
}

// A potion raises its member by the experience it gives, not to the cap, and the party that the game keeps comes back
// with the new level.
// Twenty potions go in at once; twenty-one are refused and none of them is used.
TEST_F(Enhancement, TwentyPotionsAreTakenAtOnceAndTwentyOneAreRefused) {
    // Asks the server which potions it offers to member 1 and returns their IDs, the rucksack's
    // before the container's.
    const auto potionIds = [&] {
        const auto offered = m_device.Send<APIHomeGrowPotionInfo>({1});
        List<int64_t> ids = List<int64_t>::Empty();
        for (const Items* items : {&offered.INV->RCK, &offered.INV->CON})
            for (const Ref<InventoryInfo>& item : *items) ids.Add(item->ID);
        return ids;
    };
    const List<int64_t> before = potionIds();
    ASSERT_FALSE(before.empty());
    // Copies the kind of a potion that the server already offers, so the added ones are sure to be
    // accepted for this member.
    const int potion = Carried().Find([&](const auto& item) { return item->ID == before[0]; })->DF;
    Edit([&](sandbox::Account& account) {
        // Together with the potions already held, this gives at least 22, enough to ask for one
        // too many.
        for (int i = 0; i < 21; ++i) account.Put(account.MakeItem(potion, 1), EStorageKind::eCONTAINER);
    });
    const List<int64_t> held = potionIds();
    ASSERT_GE(held.Count(), 21);
    // The count must not exceed the number held, which the assertion above guarantees for 21.
    const auto first = [&](int count) {
        return IdRecord::ListOf(std::vector<int64_t>(held.begin(), held.begin() + count));
    };

    // Sent before the accepted request, while all 21 IDs still name potions that are held, so the
    // count is the only thing wrong.
    EXPECT_EQ(m_device.Send<APIHomeGrowPotionApply>({1, first(21)}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(potionIds().Count(), held.Count());
    const auto used = m_device.Send<APIHomeGrowPotionApply>({1, first(20)});
    ASSERT_EQ(used.ERR, 0);
    EXPECT_GT(used.API->INFO->EXP, 0);
    // Exactly the twenty named potions are gone: from 24 held, 4 would remain.
    EXPECT_EQ(potionIds().Count(), held.Count() - 20);
}

TEST_F(Enhancement, APotionRaisesTheMemberByItsExperienceAndTheRepliedParty) {
    const auto offered = m_device.Send<APIHomeGrowPotionInfo>({1});
    ASSERT_EQ(offered.ERR, 0);
    Items potions = offered.INV->RCK;
    potions.AddRange(offered.INV->CON);
    ASSERT_FALSE(potions.empty());
    const auto used = m_device.Send<APIHomeGrowPotionApply>({1, IdRecord::ListOf({potions[0]->ID})});
    ASSERT_EQ(used.ERR, 0);
    const auto& info = *used.API->INFO;
    EXPECT_GT(info.EXP, 0);
    // The whole gain reported in the reply is added, with nothing cut off.
    EXPECT_EQ(info.AF->EXP, info.BF->EXP + info.EXP);
    EXPECT_GE(info.AF->LV, info.BF->LV);
    EXPECT_LT(info.AF->LV, info.AF->LVCAP) << "one potion of a new player's is far from the cap";
    ASSERT_TRUE(used.PTY);
    // The party in the reply has to agree with the growth result, because it carries its own copy
    // of the level and experience.
    const Ref<PartyMember> member = used.PTY->GetMember(1);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->LV, info.AF->LV);
    EXPECT_EQ(member->EXP, info.AF->EXP);
}

}  // namespace
