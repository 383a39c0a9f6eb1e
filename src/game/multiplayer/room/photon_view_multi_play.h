// PhotonView_MultiPlay: the room's one object, through which all its traffic passes.
#pragma once

#include "engine/scene/component.h"

class MultiPlay_CharaData;

class PhotonView_MultiPlay : public Component {
public:
    // While the room object exists.
    static bool IsEnabled();
    // The player's own synced record, or null.
    static Ref<MultiPlay_CharaData> CurrentCharaData();
    // Whether the player stands in a generated dungeon.
    static bool IsDungeon();
    // Has every enemy refresh its name label.
    static void EnemyInfoUpdate();
    // Has every room player refresh the name over its head, after a block or an unblock.
    static void UpdateFieldName();
};
