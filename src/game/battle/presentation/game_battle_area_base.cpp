#include "game/battle/presentation/game_battle_area_base.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/battle/presentation/battle_chara_data.h"

COMPONENT(Game_BattleArea_Base, System_Mover_Base)

// The stage is set up when the field shows it; the sky, the reactions and the turn bar are still to come.
void Game_BattleArea_Base::LoadObj() {
    Battle_Initialize();
}

void Game_BattleArea_Base::SetTimeScale(eTimeScaleKind kind, float scale) {
    NOT_BUILT();
}

void Game_BattleArea_Base::SetBackgroundObj(int id) {
    NOT_BUILT();
}

void Game_BattleArea_Base::SetDamage(BattleCharaData& damageMember, int damageValue, int elementID, bool weak,
                                     int result) {
    damageMember.life_Now = std::max(0, damageMember.life_Now - damageValue);
    NOT_BUILT();  // the number over the member
}

void Game_BattleArea_Base::ClearDamage() {
    NOT_BUILT();
}
