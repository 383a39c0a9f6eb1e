/*
 * Waits on the room's first shared enemy: it is found once it has its field object, then put on
 * the avatar at each check until a condition holds, such as the turn bar showing.
 */
#include "support/road_fixture.h"

#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

Ref<MultiPlay_EnemyData> RoadTest::SharedEnemy(std::string_view what) {
    // Emptiness is tested first, as an empty list has no element 0 to read.
    Game().WaitUntil(
        [] { return !SyncData_MultiPlay::m_enemyList.empty() && SyncData_MultiPlay::m_enemyList.Values()[0]->EnemyMA; },
        what);
    return SyncData_MultiPlay::m_enemyList.Values()[0];
}

void RoadTest::MeetUntil(const Ref<MultiPlay_EnemyData>& enemy, const std::function<bool()>& done,
                         std::string_view what, float seconds) {
    // Looked up once, before the wait, so the player must already exist.
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    Game().WaitUntil(
        [&] {
            // Set again before each test of `done`, so an enemy that moves away is brought back.
            if (enemy->EnemyMA) enemy->EnemyMA->Object()->SetPosition(avatar->Position());
            return done();
        },
        what, seconds);
}

void RoadTest::MeetUntilTheTurnBar(const Ref<MultiPlay_EnemyData>& enemy, std::string_view what) {
    MeetUntil(
        enemy,
        [] {
            // Each link is tested before the next is read, so a missing HUD counts as not yet.
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            return hud && hud->m_turnManager && hud->m_turnManager->Object()->IsActiveInHierarchy();
        },
        what, 60);
}
