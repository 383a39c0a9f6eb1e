// The gathering point that a spawner row of the field has made, found through the field's spawner manager.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "play/player.h"

// The point of the row at `pos`, once the manager has made it; the player's wait fails the test when it does not come.
inline Handle<Game_Item_PickUp_Base> PickupAt(Player& player, int pos) {
    Handle<Game_Item_PickUp_Base> found;
    player.WaitUntil(
        [&] {
            const Handle<Game_Spawner_Manager> manager = Game_Spawner_Manager::GetInst();
            const Ref<SpawnerData> row = manager ? manager->GetSpawnerDataFromPos(pos, true) : nullptr;
            const Handle<SceneObject> made = row && row->spawnScr ? row->spawnScr->GetSpawnedObj() : nullptr;
            found = made ? made->Get<Game_Item_PickUp_Base>() : nullptr;
            return static_cast<bool>(found);
        },
        "the gathering point");
    return found;
}
