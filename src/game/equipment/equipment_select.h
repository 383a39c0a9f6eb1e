// The candidates for one slot of the equipment screen, three to a row, and the status panel beside them. Every tap
// tries an item on in a copy of the character (EditData), which the preview and the status panel show against what the
// character wears now. Nothing is sent until the screen's deciding button hands the copy on.
#pragma once

#include "game/equipment/equipment_window.h"
#include "game/items/item_kinds.h"
#include "game/net/schema/chara.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class EquipmentElementList;
class EquipmentModel;
class EquipmentParamList;
class EquipmentSkillList;
class EquipmentVisualSetting;
class EquipWeaponList;
class Grid;
class ItemBar;
class ItemDetailWindow;
class Label;
class SortBar;
struct MasterItem;
enum class ESortKind;
enum class EFilterKind;

// The status panel: level, stats or elements, usable weapons and skills.
class EquipmentStatus : public EquipmentBase {
public:
    enum class EInfoKind { eNORMAL, eELEMENT, eNUM };

    void Init();
    void Init(const Ref<CharaDetail>& chara);
    // Shows `equip` against the character of the last Init, and frames the skills of `select`.
    void Change(const Ref<CharaDetail>& equip, const Ref<InventoryInfo>& select);
    void SwitchInfoKind();
    void InitDisp();
    Handle<EquipmentSkillList> SkillList() const { return m_sSkillList; }

private:
    Handle<Label> m_sLevel;
    Handle<EquipWeaponList> m_sEnableWeapon;
    Handle<EquipmentParamList> m_sParam;
    Handle<EquipmentElementList> m_sElementParam;
    Handle<EquipmentSkillList> m_sSkillList;
    Handle<Label> m_sStatusKind;
    Ref<CharaDetail> m_sDetail;
    EInfoKind m_eInfoKind = EInfoKind::eNORMAL;
};

// One candidate.
class EquipmentSelectItem : public Component {
public:
    // Finds or makes the tile.
    void Init();
    // A piece that needs a higher level than `charaLevel` shows the level it needs; 0 asks for no level.
    void Init(const Ref<InventoryInfo>& inv, bool now, int charaLevel);
    void SetNowEquip(bool now);
    void SetSelect(bool select);
    int64_t ItemID() const;
    Handle<ItemBar> Bar() const { return m_sItemBar; }

private:
    Handle<SceneObject> m_goNowEquip;
    Handle<SceneObject> m_goLevelLimitRoot;
    Handle<Label> m_sLevelLimit;
    Handle<ItemBar> m_sItemBar;
    Ref<InventoryInfo> m_sInventory;
};

// One row of three candidates.
class EquipmentSelectGrid : public Component {
public:
    static constexpr int ciITEM_NUM = 3;

    void CreateList();
    void Init(const List<Ref<InventoryInfo>>& items, int64_t nowID, int charaLevel);
    void InitSelect(int64_t selectID, int64_t prevID);
    const List<Handle<EquipmentSelectItem>>& Cells() const { return m_vList; }

private:
    Handle<Grid> m_sGrid;
    Handle<SceneObject> m_goPrefab;
    List<Handle<EquipmentSelectItem>> m_vList;
};

class EquipmentSelect : public UIWrapListBase {
public:
    using Items = List<Ref<InventoryInfo>>;
    static constexpr const char* SORT_PREFIX = "EQUIP_SELECT";

    // `part` is an EEquipPart, or the sub slot's number from 1.
    void Init(EEquipKind kind, int part, const Ref<CharaDetail>& chara, const Ref<InventoryInfo>& select,
              const Items& enableList, const Items& equiped, bool visualMode);
    Ref<CharaDetail> EditData() const { return m_sEditData; }
    const Items& DispList() const { return m_vDispList; }

    bool CreatePrefab() override;
    void InitItem(int index, Handle<SceneObject> target) override;

    void OnSelectEquip(Handle<ItemBar> bar);
    void OnDetailItem(Handle<ItemBar> bar);
    void OnSortDecide();

    static ECategory GetSelectCategory(int part);

private:
    Ref<EquipData> GetEquipData() const;
    ESortKind GetDefaultSortKind() const;
    std::string GetSortPrefix() const;
    List<EFilterKind> Filters() const;
    List<ESortKind> Sorts() const;
    void LoadSort();
    void MakeDispList();
    int64_t SlotID() const;
    void InitEquipStatus(const Ref<InventoryInfo>& item);
    void TrySub(const Ref<InventoryInfo>& item);
    void TryMain(const Ref<InventoryInfo>& item);
    void MarkRows(int64_t selectID);

    Handle<SceneObject> m_trDetailRoot;
    Handle<EquipmentStatus> m_sStatus;
    Handle<EquipmentModel> m_sModel;
    Handle<EquipmentVisualSetting> m_sVisual;
    Handle<SortBar> m_sSortBar;

    Ref<InventoryInfo> m_sNowItem;
    Items m_vEnableList;
    Items m_vDispList;
    Items m_vEquiped;
    Ref<CharaDetail> m_sEditData;
    Ref<CharaDetail> m_sPrevData;
    int64_t m_iPrevInventoryID = 0;
    EEquipKind m_eKind = EEquipKind::eMAIN;
    int m_iPart = 0;
    ECategory m_eNowCategory = ECategory::eWEAPON;
    bool m_bVisualMode = false;
    Ref<MasterItem> m_sWeaponMaster;
    ESubCategory m_eWeaponKind = ESubCategory::eWEAPON_START;
};

class EquipSkillItem;
class EquipSkillList;
class SkillMark;

// An item's skills at its quality, and its trait ("UI/Equipment/SelectInfo").
class EquipmentSelectInfo : public Component {
public:
    // A null item hides it all.
    void Init(const Ref<InventoryInfo>& inv);

private:
    Handle<EquipSkillList> m_sSkillList;
    Handle<EquipSkillItem> m_sSpecialSkill;
    Handle<SceneObject> m_goSpecialSkillNone;
    Handle<SkillMark> m_sSpecialSkillMark;
};
