/*
 * Orders items by a chosen key and tests them against filters, using only Facts and the master
 * tables. For an order, KindsOf first gathers what items of one DF share, RanksOf then turns each
 * item into a Rank, and Compare and Ascending just compare Ranks. Filters take a separate path
 * through MatchesCommonFilter and need no ranks. Nothing is kept between calls except the empty
 * row in MasterOf.
 */
#include "game/items/sort/item_rules.h"

#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/lookup.h"
#include "game/items/sort/reading.h"

namespace ItemRules {
namespace {

// What the items of one DF share. Readings are compared once for each kind, not once for each pair of items.
struct Kind {
    // Not owned: it points to the row in the master table, or to the static empty row in MasterOf.
    const MasterItem* master = nullptr;
    // Counted among the items passed in, not over everything the player has.
    int copies = 0;
    // Different for every DF, whereas nameRank is the same for those whose readings have equal
    // keys.
    int baseRank = 0;
    int nameRank = 0;
};

// An item's place: the members are the rules of the order, first to last.
struct Rank {
    // 64 bits wide because it may hold an id or the packed value from TraitLevelOf.
    int64_t key;
    int kind;
    int quality;
    int trait;
    int wornFirst;
    int subFirst;
    int place;
    int64_t id;

    // Compares member by member as declared, so moving a member changes the sort order. The id
    // comes last and separates items that are alike in all else.
    auto operator<=>(const Rank&) const = default;
};

// Stands in for a missing row: every key is 0 and no filter matches.
const MasterItem& MasterOf(int df) {
    static const MasterItem kUnknown;
    const Ref<MasterItem> master = FindRow(MasterData::Item, df);
    return master ? *master : kUnknown;
}

// Works in three passes: count the copies of each DF, number the readings, then number the DFs in
// base order. The ranks have meaning only within the returned map.
std::unordered_map<int, Kind> KindsOf(int count, const FactsAt& factsAt) {
    std::unordered_map<int, Kind> kinds;
    for (int i = 0; i < count; ++i) ++kinds[factsAt(i).df].copies;

    // The map keeps the readings sorted. Pointers into `kinds` stay valid, as an unordered_map
    // does not move its elements.
    std::map<std::u32string, std::vector<Kind*>> byReading;
    for (auto& [df, kind] : kinds) {
        kind.master = &MasterOf(df);
        byReading[ReadingSortKey(kind.master->KANA)].push_back(&kind);
    }
    int rank = 0;
    for (const auto& [reading, namesakes] : byReading) {
        for (Kind* kind : namesakes) kind->nameRank = rank;
        ++rank;
    }

    // Priority decides first, then the name, then the DF. A kind with PRIO 1 and nameRank 5 gets
    // baseRank 0, ahead of one with PRIO 2 and nameRank 0, which gets 1.
    std::vector<std::tuple<int, int, int>> base;
    for (const auto& [df, kind] : kinds) base.emplace_back(kind.master->PRIO, kind.nameRank, df);
    std::ranges::sort(base);
    rank = 0;
    for (const auto& [priority, name, df] : base) kinds[df].baseRank = rank++;
    return kinds;
}

// `stat` picks the curve to read. An item without equipment data or without that curve counts as
// 0, so it sorts among the lowest instead of failing.
int StatOf(const MasterItem& master, Ref<Formula> MasterItem::CalcParam::* stat, int level) {
    if (!master.EQU) return 0;
    const Ref<Formula>& curve = (*master.EQU).*stat;
    return curve ? curve->GetValue(level) : 0;
}

int ElementOf(const MasterItem& master, int ElementPower::* element) {
    return master.ELM ? (*master.ELM).*element : 0;
}

// Only the first skill of the set for this quality counts.
int PotionValueOf(const MasterItem& master, int quality) {
    const Ref<MasterItem::ItemSkillSet> skills = master.GetSkill(quality);
    return skills && !skills->SKILL.empty() ? skills->SKILL[0]->VAL : 0;
}

// The level, then the trait; items without a trait come last.
int64_t TraitLevelOf(int trait) {
    // Last holds for ascending order; when Sorted reverses the list, these items come first.
    if (trait == 0) return std::numeric_limits<int64_t>::max();
    const Ref<ActiveSkill> skill = FindSkill(trait);
    // The level fills the upper 32 bits, so a positive trait cannot outweigh it: level 2 with
    // trait 7 gives 2 * 4294967296 + 7 = 8589934599. The cast must precede the shift, which would
    // not fit in an int.
    return (static_cast<int64_t>(skill ? skill->skillLV : 0) << 32) + trait;
}

int64_t ValueOf(Key key, const Facts& item, const Kind& kind) {
    using Curves = MasterItem::CalcParam;
    const MasterItem& master = *kind.master;
    switch (key) {
        // Equal for all, which leaves the decision to baseRank, the next member of Rank.
        case Key::Base: return 0;
        case Key::Name: return kind.nameRank;
        case Key::Quality: return item.quality;
        case Key::Level: return item.level;
        case Key::Attack: return StatOf(master, &Curves::SATK, item.level);
        case Key::MagicAttack: return StatOf(master, &Curves::MATK, item.level);
        case Key::Defence: return StatOf(master, &Curves::SDEF, item.level);
        case Key::MagicDefence: return StatOf(master, &Curves::MDEF, item.level);
        case Key::Speed: return StatOf(master, &Curves::SPD, item.level);
        case Key::Rarity: return master.RAR;
        case Key::Category: return item.category;
        // Here an item without a trait has 0 and comes before those with a positive one, the
        // opposite of TraitLevel.
        case Key::Trait: return item.trait;
        case Key::TraitLevel: return TraitLevelOf(item.trait);
        case Key::Potion: return PotionValueOf(master, item.quality);
        case Key::Copies: return kind.copies;
        case Key::Id: return item.id;
        case Key::Exp: return item.exp;
        case Key::Fire: return ElementOf(master, &ElementPower::FIRE);
        case Key::Water: return ElementOf(master, &ElementPower::WATER);
        case Key::Earth: return ElementOf(master, &ElementPower::EARTH);
        case Key::Wind: return ElementOf(master, &ElementPower::WIND);
        case Key::Dark: return ElementOf(master, &ElementPower::DARK);
        case Key::Light: return ElementOf(master, &ElementPower::LIGHT);
    }
    return 0;
}

// Calls factsAt twice for each index, once in KindsOf and once here. Both calls must give the same
// DF, or `at` throws.
std::vector<Rank> RanksOf(Key key, int count, const FactsAt& factsAt) {
    const std::unordered_map<int, Kind> kinds = KindsOf(count, factsAt);
    std::vector<Rank> ranks;
    ranks.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Facts item = factsAt(i);
        const Kind& kind = kinds.at(item.df);
        // The two negations put higher values first: a wearer of 3 becomes -3 and comes before an
        // unworn item's 0.
        ranks.push_back({ValueOf(key, item, kind), kind.baseRank, item.quality, item.trait, -item.wearer, -item.sub,
                         item.place, item.id});
    }
    return ranks;
}

// Needs an explicit rule that enables the gender; an item without any rules matches neither gender
// filter.
bool IsEnabledFor(const MasterItem& master, eRaceKind gender) {
    return master.EQU_GND.Exists(
        [&](const Ref<MasterItem::Equ_gnd>& rule) { return rule->GEN == gender && rule->ENB > 0; });
}

}  // namespace

