// A scenario's actors in the field around a battle: those that the scenario reserved for removal go once the battle
// area is left, and the others stay.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/field_npc_manager.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/game_enemy_adv.h"
#include "game/scripts/scenario/adv_script_base.h"
#include "play/battle_road.h"
#include "play/player.h"

namespace {

using namespace BattleRoad;

// Looks among the ADV kind only, by the number that stands second after the command: the row
// `eNPC_POP2 1 51 ...` makes the actor that Npc(51) finds.
Handle<Game_Gimmick_NPCBase> Npc(int number) {
    return FieldNPCManager::GetNPC(number, FieldNPCManager::eNPCKind::ADV);
}

TEST(ScenarioBattle, ReservedScenarioActorsGoOnceTheBattleAreaIsLeft) {
    Player player;
    EnterField(player);
    const Vec3 at = Game_Chara_MA_Player::GetInst()->Object()->Position() + Vec3(6, 0, 6);
    // Tabs separate a row's columns, so this one text fills three of them wherever {0} stands.
    const std::string near = fmt::format("{}\t{}\t{}", at.x, at.y, at.z);
    // 51 and 53 are reserved, and 52 is left out as the one to stay. No row here makes a 59, so
    // the last one tries a reservation without an actor.
    ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Reserve", fmt::format("eNPC_POP2\t1\t51\t3\t{0}\t0\t1\n"
                                                                                    "eNPC_POP2\t1\t52\t4\t{0}\t0\t1\n"
                                                                                    "eENEMY_POP2\t1\t53\t1\t{0}\t0\n"
                                                                                    "eRESERVE_BATTLE_DESTROY\t2\t51\n"
                                                                                    "eRESERVE_BATTLE_DESTROY\t3\t53\n"
                                                                                    "eRESERVE_BATTLE_DESTROY\t2\t59\n",
                                                                                    near)));
    player.WaitUntil([] { return ADVManager::Instance()->IsEnd(); }, "the scenario's end");
    ASSERT_TRUE(Npc(51) && Npc(52) && FieldADVEnemyManager::GetEnemy(53));
    // One entry for each reserving row, 59 included.
    EXPECT_EQ(Game_Manager::GetInst()->DestroyReserveList().size(), 3u);

    const Ref<MultiPlay_BattleData> battle = Encounter(player);
    // The waits below read this record, so the test cannot go on without it.
    ASSERT_TRUE(battle);
    EXPECT_TRUE(Npc(51) && FieldADVEnemyManager::GetEnemy(53)) << "they wait for the battle's end";
    player.WaitUntil([&] { return battle->IsFinish(); }, "the battle's end", 600);
    player.Do(R"(wait "戦闘を終える" 60
                 tap "戦闘を終える")");
    BackInTheField(player);
    // Gives the field some frames in which to remove the actors before they are looked up.
    player.StepSeconds(1);
    EXPECT_FALSE(Npc(51));
    EXPECT_FALSE(FieldADVEnemyManager::GetEnemy(53));
    EXPECT_TRUE(Npc(52)) << "one that was not reserved stays";
    // The entry for 59 must go as well, though it had no actor to remove.
    EXPECT_TRUE(Game_Manager::GetInst()->DestroyReserveList().empty());
}

// A battle that a scenario orders stops the avatar at once, as one met on the field does.
TEST(ScenarioBattle, ABattleThatAScenarioOrdersStopsTheAvatarAtOnce) {
    Player player;
    EnterField(player);
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    avatar->SetAutoMove(avatar->Object()->Position() + Vec3(4, 0, 4));
    // Without this wait the check below would also pass for an avatar that had never set out.
    player.WaitUntil([&] { return avatar->IsAutoMove(); }, "the avatar on its way", 5);
    // No frame is stepped between this call and the check, so the avatar must stop within
    // StartRoutine itself, not once the battle area is there.
    SceneObject::FindFirst<PhotonView_MultiPlay>()->StartRoutine(
        PhotonView_MultiPlay::BattleEncountLocal(0, 1, false, false, true));
    EXPECT_FALSE(avatar->IsAutoMove());
    // The stop alone could come from a routine that leads nowhere; this shows that the battle does
    // open.
    player.WaitUntil([] { return Game_Manager::GetInst()->GetNowAreaKind() == eAreaKind::BattleArea; },
                     "the scenario's battle");
}

}  // namespace
