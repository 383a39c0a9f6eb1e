/*
 * Shows skills as list rows: a fill clears the list, takes one row per skill from GetObject and
 * calls Reposition last. EquipSkillList remembers the skills it was given so that Diff can compare
 * the next ones with them. EquipmentSpecialSkillList remembers nothing and works its rows out from
 * the inventory at each Init.
 */
#include "game/equipment/equip_skill_list.h"

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_skill.h"
#include "game/core/util/ui_define.h"
#include "game/items/row/item_marks.h"
#include "game/net/schema/chara.h"
#include "game/party/dialog_active_skill.h"

COMPONENT(EquipSkillItem, Component, FIELDS(m_txIcon, m_sSkillMark, m_sName, m_sDetailButton, m_goNone),
          METHODS(OnDetail))
COMPONENT(EquipSkillList, UIListView, FIELDS(m_goNoneText))
COMPONENT(EquipmentSpecialSkillList, UIListView, FIELDS(m_goNoneLabel))

namespace {

constexpr const char* kChangedColor = "[38FFCCFF]";

}  // namespace

void EquipSkillItem::Init(Ref<ActiveSkill> skill) {
    Object()->SetActive(true);
    m_sMaster = skill;
    const bool active = skill && skill->type == EBattleType::eACTIVESKILL;

    // Assigning the whole text also drops the colour tag that SetChangeColor may have put in
    // front.
    if (m_sName) m_sName->text = skill ? skill->name : Text();
    if (m_sDetailButton) m_sDetailButton->Object()->SetActive(active);
    if (m_txIcon) {
        m_txIcon->Object()->SetActive(active);
        if (active) m_txIcon->texture = Resources::Load<Texture>(UIDefine::GetActiveSkillIconPath(skill->iconPath));
    }
    if (m_sSkillMark) m_sSkillMark->Init(skill);
    if (m_goNone) m_goNone->SetActive(!skill);
}

void EquipSkillItem::OnDetail() {
    if (m_sMaster) DialogActiveSkill::CreateDialog(m_sMaster->id);
}

void EquipSkillItem::SetOnDetailEvent(Callback<Handle<EquipSkillItem>> onDetail) {
    if (m_sDetailButton) m_sDetailButton->onClick.Set({this, [this, onDetail] { onDetail(this); }});
}

void EquipSkillItem::SetOnDetailEventBelow(const Handle<SceneObject>& root,
                                           const Callback<Handle<EquipSkillItem>>& onDetail) {
    for (const Handle<EquipSkillItem>& row : root->GetAllInChildren<EquipSkillItem>(Inactive::Include))
        row->SetOnDetailEvent(onDetail);
}

// Writes the tag into the text itself, so it has to come after Init, and once per Init.
void EquipSkillItem::SetChangeColor() {
    m_sName->text.insert(0, kChangedColor);
}

void EquipSkillList::InitNone() {
    Show(nullptr);
}

void EquipSkillList::Init(List<Ref<ActiveSkill>> list) {
    m_vSkillList = std::move(list);
    Show(m_vSkillList);
}

void EquipSkillList::Diff(List<Ref<ActiveSkill>> list) {
    // The rows must exist first, because Get(i) below has to return the row that now holds
    // list[i].
    Show(list);
    if (list.empty()) return;
    for (int i = 0; i < list.Count(); ++i) {
        const Ref<ActiveSkill> before = m_vSkillList.At(i);
        // Skills are compared by position: ids 5, 7 followed by 7, 5 mark both rows. A null on
        // either side marks the row too.
        if (!before || !list[i] || before->id != list[i]->id) Get(i)->SetChangeColor();
    }
    m_vSkillList = std::move(list);
}

void EquipSkillList::Show(const List<Ref<ActiveSkill>>& list) {
    Clear();
    for (const Ref<ActiveSkill>& skill : list) GetObject()->Init(skill);
    if (m_goNoneText) m_goNoneText->SetActive(list.empty());
    Reposition();
}

void EquipmentSpecialSkillList::Init(const Ref<CharaDetail>& detail, const List<Ref<InventoryInfo>>& inv) {
    Clear();
    // Rows follow the order of inv, not of the equipment slots, and two worn items with the same
    // trait give two rows.
    for (const Ref<InventoryInfo>& item : inv)
        if (item->TRT > 0 && detail->EQU->IsEquiped(item->ID)) GetObject()->Init(FindSkill(item->TRT));
    m_goNoneLabel->SetActive(UseCount() == 0);
    Reposition();
}
