// PartyTopManager: the party menu. It hosts the party edit, battle item, training and equipment pages, fetches what
// each needs before it opens, keeps the history of the pages the player went through, and on the field brings the
// room's record of the party up to date whenever a page is left.
#pragma once

#include "engine/scene/component.h"
#include "game/party/party_mode.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class Label;
struct PartyMember;

class PartyTopManager : public Component {
public:
    void Init(Callback<> onClose, EPartyMode defaultMode);
    // Brings the room up to date, then fetches and opens the page of `mode`.
    void SetMode(EPartyMode mode);
    void RegistMode(EPartyMode mode);
    void OnBack();
    void OnRequest(EPartyMode next, int charaDF);
    void CopyMemberInfo();
    void UpdateMultiMember();

    const List<EPartyMode>& ModeTree() const { return m_vModeTree; }
    int TargetCharaDF() const { return m_iTargetCharaDF; }

protected:
    void OnDisable() override;

private:
    PartyEditRequest Request() { return {this, &PartyTopManager::OnRequest}; }
    void OpenEdit();
    void OpenItemSet();
    void OpenTraining();
    void OpenEquipment();

    Handle<Label> m_sTitle;
    SpawnPrefabData m_sPartyEdit;
    SpawnPrefabData m_sItemSet;
    SpawnPrefabData m_sTraining;
    SpawnPrefabData m_sEquipment;
    Handle<SceneObject> m_trDetailRoot;
    List<EPartyMode> m_vModeTree;
    Callback<> m_sOnClose;
    int m_iTargetCharaDF = 1;
    List<Ref<PartyMember>> m_vPrevMember;
};
