/*
 * Declares the multiplayer scenes' manager as a component based on Game_Manager.
 */
#include "game/multiplayer/room/multi_play_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(MultiPlay_Manager, Game_Manager)
