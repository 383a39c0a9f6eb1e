// EquipmentFavorite: the equipment screen's favourite sets of one character, of three kinds: the main set, the
// sub-equipment and the set worn for looks. The player stores what the character wears into a set, renames or erases
// a set, and equips one, after a warning about items that are worn elsewhere or lie in the container.
#pragma once

#include "game/equipment/equipment_list_base.h"
#include "game/messages/party/party_equipment.h"
#include "game/ui/button_kind.h"

// Rows(), in the sub-equipment detail below, returns handles to this class, the same row type that
// EquipmentList uses for its sub-equipment slots.
class EquipmentSubListItem;
class ItemDetailEquipmentMini;
class Label;
class Picture;
class Sprite;
class TextInput;
class Toggle;
class UITweenReset;

// One main or visual set in the list.
class EquipmentFavListItem : public Component {
public:
    void Create();
    void Init(const Ref<EquipFavoInfo>& set, const List<Ref<InventoryInfo>>& inv, EEquipKind kind);
    Ref<EquipFavoInfo> Info() const { return m_sInfo; }

private:
    Handle<Label> m_sName;
    Handle<Label> m_sTotalPower;
    Color m_cEquipColor = Color::White();
    Color m_cNoneColor = Color::White();
    Handle<Grid> m_sMarkGrid;
    Handle<Sprite> m_sEquipMark;
    List<Handle<Sprite>> m_asEquipMarkList;
    bool m_bCreate = false;
    Handle<SceneObject> m_sTotalPowerRoot;
    Ref<EquipFavoInfo> m_sInfo;
};

// The slots of the selected main or visual set.
class EquipmentFavDetail : public Component {
public:
    void Init(const Ref<EquipFavoInfo>& set, const List<Ref<InventoryInfo>>& inv, EEquipKind kind);
    Ref<EquipFavoInfo> Data() const { return m_sData; }

protected:
    void OnWake() override;

private:
    List<Handle<SceneObject>> m_trRoot;
    Handle<Label> m_sName;
    Handle<Label> m_sTotalPower;
    Handle<SceneObject> m_sTotalPowerRoot;
    List<Handle<ItemDetailEquipmentMini>> m_asEquipList;
    Ref<EquipFavoInfo> m_sData;
};

// The list of main or visual sets. Cursor, scrolling and selection live in EquipmentListBase, and
// this class adds what is needed to show the selected set. The inventory and the kind are members
// because ChangeItem takes no arguments and has to find them there.
class EquipmentFavList : public EquipmentListBase<EquipmentFavListItem> {
public:
    // Filling the rows follows the base class's order: PreInit, one GetObject per set, then
    // InitEnd. InitEnd can already reach ChangeItem through SetCursor, so the members that
    // ChangeItem reads have to be set before it is called.
    void Init(const List<Ref<EquipFavoInfo>>& list, List<Ref<InventoryInfo>> inv, int max, EEquipKind kind);
    void UpdateInfo(const Ref<EquipFavoInfo>& info);

protected:
    // SetCursor calls this after it has updated the selection, so SelectObj() and SelectObjIndex()
    // hold the new values. SelectObj() can be null: pressing up or down on an empty list still
    // ends here, with index 0.
    void ChangeItem() override;

private:
    Handle<EquipmentFavDetail> m_sDetail;
    List<Ref<InventoryInfo>> m_sInventory;
    EEquipKind m_eKind = EEquipKind::eMAIN;
};

// One sub-equipment set in the list.
class EquipmentFavListItemSub : public Component {
public:
    void Init(const Ref<EquipFavoSubInfo>& set, const List<Ref<InventoryInfo>>& inv);
    Ref<EquipFavoSubInfo> Info() const { return m_sInfo; }

private:
    Handle<Label> m_sName;
    Handle<Label> m_sTotalPower;
    Handle<Label> m_sRegisterCount;
    Ref<EquipFavoSubInfo> m_sInfo;
};

// The slots of the selected sub-equipment set. Their number is not fixed as for a main set, hence
// the row prefab, the grid and the scroll view in place of a ready list of tiles.
class EquipmentFavDetailSub : public Component {
public:
    void Init(const Ref<EquipFavoSubInfo>& set, const List<Ref<InventoryInfo>>& inv, int max);
    Ref<EquipFavoSubInfo> Data() const { return m_sData; }
    // Hands out the component's own list by reference, so a caller must not keep it longer than
    // this component lives.
    const List<Handle<EquipmentSubListItem>>& Rows() const { return m_vSubEquipList; }

private:
    Handle<Label> m_sName;
    Handle<Label> m_sTotalPower;
    Handle<Grid> m_sGrid;
    Handle<ScrollView> m_sScrollView;
    Handle<EquipmentSubListItem> m_sPrefab;
    List<Handle<EquipmentSubListItem>> m_vSubEquipList;
    Ref<EquipFavoSubInfo> m_sData;
};

