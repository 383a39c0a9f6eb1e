// The parts of the item picker: a page of six entries, and the tile that stands for all owned items of one kind.
#pragma once

#include "game/items/row/item_bar.h"
#include "game/net/schema/inventory.h"

class Button;
class Grid;

// "UI/Storage/KindTile".
class ItemSelectPageKindItem : public Component {
public:
    // `list` holds the owned items of that kind, if any.
    virtual void Init(int df, const InventoryList::Items& list);

    int DF() const { return m_iDF; }
    // Null for a kind that the table lacks.
    Ref<MasterItem> Master() const;
    bool Select() const { return m_goSelectMark->IsActive(); }
    void SetSelect(bool select) { m_goSelectMark->SetActive(select); }

private:
    Handle<SceneObject> m_goSelectMark;
    Handle<Picture> m_txItemPicture;
    Handle<SceneObject> m_goQualityRoot;
    List<Handle<SceneObject>> m_agoQuality;  // the grades from D to MAX
    Handle<Label> m_sCount;
    Handle<UILongTapButton> m_sSelectButton;
    int m_iDF = 0;
};

class ItemSelectPage : public Component {
public:
    using Items = InventoryList::Items;
    static constexpr int ciITEM_MAX = 6;

    void InitInventory(const Items& list, const Items& selection, ItemBarEvent selectEvent, ItemBarEvent detailEvent);
    void InitKind(const List<int>& kinds, const Items& list, const List<int>& selected);

    // These set the marks anew.
    void UpdateSelect(const Items& selection);
    void UpdateSelectKind(const List<int>& ids);

private:
    void ShowEntries(int rows, int tiles);

    Handle<SceneObject> m_goKindPrefab;
    Handle<Grid> m_sGrid;
    List<Handle<ItemBar>> m_vInventoryList;
    List<Handle<ItemSelectPageKindItem>> m_vKindList;
};

// The base of a row that wraps an item tile and shows selection by its colours.
class ItemSelectItemBase : public Component {
public:
    bool Select() const { return m_bSelect; }
    void SetSelect(bool select);
    void SetNew(bool isNew) { m_goNewIcon->SetActive(isNew); }
    Handle<ItemBar> Item() const { return m_sItemBar; }

protected:
    ItemSelectItemBase() = default;

    Handle<SceneObject> m_trItemBarRoot;
    Handle<Sprite> m_sSelectMark;
    Handle<Sprite> m_sBackground;
    Handle<SceneObject> m_goNewIcon;
    Handle<Button> m_sDetailButton;
    Handle<ItemBar> m_sItemBar;
    bool m_bSelect = false;
};
