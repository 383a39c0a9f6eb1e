// BattleTest: the sample master tables and a room of players with parties, in which a battle against enemies of the
// enemy table is set up as the encounter sets it up, and computed as the room's master computes it.
#pragma once

#include <string>

#include "engine/base/random.h"
#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "support/game_fixture.h"

class MultiPlay_CharaMemberData;
class MultiPlay_EnemyMemberData;

struct BattleStats {
    int hp = 500;
    int atk = 200;
    int def = 60;
    int speed = 50;
    int dex = 100;
};

class BattleTest : public GameTest {
protected:
    using Stats = BattleStats;
    BattleTest();
    ~BattleTest() override;

    // A player in the room with `members` party members of the character table.
    void AddPlayer(int id, int members, Stats stats = {});
    Ref<MultiPlay_CharaMemberData> PartyMember(int player, int index) const;
    // A battle owned by the first player, with every player's party and enemies of these master ids.
    Ref<MultiPlay_BattleData> StartBattle(std::initializer_list<int> enemies, int level = 10);
    Ref<MultiPlay_EnemyMemberData> Enemy(int index) const;
    MultiPlay_BattleData::Member Member(int team, int id, int index) const;
    // Every present participant reports the current turn as played.
    void ReportTurnPlayed();
    // Builds turns until the battle ends or the limit is reached; the texts of all turns, one after the other.
    std::string PlayToEnd(BattleTurnBuilder& builder, int maxTurns = 200);

    Ref<MultiPlay_BattleData> m_battle;
};
