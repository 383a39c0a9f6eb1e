// Replies that say yes but leave out what they answer: a rucksack summary without its inventory, a friend list without
// its list, where an item is found without the places, the quests under way without their list. Each opens nothing
// (or an empty list), keeps the player's state and hands the field back, and the next tap works.
#include <gmock/gmock.h>

#include "engine/base/message_pack.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_gate_map_gate_list.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/explore/fairy.h"
#include "game/messages/social/friends.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/quest.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

class NilReplies : public RoadTest {
protected:
    void EnterLakeside() {
        Do("preference CONTROLER 3");
        RoadTest::EnterLakeside();
    }
    template <class Reply>
    void AnswerWithout(std::string path) {
        Reply reply;
        reply.ERR = 0;
        Proxy().Spoil(std::move(path), FaultProxy::Answer(MessagePack::Encode(reply)));
    }
};

TEST_F(NilReplies, TheFieldMenuOpensNothingAndGivesTheFieldBack) {
    EnterLakeside();
    const Ref<InventoryList> carried = GameStateManager::Instance()->Inventory();
    const int items = carried->RCK.Count();
    ASSERT_GT(items, 0);

    AnswerWithout<ResponseDataCommon>("inventory/Summary");
    Do("tap メニュー\nseconds 1\ntap リュック\nseconds 2");
    EXPECT_EQ(Requests("inventory/Summary"), 1);
    EXPECT_FALSE(Game_UI_Common::Inventory()->IsActive());
    ASSERT_TRUE(GameStateManager::Instance()->Inventory()) << "the player's items are kept";
    EXPECT_EQ(GameStateManager::Instance()->Inventory()->RCK.Count(), items);
    WaitForControl();

    // The menu stays open over the field.
    const int lists = Requests("friend/Info");
    AnswerWithout<FriendInfoResponse>("friend/Info");
    Do("tap フレンド\nseconds 2");
    EXPECT_EQ(Requests("friend/Info"), lists + 1);
    Do("gone UI_FriendList_Root");
    WaitForControl();

    Do("tap リュック");
    Game().WaitUntil([] { return Game_UI_Common::Inventory()->IsActive(); }, "the rucksack");
}

TEST_F(NilReplies, TheHudsQuestButtonRefusedOrWithoutAListLeavesTheFieldFree) {
    EnterLakeside();
    Refuse("quest2/Summary", "今は見られません。");
    Do("tap QuestButton\nwait 今は見られません。\ntap OK\nseconds 1");
    EXPECT_FALSE(UiDriver::IsShown("受注中のクエスト"));
    WaitForControl();

    AnswerWithout<QuestSummaryResponse>("quest2/Summary");
    Do("tap QuestButton\nwait 受注しているクエストがありません\ntap OK\ngone 受注しているクエストがありません");
    WaitForControl();
}

TEST_F(NilReplies, TheGateListsItemTellsNothingAndTheNextTapWorks) {
    EnterLakeside();
    Do("tap GateMapButton\nwait アカデミーへ戻る\ntap area001/Head/Detail\nwait エリア情報\nseconds 1");
    AnswerWithout<FairyItemResponse>("fairy/Item");
    Do("tap Items/View/Rows/000/Item_Bar/Touch\nseconds 2");
    EXPECT_EQ(Requests("fairy/Item"), 1);
    Do("gone 入手方法");
    EXPECT_FALSE(Game_UI_GateMap_GateList::Instance()->IsItemDetail());
    Do("tap Items/View/Rows/000/Item_Bar/Touch\nwait 入手方法");
    EXPECT_TRUE(Game_UI_GateMap_GateList::Instance()->IsItemDetail());
    Do("tap HowtoGet/Close\ngone 入手方法\nseconds 1");
    EXPECT_FALSE(Game_UI_GateMap_GateList::Instance()->IsItemDetail());
}

}  // namespace
