// Synthesis: the recipes a player knows, the preview of a product and the synthesis itself. A recipe is known from
// its alchemy level on. The product takes the mean quality of its ingredients, one of their traits, or the trait of
// the extra item that was paid for in spoons; now and then a great success raises the quality.
#include <fmt/format.h>

#include "engine/base/random.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/net/api/alchemy_api.h"
#include "sandbox/server/action.h"

namespace sandbox {
namespace {

using Items = InventoryList::Items;

constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
constexpr int kSpoon = static_cast<int>(EWealthKind::eSPOON);
// Applied after the bonus: a mean of 95 with a great success gives 100, not 105.
constexpr int kMostQuality = 100;
constexpr int kMostLevel = 99;
constexpr int kGreatSuccessOdds = 8;  // one synthesis in this many
constexpr int kGreatSuccessBonus = 10;

// Reads ALT unchecked, so callers first make sure that the item has a recipe in RSP. An unlocked
// recipe is known below its level too.
bool Knows(const Account& account, const MasterItem& product) {
    return account.alchemy.LV >= product.ALT->LV || account.alchemy.IsUnlockRecipe(product.DF);
}

// One refusal covers an item that does not exist, one without a recipe and one not known yet. The
// result refers to the master row beyond the life of the local Ref, so it relies on the table
// keeping its rows.
const MasterItem& KnownRecipe(const Account& account, int df) {
    const Ref<MasterItem> product = MasterData::Item->Load(df);
    if (!product || product->RSP.empty() || !Knows(account, *product)) throw Refusal{"そのレシピはまだ知りません。"};
    return *product;
}

// The ingredients and the extra item of one request, checked against the recipe. Worn items are never offered.
struct Synthesis {
    const MasterItem& product;
    Items ingredients;
    // Null when the request's FREE is 0.
    Ref<InventoryInfo> extra;

    static Synthesis Of(const Account& account, const APIAlchemyConfirm::Request& request) {
        Items stock = account.inventory.RCK;
        stock.AddRange(account.inventory.CON);
        // The members are filled in order, so an unknown recipe is refused before the ingredients
        // are picked.
        Synthesis synthesis{KnownRecipe(account, request.DF), Pick(request.MAT, stock), nullptr};
        for (const auto& row : synthesis.product.RSP) {
            const int given =
                synthesis.ingredients.FindAll([&](const auto& item) { return item->DF == row->DF; }).Count();
            // The count must match exactly; too many of a kind is refused as well as too few.
            if (given != row->NC) throw Refusal{"素材が足りません。"};
        }
        // The loop above sees only kinds that the recipe names. For a recipe of two A and one B,
        // the offer A, A, B, C passes it, but 4 items against 3 needed are refused here.
        int needed = 0;
        for (const auto& row : synthesis.product.RSP) needed += row->NC;
        if (synthesis.ingredients.Count() != needed) throw Refusal{"レシピにない素材が含まれています。"};
        if (request.FREE != 0) {
            // Compares the id of the single item, not its kind: a second item of an ingredient's
            // kind may be the extra, but one item cannot be spent in both roles.
            const auto isIngredient = [&](const auto& item) { return item->ID == request.FREE; };
            if (synthesis.ingredients.Exists(isIngredient)) throw Refusal{"指定されたアイテムは選択できません。"};
            synthesis.extra = Pick({MakeRef(IdRecord{request.FREE})}, stock).front();
            if (synthesis.extra->TRT == 0) throw Refusal{"特性のないアイテムは選べません。"};
        }
        return synthesis;
    }

    // The division rounds down, so 41 and 44 give 42. The extra item does not count.
    int Quality() const {
        int sum = 0;
        for (const auto& item : ingredients) sum += item->QTY;
        return ingredients.empty() ? 0 : sum / ingredients.Count();
    }

    // The extra item decides the trait; without one, any of the ingredients' traits may pass on.
    List<int> Traits() const {
        if (extra) return {extra->TRT};
        List<int> traits = List<int>::Empty();
        // Each trait is listed once, so two ingredients that share a trait do not make it
        // likelier.
        for (const auto& item : ingredients)
            if (item->TRT > 0 && !traits.Contains(item->TRT)) traits.Add(item->TRT);
        return traits;
    }

    // A trait of skill level 3 and rarity 2 costs 3 * 2 = 6 spoons. The cost is 0 without an extra
    // item, or when no skill is found for its trait.
    int SpoonCost() const {
        const Ref<ActiveSkill> skill = extra ? FindSkill(extra->TRT) : nullptr;
        return skill ? skill->skillLV * skill->rarity : 0;
    }

