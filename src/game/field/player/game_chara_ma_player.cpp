#include "game/field/player/game_chara_ma_player.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_MA_Player, Game_Chara_Base)

Handle<Game_Chara_MA_Player> Game_Chara_MA_Player::GetInst() {
    NOT_BUILT();
    return nullptr;
}
