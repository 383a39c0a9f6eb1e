// The row of one skill ("UI/Equip/SkillItem"), and the lists of an item's skills ("UI/Equip/SkillList") and of the
// traits that a character wears ("UI/Equip/SpecialSkillList").
#pragma once

#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class Label;
class Picture;
class SkillMark;
struct ActiveSkill;
struct CharaDetail;
struct InventoryInfo;

// Only an active skill has an icon and a detail button.
class EquipSkillItem : public Component {
public:
    // Null shows an empty row.
    void Init(Ref<ActiveSkill> skill);
    Ref<ActiveSkill> Skill() const { return m_sMaster; }

    void OnDetail();
    // In place of whatever the detail button did.
    void SetOnDetailEvent(Callback<Handle<EquipSkillItem>> onDetail);
    // The same for every row at or below `root`, hidden ones too. A list's new rows are copies of its hidden first
    // one, whose button would still name that row, so a list is given this again once it shows its rows.
    static void SetOnDetailEventBelow(const Handle<SceneObject>& root,
                                      const Callback<Handle<EquipSkillItem>>& onDetail);
    // Marks the skill as changed, until the next Init.
    void SetChangeColor();

private:
    Handle<Picture> m_txIcon;
    Handle<SkillMark> m_sSkillMark;
    Handle<Label> m_sName;
    Handle<Button> m_sDetailButton;
    Handle<SceneObject> m_goNone;
    Ref<ActiveSkill> m_sMaster;
};

class EquipSkillList : public UIListViewBase<EquipSkillItem> {
public:
    void InitNone();
    void Init(List<Ref<ActiveSkill>> list);
    // Also marks the rows that differ from the list shown last. An empty list does not replace that one.
    void Diff(List<Ref<ActiveSkill>> list);

private:
    void Show(const List<Ref<ActiveSkill>>& list);

    Handle<SceneObject> m_goNoneText;
    List<Ref<ActiveSkill>> m_vSkillList;
};

class EquipmentSpecialSkillList : public UIListViewBase<EquipSkillItem> {
public:
    void Init(const Ref<CharaDetail>& detail, const List<Ref<InventoryInfo>>& inv);

private:
    Handle<SceneObject> m_goNoneLabel;
};
