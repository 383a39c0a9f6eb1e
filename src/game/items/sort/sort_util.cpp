/*
 * Turns each item into ItemRules::Facts and leaves the comparing and sorting to ItemRules. A sort
 * kind becomes a Key through KeyOf, and GetSortingItemList hands that key and FactsOf to
 * ItemRules::Sorted. Filters take one of two paths: by category when CategoriesOf names some,
 * otherwise item by item through Matches. Load and Save go through SortParam, so they share their
 * stored values with a SortBar that uses the same key.
 */
#include "game/items/sort/sort_util.h"

#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/lookup.h"
#include "game/items/sort/item_rules.h"
#include "game/items/sort/sort_param.h"

namespace SortUtil {
namespace {

using ItemRules::Key;

// The only place where an item's fields are mapped to what the rules read. STT may be null, and
// then level and limit breaks count as 0.
ItemRules::Facts FactsOf(const Item& item) {
    return {.id = item->ID,
            .df = item->DF,
            .quality = item->QTY,
            .trait = item->TRT,
            .place = item->PLC,
            .level = item->STT ? item->STT->LV : 0,
            .limitBreaks = item->STT ? item->STT->LVBRK : 0,
            .category = item->CATEG,
            .wearer = item->EC,
            .sub = item->SUB()};
}

int Compare(Key key, const Item& a, const Item& b) {
    return ItemRules::Compare(key, FactsOf(a), FactsOf(b));
}

// Names the keys chosen here and leaves the other kinds to ItemRules::CommonKey. The result may be
// empty, which means that there is nothing to compare by.
std::optional<Key> KeyOf(ESortKind sort) {
    switch (sort) {
        case ESortKind::eCATEGORY: return Key::Category;
        case ESortKind::ePOTION: return Key::Potion;
        case ESortKind::eSPECIAL_SKILL_LV: return Key::TraitLevel;
        case ESortKind::eELEMENT_FIRE: return Key::Fire;
        case ESortKind::eELEMENT_WATER: return Key::Water;
        case ESortKind::eELEMENT_EARTH: return Key::Earth;
        case ESortKind::eELEMENT_WIND: return Key::Wind;
        case ESortKind::eELEMENT_DARK: return Key::Dark;
        case ESortKind::eELEMENT_LIGHT: return Key::Light;
        default: return ItemRules::CommonKey(sort);
    }
}

// Empty for a filter that does not go by category.
List<ECategory> CategoriesOf(EFilterKind filter) {
    using enum ECategory;
    // The order inside a list matters, since GetFilteringItemList returns the categories in that
    // order. eGROW_OTHER stands under both the weapon and the armour filter, so such an item shows
    // up in either.
    switch (filter) {
        case EFilterKind::eSUPPORT: return {eSUPPORT};
        case EFilterKind::eSHIELD: return {eSHIELD};
        case EFilterKind::eHELM: return {eHELM};
        case EFilterKind::eARMOR: return {eARMOR};
        case EFilterKind::eACC: return {eACCESSORY};
        case EFilterKind::eMATERIAL: return {eMATERIAL};
        case EFilterKind::eBOMB: return {eBOMB};
        case EFilterKind::eHEAL: return {eRECOVERY};
        case EFilterKind::eFOOD: return {eFOOD};
        case EFilterKind::eTOOLS: return {eTOOL};
        case EFilterKind::eGROW_WEAPON: return {eGROW_WEAPON, eGROW_OTHER};
        case EFilterKind::eGROW_ARMOR: return {eGROW_ARMOR, eGROW_ACCESSORY, eGROW_OTHER};
        case EFilterKind::eGROW_CHARA: return {eGROW_CHARA};
        case EFilterKind::eEQUIP_WEAPON: return {eWEAPON};
        case EFilterKind::eEQUIP_ARMOR: return {eACCESSORY, eHELM, eSHIELD, eARMOR};
        case EFilterKind::eGROW:
            return {eGROW_ACCESSORY, eGROW_ARMOR, eGROW_CHARA, eGROW_OTHER, eGROW_STONE, eGROW_WEAPON};
        case EFilterKind::eITEM: return {eMATERIAL, eBOMB, eRECOVERY, eSUPPORT, eFOOD};
        default: return {};
    }
}

// The skill depends on the item's quality as well as its DF. An item without a master row or an
// active skill matches no element, not even eNONE, which needs a skill whose element is eNONE.
bool HasSkillOf(EElement element, const Item& item) {
    const Ref<MasterItem> master = FindRow(MasterData::Item, item->DF);
    const Ref<ActiveSkill> skill = master ? master->GetActiveSkill(item->QTY) : nullptr;
    return skill && skill->element == static_cast<int>(element);
}

// Reached only for filters without categories. The element filters need the master data, which
// Facts does not carry, so they are answered here.
bool Matches(EFilterKind filter, const Item& item) {
    switch (filter) {
        case EFilterKind::eELEMENT_NONE: return HasSkillOf(EElement::eNONE, item);
        case EFilterKind::eELEMENT_FIRE: return HasSkillOf(EElement::eFIRE, item);
        case EFilterKind::eELEMENT_WATER: return HasSkillOf(EElement::eWATER, item);
        case EFilterKind::eELEMENT_EARTH: return HasSkillOf(EElement::eEARTH, item);
        case EFilterKind::eELEMENT_WIND: return HasSkillOf(EElement::eWIND, item);
        case EFilterKind::eELEMENT_DARK: return HasSkillOf(EElement::eDARK, item);
        case EFilterKind::eELEMENT_LIGHT: return HasSkillOf(EElement::eLIGHT, item);
        default: return ItemRules::MatchesCommonFilter(filter, FactsOf(item));
    }
}

}  // namespace

// An empty key is passed on as it is; the order still applies then.
Items GetSortingItemList(ESortKind sort, Items list, EOrder order) {
    return ItemRules::Sorted(std::move(list), KeyOf(sort), order, FactsOf);
}

// Sorts the two HLD groups apart, so eDESC reverses within a group and never across them. With a,
// b, c ascending and b a favourite, eDESC gives c, a, b rather than c, b, a. HLD has to be 0 or 1,
// as another value falls into neither group.
Items GetSortingConsumableItemList(ESortKind sort, const Items& list, EOrder order) {
    Items sorted = Items::Empty();
    for (const int lock : {0, 1})
        sorted.AddRange(
            GetSortingItemList(sort, list.FindAll([&](const Item& item) { return item->HLD == lock; }), order));
    return sorted;
}

Items GetFilteringItemList(EFilterKind filter, const Items& list) {
    if (ItemRules::SelectsAll(filter)) return list;
    const List<ECategory> categories = CategoriesOf(filter);
    // No categories means that the filter is tested item by item, which keeps the list's order.
    if (categories.empty()) return list.FindAll([&](const Item& item) { return Matches(filter, item); });

    Items found = Items::Empty();
    // One pass over the list for each category. For eGROW_WEAPON, an eGROW_OTHER item listed
    // before an eGROW_WEAPON one comes out after it. No item appears twice, since it has one CATEG
    // and no category repeats within a filter.
    for (const ECategory category : categories)
        found.AddRange(list.FindAll([&](const Item& item) { return item->CATEG == static_cast<int>(category); }));
    return found;
}

void Load(const std::string& key, ESortKind& sort, EFilterKind& filter, EOrder& order, ESortKind sortDefault) {
    // Leaves the filter at eALL, which is then the fallback, as `sortDefault` is for the sort. The
    // order's fallback is the argument to Load.
    SortParam stored{key, sortDefault};
    stored.Load(EOrder::eDESC);
    sort = stored.eSort;
    filter = stored.eFilter;
    order = stored.eOrder;
}

void Save(const std::string& key, ESortKind sort, EFilterKind filter, EOrder order) {
    SortParam{key, sort, order, filter}.Save();
}

// This and the functions below are for callers that compare two items themselves;
// GetSortingItemList goes by KeyOf instead. A new sort kind therefore needs its entry there,
// whether or not it gets a function here.
int DefaultSort(const Item& a, const Item& b) {
    return Compare(Key::Base, a, b);
}

int CompareName(const Item& a, const Item& b) {
    return Compare(Key::Name, a, b);
}

int CompareQuality(const Item& a, const Item& b) {
    return Compare(Key::Quality, a, b);
}

int CompareLevel(const Item& a, const Item& b) {
    return Compare(Key::Level, a, b);
}

int CompareATK(const Item& a, const Item& b) {
    return Compare(Key::Attack, a, b);
}

int CompareMATK(const Item& a, const Item& b) {
    return Compare(Key::MagicAttack, a, b);
}

int CompareDEF(const Item& a, const Item& b) {
    return Compare(Key::Defence, a, b);
}

int CompareSpeed(const Item& a, const Item& b) {
    return Compare(Key::Speed, a, b);
}

int CompareRarity(const Item& a, const Item& b) {
    return Compare(Key::Rarity, a, b);
}

int CompareCategory(const Item& a, const Item& b) {
    return Compare(Key::Category, a, b);
}

int CompareSpecialSkill(const Item& a, const Item& b) {
    return Compare(Key::Trait, a, b);
}

// Two items with no trait tie at once, without asking the rules. If just one has a trait, the key
// decides.
int CompareSpecialSkillLevel(const Item& a, const Item& b) {
    return a->TRT == 0 && b->TRT == 0 ? 0 : Compare(Key::TraitLevel, a, b);
}

int ComparePotion(const Item& a, const Item& b) {
    return Compare(Key::Potion, a, b);
}

int CompareFire(const Item& a, const Item& b) {
    return Compare(Key::Fire, a, b);
}

int CompareWater(const Item& a, const Item& b) {
    return Compare(Key::Water, a, b);
}

int CompareEarth(const Item& a, const Item& b) {
    return Compare(Key::Earth, a, b);
}

int CompareWind(const Item& a, const Item& b) {
    return Compare(Key::Wind, a, b);
}

// Goes by the same key as eELEMENT_DARK does in KeyOf.
int CompareDrak(const Item& a, const Item& b) {
    return Compare(Key::Dark, a, b);
}

int CompareLight(const Item& a, const Item& b) {
    return Compare(Key::Light, a, b);
}

}  // namespace SortUtil
