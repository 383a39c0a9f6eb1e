/*
 * Builds each skill panel in the sample interface, fills it and reads back what it shows: the
 * joined texts of its rows, which objects are active, or how high a row stands. Items come from
 * Own, which adds them to the inventory in State(), and a character wears one by holding its id in
 * EQU. Several tests fill the same panel more than once, so texts or marks left from an earlier
 * round would fail them.
 */
#include "engine/widgets/button.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/equipment/equip_all_status.h"
#include "game/equipment/equip_marks.h"
#include "game/equipment/equip_skill_list.h"
#include "game/equipment/equipment_select.h"
#include "game/equipment/equipment_skill_list.h"
#include "game/equipment/panel_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class SkillPanelTest : public PanelTest {
protected:
    // An id without a skill still takes its place in the list: 9999 below comes out as the row
    // "なし".
    static List<Ref<ActiveSkill>> Skills(const List<int>& ids) { return ids.Map(FindSkill); }
};

TEST_F(SkillPanelTest, OnlyActiveSkillsOpenTheirDetails) {
    const auto list = Make<EquipSkillList>("UI/Equip/SkillList");
    list->Init(Skills({1002, 3002, 9999}));
    EXPECT_THAT(RowsOf<EquipSkillItem>(list), ElementsAre("1 さざなみ斬り", "1 身軽", "なし"));
    // Three rows but one button and one picture: both belong to 1002, the only active skill of the
    // three.
    ASSERT_EQ(list->GetAllInChildren<Button>().Count(), 1);
    ASSERT_EQ(list->GetAllInChildren<Picture>().Count(), 1);
    EXPECT_TRUE(list->GetInChildren<Picture>()->texture);
    UiDriver::Tap("Detail");
    UiDriver::Wait("敵単体");
    UiDriver::Back();
    UiDriver::Gone("敵単体");

    // Once a handler is set, the tap goes to it instead of opening the dialog.
    int asked = 0;
    list->Get(0)->SetOnDetailEvent(Unowned([&](Handle<EquipSkillItem> row) { asked = row->Skill()->id; }));
    UiDriver::Tap("Detail");
    EXPECT_EQ(asked, 1002);
    EXPECT_FALSE(SceneObject::Find("Dialog_SkillDetails"));
}

TEST_F(SkillPanelTest, DiffMarksWhatDiffersFromTheLastListThatHadSkills) {
    const auto list = Make<EquipSkillList>("UI/Equip/SkillList");
    list->Init(Skills({1002, 3001}));
    // An empty list shows its own text but does not become the base. The next Diff is still held
    // against 1002 and 3001, so 1002 stays plain while 3002 and 3003 are coloured; against an
    // empty base all three would be.
    list->Diff(nullptr);
    EXPECT_EQ(TextOf(list->Object()), "スキルなし");
    list->Diff(Skills({1002, 3002, 3003}));
    EXPECT_EQ(TextOf(list->Object()), "1 さざなみ斬り 1 [38FFCCFF]身軽 1 [38FFCCFF]星の導き");
    // The list before this one had skills and so is the base now: it held both 1002 and 3002, and
    // nothing is marked.
    list->Diff(Skills({1002, 3002}));
    EXPECT_EQ(TextOf(list->Object()), "1 さざなみ斬り 1 身軽");
}

TEST_F(SkillPanelTest, ListsTheTraitsOfWornItemsOnly) {
    const Ref<CharaDetail> chara = Avatar(1);
    // Owned but never worn: its trait 4003 must not be listed, though the item is in the inventory
    // that Init gets.
    Own(kStaff, 1, 4003);
    chara->EQU->BD = Own(kUniform);
    const auto list = Make<EquipmentSpecialSkillList>("UI/Equip/SpecialSkillList");
    list->Init(chara, State().Inventory()->All());
    EXPECT_EQ(TextOf(list->Object()), "特性なし");
    chara->EQU->WR = Own(kSword, 1, kAttackTrait);
    list->Init(chara, State().Inventory()->All());
    EXPECT_EQ(TextOf(list->Object()), "1 力がわく");
}

TEST_F(SkillPanelTest, TheTabsShowTheWornItemsOrTheCharactersSkills) {
    const Ref<CharaDetail> chara = Avatar(5);
    chara->EQU->BD = Own(kUniform);
    chara->EQU->WR = Own(kSword, 80, kAttackTrait);
    // No owned item has this id, so the slot adds no row.
    chara->EQU->HD = 999;
    const auto panel = Make<EquipmentSkillList>("UI/Equip/SkillPanel");
    panel->Init(chara);
    const Strings worn = RowsOf<SkillListItem>(panel);
    // The rows follow the slots, weapon before body, though the uniform was owned first. At
    // quality 80 the sword has both of its skills.
    EXPECT_THAT(worn, ElementsAre("さざなみの剣 1 さざなみ斬り 1 身軽 特性 1 力がわく", "学院の制服 スキルなし"));

    UiDriver::Tap("キャラスキル");
    EXPECT_THAT(RowsOf<SkillListItem>(panel), ElementsAre());
    EXPECT_THAT(RowsOf<SkillCharaListItem>(panel),
                ElementsAre("フラスコショット 詳細", "勉強熱心 詳細", "首席の貫禄 Lv 20 詳細"));
    // At level 5 the last skill carries the level it waits for, 20. At level 20 that note is gone,
    // and so is the row of "勉強熱心".
    panel->Init(Avatar(20));
    EXPECT_THAT(RowsOf<SkillCharaListItem>(panel), ElementsAre("フラスコショット 詳細", "首席の貫禄 詳細"));
    // With the cap at 10, a skill that waits for level 20 is left out. The fixture's constructor
    // sets the cap to 20 again for the next test.
    State().iLEVEL_CAP = 10;
    panel->Init(chara);
    EXPECT_THAT(RowsOf<SkillCharaListItem>(panel), ElementsAre("フラスコショット 詳細", "勉強熱心 詳細"));

    // Leads back to the item tab with the same rows, without another Init.
    panel->Reset();
    panel->InitTab();
    EXPECT_EQ(RowsOf<SkillListItem>(panel), worn);
}