    // The chances match the even draw in Synthesise: three traits show 0.3333 each, a single one
    // shows 1. The quality leaves out the bonus of a great success.
    Ref<AlchemyConfirm::Item> Preview() const {
        const List<int> traits = Traits();
        const auto preview = MakeRef(AlchemyConfirm::Item{.DF = product.DF, .QTY = Quality()});
        preview->TRC = List<Ref<AlchemyConfirm::CandidateSkill>>::Empty();
        for (const int trait : traits)
            preview->TRC.Add(MakeRef(AlchemyConfirm::CandidateSkill{
                .DF = trait, .LW = 1, .LWP = fmt::format("{:.4g}", 1.0 / traits.Count())}));
        return preview;
    }
};

List<Ref<RecipeInfo>> KnownRecipes(const Account& account) {
    List<Ref<RecipeInfo>> recipes = List<Ref<RecipeInfo>>::Empty();
    for (const Ref<MasterItem>& row : MasterData::Item->List()) {
        if (row->RSP.empty() || !Knows(account, *row)) continue;
        // A recipe counts as new until Synthesise has entered its product in madeRecipes.
        const int isNew = account.madeRecipes.Contains(row->DF) ? 0 : 1;
        recipes.Add(MakeRef(RecipeInfo{.DF = row->DF, .VL = 1, .NEW = isNew}));
    }
    return recipes;
}

// EXP is a running total that a new level does not reset, so one large gain may pass several
// levels. At kMostLevel the level stops while EXP goes on growing.
void GainExperience(AlchemyUserInfo& alchemy, int experience) {
    alchemy.EXP += experience;
    while (alchemy.LV < kMostLevel && alchemy.EXP >= ExperienceAt(alchemy.LV + 1)) ++alchemy.LV;
    alchemy.EXB = ExperienceAt(alchemy.LV);
    alchemy.EXN = ExperienceAt(alchemy.LV + 1);
}

void ShowRecipes(Call& call, AlchemyInfoResponse& reply) {
    reply.API = MakeRef(RecipeList{KnownRecipes(*call.account)});
    reply.ALC = call.account->AlchemyBlock();
}

// The items that the synthesis window picks from.
void ShowRecipe(Call& call, const ResponseBase& request, ResponseDataCommon& reply) {
    // Called only for its refusal; the row it returns is not needed.
    KnownRecipe(*call.account, request.DF);
    reply.INV = call.account->InventoryBlock();
}

// Runs the same checks as the synthesis but takes nothing and does not ask whether the player can
// pay.
void Preview(Call& call, const APIAlchemyConfirm::Request& request, AlchemyConfirmResponse& reply) {
    reply.API = MakeRef(AlchemyConfirm{Synthesis::Of(*call.account, request).Preview()});
}

void Synthesise(Call& call, const APIAlchemyAlter::Request& request, AlchemyAlterResponse& reply) {
    Account& account = *call.account;
    // Nothing is kept from the preview, so the request is checked again in full.
    const Synthesis synthesis = Synthesis::Of(account, request);
    if (!account.Pay(kEther, synthesis.product.ALT->CST)) throw Refusal{"エーテルが不足しています。"};
    // The ether is already deducted here; the throw still costs the player nothing, as a refused
    // action is not saved.
    if (!account.Pay(kSpoon, synthesis.SpoonCost())) throw Refusal{"スプーンが不足しています。"};

    Items used = synthesis.ingredients;
    if (synthesis.extra) used.Add(synthesis.extra);
    // The used items leave before the product is added, so their places are free by then.
    account.inventory.Remove(used);

    // The upper bound is exclusive: the draw gives 0 to 7, and one value of the eight is a great
    // success.
    const bool great = Random::Range(0, kGreatSuccessOdds) == 0;
    const int quality = std::min(kMostQuality, synthesis.Quality() + (great ? kGreatSuccessBonus : 0));
    const List<int> traits = synthesis.Traits();
    // Without traits there is nothing to draw from, and 0 stands for no trait.
    const int trait = traits.empty() ? 0 : traits[Random::Range(0, traits.Count())];
    reply.INV_ADD = MakeRef<InventoryList>();
    account.Obtain(account.MakeItem(synthesis.product.DF, quality, trait), *reply.INV_ADD);

    GainExperience(account.alchemy, synthesis.product.ALT->EXP);
    // The points grow by the same amount as the experience and go out as RNK_PT.
    account.alchemyPoints += synthesis.product.ALT->EXP;
    account.syntheses += 1;
    if (!account.madeRecipes.Contains(synthesis.product.DF)) account.madeRecipes.Add(synthesis.product.DF);
    if (request.TUTO && request.TUTO->DF > 0) account.FinishTutorial(request.TUTO->DF);

    // The blocks are built last so that they show the new level and what is left after paying.
    reply.ALC = account.AlchemyBlock();
    reply.WTH = account.WealthBlock();
    reply.API = MakeRef(AlchemyAlter{.GRT = great ? 1 : 0, .RNK_PT = account.alchemyPoints});
}

// Every stored item with a trait may lend it to a product.
void ShowTraitItems(Call& call, ResponseDataCommon& reply) {
    const Account& account = *call.account;
    reply.INV = MakeRef<InventoryList>();
    reply.INV->RCK = account.inventory.RCK.FindAll([](const auto& item) { return item->TRT > 0; });
    reply.INV->CON = account.inventory.CON.FindAll([](const auto& item) { return item->TRT > 0; });
}

// The home and field variants share one handler, and with no access given each needs a Player.
const ActionTable kAlchemyActions{
    Serve<APIHomeAlchemyInfo, APIExploreFieldAlchemyInfo>(ShowRecipes),
    Serve<APIHomeAlchemyRecipe, APIExploreFieldAlchemyRecipe>(ShowRecipe),
    Serve<APIHomeAlchemyConfirm, APIExploreFieldAlchemyConfirm>(Preview),
    Serve<APIHomeAlchemyAlter, APIExploreFieldAlchemyAlter>(Synthesise),
    Serve<APIHomeAlchemyPicktrait, APIExploreFieldAlchemyPicktrait>(ShowTraitItems),
};

}  // namespace
}  // namespace sandbox
