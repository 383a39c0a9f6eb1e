// The two sides of the container screen. Each shows the rucksack or the container, straight from the player's
// inventory, with that store's own sort and filter.
#pragma once

#include "game/items/list/item_selection.h"
#include "game/items/list/item_wrap_list.h"
#include "game/items/list/storage.h"

class SortBar;

// The side that items go to.
class ContainerInventoryList : public ItemWrapList {
public:
    struct BoxInfo {
        Handle<Sprite> sIcon;
        Handle<Label> sName;
        FIELDS(sIcon, sName)
    };

    virtual void Init(EBoxKind kind);
    EBoxKind BoxKind() const { return m_iBoxKind; }
    std::string BoxName() const { return Storage::Name(m_iBoxKind); }
    // The free room.
    int BoxSelectLimit() const;

    void OnExpansion();

protected:
    void InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) override;
    virtual void OnSortDecide();

private:
    void SetKind(EBoxKind kind);
    void UpdateItemNum();
    void MakeDispList();
    void OnDetail(Handle<ItemBar> target);

    Handle<SceneObject> m_goRuckMark;
    Handle<SceneObject> m_goContainerMark;
    Handle<Label> m_sBoxName;
    Handle<Label> m_sItemNum;
    BoxInfo m_sInfo;  // the store once more, beside the swap button
    Handle<SortBar> m_sSortBar;
    Handle<SceneObject> m_trSortWindowRoot;

    EBoxKind m_iBoxKind = EBoxKind::eRUCK;
};

// The side on which they are selected. The selection survives sorting and filtering, but not Init.
class ContainerInventorySorceList : public ContainerInventoryList {
public:
    void Init(EBoxKind kind) override;
    const ItemSelection& SelectList() const { return m_vSelectList; }

    void OnSelectAll();

protected:
    void InitItemBar(Handle<ItemBar> target, const Ref<InventoryInfo>& inv) override;
    void OnSortDecide() override;

private:
    bool IsAllSelected() const;
    void UpdateSelectNum();
    void OnSelect(Handle<ItemBar> target);

    Handle<Label> m_sSelectNum;
    Handle<Label> m_sAllButton;
    ItemSelection m_vSelectList;
};
