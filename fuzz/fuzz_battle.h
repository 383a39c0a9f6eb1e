// FuzzBattle: a battle for the fuzzers that play what a battle plays, in the booted game with the sample tables: one
// player's party of two against two enemies, on a stage of its own that Start makes and End takes away.
#pragma once

#include "engine/base/handle.h"

class Game_BattleArea_MultiPlay;

namespace FuzzBattle {

// The local player, whose battle it is.
inline constexpr int kPlayer = 1;
// The members' ids, as the battle's log and cinemas name them: the party's first and the first enemy.
inline constexpr int kFirstMember = kPlayer << 8;
inline constexpr int kFirstEnemy = (1 << 16) | (kPlayer << 8);

// A fresh room and battle each time, with every member standing on the new stage.
Handle<Game_BattleArea_MultiPlay> Start();
void End(Handle<Game_BattleArea_MultiPlay> stage);

}  // namespace FuzzBattle
