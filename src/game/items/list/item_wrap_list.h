// ItemWrapList: any number of owned items as a scrolling grid of tiles. Only the lines in view exist.
//
//   - {use: UI/Storage/ItemGrid, name: Items, size: [740, 360]}
//
// As it is it only shows them. A derived list overrides InitItemBar to add marks and events.
#pragma once

#include "game/items/row/item_bar.h"
#include "game/net/schema/inventory.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class Grid;
class ItemSelection;

// One line of tiles.
class InventoryListItemBar : public Component {
public:
    // Fits `columns` tiles of that size side by side, around the line's origin.
    void SetCells(int columns, float cellSize);
    // Shows that many tiles, making those that it lacks, and hides the others.
    List<Handle<ItemBar>> Init(int count);

private:
    Handle<Grid> m_sGrid;
    List<Handle<ItemBar>> m_vList;
};

class ItemWrapList : public UIWrapListBase {
public:
    using Items = InventoryList::Items;

    // From the top.
    void Show(Items items);
    const Items& Shown() const { return m_vDispList; }
    // Marks the tiles in view by whether their items are selected.
    void MarkSelected(const ItemSelection& selection) const;

    void InitItem(int index, Handle<SceneObject> target) override;

protected:
    virtual void InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) { target->Init(inv); }
    // A line of tiles is about forty objects each, made as it is first filled.
    bool FillsHiddenRowsLater() const override { return true; }
    // Lines take the new items as they scroll into view, or with CreateList.
    void SetItems(Items items);

    int m_iLineNum = 6;  // tiles in a line

private:
    Items m_vDispList;
};
