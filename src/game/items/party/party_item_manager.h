// PartyItemManager: the party menu's page on which the player chooses the items carried into battle
// ("UI/Storage/PartyItems"): those used by hand, and those that the characters use by themselves. It edits the records
// that it is given, and saves every change at once.
#pragma once

#include "game/items/party/party_item_list_item.h"
#include "game/party/party_mode.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/tab_item.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class PartyItemTab;
struct InventoryList;
struct PartyItemInfo;

NAMED_ENUM(EPartyItemKind, eMANUAL, eAUTO)

class PartyItemManager : public UIListViewBase<PartyItemListItem> {
public:
    using EKind = EPartyItemKind;
    static constexpr int ciTOGGLE_GROUP = 4;

    void Init(Ref<InventoryList> inv, Ref<PartyItemInfo> info, PartyEditRequest req, Handle<SceneObject> detailRoot);
    // Counts the rucksack again and rebuilds the rows.
    void UpdateInfo();

    // Outside the container.
    int GetHaveCount(int df) const;
    PartyItemListItem::EAlterState IsAlter(int df) const;

    void ChangeTab(Handle<PartyItemTab> tab);
    void OnSelectItem(Handle<PartyItemListItem> row);
    void OnDecideSelection();
    void OnAlter(Handle<PartyItemListItem> row);
    void OnClose();
    void OnCloseEnd();

protected:
    void OnDisable() override;

private:
    using Slots = List<Ref<PartyItemData>>;

    Slots& SlotsOf(EKind kind) const;
    Slots& OwnSlots() const { return SlotsOf(m_eKind); }
    Slots& OtherSlots() const { return SlotsOf(m_eKind == EKind::eMANUAL ? EKind::eAUTO : EKind::eMANUAL); }
    List<ECategory> CategoriesOf(int no) const;

    void BuildRows();
    void OnDetailKind(Handle<ItemBar> item);
    void OnCloseSelectWindow(List<int> ids);
    void SetSlot(int no, int df);

    List<Handle<AnimationController>> m_asAnim;
    Handle<SceneObject> m_goItemSelectRoot;
    SpawnPrefabData m_sItemSelect;
    Handle<Label> m_sNotes;

    Ref<InventoryList> m_sInventory;
    Ref<PartyItemInfo> m_sInfo;
    EKind m_eKind = EKind::eMANUAL;
    Handle<PartyItemListItem> m_sSelectItem;  // the row being changed
    bool m_bDecide = false;                   // the picker was closed by the deciding button
    PartyEditRequest m_sRequest;
    Handle<SceneObject> m_trDetailRoot;
};

class PartyItemTab : public TabItem<PartyItemManager::EKind> {};