std::optional<Key> CommonKey(ESortKind sort) {
    switch (sort) {
        case ESortKind::eNO: return Key::Base;
        case ESortKind::eNAME: return Key::Name;
        case ESortKind::eQUALITY: return Key::Quality;
        case ESortKind::eLEVEL: return Key::Level;
        case ESortKind::eATK:
        case ESortKind::eATK_ALL: return Key::Attack;
        case ESortKind::eATK_M: return Key::MagicAttack;
        case ESortKind::eDEF: return Key::Defence;
        case ESortKind::eDEF_M: return Key::MagicDefence;
        case ESortKind::eSPD: return Key::Speed;
        case ESortKind::eSPECIAL_SKILL: return Key::Trait;
        case ESortKind::eHAVE: return Key::Copies;
        case ESortKind::eGET: return Key::Id;
        default: return std::nullopt;
    }
}

// eALL and eGENDER_ALL end in the default and match nothing, so callers must ask SelectsAll first.
bool MatchesCommonFilter(EFilterKind filter, const Facts& item) {
    using enum EFilterKind;
    const MasterItem& master = MasterOf(item.df);
    switch (filter) {
        case eSPECIAL_SKILL: return item.trait > 0;
        case eSPECIAL_SKILL_NONE: return item.trait == 0;
        case eLIMIT_BREAK: return item.limitBreaks > 0;

        case eRECOV: return master.GEN == ESubCategory::eRECOVERY;
        case eOTHER: return master.GEN == ESubCategory::eOTHER;
        case eACC_FACE: return master.GEN == ESubCategory::eFACE;
        case eACC_BACK: return master.GEN == ESubCategory::eBACK;
        case eMACE: return master.GEN == ESubCategory::eMACE;
        case eSWORD: return master.GEN == ESubCategory::eSWORD;
        case eROD: return master.GEN == ESubCategory::eROD;
        case eBOW: return master.GEN == ESubCategory::eBOW;
        case eLANCE: return master.GEN == ESubCategory::eLANCE;

        case eEQUIP_ALCKEMY: return master.JOB.Contains(EJobKind::eALCHEMIST);
        case eEQUIP_WITCH: return master.JOB.Contains(EJobKind::eWITCH);
        case eEQUIP_HEAVY_FIGHTER: return master.JOB.Contains(EJobKind::eHEAVY_FIGHTER);
        case eEQUIP_FIGHTER: return master.JOB.Contains(EJobKind::eFIGHTER);
        case eEQUIP_ARCHER: return master.JOB.Contains(EJobKind::eARCHER);
        case eEQUIP_BATTLER: return master.JOB.Contains(EJobKind::eMONK);
        case eEQUIP_GUNNER: return master.JOB.Contains(EJobKind::eGUNNER);

        case eGENDER_MALE: return IsEnabledFor(master, eRaceKind::Human_Male);
        case eGENDER_FEMALE: return IsEnabledFor(master, eRaceKind::Human_Female);
        default: return false;
    }
}

// Ranks the pair as a list of two. If a comes first, the result is 0 - 1 = -1; it is 0 only when
// the whole Ranks are equal, ids included. Each call looks up the rows and builds the maps anew,
// so Ascending suits whole lists better.
int Compare(Key key, const Facts& a, const Facts& b) {
    const std::vector<Rank> ranks = RanksOf(key, 2, [&](int index) { return index == 0 ? a : b; });
    return (ranks[0] > ranks[1]) - (ranks[0] < ranks[1]);
}

// Sorts indexes and leaves the items alone: keys 30, 10, 20 give 1, 2, 0. Each index appears
// exactly once, which Sorted relies on when it moves the elements out of its list.
std::vector<int> Ascending(Key key, int count, const FactsAt& factsAt) {
    const std::vector<Rank> ranks = RanksOf(key, count, factsAt);
    auto order = List<int>::Filled(count);
    std::iota(order.begin(), order.end(), 0);
    order.Sort([&](int a, int b) { return ranks[a] < ranks[b]; });
    return order;
}

}  // namespace ItemRules
