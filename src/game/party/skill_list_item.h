// The rows of a character's skill lists: an equipped item with its skills and trait ("UI/Party/SkillListItem"), and one
// of the character's own skills ("UI/Party/SkillCharaListItem").
#pragma once

#include "engine/scene/component.h"
#include "game/assets/master/master_chara.h"
#include "game/core/util/util.h"

class Button;
class EquipSkillItem;
class EquipSkillList;
class Label;
class SkillMark;
class Sprite;
struct ActiveSkill;
struct CharaDetail;
struct InventoryInfo;

class SkillListItem : public Component {
public:
    // Also names the object by the item's genre, for sorting.
    void Init(Ref<InventoryInfo> inv);

protected:
    Ref<InventoryInfo> m_sInventory;

private:
    Handle<Sprite> m_sCategoryIcon;
    Handle<Label> m_sName;
    // What frames the skills, and what frames the trait.
    Handle<SceneObject> m_goNone;
    Handle<SceneObject> m_goNoneSpecial;
    Handle<EquipSkillList> m_sList;
    Handle<EquipSkillItem> m_sSpecialSkill;
    Handle<SkillMark> m_sSpecialSkillMark;
};

class SkillCharaListItem : public Component {
public:
    // The skills that get a row: those learnt and not replaced, and those still to come within the level cap.
    static List<Ref<MasterChara::Skill>> ListedSkills(const Ref<CharaDetail>& chara);

    // Also names the object by the unlock level, for sorting.
    void Init(const Ref<MasterChara::Skill>& skill, bool unlock);
    void OnDetail();

private:
    Handle<Label> m_sName;
    Handle<Button> m_sDetailButton;
    Handle<SceneObject> m_goLockRoot;
    Handle<Label> m_sLockLV;
    Ref<ActiveSkill> m_sMaster;
};

// Shows the first hidden row of the pool, or else a new copy of `prefab` in `table`.
template <class Row>
Handle<Row> TakeSkillRow(List<Handle<Row>>& pool, Handle<SceneObject> prefab, Handle<SceneObject> table) {
    Handle<Row> row = pool.Find([](const Handle<Row>& pooled) { return !pooled->Object()->IsActive(); });
    if (!row) {
        row = Util::InstantiateInChildren<Row>(prefab, table, false, false, true);
        pool.Add(row);
    }
    row->Object()->SetActive(true);
    return row;
}
