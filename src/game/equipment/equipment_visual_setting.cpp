/*
 * Shows for each part whether its entry in the character's CD_V is above zero, by swapping an on
 * and an off object.
 */
#include "game/equipment/equipment_visual_setting.h"

#include "engine/scene/component_type.h"
#include "game/net/schema/chara.h"

COMPONENT(EquipmentVisualItem, Component, FIELDS(m_ePart, m_sOn, m_sOff))
COMPONENT(EquipmentVisualSetting, EquipmentBase, FIELDS(m_asSiwtch))

void EquipmentVisualItem::SetIsVisual(bool visual) {
    m_bIsVisual = visual;
    m_sOn->SetActive(visual);
    m_sOff->SetActive(!visual);
}

void EquipmentVisualSetting::Init(const Ref<CharaDetail>& target) {
    // A part without an entry falls back to 0 and shows as off.
    for (const Handle<EquipmentVisualItem>& toggle : m_asSiwtch)
        toggle->SetIsVisual(target->CD_V.At(static_cast<int>(toggle->Part()), 0) > 0);
}
