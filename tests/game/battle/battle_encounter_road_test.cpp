// The encounter against the sandbox when the game server refuses the battle: the player stays in the field, and the
// enemy it ran into is taken for beaten, so that the refused start is not asked again at every step.
#include <gtest/gtest.h>

#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/road_fixture.h"

namespace {

class EncounterRoad : public RoadTest {};

TEST_F(EncounterRoad, ARefusedStartLeavesThePlayerInTheFieldAndTheEnemyBeaten) {
    Do("preference MapMulti 0");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->IsMoveOK() && !SyncData_MultiPlay::m_enemyList.empty() &&
                   SyncData_MultiPlay::m_enemyList.Values()[0]->EnemyMA;
        },
        "control in the field beside the shared jelly");
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_EnemyData> jelly = SyncData_MultiPlay::m_enemyList.Values()[0];
    const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
    Refuse("explore/field/battle/Start", "この敵とは戦えません");
    Game().WaitUntil(
        [&] {
            if (jelly->EnemyMA) jelly->EnemyMA->Object()->SetPosition(avatar->Position());
            return !SyncData_MultiPlay::m_battleList.empty();
        },
        "the encounter", 10);
    const Ref<MultiPlay_BattleData> battle = SyncData_MultiPlay::m_battleList.Values()[0];
    Game().WaitUntil([&] { return battle->IsFinish(); }, "the refusal", 10);
    EXPECT_TRUE(jelly->IsDead());
    Do("tap OK");
    for (int frame = 0; frame < 60; ++frame) {
        if (jelly->EnemyMA) jelly->EnemyMA->Object()->SetPosition(avatar->Position());
        Game().Step();
    }
    EXPECT_EQ(Requests("explore/field/battle/Start"), 1) << "the start is asked once";
    EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::MapArea);
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleDataFromChara(own));
}

}  // namespace
