// EquipmentList: the left panel of the equipment screen. It lists what the character wears, the main set (or the set
// worn for looks) in seven slots or the sub-equipment slot by slot, with the total power and the auto-equip button.
#pragma once

#include "game/net/schema/chara.h"
#include "game/ui/widgets/tab_item.h"

class EquipmentManager;
class Grid;
class ItemBar;
class ItemDetailEquipmentMini;
class Label;
class ScrollView;
class UILongTapButton;

// What the slot rows stress.
NAMED_ENUM(EEquipStatusKind, eNORMAL, eSKILL, eELEMENT, eNUM)

class EquipmentListTab : public TabItem<EEquipKind> {};

// One slot of the main or visual set.
class EquipmentListItem : public Component {
public:
    void Create();
    Handle<ItemDetailEquipmentMini> Data() const { return m_sData; }
    bool EnableEquip() const;
    void SetEnableEquip(bool enable);
    void ChangeDispStatus(EEquipStatusKind kind) { m_eDispKind = kind; }
    void OnDetail();

private:
    Handle<UILongTapButton> m_sSelectButton;
    Handle<SceneObject> m_trDetailRoot;
    Handle<ItemDetailEquipmentMini> m_sData;
    EEquipStatusKind m_eDispKind = EEquipStatusKind::eNORMAL;
};

// One sub-equipment slot. Its object is named by the slot's number.
class EquipmentSubListItem : public Component {
public:
    void Create();
    // A null item shows the empty slot.
    void Init(int index, Ref<InventoryInfo> inv);
    void OnDetail();

    Handle<ItemBar> Data() const { return m_sData; }
    int Index() const { return m_iIndex; }

private:
    Handle<Label> m_sNoneMark;
    Handle<SceneObject> m_trDetailRoot;
    Handle<ItemBar> m_sData;
    int m_iIndex = 0;
};

class EquipmentList : public Component {
public:
    using Items = List<Ref<InventoryInfo>>;

    struct ButtonInfo {
        Handle<SceneObject> goReccomendButton;
        Handle<Grid> sGrid;
        FIELDS(goReccomendButton, sGrid)
    };

    // Back to the main tab, out of visual mode.
    void Init();
    void Init(Ref<CharaDetail> chara, Items inventories, bool visualMode, bool reset);
    void Init(Ref<CharaDetail> chara, Items inventories, bool visualMode, EEquipKind kind, bool reset);
    void InitTab();
    void SetMode();
    void InitMain(const Ref<CharaDetail>& chara);
    void InitSub(const Ref<CharaDetail>& chara);
    EEquipKind Kind() const { return m_eKind; }

    void OnChangeTab(EEquipKind kind);
    void OnChangeStatusKind();

private:
    Ref<InventoryInfo> Find(int64_t id) const;

    Handle<SceneObject> m_goTabRoot;
    List<Handle<EquipmentListTab>> m_asTabList;
    ButtonInfo m_sButton;
    Handle<Label> m_sPower;
    Handle<SceneObject> m_goMainRoot;
    List<Handle<EquipmentListItem>> m_vMainEquipListItem;
    Handle<SceneObject> m_goSubRoot;
    Handle<Label> m_sSubEquipNum;
    Handle<Label> m_sSubEquipMaxNum;
    Handle<Grid> m_sSubGrid;
    Handle<ScrollView> m_sSubScrollView;
    Handle<EquipmentSubListItem> m_sSubPrefab;
    List<Handle<EquipmentSubListItem>> m_vSubEquipListItem;

    EEquipKind m_eKind = EEquipKind::eMAIN;
    Ref<CharaDetail> m_sTargetChara;
    Items m_sInventoryList;
    EEquipStatusKind m_eDispKind = EEquipStatusKind::eNORMAL;
    bool m_bVisualMode = false;
};
