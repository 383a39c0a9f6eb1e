/*
 * Builds a small battle directly in the room's shared lists, then gives it a stage and one plain
 * object for each member. Start refills the lists before it makes the stage, and reads the members
 * back from them to attach their objects. End finds those objects through the same lists, so it
 * has to run before the next Start replaces them.
 */
#include "fuzz/fuzz_battle.h"

#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

namespace Store = SyncData_MultiPlay;

namespace FuzzBattle {
namespace {

constexpr int kMembers = 2;
constexpr int kEnemies = 2;
constexpr int kEnemyLevel = 10;

void SetUpTheRoom() {
    // Runs once per process: the tables and tutorial flags serve every later battle, while the
    // lists below are rebuilt for each.
    static const bool loaded = [] {
        MasterData::LoadFromFolder();
        TutorialManager::Instance()->SetAllFlag(true);
        return true;
    }();
    (void)loaded;
    // These lists are global and End leaves them filled, so what the last input did to its battle
    // would otherwise carry over.
    Store::m_charaList.Clear();
    Store::m_battleList.Clear();
    Store::m_playerID = kPlayer;
    const auto player = MakeRef<MultiPlay_CharaData>();
    player->SetID(kPlayer);
    for (int i = 0; i < kMembers; ++i) {
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetIndex(i);
        member->SetDF(1 + i);
        member->SetCharaID(1 + i);
        member->SetHPMax(500);
        member->SetHP(500);
        member->SetAtk(200);
        member->SetDef(60);
        member->SetWeaponKind(1);
        member->SetActiveSkillID(0, 1001);
        player->MemberList[i] = member;
    }
    // The DF given to member 0 above, 1 + 0 = 1; the two have to change together.
    player->SetLeaderDF(1);
    Store::m_charaList[kPlayer] = player;

    const auto battle = MakeRef<MultiPlay_BattleData>(kPlayer);
    battle->SetContinueLeft(3);
    Store::m_battleList[kPlayer] = battle;
    for (int index = 0; index < kEnemies; ++index) {
        battle->EnemyMemberList[index] = MakeRef<MultiPlay_EnemyMemberData>(1 + index, index, kEnemyLevel);
        // The first argument is the side: 1 here, 0 for the party below. Side 1, player 1 and
        // index 0 are the parts of kFirstEnemy, 65536 + 256 = 65792.
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, kPlayer, index));
    }
    const auto chara = MakeRef<MultiPlay_BattleCharaData>(kPlayer);
    chara->SetIsOwner(true);
    chara->SetBattleLogTurn(1);
    battle->CharaList[kPlayer] = chara;
    for (const auto& [slot, member] : player->MemberList)
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, kPlayer, member->Index()));
}

}  // namespace

Handle<Game_BattleArea_MultiPlay> Start() {
    SetUpTheRoom();
    const Handle<Game_BattleArea_MultiPlay> stage = SceneObject::Create("BattleArea")->Add<Game_BattleArea_MultiPlay>();
    stage->Battle_Initialize();
    stage->SetCharacterObj();
    for (const auto& [id, member] : Store::m_battleList.At(kPlayer)->MemberList) {
        member->BattleObject = SceneObject::Create("Body");
        member->IsInit = true;
    }
    return stage;
}

void End(Handle<Game_BattleArea_MultiPlay> stage) {
    // With no battle in the list there are no bodies to remove, but the stage is still destroyed.
    if (const Ref<MultiPlay_BattleData> battle = Store::m_battleList.At(kPlayer))
        for (const auto& [id, member] : battle->MemberList)
            if (member->BattleObject) Destroy(member->BattleObject);
    if (stage) Destroy(stage->Object());
}

}  // namespace FuzzBattle
