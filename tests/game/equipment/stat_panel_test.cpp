/*
 * Fills the stat, element, job and weapon rows of the equipment panels and checks their texts and
 * the sprites beside them. Sprites are compared by what follows a common prefix, in the order
 * shown, so one string proves the choice, the count and the order of the icons. Comparisons go
 * through two sets worn by two characters, whose ids are looked up in one list of items. The last
 * two tests put their own skill table in place of the sample one, to control which element a
 * weapon's skills change to.
 */
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/equipment/equip_marks.h"
#include "game/equipment/equip_param_list.h"
#include "game/equipment/equipment_param_list.h"
#include "game/equipment/panel_fixture.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using StatPanelTest = PanelTest;

TEST_F(StatPanelTest, ListsThePositiveStatsAndAllElements) {
    const auto param = Record<EquipParam>("{HP: 30, SATK: 12, SDEF: -4, MDEF: 7, SPD: 2, ELM: {WATER: 10, DARK: -5}}");
    const auto stats = Make<EquipParamList>("UI/Equip/ParamList");
    stats->Init(param);
    // SDEF is -4 and gets no row, so the icons below skip from 01 to 04.
    EXPECT_THAT(RowsOf<EquipParamItem>(stats), ElementsAre("HP 30", "攻 物理 12", "防 魔法 7", "すばやさ 2"));
    EXPECT_EQ(IconsOf(stats, "icon_status_"), "05 01 04 06");
    // A null record empties the list instead of leaving the old rows.
    stats->Init(Ref<EquipParam>());
    EXPECT_EQ(TextOf(stats->Object()), "");

    const auto elements = Make<EquipParamList>("UI/Equip/ElementList");
    elements->InitElement(param);
    // Unlike the stats, all six elements keep their place, with zero and negative values shown.
    EXPECT_EQ(TextOf(elements->Object()), "0 10 0 0 0 -5");
    EXPECT_EQ(IconsOf(elements, "icon_attribute_"), "01 02 03 04 05 06");
}

TEST_F(StatPanelTest, ARowComparesValueAndBonusTogether) {
    struct Case {
        int prev, extra;
        const char *text, *mark;
    };
    const auto row = Make<EquipmentParam>("UI/Equip/CharaParamItem");
    // The new total is 100 plus the bonus, held against the previous value: 100 + 20 is 10 above
    // 110 and 10 below 130, and equals 120, which shows neither difference nor arrow. The
    // difference has no sign of its own; the arrow gives the direction. A bonus of -3 on 100
    // equals 97, so it too shows no change.
    for (const Case& c : {Case{110, 20, "100 +20 10", "up"}, Case{130, 20, "100 +20 10", "down"},
                          Case{120, 20, "100 +20", ""}, Case{97, -3, "100 -3", ""}, Case{1, 0, "100 99", "up"}}) {
        row->SetValue(c.prev, 100, c.extra, 0);
        EXPECT_EQ(TextOf(row->Object()), c.text);
        EXPECT_EQ(IconsOf(row, "glyph_"), c.mark);
        // The number takes the colour of its arrow. An empty mark has no arrow to compare with, so
        // it is passed over.
        if (*c.mark) EXPECT_EQ(Named<Label>("Difference")->color, Named<Sprite>(*c.mark == 'u' ? "Up" : "Down")->color);
    }
    // Without a previous value there is nothing to compare: the difference of 99 and the arrow
    // from the last case must be gone.
    row->SetValue(100, 0, 0);
    EXPECT_EQ(TextOf(row->Object()) + IconsOf(row, "glyph_"), "100");
}

TEST_F(StatPanelTest, EveryPreviewIsComparedWithTheLastInit) {
    const Ref<CharaDetail> worn = Avatar(1), preview = Avatar(1);
    worn->EQU->WR = Own(kSword, 1, kAttackTrait);
    preview->EQU->WR = Own(kStaff);
    // Both items are owned by now, so the ids of either set can be found in this list.
    const InventoryList::Items items = State().Inventory()->All();
    const auto stats = Make<EquipmentParamList>("UI/Equip/CharaParamList");
    const auto elements = Make<EquipmentElementList>("UI/Equip/CharaElementList");

    stats->Init(worn, items);
    elements->Init(worn, items);
    EXPECT_EQ(RowsOf<EquipmentParam>(stats).at(1), "攻 物理 46 +5");
    // Twice the same preview gives the same result: the worn 46 + 5 = 51 against 27 is 24 down
    // both times. If InitDiff moved the base, the second round would compare 27 with itself and
    // show no arrow.
    for (int again = 0; again < 2; ++again) {
        stats->InitDiff(preview, items);
        elements->InitDiff(preview, items);
        EXPECT_EQ(RowsOf<EquipmentParam>(stats).at(1), "攻 物理 27 24");
        EXPECT_EQ(IconsOf(stats, "glyph_"), "down up down");
        EXPECT_THAT(RowsOf<EquipmentElementParam>(elements),
                    ElementsAre("火属性 0", "水属性 0 10", "風属性 0", "土属性 0", "光属性 12 12", "闇属性 0"));
        EXPECT_EQ(IconsOf(elements, "glyph_"), "down up");
    }
}

