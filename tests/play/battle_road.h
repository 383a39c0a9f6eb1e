// A battle in the real game, as a player meets it on the lakeside: the local party's records from the party the game
// holds, with plain strengths so that a battle plays as its test means it to, and the encounter with the game server's
// start.
#pragma once

#include "engine/base/ref.h"

class MultiPlay_BattleData;
class MultiPlay_CharaData;
class Player;

namespace BattleRoad {

struct Strength {
    int hp = 900;
    int atk = 45;
    int def = 80;
};

Ref<MultiPlay_CharaData> LocalRecord(Strength strength = {});
// Until the stage has played its opening; `enemies` more of the drawn ones are added, up to that count.
Ref<MultiPlay_BattleData> Encounter(Player& player, Strength strength = {}, int enemies = 0);
// From a new player's first login to the lakeside, past the first lessons.
void EnterField(Player& player);
void BackInTheField(Player& player);

}  // namespace BattleRoad
