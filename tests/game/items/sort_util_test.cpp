/*
 * Runs the item sorting and filtering code against a small master table and checks the order of
 * the ids that come back. The fixture fills the global item and skill tables for each test, and a
 * bag of five entries refers to them by DF, one entry with a number that has no row. The tests
 * send this bag, or lists of their own, through SortUtil for items and RespireFilter for feeds,
 * which treat some of the same kinds differently. The last two cover the choice kept in
 * Preferences and the key that compares kana readings.
 */
#include "game/items/sort/sort_util.h"

#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/items/sort/reading.h"
#include "game/items/sort/respire_filter.h"
#include "game/items/sort/sort_param.h"
#include "game/messages/party/enhancement.h"
#include "support/engine_fixture.h"

namespace {

using Ids = std::vector<int64_t>;
using enum EOrder;

// kUnknown gets no row in the fixture, so an entry that carries it shows what happens when the
// lookup finds nothing.
constexpr int kSword = 1, kRod = 2, kHelm = 3, kTonic = 4, kStone = 5, kUnknown = 99;
constexpr int kFlame = 11, kPlainHit = 12, kPassive = 13, kHighTrait = 21, kLowTrait = 22;

Ref<Formula> PerLevel(int gain) {
    return MakeRef(Formula{.G = 1, .M = gain, .R = 1});
}

// THR is the quality from which a set counts. With the sword's sets at 0 and 50, an entry of
// quality 60 has the flame skill and one of quality 10 does not.
Ref<MasterItem::ItemSkillSet> SkillsFrom(int quality, std::initializer_list<MasterItem::SkillParam> skills) {
    const auto set = MakeRef(MasterItem::ItemSkillSet{.THR = quality});
    for (const auto& skill : skills) set->SKILL.Add(MakeRef(skill));
    return set;
}

template <class Record>
List<Ref<Record>> ListOf(std::initializer_list<Record> records) {
    List<Ref<Record>> list;
    for (const Record& record : records) list.Add(MakeRef(record));
    return list;
}

template <class Record>
Ids IdsOf(const List<Ref<Record>>& list) {
    return list.Map([](const Ref<Record>& record) { return record->ID; });
}

Ref<InventoryStatus> Level(int level, int limitBreaks = 0) {
    return MakeRef(InventoryStatus{.LV = level, .LVBRK = limitBreaks});
}

// m_bag is a member, so it is built before the constructor body fills the tables. That works
// because its entries name their rows by number.
class SortTest : public EngineTest {
protected:
    SortTest() {
        MasterData::Item = MakeRef<MasterItemList>();
        const auto sword = AddItem(kSword, 1, "ソード", ESubCategory::eSWORD);
        sword->EQU = MakeRef(MasterItem::CalcParam{.SATK = PerLevel(10), .SDEF = PerLevel(9), .MDEF = PerLevel(1)});
        sword->SPC = {SkillsFrom(0, {{kPassive, 7}}), SkillsFrom(50, {{kPassive, 9}, {kFlame}, {kPlainHit}})};
        sword->JOB = {EJobKind::eFIGHTER};
        sword->EQU_GND = ListOf<MasterItem::Equ_gnd>({{eRaceKind::Human_Male, 1}, {eRaceKind::Human_Female, 0}});
        sword->ELM = MakeRef(ElementPower{.FIRE = 10, .WATER = 5});
        const auto rod = AddItem(kRod, 1, "くさのつえ", ESubCategory::eROD);
        rod->EQU = MakeRef(MasterItem::CalcParam{.SATK = PerLevel(4), .MATK = PerLevel(8), .MDEF = PerLevel(5)});
        rod->SPC = {SkillsFrom(0, {{kPlainHit, 8}})};
        // FIRE is below zero so that a negative value can be told from a missing one: the rod
        // sorts before entries that count as 0.
        rod->ELM = MakeRef(ElementPower{.FIRE = -1, .WIND = 2, .LIGHT = 3});
        AddItem(kHelm, 2, "あたま", ESubCategory::eHELM);
        AddItem(kTonic, 3, "くすり", ESubCategory::eRECOVERY)->CATEG = ECategory::eSUPPORT;
        // Priority and reading are the same as the tonic's, so the base order needs a later rule
        // to separate the two.
        AddItem(kStone, 3, "くすり", ESubCategory::eSTONE)->ELM = nullptr;
        // The map is made after the last AddItem, so new rows belong above this line.
        MasterData::Item->MakeMap();

        MasterData::Skill = MakeRef<MasterSkill>();
        AddSkill(kFlame, EBattleType::eACTIVESKILL)->element = static_cast<int>(EElement::eFIRE);
        AddSkill(kPlainHit, EBattleType::eACTIVESKILL);
        AddSkill(kPassive, EBattleType::ePASSIVESKILL);
        AddSkill(kHighTrait, EBattleType::ePASSIVESKILL)->skillLV = 5;
        AddSkill(kLowTrait, EBattleType::ePASSIVESKILL)->skillLV = 1;
        MasterData::Skill->MakeMap();
    }

