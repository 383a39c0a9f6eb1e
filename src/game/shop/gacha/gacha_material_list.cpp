/*
 * Fills a reusable pool of item bars from the materials of one drawn result, lays them out and
 * brings the window in; a selected bar opens an item card built from that bar's own values.
 */
#include "game/shop/gacha/gacha_material_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"

COMPONENT(GachaMaterialList, UIWindowBase, FIELDS(m_sGrid, m_trDetailRoot))

void GachaMaterialList::Init(const Ref<ShopGachaLot::LotResult>& target) {
    // Rows left from an earlier result are hidden first, so a shorter material list does not show
    // old bars.
    for (const Handle<ItemBar>& row : m_vListItem) row->Object()->SetActive(false);
    for (int i = 0; i < target->MAT.Count(); ++i) {
        if (!m_vListItem.HasIndex(i)) m_vListItem.Add(ItemBar::Create(m_sGrid));
        const Handle<ItemBar> row = m_vListItem[i];
        row->Object()->SetActive(true);
        // The trait goes with the first material only.
        row->Init(target->MAT[i]->DF, target->QTY, i == 0 ? target->TRT : 0, 1);
        row->SetEnableSelect(true);
        row->InitSelectEvent({this, &GachaMaterialList::OnDetail});
    }
    if (const Handle<Grid> grid = m_sGrid->Get<Grid>()) grid->LayOut();
    Bringin();
}

// Counts active rows, since the pool may hold more than the current result uses.
int GachaMaterialList::ShownRows() const {
    return m_vListItem.FindAll([](const Handle<ItemBar>& row) { return row->Object()->IsActive(); }).Count();
}

// A material's bar holds its values, not an item of the inventory.
void GachaMaterialList::OnDetail(Handle<ItemBar> target) {
    ItemDetailWindow::Create(m_trDetailRoot)
        ->Init(target->ItemDF(), 1, target->ItemQuality(), target->ItemSpecialSkill());
}
