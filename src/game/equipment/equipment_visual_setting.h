// The switches that say which parts of the set worn for looks the character's model shows.
#pragma once

#include "game/equipment/equipment_window.h"

struct CharaDetail;

class EquipmentVisualItem : public Component {
public:
    bool IsVisual() const { return m_bIsVisual; }
    void SetIsVisual(bool visual);
    EEquipVisualPart Part() const { return m_ePart; }

private:
    EEquipVisualPart m_ePart{};
    Handle<SceneObject> m_sOn;
    Handle<SceneObject> m_sOff;
    bool m_bIsVisual = false;
};

class EquipmentVisualSetting : public EquipmentBase {
public:
    void Init(const Ref<CharaDetail>& target);

private:
    List<Handle<EquipmentVisualItem>> m_asSiwtch;
};