    // MasterData::Item must already be set. The returned Ref is the row in the list, so callers go
    // on filling it after it has been added.
    static Ref<MasterItem> AddItem(int df, int priority, const char* reading, ESubCategory kind) {
        const auto row = MakeRef<MasterItem>();
        row->DF = df;
        row->PRIO = priority;
        row->KANA = reading;
        row->GEN = kind;
        MasterData::Item->m_vList.Add(row);
        return row;
    }

    static Ref<ActiveSkill> AddSkill(int id, EBattleType type) {
        const auto row = MakeRef<ActiveSkill>();
        row->id = id;
        row->type = type;
        MasterData::Skill->m_vList.Add(row);
        return row;
    }

    // The ids run 3, 1, 4, 2, 5, so a result left in input order cannot pass for one sorted by id.
    // QTY is the value that eQUALITY compares, and HLD marks a favourite.
    const SortUtil::Items m_bag = ListOf<InventoryInfo>({
        {.ID = 3, .DF = kSword, .CATEG = 20, .QTY = 60, .STT = Level(2, 1), .TRT = kHighTrait},
        {.ID = 1, .DF = kSword, .CATEG = 20, .QTY = 10, .STT = Level(1), .HLD = 1},
        {.ID = 4, .DF = kRod, .CATEG = 20, .QTY = 30, .STT = Level(3), .TRT = kLowTrait},
        {.ID = 2, .DF = kHelm, .CATEG = 31, .QTY = 20, .STT = nullptr, .HLD = 1},
        {.ID = 5, .DF = kUnknown, .CATEG = 11, .QTY = 99},
    });
};

// Rod and sword share priority 1, so the reading decides, く before ソ; the sword beats the helm by
// priority 1 against 2. Among the stones the lower QTY goes first, then the lower TRT, then EC 3
// before EC 1. PLC does not follow its number: 5 comes before 2, and 2 before 4. The last pair
// differs in id alone, and one of those ids needs more than 32 bits.
TEST_F(SortTest, TheBaseOrderTriesEachRuleInTurn) {
    // Each item wins over the next by one rule, and loses by the later ones.
    const auto inOrder = ListOf<InventoryInfo>({
        {.ID = 10, .DF = kRod},
        {.ID = 9, .DF = kSword},
        {.ID = 8, .DF = kHelm},
        {.ID = 7, .DF = kTonic, .QTY = 90},
        {.ID = 6, .DF = kStone, .QTY = 1, .TRT = 9},
        {.ID = 5, .DF = kStone, .QTY = 2, .TRT = 1},
        {.ID = 4, .DF = kStone, .QTY = 2, .TRT = 2, .EC = 3, .PLC = 6},
        {.ID = 3, .DF = kStone, .QTY = 2, .TRT = 2, .EC = 1, .PLC = 5},
        {.ID = 2, .DF = kStone, .QTY = 2, .TRT = 2, .EC = 1, .PLC = 2},
        {.ID = 1, .DF = kStone, .QTY = 2, .TRT = 2, .EC = 1, .PLC = 4},
        {.ID = 5'000'000'000, .DF = kStone, .QTY = 2, .TRT = 2, .EC = 1, .PLC = 4},
    });
    const auto descending = SortUtil::GetSortingItemList(ESortKind::eNO, inOrder, eDESC);
    EXPECT_EQ(descending.front(), inOrder.back());
    // The input is the reversed list, so a sort that did nothing would fail.
    EXPECT_EQ(IdsOf(SortUtil::GetSortingItemList(ESortKind::eNO, descending, eASC)), IdsOf(inOrder));
    EXPECT_LT(SortUtil::DefaultSort(inOrder[0], inOrder[1]), 0);
    EXPECT_GT(SortUtil::DefaultSort(inOrder[10], inOrder[9]), 0);
}

// Equal keys fall back to the base order, as in eDEF, where 5, 4 and 2 have no defence. Descending
// is the exact reverse, ties included.
TEST_F(SortTest, EachKindSortsByItsKeyAndWhatIsMissingCountsAsZero) {
    using enum ESortKind;
    // For eELEMENT_FIRE the rod's -1 comes first, then 5 and 2 as 0, then the swords with 10.
    // Sword 1 has quality 10 and so only a passive skill, which puts it among the entries without
    // a special skill. eRARITY and the unlisted kind 77 keep the input order.
    const std::pair<ESortKind, Ids> cases[] = {
        {eNAME, {5, 2, 4, 1, 3}},          {eQUALITY, {1, 2, 4, 3, 5}},
        {eLEVEL, {2, 5, 1, 3, 4}},         {eATK, {5, 2, 1, 4, 3}},
        {eATK_ALL, {5, 2, 1, 4, 3}},       {eATK_M, {5, 1, 3, 2, 4}},
        {eDEF, {5, 4, 2, 1, 3}},           {eDEF_M, {5, 2, 1, 3, 4}},
        {eSPECIAL_SKILL, {5, 1, 2, 3, 4}}, {eSPECIAL_SKILL_LV, {4, 3, 5, 1, 2}},
        {eCATEGORY, {5, 4, 1, 3, 2}},      {eHAVE, {5, 4, 2, 1, 3}},
        {eGET, {1, 2, 3, 4, 5}},           {ePOTION, {5, 2, 1, 4, 3}},
        {eELEMENT_FIRE, {4, 5, 2, 1, 3}},  {eELEMENT_LIGHT, {5, 1, 3, 2, 4}},
        {eRARITY, {3, 1, 4, 2, 5}},        {static_cast<ESortKind>(77), {3, 1, 4, 2, 5}},
    };
    for (const auto& [kind, ids] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(IdsOf(SortUtil::GetSortingItemList(kind, m_bag, eASC)), ids);
        EXPECT_EQ(IdsOf(SortUtil::GetSortingItemList(kind, m_bag, eDESC)), Ids(ids.rbegin(), ids.rend()));
    }
}

// HLD splits the list before the key is compared, and the direction does not move it: 1 and 2 stay
// behind the rest both times, and only the order inside each part turns round.
TEST_F(SortTest, FavouritesComeLastAmongConsumables) {
    EXPECT_EQ(IdsOf(SortUtil::GetSortingConsumableItemList(ESortKind::eQUALITY, m_bag, eASC)), (Ids{4, 3, 5, 1, 2}));
    EXPECT_EQ(IdsOf(SortUtil::GetSortingConsumableItemList(ESortKind::eQUALITY, m_bag, eDESC)), (Ids{5, 3, 4, 2, 1}));
}

// The element filters go by the active skill and not by ELM. Both swords have FIRE 10, but only
// entry 3 reaches the flame skill, and the rod's LIGHT 3 does not pass eELEMENT_LIGHT. The
// unlisted kind 67 gives an empty list, whereas an unlisted sort kind returns the whole bag.
TEST_F(SortTest, FiltersKeepTheInputOrder) {
    using enum EFilterKind;
    const std::pair<EFilterKind, Ids> cases[] = {
        {eGENDER_ALL, {3, 1, 4, 2, 5}},
        {eELEMENT_FIRE, {3}},
        {eELEMENT_NONE, {4}},
        {eELEMENT_LIGHT, {}},
        {eEQUIP_FIGHTER, {3, 1}},
        {eGENDER_MALE, {3, 1}},
        {eGENDER_FEMALE, {}},
        {eSPECIAL_SKILL, {3, 4}},
        {eSPECIAL_SKILL_NONE, {1, 2, 5}},
        {eLIMIT_BREAK, {3}},
        {eROD, {4}},
        {eMATERIAL, {5}},
        {eALTER_OK, {}},
        {static_cast<EFilterKind>(67), {}},
    };
    for (const auto& [kind, ids] : cases)
        EXPECT_EQ(IdsOf(SortUtil::GetFilteringItemList(kind, m_bag)), ids) << static_cast<int>(kind);
}

// Ids equal categories and run from 60 down to 1, so the results show the filter's own sequence.
// 40, 31, 21, 32 is neither input order nor numeric order.
TEST_F(SortTest, GroupFiltersGiveOneCategoryAfterTheOther) {
    SortUtil::Items items;
    for (int category = 60; category > 0; --category)
        items.Add(MakeRef(InventoryInfo{.ID = category, .CATEG = category}));
    const std::pair<EFilterKind, Ids> cases[] = {
        {EFilterKind::eEQUIP_ARMOR, {40, 31, 21, 32}}, {EFilterKind::eGROW, {53, 52, 50, 55, 54, 51}},
        {EFilterKind::eITEM, {11, 13, 12, 14, 16}},    {EFilterKind::eGROW_WEAPON, {51, 55}},
        {EFilterKind::eGROW_ARMOR, {52, 53, 55}},
    };
    for (const auto& [kind, ids] : cases) EXPECT_EQ(IdsOf(SortUtil::GetFilteringItemList(kind, items)), ids);
}

TEST_F(SortTest, FeedsAreGroupedAroundTheTargetAndFilteredByElementValues) {
    const auto feeds = ListOf<CompositeMaterial>({{.DF = kSword, .ID = 1, .EXP = 99, .HLD = 1},
                                                  {.DF = kSword, .ID = 2, .EXP = 5},
                                                  {.DF = kRod, .ID = 3, .EXP = 50},
                                                  {.DF = kSword, .ID = 4, .EXP = 8},
                                                  {.DF = kStone, .ID = 5, .EXP = 60},
                                                  {.DF = kTonic, .ID = 6, .EXP = 1}});
    // Feeds of the target's kind lead with EXP 8 and 5, the others follow with 60, 50 and 1, and
    // feed 1 comes last because it is held, in spite of its 99.
    EXPECT_EQ(IdsOf(RespireFilter::GetSortingItemList(kSword, ESortKind::eEXP, feeds, eDESC)), (Ids{4, 2, 5, 3, 6, 1}));
    // This kind separates no feeds: the result is the plain reverse of the input, although the
    // swords have FIRE 10 and the rod -1.
    EXPECT_EQ(IdsOf(RespireFilter::Sort(ESortKind::eELEMENT_FIRE, feeds, eDESC)), (Ids{6, 5, 4, 3, 2, 1}));

    // Magic defence is its own key, and a feed without a master row counts as 0.
    const auto armour = ListOf<CompositeMaterial>(
        {{.DF = kSword, .ID = 1, .STT = Level(1)}, {.DF = kUnknown, .ID = 2}, {.DF = kRod, .ID = 3, .STT = Level(1)}});
    EXPECT_EQ(IdsOf(RespireFilter::Sort(ESortKind::eDEF, armour, eASC)), (Ids{2, 3, 1}));
    EXPECT_EQ(IdsOf(RespireFilter::Sort(ESortKind::eDEF_M, armour, eASC)), (Ids{2, 1, 3}));

    // Unlike the bag's filters, these read ELM and want a value above zero, so the rod fails on
    // fire. eELEMENT_NONE takes the stone with its null ELM, but not the tonic, whose ELM the
    // fixture leaves as constructed.
    const std::pair<EFilterKind, Ids> cases[] = {
        {EFilterKind::eELEMENT_FIRE, {1, 2, 4}},
        {EFilterKind::eELEMENT_WATER, {1, 2, 4}},
        {EFilterKind::eELEMENT_WIND, {3}},
        {EFilterKind::eELEMENT_EARTH, {}},
        {EFilterKind::eELEMENT_LIGHT, {3}},
        {EFilterKind::eELEMENT_DARK, {}},
        {EFilterKind::eELEMENT_NONE, {5}},
        {EFilterKind::eSUPPORT, {6}},
        {EFilterKind::eRECOV, {6}},
        {EFilterKind::eEQUIP_WEAPON, {}},
    };
    for (const auto& [kind, ids] : cases)
        EXPECT_EQ(IdsOf(RespireFilter::GetFilteringItemList(kind, feeds)), ids) << static_cast<int>(kind);
}

TEST_F(SortTest, StoredValuesOutsideTheTablesGiveTheDefaults) {
    const auto load = [] {
        std::tuple<ESortKind, EFilterKind, EOrder> choice;
        SortUtil::Load("BAG", get<0>(choice), get<1>(choice), get<2>(choice), ESortKind::eGET);
        return choice;
    };
    SortUtil::Save("BAG", ESortKind::eBONUS, EFilterKind::eITEM, eASC);
    Preferences::Load();
    EXPECT_EQ(load(), std::tuple(ESortKind::eBONUS, EFilterKind::eITEM, eASC));

    // The three settings are stored under the given key with SORT, FILTER and ORDER appended. Each
    // number here is out of range, so the sort becomes the caller's eGET, the filter eALL and the
    // order eDESC.
    Preferences::SetInt("BAGSORT", 33);
    Preferences::SetInt("BAGFILTER", -1);
    Preferences::SetInt("BAGORDER", 2);
    EXPECT_EQ(load(), std::tuple(ESortKind::eGET, EFilterKind::eALL, eDESC));

    SortParam param;
    param.ChangeKey("OTHER", ESortKind::eHP, eDESC, EFilterKind::eMAN);
    EXPECT_EQ(std::tuple(param.eSort, param.eFilter, param.eOrder),
              std::tuple(ESortKind::eHP, EFilterKind::eMAN, eASC));
}

// Base letters decide before voicing marks do: がき comes before the longer かきね, yet after かき and
// かぎ. The long mark in カード counts as a repeated あ, which puts it before かい, and the small っ in きって
// ranks as つ, so that て against ネ decides.
TEST(Reading, FollowsTheDictionary) {
    const List<std::string> inOrder{"", "カード", "かい", "かき", "かぎ", "がき", "かきね", "きって", "キツネ", "ん"};
    for (int i = 1; i < inOrder.Count(); ++i)
        EXPECT_TRUE(ReadingSortKey(inOrder[i - 1]) < ReadingSortKey(inOrder[i])) << inOrder[i];
    EXPECT_TRUE(ReadingSortKey("リンゴ") == ReadingSortKey("りんご"));
}

}  // namespace