TEST_F(SkillPanelTest, SelectingScrollsToTheRowAlsoWhenThePanelIsShownLater) {
    const Ref<CharaDetail> chara = Avatar(1);
    // A braced list is evaluated from left to right, so the sword gets id 100, the staff 101 and
    // the uniforms 102 and 103. The second entry is the WL slot, whose row is named "001".
    chara->EQU->SetArray({Own(kSword), Own(kStaff), Own(kUniform), Own(kUniform)});
    const auto panel = Make<EquipmentSkillList>("UI/Equip/SkillPanel");
    panel->Init(chara);
    Step();
    const auto heightOf = [](const char* row) { return SceneObject::Find(row)->Position().y; };
    const float top = heightOf("000");
    // Hides and shows the panel, then gives the scrolling ten frames to settle.
    const auto reshow = [&] {
        panel->Object()->SetActive(false);
        panel->Object()->SetActive(true);
        Step(10);
    };

    // Id 0 stands for no item, so no row gets the mark.
    panel->SelectEquip(0);
    EXPECT_FALSE(SceneObject::Find("Select"));
    panel->Object()->SetActive(false);
    // Chosen while the panel is hidden, the row is kept until the next showing, which puts it
    // where the first row stood.
    panel->SelectEquip(chara->EQU->WL);
    reshow();
    EXPECT_EQ(SceneObject::Find("Select")->Parent()->Name(), "001");
    EXPECT_NEAR(heightOf("001"), top, 0.001f);
    // That showing used the selection up: without a new one, the list stands at its top again.
    reshow();
    EXPECT_NEAR(heightOf("000"), top, 0.001f);
    // On a shown panel the scroll takes effect at once, with no frame in between.
    panel->SelectEquip(chara->EQU->WL);
    EXPECT_NEAR(heightOf("001"), top, 0.001f);

    // The first worn item is selected as any other.
    panel->Init(chara);
    Step();
    panel->SelectEquip(chara->EQU->GetArray()[0]);
    Step(10);
    ASSERT_TRUE(SceneObject::Find("Select"));
    EXPECT_EQ(SceneObject::Find("Select")->Parent()->Name(), "000");
    EXPECT_NEAR(heightOf("000"), top, 0.001f);
}

TEST_F(SkillPanelTest, TheCombinedPanelSwitchesBetweenAnItemAndACharacter) {
    const auto panel = Make<EquipAllStatus>("UI/Equip/AllStatus");
    panel->Init(kSword, 1, 1, kAttackTrait);
    EXPECT_EQ(TextOf(panel->Object()), "◆ステータス 攻 物理 24 すばやさ 2 0 10 0 0 0 0 1 さざなみ斬り 装備可能職業");
    // The overload with two numbers shows a character. It has to clear away the sword's skills and
    // jobs, which the same panel showed just before.
    panel->Init(3, 1);
    EXPECT_THAT(TextOf(panel->Object()),
                AllOf(HasSubstr("HP 108"), Not(HasSubstr("さざなみ")), Not(HasSubstr("職業"))));
    EXPECT_EQ(IconsOf(panel, "icon_item_category_"), "2005");
}

}  // namespace

namespace {

TEST_F(SkillPanelTest, AnItemShowsItsSkillsAtItsQualityAndItsTraitOrNone) {
    const auto panel = Make<EquipmentSelectInfo>("UI/Equipment/SelectInfo");
    const auto shown = [&](const char* path) { return panel->Object()->FindChild(path)->IsActiveInHierarchy(); };
    // With no item at all, even the note for a missing trait stays hidden: that note speaks of an
    // item that has none.
    panel->Init(nullptr);
    EXPECT_FALSE(shown("Skills"));
    EXPECT_FALSE(shown("Trait/None"));

    const auto sword = MakeRef(InventoryInfo{.ID = 1, .DF = kSword, .QTY = 80, .TRT = kAttackTrait});
    panel->Init(sword);
    EXPECT_EQ(RowsOf<EquipSkillItem>(panel->Object()->FindDescendant("Skills")->Get<EquipSkillList>()).size(),
              MasterData::Item->Load(kSword)->GetSkillList(80).size());
    EXPECT_TRUE(shown("Trait/Row"));
    EXPECT_FALSE(shown("Trait/None"));
    EXPECT_THAT(TextOf(panel->Object()->FindDescendant("Trait")), HasSubstr("力がわく"));

    // The same record is changed in place, so Init has to read it again even though the object is
    // the one it already shows.
    sword->TRT = 0;
    panel->Init(sword);
    EXPECT_FALSE(shown("Trait/Row"));
    EXPECT_TRUE(shown("Trait/None"));
}

}  // namespace
