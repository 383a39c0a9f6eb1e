/*
 * Builds a multiplayer battle in memory and plays it without a scene. AddPlayer puts parties into
 * the static lists of SyncData_MultiPlay, and StartBattle turns what is there into a battle, kept
 * both in m_battle and under its owner's id. Players therefore come first: one added after
 * StartBattle is not in that battle. Enemy, Member, ReportTurnPlayed and PlayToEnd go through
 * m_battle and need StartBattle before them.
 */
#include "battle_fixture.h"

#include "game/assets/master/master_data.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

BattleTest::BattleTest() {
    MasterData::LoadFromFolder();
    TutorialManager::Instance()->SetAllFlag(true);
    // The lists are static and outlive the fixture, so they are emptied here and again in the
    // destructor to keep players of one test out of the next.
    SyncData_MultiPlay::m_charaList.Clear();
    SyncData_MultiPlay::m_battleList.Clear();
}

BattleTest::~BattleTest() {
    SyncData_MultiPlay::m_charaList.Clear();
    SyncData_MultiPlay::m_battleList.Clear();
}

void BattleTest::AddPlayer(int id, int members, Stats stats) {
    const auto player = MakeRef<MultiPlay_CharaData>();
    player->SetID(id);
    for (int i = 0; i < members; ++i) {
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetIndex(i);
        member->SetDF(1 + i);
        member->SetCharaID(1 + i);
        member->SetName("メンバー" + std::to_string(id) + "-" + std::to_string(i));
        member->SetHPMax(stats.hp);
        member->SetHP(stats.hp);
        member->SetHPBefore(stats.hp);
        member->SetAtk(stats.atk + 10 * i);
        member->SetAtkOrigin(stats.atk + 10 * i);
        member->SetDef(stats.def);
        member->SetMagicDef(stats.def);
        member->SetDex(stats.dex);
        member->SetSkillAddition(10);
        // Speeds differ within a party and between neighbouring players: at the default 50, player
        // 1 has 51, 54, 57 and player 2 has 52, 55, 58. Ids three apart can tie, as player 4's
        // first member also has 54.
        member->SetActionSpeed(stats.speed + 3 * i + id);
        member->SetWeaponKind(1);
        member->SetActiveSkillID(0, 1001);
        player->MemberList[i] = member;
    }
    // DF 1 is the member at index 0, so a leader exists only if members is at least 1.
    player->SetLeaderDF(1);
    SyncData_MultiPlay::m_charaList[id] = player;
}

Ref<MultiPlay_CharaMemberData> BattleTest::PartyMember(int player, int index) const {
    return SyncData_MultiPlay::m_charaList.At(player)->MemberList.At(index);
}

Ref<MultiPlay_BattleData> BattleTest::StartBattle(std::initializer_list<int> enemies, int level) {
    // At least one player must be in the room, as the first key is taken unchecked.
    const int owner = SyncData_MultiPlay::m_charaList.Keys()[0];
    m_battle = MakeRef<MultiPlay_BattleData>(owner);
    m_battle->SetContinueLeft(3);
    SyncData_MultiPlay::m_battleList[owner] = m_battle;
    int index = 0;
    for (const int df : enemies) {
        m_battle->EnemyMemberList[index] = MakeRef<MultiPlay_EnemyMemberData>(df, index, level);
        // Enemies are team 1 under the owner's id, party members team 0 under their own player's
        // id. The index is the place in the list, so {5, 5} gives two separate enemies, 0 and 1.
        m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, owner, index));
        ++index;
    }
    for (const auto& [id, player] : SyncData_MultiPlay::m_charaList) {
        const auto chara = MakeRef<MultiPlay_BattleCharaData>(id);
        chara->SetIsOwner(id == owner);
        chara->SetBattleLogTurn(1);
        m_battle->CharaList[id] = chara;
        for (const auto& [slot, member] : player->MemberList)
            m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, id, member->Index()));
    }
    return m_battle;
}

Ref<MultiPlay_EnemyMemberData> BattleTest::Enemy(int index) const {
    return m_battle->EnemyMemberList.At(index);
}

MultiPlay_BattleData::Member BattleTest::Member(int team, int id, int index) const {
    return m_battle->GetMemberData(team, id, index);
}

void BattleTest::ReportTurnPlayed() {
    for (const auto& [id, chara] : m_battle->CharaList) chara->SetBattleLogTurn(m_battle->BattleLogTurn());
}

std::string BattleTest::PlayToEnd(BattleTurnBuilder& builder, int maxTurns) {
    std::string all;
    for (int turn = 0; turn < maxTurns && !m_battle->IsFinish(); ++turn) {
        // Stopping here or at maxTurns returns the text so far, so a returned log alone does not
        // prove that the battle finished.
        if (!m_battle->IsNextTurn()) break;
        builder.BuildNextTurn(m_battle);
        all += "#" + std::to_string(m_battle->BattleLogTurn()) + "\n" + m_battle->BattleLogData();
        ReportTurnPlayed();
    }
    return all;
}
