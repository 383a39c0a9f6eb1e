// EquipmentAutoDialog: asks which set the server should choose, the main set or the sub-equipment, and for the
// sub-equipment which stat to favour. The reply brings the character already wearing the chosen set.
#pragma once

#include "game/messages/party/party_equipment.h"
#include "game/ui/ui_window_base.h"

class Toggle;

class EquipmentAutoStatusPriorityToggle : public Component {
public:
    Handle<::Toggle> Toggle() const { return m_sToggle; }
    EquipStatusEnum StatusPriority() const { return m_eStatusPriority; }

private:
    Handle<::Toggle> m_sToggle;
    EquipStatusEnum m_eStatusPriority = EquipStatusEnum::NONE;
};

class EquipmentAutoDialog : public UIWindowBase {
public:
    using EquipmentAutoDecideEvent = Callback<Ref<CharaDetail>, EEquipKind>;
    static constexpr const char* cs_STATUS_PRIORITY_KEY = "AUTO_STATUS_PRIORITY";

    void Init(Ref<CharaDetail> selectChara, EEquipKind currentTab, EquipmentAutoDecideEvent callback);
    void OnChangeEquipKind(Handle<::Toggle> toggle);
    void OnChangeStatusPriority(EquipStatusEnum targetStatusPriority);
    void OnDecide();

    EEquipKind SelectEquipKind() const { return m_eSelectEquipKind; }
    EquipStatusEnum SelectStatusPriority() const { return m_eSelectStatusPriority; }

private:
    void OnRecommended(Ref<EquipRecommendResponse> res);

    List<Handle<::Toggle>> m_vEquipKindToggle;
    List<Handle<EquipmentAutoStatusPriorityToggle>> m_vStatusPriorityButton;
    Ref<CharaDetail> m_sSelectChara;
    EEquipKind m_eSelectEquipKind = EEquipKind::eMAIN;
    EquipStatusEnum m_eSelectStatusPriority = EquipStatusEnum::ATK;
    EquipmentAutoDecideEvent m_sDecideCallback;
};