TEST_F(StatPanelTest, IconRowsShrinkAndGrow) {
    const auto jobs = Make<EquipJobList>("UI/Equip/JobList");
    jobs->Init({EJobKind::eWITCH, EJobKind::eMONK, EJobKind::eGUNNER});
    // Null hides the whole row of icons. The next list, shorter than the first, must show it again
    // without the third icon from before.
    jobs->Init(nullptr);
    EXPECT_FALSE(jobs->Object()->IsActive());
    jobs->Init({EJobKind::eARCHER, EJobKind::eALCHEMIST});
    EXPECT_TRUE(jobs->Object()->IsActive());
    // The icons keep the order of the list given, not that of their numbers.
    EXPECT_EQ(IconsOf(jobs, "icon_job_"), "05 01");

    const auto weapons = Make<EquipWeaponList>("UI/Equip/WeaponList");
    weapons->Init(Record<MasterChara>("{WEAPON: [{GEN: eSWORD}, {GEN: eBOW}]}")->WEAPON);
    EXPECT_EQ(IconsOf(weapons, "icon_item_category_"), "2001 2004");
    weapons->Init(ESubCategory::eROD);
    EXPECT_EQ(IconsOf(weapons, "icon_item_category_"), "2005");
}

TEST_F(StatPanelTest, AWeaponShowsTheElementThatItsSkillsChangeTo) {
    // 1002 has an element but only does damage, so it changes nothing. Of the two changes in 3002
    // the lower element, 3, wins although it comes second, and its value 3.9 is cut to 3, not
    // rounded to 4.
    SetTable(MasterData::Skill, R"([{id: 1002, effect: eDAMAGE, element: 2},
        {id: 3002, combSkillList: [{effect: eELEMENT_CHANGE, element: 5, effectValue: 5},
                                   {effect: eELEMENT_CHANGE, element: 3, effectValue: 3.9}]}])");
    const auto info = Make<EquipWeaponElementInfo>("UI/Equip/WeaponElementInfo");
    const auto equip = MakeRef(EquipData{.WR = Own(kSword, 80)});
    info->Init(equip);
    EXPECT_EQ(IconsOf(info, "icon_"), "item_category_2001 attribute_03");
    // Below quality 80 the sword lacks 3002, and with it any change of element: the weapon's icon
    // stands alone.
    info->Init(kSword, 79);
    EXPECT_EQ(IconsOf(info, "icon_"), "item_category_2001");
    // An item that is not held, no weapon, or a member's record without a set: no mark.
    for (const Ref<EquipData>& none : {MakeRef(EquipData{.WR = 999}), MakeRef<EquipData>(), Ref<EquipData>()}) {
        // Shows the mark first, so that each of the three has something to hide.
        info->Init(kSword, 80);
        info->Init(none);
        EXPECT_FALSE(info->Object()->IsActive());
    }
}

TEST_F(StatPanelTest, OfTheWeaponsSkillsTheOneWhoseLowestElementIsBelowTheChoiceSoFarChangesTheMark) {
    // At quality 80 the sword has skill 1002, then 3002: 1002 changes to 3, and 3002's lowest element, 2, is below 3,
    // so its value, 6, is the mark; its other element, 4, is not below 3 and must not decide.
    SetTable(MasterData::Skill, R"([{id: 1002, effect: eELEMENT_CHANGE, element: 3, effectValue: 3},
        {id: 3002, combSkillList: [{effect: eELEMENT_CHANGE, element: 4, effectValue: 4},
                                   {effect: eELEMENT_CHANGE, element: 2, effectValue: 6}]}])");
    const auto info = Make<EquipWeaponElementInfo>("UI/Equip/WeaponElementInfo");
    info->Init(kSword, 80);
    // The mark is the value 6 and not the element 2, which only decides which change wins.
    EXPECT_EQ(IconsOf(info, "icon_"), "item_category_2001 attribute_06");
    // The choice starts afresh with each Init: if the 2 from before still counted, 3 would not be
    // below it and 1002 could not set its mark.
    info->Init(kSword, 79);
    EXPECT_EQ(IconsOf(info, "icon_"), "item_category_2001 attribute_03") << "1002 alone";
}

}  // namespace
