/*
 * Opens the skill dialog for three rows of a small skill table, compares its text as one string
 * and closes it again, then asks for an id that the table lacks and expects no dialog.
 */
#include "game/assets/master/master_skill.h"
#include "game/equipment/panel_fixture.h"
#include "game/party/dialog_active_skill.h"
#include "support/records.h"

namespace {

using SkillDialogTest = PanelTest;

TEST_F(SkillDialogTest, DescribesTheSkillAndGoesAwayWhenClosed) {
    SetTable(MasterData::Skill, R"([
        {id: 1, attribute: eMAGIC_DAMAGED, effect: eDAMAGE, targetTeam: 1, targetScope: eALL, element: 5, spAdd: 12.5,
         state: [{id: 1, rate: 0.25}, {id: 2, rate: 0.3}]},
        {id: 2, attribute: eBLOW_DAMAGED, effect: eDAMAGE, targetTeam: 0, targetScope: eONE, spAdd: 20},
        {id: 3, effect: eSTATE_GRANT, targetTeam: 1, targetScope: eUSER, element: 1, state: [{id: 1, rate: 1}]}])");
    int id = 0;
    // The strings stand in id order, because ++id pairs the first with row 1. A rate of 0.25 reads
    // 25%, a missing element reads 無 and a missing spAdd reads 0. Row 3 grants a state, and its
    // line names neither its element nor its rate.
    for (const char* lines :
         {"攻撃タイプ 魔法 範囲 敵全体 属性 光 追加効果 眠り付与確率25%毒付与確率30% SP自然回復量 12.5",
          "攻撃タイプ 物理 範囲 味方単体 属性 無 SP自然回復量 20", "攻撃タイプ 補助 範囲 自身 SP自然回復量 0"}) {
        const Handle<DialogActiveSkill> dialog = DialogActiveSkill::CreateDialog(++id);
        EXPECT_EQ(TextOf(SceneObject::Find("Lines")), lines);
        UiDriver::Tap("Close");
        // The old dialog has to be gone before the next one opens, since Lines is looked up by
        // name.
        ASSERT_TRUE(StepUntil([&] { return !dialog; }));
    }
    EXPECT_FALSE(DialogActiveSkill::CreateDialog(99));
}

}  // namespace
