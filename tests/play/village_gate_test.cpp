// The village's gate opens for a player who comes back from the village's picture only once it walks on into the gate,
// the way its avatar faces, whichever way the avatar's object itself stands turned.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "game/field/player/game_chara_ma_player.h"
#include "play/player.h"
#include "play/playground.h"

TEST(VillageGateTest, WalkingOnTheWayTheAvatarFacesOpensTheVillageWhereverItsObjectIsTurned) {
    Playground playground;
    Player player(playground);
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 seconds 4
                 tap 0,250
                 seconds 5
                 tap 0,250
                 seconds 5
                 tap 0,80
                 wait "村を出る"
                 tap AreaChange
                 gone "村を出る")");
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(avatar);
    // Back before the gate, facing it, while the field still holds everyone still. Its object stands turned away, as a
    // spawn point may turn it: the body, which faces the gate, is what the player sees and walks by.
    avatar->Object()->SetRotation(Math::FromEuler({0, 180, 0}));
    player.Do(R"(seconds 4
                 gone "村を出る" 0
                 drag 0,-150 0 200 2
                 wait "村を出る" 10)");
}