// The counterpart of EquipmentFavList for sub-equipment. It is a separate class because the sets
// have another type, EquipFavoSubInfo, and therefore need their own row and detail types.
class EquipmentFavListSub : public EquipmentListBase<EquipmentFavListItemSub> {
public:
    void Init(const List<Ref<EquipFavoSubInfo>>& list, List<Ref<InventoryInfo>> inv, int maxRegist, int maxEquip);

protected:
    void ChangeItem() override;

private:
    Handle<EquipmentFavDetailSub> m_sDetail;
    List<Ref<InventoryInfo>> m_sInventory;
    int m_iEnableEquipCount = 0;
};

// Renames a set. It sends the set's stored contents under the new name.
class EquipmentFavEditNameWindow : public Component {
public:
    static constexpr int kNameLength = 12;

    // The contents arrive in two forms, since a main or visual set is an EquipData and a
    // sub-equipment set is a list of SubEquip entries. The kind tells which of the two belongs to
    // the set being renamed.
    void Init(int charaDF, int no, const std::string& preEditName, Ref<EquipData> favEquip, List<Ref<SubEquip>> sub,
              EEquipKind kind, Callback<Ref<EquipFavoList>> onCloseEvent);
    void OnDecide();
    void OnClose();
    void OnCloseEnd();

protected:
    void OnWake() override;

private:
    void OnRenamed(Ref<PartyEquipFavoRegisterResponse> res);

    Handle<UITweenReset> m_sAnim;
    Handle<TextInput> m_sInput;
    Callback<Ref<EquipFavoList>> m_sOnCloseEvent;
    EEquipKind m_eSelectKind = EEquipKind::eMAIN;
    int m_iCharaDF = 0;
    int m_iFavoNo = 0;
    Ref<EquipData> m_vFavoEquip;
    List<Ref<SubEquip>> m_vSubEquip;
    Ref<EquipFavoList> m_sUpdateFavList;
};

class EquipmentFavorite : public Component {
public:
    // OnPopupResult receives just the pressed button and not the question it answers. This state
    // is what can tell an equip, a reset and a store apart, so it must match the popup that is
    // open.
    enum class EPopupState { eNONE, eEQUIP, eRESET, eREGIST };

    // EquipmentManager calls this immediately before it requests the sets, with the character then
    // on screen. Nothing is known about the sets at that point; they arrive with Init.
    void PreInit(const Ref<CharaDetail>& now);
    // Runs once the server has answered and the windows are coming in. EquipmentManager passes its
    // own inventory together with the container, followed by the items that came with the reply,
    // so an item found here need not lie in the character's own bag.
    void Init(Ref<CharaDetail> now, Ref<EquipFavoList> list, List<Ref<InventoryInfo>> inv, bool visualMode,
              EEquipKind kind, Callback<Ref<CharaDetail>> onUpdateEvent);
    void OnSwitchMode(Handle<::Toggle> toggle);
    void ChangeDispList();
    void FillEquipFavoList(Ref<EquipFavoList> list);
    void SwitchInit(int selectNo);
    void UpdateFavorite(Ref<EquipFavoList> list);

    void OnEquip();
    void OnRegist();
    void OnReset();
    void OnEditName();
    void OnPopupResult(EButtonKind result);

    EEquipKind Kind() const { return m_eSelectKind; }
    Ref<EquipFavoList> FavList() const { return m_sFavList; }
    // The set that the buttons act on.
    int SelectedNo() const;

private:
    // The selection has two typed getters because the two lists hold different set types. Which
    // one applies depends on m_eSelectKind.
    Ref<EquipFavoInfo> SelectedSet() const;
    Ref<EquipFavoSubInfo> SelectedSubSet() const;
    std::string SelectedName() const;
    List<Ref<InventoryInfo>> ConvertInventoryList() const;
    std::string Warnings(const List<Ref<InventoryInfo>>& items) const;
    void ShowPicture(const Ref<CharaDetail>& now);
    void Equip();
    void Regist();
    void Reset();
    void DispEquipResult(Ref<CharaDetail> data, bool warning);

    List<Handle<::Toggle>> m_vEquipKindToggle;
    Handle<Picture> m_txCharaPic;
    Handle<EquipmentFavDetail> m_sDetail;
    Handle<EquipmentFavDetailSub> m_sDetailSub;
    Handle<EquipmentFavList> m_sList;
    Handle<EquipmentFavListSub> m_sListSub;
    Handle<EquipmentFavEditNameWindow> m_sNameEdit;
    EPopupState m_ePopupState = EPopupState::eNONE;
    Ref<CharaDetail> m_sNowEquip;
    Ref<EquipFavoList> m_sFavList;
    List<Ref<InventoryInfo>> m_vInventory;
    EEquipKind m_eSelectKind = EEquipKind::eMAIN;
    // EquipmentManager binds this to EquipFavo, which takes over the character it is given,
    // refreshes the status, model and visual panels and then goes back to the worn equipment.
    Callback<Ref<CharaDetail>> m_sOnUpdateEvent;
};
