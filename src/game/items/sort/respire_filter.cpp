/*
 * Sorts and filters feeds by turning each into ItemRules::Facts and leaving the common work to
 * ItemRules. What ItemRules does not cover is added here: the order by EXP, and the filters for
 * elements and support items. The Compare functions use the same ranks as Sort, in ascending
 * order.
 */
#include "game/items/sort/respire_filter.h"

#include "game/assets/master/master_item.h"
#include "game/core/rules/lookup.h"
#include "game/items/sort/item_rules.h"
#include "game/messages/party/enhancement.h"

namespace RespireFilter {
namespace {

using ItemRules::Key;

// A feed without STT counts as level 0 with no limit breaks. The category, wearer and sub stay 0,
// so they do not influence the order of feeds.
ItemRules::Facts FactsOf(const Feed& feed) {
    return {.id = feed->ID,
            .df = feed->DF,
            .quality = feed->QTY,
            .trait = feed->TRT,
            .place = feed->PLC,
            .level = feed->STT ? feed->STT->LV : 0,
            .limitBreaks = feed->STT ? feed->STT->LVBRK : 0,
            .exp = feed->EXP};
}

int Compare(Key key, const Feed& a, const Feed& b) {
    return ItemRules::Compare(key, FactsOf(a), FactsOf(b));
}

bool Matches(EFilterKind filter, const Feed& feed) {
    const Ref<MasterItem> master = FindRow(MasterData::Item, feed->DF);
    // Null both for an item without elements and for a feed whose DF has no master row;
    // eELEMENT_NONE matches either.
    const Ref<ElementPower> elements = master ? master->ELM : nullptr;
    switch (filter) {
        case EFilterKind::eELEMENT_NONE: return !elements;
        case EFilterKind::eELEMENT_FIRE: return elements && elements->FIRE > 0;
        case EFilterKind::eELEMENT_WATER: return elements && elements->WATER > 0;
        case EFilterKind::eELEMENT_EARTH: return elements && elements->EARTH > 0;
        case EFilterKind::eELEMENT_WIND: return elements && elements->WIND > 0;
        case EFilterKind::eELEMENT_DARK: return elements && elements->DARK > 0;
        case EFilterKind::eELEMENT_LIGHT: return elements && elements->LIGHT > 0;
        case EFilterKind::eSUPPORT: return master && master->CATEG == ECategory::eSUPPORT;
        default: return ItemRules::MatchesCommonFilter(filter, FactsOf(feed));
    }
}

}  // namespace

// Puts the feeds with HLD 0 that share the target's DF first, then the others with HLD 0, then
// those with HLD 1. Each group is sorted by itself, so eDESC reverses the feeds within a group but
// not the groups. For target 5, a feed of DF 5 with HLD 0 precedes one of DF 7 whatever their
// keys.
Feeds GetSortingItemList(int target, ESortKind sort, const Feeds& list, EOrder order) {
    Feeds sorted = Feeds::Empty();
    const auto addGroup = [&](auto belongs) { sorted.AddRange(Sort(sort, list.FindAll(belongs), order)); };
    addGroup([&](const Feed& feed) { return feed->HLD == 0 && feed->DF == target; });
    addGroup([&](const Feed& feed) { return feed->HLD == 0 && feed->DF != target; });
    addGroup([](const Feed& feed) { return feed->HLD == 1; });
    return sorted;
}

Feeds Sort(ESortKind sort, Feeds list, EOrder order) {
    // eEXP is resolved here because CommonKey has no key for it.
    const std::optional<Key> key = sort == ESortKind::eEXP ? Key::Exp : ItemRules::CommonKey(sort);
    return ItemRules::Sorted(std::move(list), key, order, FactsOf);
}

Feeds GetFilteringItemList(EFilterKind filter, const Feeds& list) {
    // Must come before Matches, which would reject every feed for these two filters.
    if (ItemRules::SelectsAll(filter)) return list;
    return list.FindAll([&](const Feed& feed) { return Matches(filter, feed); });
}

int DefaultCompare(const Feed& a, const Feed& b) {
    return Compare(Key::Base, a, b);
}

// Reads the attack curve at each feed's own level; equal values fall back to the base order.
int CompareATK(const Feed& a, const Feed& b) {
    return Compare(Key::Attack, a, b);
}

int CompareMATK(const Feed& a, const Feed& b) {
    return Compare(Key::MagicAttack, a, b);
}

int CompareDEF(const Feed& a, const Feed& b) {
    return Compare(Key::Defence, a, b);
}

int CompareSpeed(const Feed& a, const Feed& b) {
    return Compare(Key::Speed, a, b);
}

int CompareRarity(const Feed& a, const Feed& b) {
    return Compare(Key::Rarity, a, b);
}

// Feeds whose names read alike are ordered by priority, then by DF.
int CompareName(const Feed& a, const Feed& b) {
    return Compare(Key::Name, a, b);
}

int CompareEXP(const Feed& a, const Feed& b) {
    return Compare(Key::Exp, a, b);
}

}  // namespace RespireFilter
