// The icons that say who may use an item ("UI/Equip/JobList"), which weapons a character may use
// ("UI/Equip/WeaponList"), and a weapon's kind and element ("UI/Equip/WeaponElementInfo").
#pragma once

#include "engine/scene/component.h"
#include "game/assets/master/master_chara.h"

class Grid;
class Sprite;
struct EquipData;

class EquipJobList : public Component {
public:
    // An empty list hides the component.
    void Init(const List<EJobKind>& jobList);

private:
    Handle<Sprite> m_sMarkPrefab;
    Handle<Grid> m_sGrid;
    List<Handle<Sprite>> m_vMarkList;
};

// The first sprite in the grid is the model for the others.
class EquipWeaponList : public Component {
public:
    void Init(const List<Ref<MasterChara::Wpn>>& wpn);
    void Init(ESubCategory categ);

private:
    void Show(const List<ESubCategory>& kinds);

    Handle<Grid> m_sGrid;
};

class EquipWeaponElementInfo : public Component {
public:
    // The weapon of one of the player's own sets.
    void Init(const Ref<EquipData>& equip);
    // Without a weapon the component is hidden.
    void Init(int weaponDF, int quality);

private:
    Handle<Sprite> m_sCategory;
    Handle<Sprite> m_sElement;
};
