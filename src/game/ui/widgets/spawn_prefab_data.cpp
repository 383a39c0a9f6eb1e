/*
 * Clones the template under its root, first filling in and keeping the HUD's root when none is
 * set.
 */
#include "game/ui/widgets/spawn_prefab_data.h"

#include "game/core/util/util.h"
#include "game/hud/game_ui_common.h"

void SpawnPrefabData::Create(bool active) {
    if (m_goInstance) return;
    if (!m_trRoot) m_trRoot = Game_UI_Common::Instance()->m_trCancelEnableRoot;
    m_goInstance = Util::InstantiateInChildren(m_goPrefab, m_trRoot, false, false, true);
    m_goInstance->SetActive(active);
}
