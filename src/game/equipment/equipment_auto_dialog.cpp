/*
 * Collects an equipment kind and a stat priority and asks the server for a matching set. Init sets
 * the toggles from its arguments and the saved priority, then opens the window; the toggle
 * handlers keep the two choices current. OnDecide sends them and closes the window without
 * waiting, and OnRecommended later passes the reply to the callback from Init.
 */
#include "game/equipment/equipment_auto_dialog.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/toggle.h"
#include "game/net/api/network_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(EquipmentAutoStatusPriorityToggle, Component, FIELDS(m_sToggle, m_eStatusPriority))
COMPONENT(EquipmentAutoDialog, UIWindowBase, FIELDS(m_vEquipKindToggle, m_vStatusPriorityButton),
          METHODS(OnChangeEquipKind, OnChangeStatusPriority, OnDecide))

void EquipmentAutoDialog::Init(Ref<CharaDetail> selectChara, EEquipKind currentTab, EquipmentAutoDecideEvent callback) {
    m_sDecideCallback = std::move(callback);
    m_sSelectChara = std::move(selectChara);
    m_eSelectEquipKind = currentTab;
    // A toggle's position in the list is its EEquipKind value, so the two orders must agree.
    // Notify::No keeps the handlers, and their sound, from running.
    for (int i = 0; i < m_vEquipKindToggle.Count(); ++i)
        m_vEquipKindToggle[i]->SetValue(i == static_cast<int>(currentTab), Notify::No);
    m_eSelectStatusPriority = static_cast<EquipStatusEnum>(
        Preferences::GetInt(cs_STATUS_PRIORITY_KEY, static_cast<int>(EquipStatusEnum::ATK)));
    for (const Handle<EquipmentAutoStatusPriorityToggle>& button : m_vStatusPriorityButton)
        button->Toggle()->SetValue(button->StatusPriority() == m_eSelectStatusPriority, Notify::No);
    Bringin();
}

void EquipmentAutoDialog::OnChangeEquipKind(Handle<::Toggle> toggle) {
    // A change to off is ignored, so just the toggle that went on sets the kind.
    if (!toggle->Value()) return;
    const int index = m_vEquipKindToggle.IndexOf(toggle);
    if (index < 0) return;
    m_eSelectEquipKind = static_cast<EEquipKind>(index);
    SystemSound::Play(SystemSound::kSwitch);
}

void EquipmentAutoDialog::OnChangeStatusPriority(EquipStatusEnum targetStatusPriority) {
    // The argument names a priority, not a toggle, so the new state is read from
    // Toggle::Current(). Without a current toggle the call counts as a choice.
    if (const Handle<::Toggle> changed = ::Toggle::Current(); changed && !changed->Value()) return;
    m_eSelectStatusPriority = targetStatusPriority;
    SystemSound::Play(SystemSound::kSwitch);
}

void EquipmentAutoDialog::OnDecide() {
    SystemSound::Play(SystemSound::kDecide);
    // The priority is remembered for the sub-equipment alone, though the request carries it for
    // any kind.
    if (m_eSelectEquipKind == EEquipKind::eSUB) {
        Preferences::SetInt(cs_STATUS_PRIORITY_KEY, static_cast<int>(m_eSelectStatusPriority));
        Preferences::Save();
    }
    NetworkManager::PartyEquipRecommend(m_sSelectChara->DF, static_cast<int>(m_eSelectEquipKind),
                                        static_cast<int>(m_eSelectStatusPriority),
                                        {this, &EquipmentAutoDialog::OnRecommended});
    OnClose();
}

void EquipmentAutoDialog::OnRecommended(Ref<EquipRecommendResponse> res) {
    if (res->ERR == 0 && res->API) m_sDecideCallback(res->API->CH, m_eSelectEquipKind);
}
