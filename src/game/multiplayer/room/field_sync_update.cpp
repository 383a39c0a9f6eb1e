// The room object's per-frame runs of field enemies, gimmicks and effects: the objects that stand for the records are
// made, shown, hidden and destroyed; the owner of a shared enemy runs it and the others follow; the master hands on
// the enemies of players who left.
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "game/assets/master/master_enemy.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_manager.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

namespace Store = SyncData_MultiPlay;

constexpr float kDefaultCulling = 20.0f;

bool DateFits(int date, bool dungeon) {
    return PhotonView_MultiPlay::IsSameDate(date) || dungeon || !Game_Manager::IsFairyArea();
}

// The first active player on the enemy's floor takes it; with nobody there it dies.
void HandOn(MultiPlay_EnemyData& enemy) {
    if (const Ref<MultiPlay_CharaData> owner = PhotonView_MultiPlay::GetCharaDataFromID(enemy.OwnerPlayer());
        owner && owner->IsActive())
        return;
    for (const auto& [key, chara] : PhotonView_MultiPlay::CharaList()) {
        if (chara && chara->IsActive() && chara->IsSameArea(enemy.DungeonID(), enemy.FloorID())) {
            enemy.SetOwnerPlayer(key);
            return;
        }
    }
    enemy.SetIsDead(true);
}

}  // namespace

void PhotonView_MultiPlay::UpdateEnemy() {
    if (m_enemyUpdate != 0) return;
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    for (const Ref<MultiPlay_EnemyData>& enemy : Store::m_enemyList.Values()) {
        if (!enemy) continue;
        // The battle look-up is made anew each frame, so that a finished battle lets the enemy go.
        enemy->InitBattleDataTemp();
        // The game server puts an advent boss in the field only of a player on its quest, so that a boss felled in
        // the room would stay dead for good for the next player to take the quest, whose own boss the room's copy
        // overrides. Once everyone has heard that it fell, the room forgets it, and the next player's stands anew.
        if (enemy->IsDead() && !enemy->HasDirtyKey() && enemy->m_EnemyInfo && enemy->m_EnemyInfo->IsAdventBattle()) {
            enemy->DestroyAvatar();
            Store::m_enemyList.Remove(enemy->ID());
            continue;
        }
        const bool shown = IsSameArea(enemy->DungeonID(), enemy->FloorID()) && enemy->IsActive() &&
                           DateFits(enemy->Date(), own && own->IsDungeon());
        if (!shown) {
            enemy->DestroyAvatar();
            if (enemy->IsActive() && enemy->OwnerPlayer() == PlayerID() && own &&
                !own->IsSameArea(enemy->DungeonID(), enemy->FloorID()))
                enemy->SetIsDead(true);
            continue;
        }
        if (IsMasterClient()) HandOn(*enemy);
        if (!enemy->EnemyMA) {
            if (!field || !field->GetFieldRootTransform(eAreaKind::MapArea)) return;
            if (!enemy->CreateEnemy() || !enemy->EnemyMA) continue;
        }
        const Handle<Game_Enemy_MA_MultiPlay> avatar = enemy->EnemyMA;
        avatar->SetActive_Battle(enemy->IsDisp());
        avatar->UpdateInfo(*enemy);
        avatar->SetDrawEnable(enemy->IsDraw());
        if (enemy->OwnerPlayer() == PlayerID())
            avatar->UpdateFromAI(*enemy);
        else
            avatar->UpdateFromSync(*enemy);
    }
}

