/*
 * Lays a flat list of items out in lines of m_iLineNum tiles: SetItems works out how many lines
 * the list needs, and InitItem fills one line with its stretch of the list, reusing the line's
 * tiles. SetItems has to run before lines are filled, as InitItem reads the stored list.
 */
#include "game/items/list/item_wrap_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/wrap_content.h"
#include "game/items/list/item_selection.h"

COMPONENT(InventoryListItemBar, Component, FIELDS(m_sGrid))
COMPONENT(ItemWrapList, UIWrapListBase, FIELDS(m_iLineNum))

void InventoryListItemBar::SetCells(int columns, float cellSize) {
    const float scale = cellSize / m_sGrid->cellSize.x;
    m_sGrid->Object()->SetLocalScale({scale, scale, 1});
    // Puts the middle of the line on the origin: 6 tiles of 100 shift the grid to -250.
    m_sGrid->Object()->SetLocalPosition({(1 - columns) * cellSize / 2, 0, 0});
}

List<Handle<ItemBar>> InventoryListItemBar::Init(int count) {
    while (m_vList.Count() < count) m_vList.Add(ItemBar::Create(m_sGrid->Object()));
    List<Handle<ItemBar>> shown;
    for (int i = 0; i < m_vList.Count(); ++i) {
        m_vList[i]->Object()->SetActive(i < count);
        if (i < count) shown.Add(m_vList[i]);
    }
    m_sGrid->LayOut();
    return shown;
}

void ItemWrapList::SetItems(Items items) {
    m_vDispList = std::move(items);
    // Rounds up, so 14 items in lines of 6 make 19 / 6 = 3 lines.
    m_iItemNum = (m_vDispList.Count() + m_iLineNum - 1) / m_iLineNum;
}

void ItemWrapList::Show(Items items) {
    SetItems(std::move(items));
    CreateList();
}

void ItemWrapList::InitItem(int index, Handle<SceneObject> target) {
    const int first = index * m_iLineNum;
    const Handle<InventoryListItemBar> line = target->Get<InventoryListItemBar>();
    line->SetCells(m_iLineNum, m_sWrapContent->itemSize);
    // With those 14 items the last line starts at 12 and gets 2 tiles; a line past the end gets
    // none.
    const List<Handle<ItemBar>> tiles = line->Init(Math::Clamp(m_vDispList.Count() - first, 0, m_iLineNum));
    for (int i = 0; i < tiles.Count(); ++i) {
        // By its place in the whole list, whichever line it is recycled in.
        tiles[i]->Object()->SetName(fmt::format("Item{}", first + i));
        InitItemBar(tiles[i], m_vDispList[first + i]);
    }
}

void ItemWrapList::MarkSelected(const ItemSelection& selection) const {
    for (const Handle<ItemBar> tile : m_sWrapContent->GetAllInChildren<ItemBar>())
        tile->SetSelect(selection.Contains(tile->Info()));
}
