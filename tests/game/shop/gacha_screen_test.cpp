#include <gmock/gmock.h>

#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/lookup.h"
#include "game/net/schema/inventory.h"
#include "game/shop/gacha/gacha_dir_single.h"
#include "game/shop/gacha/shop_gacha_list.h"
#include "game/shop/gacha/shop_menu_gacha.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/player.h"

namespace {

TEST(GachaScreen, ADrawKeepsTheGemCountsReadable) {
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
                 wait SingleReceive/Receive
                 tap SingleReceive/Receive
                 gone Single/Card
                 wait 1,450
                 seconds 2)");
    EXPECT_EQ(free->text, "1,450");
    EXPECT_EQ(free->color, resting);
}

// Before the gacha's lesson is done its list and page are canned. On a busy machine one frame can outlast their wait,
// and both then come before the menu is brought in: the page shows all the same, with the free pull.
TEST(GachaScreen, TheLessonsPageShowsWhenItCameInOneSlowFrame) {
    Player player;
    player.Do(R"(include steps/first_login.steps
                 tap メニュー
                 wait ガチャ)");
    TutorialManager::Instance()->SetFlag(eTutorial::Main07_Gacha001, false);
    player.Do("tap ガチャ");
    Frame::Step(ShopMenuGacha::kTutorialWaitSec * 1.5f);
    player.Do(R"(wait "はじめてのガチャ" 10
                 wait "無料" 10)");
}

// The lesson's free pull is drawn on the device, and its card shows the mace's stats at the level of the mace that the
// lesson books, as the rucksack then shows them.
TEST(GachaScreen, TheLessonsFreePullShowsTheMaceAtTheLevelOfTheOneItBooks) {
    Player player;
    player.Do(R"(include steps/first_login.steps
                 tap メニュー
                 wait ガチャ)");
    TutorialManager::Instance()->SetFlag(eTutorial::Main07_Gacha001, false);
    player.Do(R"(tap ガチャ
                 wait "無料" 10
                 seconds 1
                 tap Prices/000
                 wait SingleReceive/Receive 30
                 seconds 1)");
    const Ref<EquipParam> booked = FindRow(MasterData::Item, 20090001)->GetParam(InventoryInfo().STT->LV);
    ASSERT_TRUE(booked);
    std::vector<std::string> shown;
    for (const Handle<Label>& label : SceneObject::FindFirst<GachaDirSingle>()->Object()->GetAllInChildren<Label>())
        if (label->Object()->Name() == "Value") shown.push_back(label->text);
    EXPECT_THAT(shown, testing::IsSupersetOf({std::to_string(booked->SATK), std::to_string(booked->MATK)}));
}

}  // namespace
