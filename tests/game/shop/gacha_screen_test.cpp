#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/shop/gacha/gacha_dir_manager.h"
#include "game/shop/gacha/shop_gacha_list.h"
#include "play/player.h"

namespace {

TEST(GachaScreen, ADrawKeepsTheGemCountsReadableAndItsPrizeTicksOnATap) {
    Player player;
    player.Do(R"(include steps/first_login.steps
                 tap メニュー
                 tap ガチャ
                 wait 錬金術師の装備ガチャ)");
    const Handle<Label> free = SceneObject::FindFirst<ShopGachaCallNum>()
                                   ->Object()
                                   ->FindDescendant("Free")
                                   ->FindDescendant("Value")
                                   ->Get<Label>();
    const Color resting = free->color;
    player.Do(R"(seconds 1
                 tap Prices/000
                 wait Dialog_Common01
                 tap OK
                 wait Result/Name
                 tap Result/Touch
                 wait 受け取り方法
                 seconds 1)");
    // A tap on the prize itself ticks its break-down, as one on the check does.
    const Handle<GachaReceiptItem> prize = SceneObject::FindFirst<GachaReceiptItem>();
    ASSERT_TRUE(prize);
    player.Do("tap 000/Tile");
    EXPECT_TRUE(prize->IsDisassemble());
    player.Do("tap 000/Tile");
    EXPECT_FALSE(prize->IsDisassemble());
    player.Do(R"(tap 受け取る
                 gone 受け取り方法
                 wait 1,450
                 seconds 2)");
    EXPECT_EQ(free->text, "1,450");
    EXPECT_EQ(free->color, resting);
}

}  // namespace
