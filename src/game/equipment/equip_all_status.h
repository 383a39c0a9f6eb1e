// EquipAllStatus: the stats, skills and equipment marks of an item or a character, one below the other
// ("UI/Equip/AllStatus").
#pragma once

#include "engine/scene/component.h"

class EquipJobList;
class EquipParamList;
class EquipSkillList;
class EquipWeaponList;
class Label;
class TableLayout;

class EquipAllStatus : public Component {
public:
    // An item. Its trait is not shown.
    void Init(int df, int lv, int quality, int trt);
    // A character, without food bonuses.
    void Init(int df, int lv);

protected:
    void OnUpdate() override;

private:
    void ShowBlocks(bool character);

    Handle<Label> m_sStatusInfo;
    Handle<TableLayout> m_sTable;
    Handle<EquipSkillList> m_sSkill;
    Handle<EquipJobList> m_sJob;
    Handle<EquipWeaponList> m_sWeapon;
    Handle<EquipParamList> m_sParam;
    Handle<EquipParamList> m_sElement;
    Handle<SceneObject> m_sCharaSkill;
};
