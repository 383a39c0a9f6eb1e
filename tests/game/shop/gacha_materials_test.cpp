// The list of what a drawn piece breaks down into: one row for each material, the piece's trait on the first only.
#include "engine/scene/scene_object.h"
#include "game/items/row/item_bar.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/reward.h"
#include "game/shop/gacha/dialog_gacha_benefits.h"
#include "game/shop/gacha/gacha_material_list.h"
#include "support/content_ui_fixture.h"
#include "support/game_ui_fixture.h"

namespace {

constexpr int kSword = 20010001, kLance = 20030001, kShield = 20120001;

// Each test calls Init on one spawned list and reads the rows back from the scene, so what is
// checked is what the row objects hold and not only the list's own count.
class GachaMaterials : public GameUiTest {
protected:
    Handle<GachaMaterialList> m_list = Spawn(R"(
use: kit/Modal
name: Materials
size: [720, 360]
GachaMaterialList: {m_sAnim: ., m_sGrid: Rows, m_trDetailRoot: Popups}
children:
  - {name: Rows, Grid: {axis: Horizontal, cellSize: [120, 120], pivot: Center, maxPerLine: 5}}
  - {name: Popups}
)",
                                             m_systemUi)
                                           ->Get<GachaMaterialList>();

    // Each material is given trait 99, which no expected row holds. A row that took its trait from
    // the material instead of from the result would therefore fail the comparison.
    static Ref<ShopGachaLot::LotResult> Result(int quality, int trait, List<int> materials) {
        auto result = MakeRef(ShopGachaLot::LotResult{.DF = kSword, .ID = 7, .QTY = quality, .TRT = trait});
        for (const int df : materials) result->MAT.Add(MakeRef(ShopGachaLot::LotGetItem{.DF = df, .TRT = 99}));
        return result;
    }
    struct Row {
        int df, quality, trait;
        bool operator==(const Row&) const = default;
    };
    // Rows that the list has hidden are left out here, so the length of the returned list is the
    // number of active rows, in child order.
    List<Row> ShownRows() const {
        List<Row> rows;
        for (const Handle<ItemBar>& bar : m_list->Object()->GetAllInChildren<ItemBar>())
            rows.Add({bar->ItemDF(), bar->ItemQuality(), bar->ItemSpecialSkill()});
        return rows;
    }
};

TEST_F(GachaMaterials, EachMaterialHasARowAtTheResultsQualityAndOnlyTheFirstCarriesItsTrait) {
    m_list->Init(Result(3, 12, {kLance, kShield, kSword}));
    EXPECT_EQ(ShownRows(), (List<Row>{{kLance, 3, 12}, {kShield, 3, 0}, {kSword, 3, 0}}));
    EXPECT_EQ(m_list->ShownRows(), 3);
    // Shown again for a result with fewer materials, the rows left over are hidden.
    m_list->Init(Result(2, 5, {kShield}));
    // The shield was the second row before, with quality 3 and no trait. Now it is first and has
    // to show quality 2 and trait 5, so nothing of the earlier result may stay on a row that is
    // used again.
    EXPECT_EQ(ShownRows(), (List<Row>{{kShield, 2, 5}}));
    EXPECT_EQ(m_list->ShownRows(), 1);
}

class GachaBenefits : public ContentUiTest {};

// What a draw earned besides its results: each present's items, then its currencies, then its characters.
TEST_F(GachaBenefits, ListEachPresentsItemsThenCurrenciesThenCharacters) {
    const auto present = MakeRef<PresentInfo>();
    present->ITEM = {MakeRef(PresentItemInfo{.DF = kSword, .CNT = 1, .QTY = 70}),
                     MakeRef(PresentItemInfo{.DF = kLance, .CNT = 2, .QTY = 50, .TRT = 12})};
    present->WTH = {MakeRef(PresentWealthInfo{.DF = static_cast<int>(EWealthKind::eETHER), .CNT = 300})};
    present->CHR = {MakeRef(PresentCharaInfo{.CHARA_DF = 5})};
    const auto other = MakeRef<PresentInfo>();
    other->ITEM = {MakeRef(PresentItemInfo{.DF = kShield, .CNT = 1, .QTY = 90})};
    const Handle<DialogGachaBenefits> dialog = DialogGachaBenefits::Create();
    dialog->Init({present, other});
    const List<Handle<ItemBar>> rows = dialog->Object()->GetAllInChildren<ItemBar>();
    // Two items, one currency and one character from the first present, and one item from the
    // second, make five. The two lances share one row, since a count does not add rows.
    ASSERT_EQ(rows.Count(), 5);
    EXPECT_EQ(std::pair(rows[0]->ItemDF(), rows[0]->ItemQuality()), std::pair(kSword, 70));
    EXPECT_EQ(std::pair(rows[1]->ItemDF(), rows[1]->ItemSpecialSkill()), std::pair(kLance, 12));
    EXPECT_EQ(rows[2]->Wealth(), EWealthKind::eETHER);
    EXPECT_EQ(rows[3]->CharaDF(), 5);
    // The second present's shield comes after the first present's character, so the rows are
    // grouped by present first and by kind only within a present.
    EXPECT_EQ(rows[4]->ItemDF(), kShield);
}

}  // namespace
