// One ingredient of a co-op synthesis as a panel, with the sample items.
#include "game/alchemy/alter_keyword_material_info.h"

#include "engine/animation/tween.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/reward.h"
#include "support/content_ui_fixture.h"

namespace {

class AlterKeywordMaterialInfoTest : public ContentUiTest {
protected:
    AlterKeywordMaterialInfoTest() {
        m_panel = Resources::Instantiate<AlterKeywordMaterialInfo>("UI/UI_FreeAlter/KeywordMaterial", m_systemUi);
        m_motion = m_panel->Get<ScaleTween>();
        Step(1);
    }

    static Ref<InventoryInfo> Stone(int64_t id) {
        const auto item = MakeRef<InventoryInfo>();
        item->ID = id;
        item->DF = kStone;
        item->QTY = 40;
        return item;
    }
    bool Moving() const { return m_motion->IsEnabled(); }

    static constexpr int kStone = 10010001;
    Handle<AlterKeywordMaterialInfo> m_panel;
    Handle<ScaleTween> m_motion;
};

// A new ingredient shows its name and its kind's mark and springs in when asked to; new picks for it change neither
// and do not move it; without an ingredient the panel is blank.
TEST_F(AlterKeywordMaterialInfoTest, ShowsItsIngredientAndKeepsItForNewPicks) {
    ASSERT_TRUE(m_panel && m_motion);
    m_panel->Init(MakeRef(Ingredient{kStone, 2}), {Stone(1)}, true);
    EXPECT_EQ(m_panel->m_sName->text, "湖畔の丸石");
    EXPECT_EQ(m_panel->m_sCategoryIcon->sprite, "icon_item_category_1001");
    EXPECT_TRUE(Moving());
    StepSeconds(1);
    EXPECT_FALSE(Moving());

    m_panel->Modity({Stone(1), Stone(2)});
    EXPECT_EQ(m_panel->Materials().Count(), 2);
    EXPECT_EQ(m_panel->IngredientInfo()->DF, kStone);
    EXPECT_EQ(m_panel->m_sName->text, "湖畔の丸石");
    EXPECT_FALSE(Moving());

    m_panel->Init(nullptr, nullptr, true);
    EXPECT_EQ(m_panel->m_sName->text, "");
    EXPECT_EQ(m_panel->m_sCategoryIcon->sprite, "");
    EXPECT_TRUE(m_panel->Materials().empty());
    EXPECT_FALSE(Moving());
}

}  // namespace
