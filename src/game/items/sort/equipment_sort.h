// EquipmentSort: a chooser of an order for equipment, with a multiple-choice filter for weapons
// ("UI/Item/EquipmentSort"). Its kinds are its own, not ESortKind's.
#pragma once

#include "engine/base/fields.h"
#include "game/ui/ui_window_base.h"

class Grid;
class Label;
class Sprite;
class Toggle;

class EquipmentSortListItem : public Component {
public:
    void Init(int kind, std::string name);
    int Kind() const { return m_iKind; }
    bool IsOn() const;
    void SetStatus(bool sw, bool notify);

private:
    Handle<Toggle> m_sToggle;
    Handle<Label> m_sName;
    int m_iKind = 0;
};

class EquipmentFilterListItem : public Component {
public:
    void Init(int category);
    int Category() const { return m_iCategory; }
    bool IsOn() const;
    void SetStatus(bool sw, bool notify);

private:
    Handle<Toggle> m_sToggle;
    Handle<Sprite> m_sCategoryIcon;
    int m_iCategory = 0;
};

class EquipmentSort : public UIWindowBase {
public:
    enum class ESortKind { eQUARITY, eLEVEL, eATK, eDEF, eDEF_MGC, eAGI, eNUM };

    // An entry's template and the grid that holds the entries.
    struct ObjectData {
        Handle<SceneObject> goPrefab;
        Handle<Grid> sGrid;
        FIELDS(goPrefab, sGrid)
    };

    // These open the form for armour and the one for weapons. Read the choice in `callback`.
    void Init(int sort, Callback<> callback);
    void Init(int sort, List<int> filter, Callback<> callback);

    int Sort() const { return m_iSort; }
    const List<int>& Filter() const { return m_viFilter; }

    void OnCloseEnd() override;

private:
    void Open(int sort, bool weapon, Callback<> callback);
    void Create();
    void InitSort(int sort);
    void InitFilter(const List<int>& list);
    void OnSortSelect(Handle<EquipmentSortListItem> item);
    void OnFilterSelect(Handle<EquipmentFilterListItem> item);

    Handle<SceneObject> m_goWeaponRoot;
    Handle<SceneObject> m_goArmorRoot;
    Handle<SceneObject> m_goWeaponSortRoot;
    Handle<SceneObject> m_goArmorSortRoot;
    ObjectData m_sSortData;
    ObjectData m_sFilterData;

    int m_iSort = 0;
    List<int> m_viFilter = List<int>::Empty();
    bool m_bCreate = false;
    Callback<> m_sExitCallback;
};

// Panels that build the same entries, with short labels, when they first appear ("UI/Item/EquipmentSortArmor" and
// "UI/Item/EquipmentSortWeapon"). Their owner reads the entries.
class EquipmentSortArmor : public Component {
public:
    void Init();

protected:
    void OnWake() override { Init(); }

private:
    EquipmentSort::ObjectData m_sSortData;
    bool m_bInit = false;
};

class EquipmentSortWeapon : public Component {
public:
    void Init();

protected:
    void OnWake() override { Init(); }

private:
    EquipmentSort::ObjectData m_sFilterData;
    EquipmentSort::ObjectData m_sSortData;
    bool m_bInit = false;
};