void PhotonView_MultiPlay::UpdateEnemyLocal() {
    if (m_enemyUpdate != 0) return;
    const Handle<Game_Manager> manager = Game_Manager::GetInst();
    const bool tutorialDone = Tutorial::IsDone(eTutorial::Main04_Battle011);
    const bool still =
        !manager || (!manager->IsMoveOK() && tutorialDone) || manager->GetNowAreaKind() != eAreaKind::MapArea;
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    const auto makeAvatar = [this](MultiPlay_EnemyData& enemy) {
        if (enemy.EnemyMA || m_spawnEnmNow >= m_spawnEnmMax) return;
        if (enemy.CreateEnemy()) ++m_spawnEnmNow;
    };
    for (const Ref<MultiPlay_EnemyData>& enemy : Store::m_enemyLocalList.Values()) {
        if (!enemy) continue;
        enemy->InitBattleDataTemp();
        if (!still && enemy->IsDead()) {
            enemy->DestroyAvatar();
            const float culling = enemy->m_EnemyInfo && enemy->m_EnemyInfo->fCullingSide > 0
                                      ? enemy->m_EnemyInfo->fCullingSide
                                      : kDefaultCulling;
            const bool near = own && glm::distance(own->Position(), enemy->Position()) < culling;
            if ((tutorialDone && near) || !enemy->IsSpawnOK()) continue;
            enemy->SetIsDead(false);
        }
        if (!enemy->IsActive()) {
            enemy->DestroyAvatar();
            continue;
        }
        makeAvatar(*enemy);
        if (!enemy->EnemyMA) continue;
        const Handle<Game_Enemy_MA_MultiPlay> avatar = enemy->EnemyMA;
        avatar->SetActive_Battle(enemy->IsDisp());
        avatar->UpdateInfo(*enemy);
        avatar->SetDrawEnable(enemy->IsDraw());
        if (still) {
            enemy->SetIsDraw(avatar->IsDrawOK(false));
            avatar->LoseTrackOfBattler(*enemy);
        } else {
            avatar->UpdateFromAI(*enemy);
        }
    }
    m_spawnEnmNow = 0;
}

void PhotonView_MultiPlay::UpdateGimmick() {
    GimmickReserveProc();
    const float delta = Time::Delta();
    m_gimmickRemoveCheckTime += delta;
    if (m_gimmickRemoveCheckTime > m_gimmickRemoveChackTimeMax) {
        m_gimmickRemoveCheckTime = 0;
        GimmickRemoveCheck();
    }
    if (m_gimmickUpdate != 0) {
        for (const Ref<MultiPlay_GimmickData>& gimmick : Store::m_gimmickList.Values())
            if (gimmick) gimmick->AddExecTime(delta);
        return;
    }
    const Ref<MultiPlay_CharaData> own = CurrentCharaData();
    for (const Ref<MultiPlay_GimmickData>& gimmick : Store::m_gimmickList.Values()) {
        if (!gimmick || !gimmick->IsEnableData()) continue;
        gimmick->AddExecTime(delta);
        const bool shown =
            IsSameAreaGimmick(*gimmick) && gimmick->IsEnable() && DateFits(gimmick->Date(), own && own->IsDungeon());
        if (!shown) {
            gimmick->DestroySpawner();
            gimmick->IsCreated = false;
            continue;
        }
        if (!gimmick->Spawner) {
            if (m_spawnGimNow >= m_spawnGimMax) continue;
            gimmick->CreateGimmick();
            if (gimmick->Spawner) ++m_spawnGimNow;
            continue;
        }
        if (gimmick->IsExec() && gimmick->Gimmick && !gimmick->Gimmick->IsExec()) {
            gimmick->Gimmick->ExecMulti(gimmick->IsPerform);
            gimmick->IsPerform = false;
        }
    }
    m_spawnGimNow = 0;
}

void PhotonView_MultiPlay::UpdateEffect() {
    m_effectRemoveCheckTime += Time::Delta();
    if (m_effectRemoveCheckTime > m_effectRemoveCheckTimeMax) {
        m_effectRemoveCheckTime = 0;
        CheckRemoveEffect();
    }
    for (const Ref<MultiPlay_FieldEffectData>& effect : Store::m_effectList.Values())
        if (effect && effect->IsEnableData()) effect->UpdateEffect();
}
