/*
 * Plays the search effect and sound of an examined cover, then hides the cover and, in multiplay,
 * sends its enemy number to the room, so SetEnemyNo has to come before CheckEnd or the default 0
 * is sent.
 */
#include "game/field/population/game_gimmick_check_enemy.h"

#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_Gimmick_CheckEnemy, Game_Gimmick_Base,
          FIELDS(m_ePickUpKind, m_eEffectKind, m_trEffectRoot, m_eSound, m_fSoundDelay))

Vec3 Game_Gimmick_CheckEnemy::GetEffectPos() const {
    return m_trEffectRoot ? m_trEffectRoot->Position() : Object()->Position();
}

void Game_Gimmick_CheckEnemy::Check() {
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
        effects->MakeEffect(m_eEffectKind, GetEffectPos(), 0);
    // The default id is -1 and means silence; 0 and above are real sounds.
    if (static_cast<int>(m_eSound) >= 0)
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(m_eSound, m_fSoundDelay);
}

void Game_Gimmick_CheckEnemy::CheckEnd() {
    Object()->SetActive(false);
    if (PhotonView_MultiPlay::IsEnabled()) PhotonView_MultiPlay::Send_EnemyCheck(m_lEnemyNo);
}
