// What the actions send, and what their replies do to the player's state. The replies are scripted at the proxy.
#include <gmock/gmock.h>

#include "engine/base/json.h"
#include "engine/base/time.h"
#include "engine/device/notifications.h"
#include "engine/device/preferences.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_world.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/home/growth.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/alchemy_api.h"
#include "game/net/api/battle_api.h"
#include "game/net/api/dungeon_api.h"
#include "game/net/api/enhancement_api.h"
#include "game/net/api/field_api.h"
#include "game/net/api/growth_api.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/ranking_api.h"
#include "game/net/api/shop_api.h"
#include "game/net/api/social_api.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "sandbox/server/host.h"
#include "support/game_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

using Net = NetworkManager;
using Ids = List<int64_t>;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the list's order, so the comparisons below check where an item lies as well as whether it
// is there.
Ids IdsOf(const InventoryList::Items& items) {
    return items.Map([](const auto& item) { return item->ID; });
}

template <class T>
ResponseData<T> ReplyOf(T record) {
    // The inner braces fill the common part of the reply with success. The inventory parts stay
    // unset, and a test that needs one assigns it to the result afterwards.
    return {{.ERR = 0}, MakeRef(std::move(record))};
}

// A callback that keeps its reply.
template <class Reply>
MsgPackResponse<Reply> Keep(Ref<Reply>& kept) {
    // The variable is captured by reference and is filled when the reply arrives, so it has to
    // outlive the request. The tests declare it before the call and step the game, where needed,
    // before reading it.
    return Unowned([&kept](Ref<Reply> reply) { kept = reply; });
}

class Actions : public GameTest, protected ProxiedSandbox {
protected:
    Actions() {
        // EXPECT rather than ASSERT, because ASSERT returns from the function on failure, which a
        // constructor does not allow.
        EXPECT_TRUE(MasterData::LoadFromFolder());
        // With the tutorial completed the actions go to the server. Tests of replies made on the
        // device, or of bodies that name a tutorial, clear flags again themselves.
        Tutorials().SetAllFlag(true);
        Stock();
    }

    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }
    static InventoryList& Inventory() { return *State().Inventory(); }

    // Items 1 to 3 in the rucksack and 11 in the container, each with two uses left.
    static void Stock() {
        // Two uses tell wearing out from using up: the first use leaves the item with QUA 1, the
        // second removes it. New records are made on each call, so wear from an earlier case is
        // not carried over.
        const auto item = [](int64_t id) { return MakeRef(InventoryInfo{.ID = id, .QUA = 2}); };
        // Replaces the whole inventory. AllAndContainer lists the container first, so the full
        // stock reads 11, 1, 2, 3 in the expectations.
        State().SetInventory(MakeRef(InventoryList{.CON = {item(11)}, .RCK = {item(1), item(2), item(3)}}));
    }

    // Answers the request that `send` makes, and gives its path and its body, the latter as JSON.
    template <class Reply = ResponseDataCommon>
    std::string Exchange(const std::function<void()>& send, const Reply& reply = {.ERR = 0}) {
        // The answer is scripted before the request goes out, so that it is in place when the
        // request reaches the proxy.
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(reply)));
        send();
        // Checked right after the call, before any step: an action that answers on the device, or
        // makes no request, fails here. Such actions are therefore called directly in the tests,
        // not through Exchange.
        EXPECT_TRUE(Net::IsExec());
        // Steps the game until the request is over. The callers look at the player's state
        // straight after this.
        EXPECT_TRUE(StepUntil([] { return !Net::IsExec(); }));

        // The last exchange is the one just made; those of earlier calls in the same test are
        // still in the list.
        const FaultProxy::Exchange sent = m_proxy.Exchanges().back();
        const std::string body = sent.Request();
        // The 5 is the length of "/api/", so what stands before the action's own path, the host
        // included, is cut off.
        const std::string path = sent.path.substr(sent.path.find("/api/") + 5);
        // A request without a body gives the path alone, as "home/grow/Info" does, while a body
        // that is a MessagePack nil gives "home/shop/com/Info null". The two stay distinguishable.
        return body.empty() ? path : path + " " + Json::Write(MessagePack::Decode<Value>(body));
    }
};

// Bodies are arrays without field names, so a value in the wrong place would be read as another
// field. A list of records nests deeply: in [[[123]]] the outer array is the body, the next the
// list, and the innermost one record with a single field.
TEST_F(Actions, BodiesTravelInTheServersOrder) {
    // The order often differs from that of the parameters: FairyPick(2, 10, 0) sends [10,0,2], and
    // BattleFinish sends its second list before its first. Values can change too: the tool -7 of
    // SpotPick goes out as 0, and of {4, 150, 9} the 9 is not sent.
    const std::pair<std::function<void()>, const char*> cases[] = {
        // The login sends 1 where other requests send the client's version.
        {[] {
             // The id is 2^32 + 1 and is stored as text but sent as a number. Cut to 32 bits it
             // would arrive as 1.
             Preferences::SetString("USERID", "4294967297");
             Preferences::SetString("UUID", "u");
             Net::Login(nullptr);
         },
         R"(title/user/Login [4294967297,"u",1])"},
        {[] { Net::GetUserMapping("9", nullptr); }, R"(title/user/mapping/Info ["9",null,2,null,0])"},
        {[] {
             // Set in the case itself, so that the "u" in the expected body does not depend on the
             // cases that ran before.
             Preferences::SetString("UUID", "u");
             Net::SaveUserMapping("9", nullptr);
         },
         R"(title/user/mapping/Save ["9",null,2,"u",14])"},
        {[] {
             Preferences::SetString("UUID", "u");
             Net::AuthTicket(nullptr);
         },
         R"(auth/Orv ["","",2,"u",14])"},
        {[] { Net::InventorySummary(nullptr); },
         "home/inventory/Summary [[[11],[12],[13],[14],[15],[16],[17],[20],[21],[31],[32],[40],[50],[51],[52],[53],"
         "[54],[55]]]"},
        {[] { Net::InventoryDrop({}, nullptr); }, "home/inventory/Drop [[]]"},
        {[] { Net::ExpandStrage(false, nullptr); }, "com/container/Enlarge"},
        {[] { Net::PartyEquipChoose(3, nullptr, nullptr); }, "home/party/equip/Choose [3,null,null,null]"},
        {[] { Net::PartyVisualEquipChoose(3, nullptr, {1, 0}, nullptr); },
         "home/party/equip/Choose [3,null,null,[1,0]]"},
        {[] { Net::PartyFavoriteRegister(3, 2, "a", nullptr, {MakeRef(SubEquip{9, 1})}, 1, nullptr); },
         R"(home/party/equip/fav/Register [3,2,null,"a",[[9,1]],1])"},
        {[] { Net::FriendMute(123, nullptr); }, "com/friend/ignore/Add [[[123]]]"},
        {[] { Net::FriendRequest(123, nullptr); }, "com/friend/Apply [[[123]]]"},
        {[] { Net::FriendAccept(List<int64_t>{5, 3}, nullptr); }, "com/friend/Accept [[[5],[3]]]"},
        {[] { Net::SetProfileTitle(MakeRef(DegreeInfo{7, 2}), nullptr); }, "com/profile/Title [7,2]"},
        {[] { Net::ExecTakeover(42, "c", "m", nullptr); }, R"(com/profile/takeover/Takeover ["m",42,"c"])"},
        {[] { Net::HuntMemberChoose(5, 2, {MakeRef(FormationInfo{1, 10, 1})}, nullptr); },
         "com/hunt/member/Choose [5,[2,[[1,10,1]]]]"},
        {[] { Net::FairyPick(2, 10, 0, nullptr); }, "com/fairy/Pick [10,0,2]"},
        {[] { Net::RoomInfo(nullptr); }, "explore/room/Info [1]"},
        {[] { Net::SpotPick(5, -7, nullptr); }, "explore/field/spot/Pick [5,0]"},
        {[] { Net::ItemHeal(nullptr, nullptr); }, "explore/field/item/Heal [null]"},
        {[] {
             // One of the three lists is filled. The other two travel as null in their places, so
             // the positions stay the same.
             Net::DungeonFloorCreate(3, 2, MakeRef(FloorPosInfo{.SPT = {MakeRef(FloorPosInfo::PosCount{5, 2})}}),
                                     nullptr);
         },
         "explore/dungeon/floor/Create [3,2,[[[5,2]],null,null]]"},
        {[] { Net::BattleFinish(7, {100}, {3, -1}, 2, 1, nullptr, {4, 150, 9}, nullptr); },
         "explore/field/battle/Finish [7,[[3],[-1]],[[100]],2,1,null,[4,150]]"},
        {[] { Net::BattleFinish(7, {2}, {3}, 0, 0, nullptr, nullptr, nullptr); },
         "explore/field/battle/Finish [7,[[3]],[[2]],0,0,null,null]"},
        {[] { Net::OverwriteSummary(nullptr); }, "home/alchemy/overwrite/Summary [[[20],[32],[40],[31],[21]]]"},
        {[] { Net::OverwritePickTrait(1LL << 32, nullptr); }, "home/alchemy/overwrite/PickTrait [4294967296]"},
        {[] { Net::ForgeEnforce(7, {8, 9}, nullptr); }, "home/forge/Enforce [7,[[8],[9]],null]"},
        {[] { Net::RespireSummary(nullptr); }, "home/respire/Summary [[[11],[13]]]"},
        {[] { Net::ShopComInfo(nullptr); }, "home/shop/com/Info null"},
        {[] { Net::GrowInfo(nullptr); }, "home/grow/Info"},
        {[] { Net::RankingTopShow(12, Ranking::eRankingType::AdventBattle, nullptr, false, false); },
         "home/ranking/top/Show [3,12]"},
    };
    // The expected text starts with the path, so a mismatch names the action that caused it, and
    // EXPECT lets the remaining cases run.
    for (const auto& [send, expected] : cases) EXPECT_EQ(Exchange(send), expected);
}

// The creation sends 1 where other requests send the client's version, as the login does.
TEST_F(Actions, ANewUserIsCreatedWithTheAccountsVersion) {
    // Even a failed reply ends the request, and the body that was sent can be read all the same.
    const std::string sent = Exchange([] { Net::UserCreate("ミラ", eRaceKind::Human_Female, nullptr); }, {.ERR = 1});
    // The first value differs from run to run, so its form is matched: 32 lowercase hexadecimal
    // digits without hyphens. The third value is the 1 in question, and the request still ends in
    // 14. MatchesRegex has to match the whole text.
    EXPECT_THAT(sent, testing::MatchesRegex(R"(title/user/Create \["[0-9a-f]{32}",2,1,"ミラ",2,14\])"));
}

TEST_F(Actions, TheFieldHasItsOwnPathsAndNoContainer) {
    // The scene holds for the rest of the test. Achieving a quest and picking a trait change to
    // paths under explore/field, while the next three requests keep theirs under home.
    AssumeScene(eSystemMenuKind::Field);
    EXPECT_EQ(Exchange([] { Net::QuestAchieve(4, nullptr, true, true); }), "explore/field/quest2/Achieve [4]");
    EXPECT_EQ(Exchange([] { Net::AlchemyPickTrait(nullptr); }), "explore/field/alchemy/PickTrait");
    EXPECT_EQ(Exchange([] { Net::PartyEquipSubInfo(1, nullptr); }), "home/party/equip/sub/Info [1]");
    EXPECT_EQ(Exchange([] { Net::InventoryDispose({1}, nullptr); }), "home/inventory/Dispose [[[1]]]");
    EXPECT_EQ(Exchange([] { Net::ShopComBuy(4, 2, nullptr); }), "home/shop/com/Buy [4,2]");
    // Called directly, because Exchange expects a request. In the field nothing may be moved to or
    // from the container, so neither call sends one.
    Net::InventoryBring({11}, nullptr);
    Net::InventoryReposit({2}, nullptr);
    EXPECT_FALSE(Net::IsExec());
}

// In a shared dungeon every battle action, gathering, gimmick and item use goes to the dungeon's path, elsewhere to
// the field's.
TEST_F(Actions, BattleActionsInASharedDungeonTakeTheDungeonsPaths) {
    namespace Store = SyncData_MultiPlay;
    // Any id but 0 would do, since 0 is used below for a player outside a shared dungeon.
    constexpr int kDungeon = 10001;
    const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
    // m_playerID names the entry of m_charaList that is the player's own character. Once the
    // character and the dungeon are registered, the dungeon id set on `own` is what switches the
    // paths below.
    Store::m_charaList[1] = own;
    Store::m_playerID = 1;
    Store::m_dungeonList[kDungeon] = MakeRef<MultiPlay_DungeonData>(kDungeon);
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { Net::BattleFinish(7, {}, {}, 0, 0, nullptr, nullptr, nullptr); },
         "battle/Finish [7,[],[],0,0,null,null]"},
        {[] { Net::BattleEscape(7, {}, nullptr); }, "battle/Escape [7,[]]"},
        {[] { Net::BattleAnnihilated(7, {}, nullptr); }, "battle/Annihilated [7,[]]"},
        {[] { Net::BattleRevive(1, nullptr); }, "battle/Revive [1]"},
        {[] { Net::SpotPick(5, 0, nullptr); }, "spot/Pick [5,0]"},
        {[] { Net::GimmickActivate(4, 300, nullptr); }, "gimmick/Activate [4,300]"},
        {[] { Net::ItemHeal({7}, nullptr); }, "item/Heal [[[7]]]"},
        {[] { Net::ItemCure({7}, nullptr); }, "item/Cure [[[7]]]"},
        {[] { Net::ItemSprinkle({7}, nullptr); }, "item/Sprinkle [[[7]]]"},
    };
    // Each action is sent twice with the same arguments, so only the prefix may differ:
    // "battle/Revive [1]" is expected first under explore/field/ and then under explore/dungeon/.
    for (const auto& [send, expected] : cases) {
        own->SetDungeonID(0);
        EXPECT_EQ(Exchange(send), std::string("explore/field/") + expected);
        own->SetDungeonID(kDungeon);
        EXPECT_EQ(Exchange(send), std::string("explore/dungeon/") + expected);
    }
    // Starting and joining a battle are checked apart from the table, as their replies carry a
    // record here. Its lists are empty rather than null; an unset list would travel as nil.
    const ResponseData<BattleStart> start = ReplyOf(BattleStart{.ENM = List<Ref<BattleEnemyInfo>>::Empty(),
                                                                .PT = List<Ref<BattlePlayerInfo>>::Empty(),
                                                                .PT_ITEM = List<Ref<ManualItemInfo>>::Empty(),
                                                                .PT_AI = List<Ref<AIItemInfo>>::Empty()});
    const ResponseData<BattleJoin> join = ReplyOf(BattleJoin{.ENM = List<Ref<BattleEnemyInfo>>::Empty(),
                                                             .PT = List<Ref<BattlePlayerInfo>>::Empty(),
                                                             .PT_HOST = List<Ref<BattlePlayerInfo>>::Empty(),
                                                             .PT_ITEM = List<Ref<ManualItemInfo>>::Empty(),
                                                             .PT_AI = List<Ref<AIItemInfo>>::Empty()});
    for (const auto& [dungeon, path] : {std::pair{0, "explore/field/"}, std::pair{kDungeon, "explore/dungeon/"}}) {
        own->SetDungeonID(dungeon);
        EXPECT_EQ(Exchange([] { Net::BattleStart(7, nullptr); }, start), std::string(path) + "battle/Start [7]");
        // The battle's id is 2^33, which does not fit 32 bits, so the expected body also shows
        // that it is not cut.
        EXPECT_EQ(Exchange([] { Net::BattleJoin(int64_t{1} << 33, nullptr); }, join),
                  std::string(path) + "battle/Join [8589934592]");
    }
    // The character stays registered in a store outside the fixture, so it is taken out of the
    // dungeon again.
    own->SetDungeonID(0);
}

// The replies have no record of their own, which post-processing must bear.
TEST_F(Actions, WhatIsUsedUpLeavesTheInventoryOnlyOnSuccess) {
    // The second value is what is left after success, container first. Repeated and unknown ids do
    // no harm: dropping {1, 1, 99} removes 1 alone. Where an action has a target and a feed, as
    // OverwriteExecute(1, 2) does, the target 1 stays and the feed 2 goes. Confirming a synthesis
    // uses up nothing.
    const std::pair<std::function<void()>, Ids> cases[] = {
        {[] { Net::InventoryDrop({1, 1, 99}, nullptr); }, {11, 2, 3}},
        {[] { Net::InventoryDispose({11, 2}, nullptr); }, {1, 3}},
        {[] { Net::InventoryRestore({3}, nullptr); }, {11, 1, 2}},
        {[] { Net::QuestDeliver(1, {2, 3}, nullptr, false, false); }, {11, 1}},
        {[] { Net::GimmickActivate(1, 2, nullptr); }, {11, 1, 3}},
        {[] { Net::GimmickActivate(1, 1, nullptr); }, {11, 2, 3}},  // the first id too
        {[] { Net::ItemCure({2}, nullptr); }, {11, 1, 3}},
        {[] { Net::ItemSprinkle({3}, nullptr); }, {11, 1, 2}},
        {[] { Net::BattleFinish(1, {2}, {3}, 0, 0, nullptr, nullptr, nullptr); }, {11, 1, 3}},
        {[] { Net::BattleEscape(1, {2}, nullptr); }, {11, 1, 3}},
        {[] { Net::BattleRevive(11, nullptr); }, {11, 1, 2, 3}},
        {[] { Net::AlchemyConfirm(5, {1}, 0, nullptr); }, {11, 1, 2, 3}},
        {[] { Net::AlchemyAlter(5, {1, 11}, 3, nullptr); }, {2}},  // the extra item goes with the ingredients
        {[] { Net::ForgeEnforce(1, {2, 3}, nullptr); }, {11, 1}},
        {[] { Net::OverwriteExecute(1, 2, nullptr); }, {11, 1, 3}},
        {[] { Net::PotionApply(1, {2}, nullptr); }, {11, 1, 3}},
        {[] { Net::FoodApply(1, {2}, nullptr); }, {11, 1, 2, 3}},
        // A co-op synthesis uses up what the player put in, not what others did under the same ids.
        {[] {
             // The second slot belongs to another user, own + 1, and names id 3, which the
             // player's rucksack holds as well. Only slot 0 counts, so 2 goes and 3 stays.
             const int64_t own = GameStateManager::Instance()->iUserID;
             Net::FreeAlterExecute(1, 2, 3, 4, 50,
                                   {MakeRef(FreeAlterSlot{.SLOT = 0, .USR = own, .ID = 2}),
                                    MakeRef(FreeAlterSlot{.SLOT = 1, .USR = own + 1, .ID = 3})},
                                   nullptr);
         },
         {11, 1, 3}},
        // A summary without its inventory keeps the player's, rather than leaving none at all.
        {[] { Net::InventorySummary(nullptr); }, {11, 1, 2, 3}},
    };
    // Every case starts from a full stock and sends the same request twice, first failing and then
    // succeeding. The failure comes first because it has to leave the stock whole for the success.
    for (const auto& [send, left] : cases) {
        Stock();
        // The argument makes the failing request and also returns its path and body, which then
        // label the failures of this round.
        SCOPED_TRACE(Exchange(send, {.ERR = 1}));
        EXPECT_THAT(IdsOf(Inventory().AllAndContainer()), ElementsAre(11, 1, 2, 3));
        Exchange(send);
        EXPECT_EQ(IdsOf(Inventory().AllAndContainer()), left);
    }
}

// The steps build on each other: where an item lies and how many uses it has left come from the
// exchanges before. A step that is added or moved changes the later expectations.
TEST_F(Actions, ItemsAreMovedLockedWornOutAndEnhancedInPlace) {
    // Any id above 0 names a tool, the first one too.
    Exchange([] { Net::SpotPick(1, 1, nullptr); });
    // The second argument of SpotPick is the tool's id. Tool 1 had two uses and now has one.
    EXPECT_EQ(Inventory().Find(1, false)->QUA, 1);
    Exchange([] { Net::InventoryReposit({3, 99, 1, 3}, nullptr); });
    // Items join the end of the container in the order asked for. The unknown 99 and the second 3
    // are passed over, so {3, 99, 1, 3} adds 3 and then 1.
    EXPECT_THAT(IdsOf(Inventory().CON), ElementsAre(11, 3, 1));
    Exchange([] { Net::InventoryBring({11}, nullptr); });
    // 1 and 3 have left the rucksack, and 11 is added behind the 2 that remained.
    EXPECT_THAT(IdsOf(Inventory().RCK), ElementsAre(2, 11));

    // Item 3 lies in the container by now. The reference is held to the end of the test, so the
    // checks through it show that the same record is changed and not replaced by a new one.
    const Ref<InventoryInfo> stored = Inventory().Find(3, true);
    Exchange([] { Net::InventoryHold(3, nullptr); });
    EXPECT_EQ(stored->HLD, 1);
    Exchange([] { Net::InventoryUnhold(3, nullptr); });
    EXPECT_EQ(stored->HLD, 0);
    Exchange([] { Net::RespireFusion(3, {1}, nullptr); },
             ReplyOf(RespireResult{.GET = MakeRef(InventoryDetail{.QTY = 75, .TRT = 4})}));
    // Quantity and trait are taken from the reply's GET. The fed item 1 is used up by the same
    // exchange, which the list of ids further down shows.
    EXPECT_EQ(std::pair(stored->QTY, stored->TRT), std::pair(75, 4));

    // Tool 2 is used twice: the first pick takes it from 2 to 1, the second takes the last use and
    // removes it.
    Exchange([] { Net::SpotPick(1, 2, nullptr); });
    EXPECT_EQ(Inventory().Find(2, false)->QUA, 1);
    Exchange([] { Net::SpotPick(1, 2, nullptr); });
    // Item 1 was fed and item 2 worn out. What remains is 3 in the container and 11 in the
    // rucksack.
    EXPECT_THAT(IdsOf(Inventory().AllAndContainer()), ElementsAre(3, 11));

    // A trait overwritten from a feed: the target takes the trait of the reply.
    const auto overwritten = MakeRef<InventoryInfo>();
    // A separate record, as the server would send it. Its trait 9 has to reach the player's own
    // item, which has trait 4 from the fusion before.
    overwritten->ID = 3;
    overwritten->TRT = 9;
    Exchange([] { Net::OverwriteExecute(3, 11, nullptr); },
             ReplyOf(AlchemyOverwriteExecuteResult{.OVERWRITTEN = overwritten}));
    EXPECT_EQ(stored->TRT, 9);

    // A feed that is the target itself takes it away first, and nothing is enhanced.
    Exchange([] { Net::RespireFusion(3, {3}, nullptr); },
             ReplyOf(RespireResult{.GET = MakeRef(InventoryDetail{.QTY = 99, .TRT = 4})}));
    EXPECT_FALSE(Inventory().Find(3, true));
    // The item has left the inventory, but the reference held here keeps its record alive, so its
    // quantity can still be compared with the reply's 99.
    EXPECT_NE(stored->QTY, 99);
}

// A potion fed to a member of the player's party in a room raises the level that the room shows, that member's only.
TEST_F(Actions, APotionRaisesTheLevelThatTheRoomShows) {
    // This is the player's own character in the room; its MemberList is keyed by the members' DF.
    const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
    // Both members start at level 3, so a rise that reached the wrong one would show. The doubled
    // braces are fmt's escape, giving {"DF":10,"LV":3} for the first.
    for (const int df : {10, 11})
        own->MemberList[df] = MakeRef<MultiPlay_CharaMemberData>(fmt::format(R"({{"DF":{},"LV":3}})", df));
    SyncData_MultiPlay::m_charaList[1] = own;
    SyncData_MultiPlay::m_playerID = 1;
    const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", int64_t{5}}});
    SyncData_MultiPlay::m_enemyLocalList[5] = enemy;
    // Cleared beforehand, so that a true value after the exchange can only come from the potion.
    enemy->IsUpdateNameInfo = false;
    // The level comes from the reply, which names member 11 and level 7; it is not worked out from
    // the potion.
    const auto fed = ReplyOf(PotionResult{.CH = MakeRef(CharaDetail{.DF = 11, .STT = MakeRef(CharaStatus{.LV = 7})})});
    Exchange([] { Net::PotionApply(11, {2}, nullptr); }, fed);
    EXPECT_EQ(own->MemberList[10]->Level(), 3);
    EXPECT_EQ(own->MemberList[11]->Level(), 7);
    EXPECT_TRUE(enemy->IsUpdateNameInfo) << "the enemies' labels, which compare levels, are drawn again";
}

TEST_F(Actions, DishesStayUnlessTheMealWasEaten) {
    // 0 has to come first: it leaves all three items in the rucksack, so the second round can
    // start without a new stock and end with 3 - 1 = 2.
    for (const int eaten : {0, 1}) {
        Exchange([] { Net::FoodApply(1, {2}, nullptr); },
                 ReplyOf(FoodResult{.INFO = MakeRef(FoodResult::Result{eaten})}));
        EXPECT_EQ(Inventory().RCK.Count(), 3 - eaten);
    }
}

TEST_F(Actions, ListsOfThePlayerStateSurviveAReplyWithoutThem) {
    // Builds a quest of which only the number and the name matter here: the number decides which
    // entry a reply updates, the name shows which reply it came from.
    const auto quest = [](int df, Text name) {
        const auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->NAME = name;
        return detail;
    };
    const auto names = [] { return State().sQuestStatusList.Map([](const auto& held) { return held->NAME; }); };
    const auto summary = [] { Net::QuestSummary(nullptr, false, false); };

    // The summary fills the list with "a" and "b". The steps that follow are checked together at
    // the end, by the names and their order.
    Exchange(summary, ReplyOf(QuestSummary{{quest(1, "a"), quest(2, "b")}}));
    // Quest 1 is already held, so its entry is replaced where it stands: "a" becomes "c" and stays
    // in front.
    Exchange([] { Net::QuestShow(1, nullptr, false, false); }, ReplyOf(QuestShow{quest(1, "c")}));
    // Quest 3 is not held yet and is added at the end.
    Exchange([] { Net::QuestShow(3, nullptr, false, false); }, ReplyOf(QuestShow{quest(3, "d")}));
    // A success without a record changes nothing, here for a single quest and in the next line for
    // the summary.
    Exchange([] { Net::QuestShow(2, nullptr, false, false); });
    Exchange(summary);
    // Here the record is present but its list is null, which also keeps what the player has.
    Exchange(summary, ReplyOf(QuestSummary{}));
    EXPECT_THAT(names(), ElementsAre("c", "b", "d"));
    // An empty list is an answer of its own, unlike a null one: the player has no quests, and the
    // old ones are dropped.
    Exchange(summary, ReplyOf(QuestSummary{List<Ref<QuestDetail>>::Empty()}));
    EXPECT_THAT(names(), IsEmpty());

    Exchange([] { Net::FriendList(nullptr); }, ReplyOf(FriendList{.FRND = {MakeRef(FriendData{.UID = 8})}}));
    // The second reply has no record, so friend 8 from the first has to remain.
    Exchange([] { Net::FriendList(nullptr); });
    EXPECT_EQ(State().sFriend->FRND[0]->UID, 8);
}

TEST_F(Actions, ListsThatAreTakenOverWholeLoseTheirNilEntries) {
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = 5;
    quest->STT = static_cast<int>(EQuestSTT::Ordering);
    // The nil entry stands before the quest, so a search that starts at the front would meet it
    // first.
    Exchange([] { Net::QuestSummary(nullptr, false, false); }, ReplyOf(QuestSummary{{nullptr, quest}}));
    EXPECT_TRUE(State().IsQuestStatus(5, EQuestSTT::Ordering));

    // The container is null as a whole, and the rucksack has a nil entry before item 8, so both
    // kinds of nil are covered by one reply.
    const auto items = MakeRef(InventoryList{.CON = nullptr, .RCK = {nullptr, MakeRef(InventoryInfo{.ID = 8})}});
    // The unary plus turns the lambdas into plain function pointers. Without it each would have
    // its own type, and the braced list could not hold both.
    for (const auto send : {+[] { Net::InventorySummary(nullptr); }, +[] { Net::HomeEnter(nullptr); }}) {
        Stock();
        Exchange(send, {.ERR = 0, .INV = items});
        EXPECT_THAT(IdsOf(Inventory().RCK), ElementsAre(8));
        // Taking the inventory over whole includes its null container: item 11 from the stock is
        // gone, and no empty list is put in its place.
        EXPECT_TRUE(Inventory().CON.IsNull());
    }
}

TEST_F(Actions, EachActionDecidesWhatNewsFollowsIt) {
    // The last two tell whether the waiting notices and the achieved quests are shown.
    const std::tuple<std::function<void()>, bool, bool> cases[] = {
        {[] { Net::InventoryDispose({}, nullptr); }, true, true},
        {[] { Net::BattleEscape(1, {}, nullptr); }, true, true},
        {[] { Net::BattleFinish(1, {}, {}, 0, 0, nullptr, nullptr, nullptr); }, false, false},
        {[] { Net::InventoryDrop({}, nullptr); }, true, false},
        {[] { Net::ExpandStrage(true, nullptr); }, true, false},
        // A meal and potions leave the achieved quests to the training screen, after its presentation.
        {[] { Net::PotionApply(1, {}, nullptr); }, true, false},
        {[] { Net::FoodApply(1, {}, nullptr); }, true, false},
        {[] { Net::FoodInfo(1, nullptr); }, true, true},
        {[] { Net::ExceedApply(1, nullptr); }, true, false},
        // The talk leaves the notices, but the display of the achieved quests shows them when it ends.
        {[] { Net::QuestTalk(1, nullptr, false, true); }, true, true},
        {[] { Net::RankingSummary(nullptr, true, false); }, true, false},
        {[] { Net::InventoryHold(1, nullptr); }, false, false},
        {[] { Net::PresentReceive({}, nullptr); }, false, false},
        {[] { Net::HuntSummary(nullptr); }, false, false},
        {[] { Net::HuntStatus(nullptr); }, false, false},
        {[] { Net::HuntMemberChoose(1, 1, {}, nullptr); }, false, false},
        {[] { Net::HuntRecommend(1, 1, {}, nullptr); }, false, false},
        {[] { Net::HuntStart(1, 1, {}, 0, 0, 0, nullptr); }, false, false},
        {[] { Net::GachaLot(1, 1, nullptr); }, false, false},
        {[] { Net::AlchemyAlter(1, {}, 0, nullptr); }, false, false},
        {[] { Net::AlchemyConfirm(1, {}, 0, nullptr); }, false, false},
        {[] { Net::FieldEnter2(1, 1, nullptr); }, false, false},
        {[] { Net::SpotPick(1, 0, nullptr); }, false, false},
        {[] { Net::GimmickActivate(1, 0, nullptr); }, false, false},
    };
    // Each case starts with one waiting notice and one achieved quest, and showing them empties
    // their list. Dropping items, with true and false, thus has to clear the notices and leave the
    // quest waiting.
    for (const auto& [send, notices, quests] : cases) {
        State().vInformationList = {MakeRef(PopupInfo{.MSG = "news"})};
        State().sUpdateQuestList = {MakeRef<QuestDetail>()};
        // This makes the request as well as naming the case, so both lists are checked after the
        // reply has been handled.
        SCOPED_TRACE(Exchange(send));
        EXPECT_EQ(State().vInformationList.empty(), notices);
        EXPECT_EQ(State().sUpdateQuestList.empty(), quests);
    }
}

TEST_F(Actions, ARequestNamesTheTutorialItCompletesUntilItSucceeds) {
    // Taken from the tutorial's definition, whereas the numbers of the other two cases are written
    // out.
    const int manualItems = Tutorial::Define::GetDF(eTutorial::Main13_ManualItem);
    const std::tuple<eTutorial, int, std::function<void()>> cases[] = {
        {eTutorial::Main11_Quest, 24, [] { Net::QuestReceive(1001, nullptr, false, false); }},
        {eTutorial::Main06_Alter001, 18, [] { Net::AlchemyAlter(501, {1}, 0, nullptr); }},
        {eTutorial::Main13_ManualItem, manualItems, [] { Net::PartyItemChoose(MakeRef<PartyItemInfo>(), nullptr); }},
    };
    for (const auto& [kind, df, send] : cases) {
        // The fixture has set all flags; clearing this one makes its tutorial the one that the
        // request can complete.
        Tutorials().SetFlag(kind, false);
        // The failure must not set the flag, or the next request would no longer name the
        // tutorial.
        Exchange(send, {.ERR = 1});
        // Still open after the failure, so the body ends in the number, as in ",[24]]" for the
        // quest. This exchange succeeds and completes the tutorial.
        EXPECT_THAT(Exchange(send), testing::EndsWith(fmt::format(",[{}]]", df)));
        // The same action sent again has nothing left to complete and ends in null.
        EXPECT_THAT(Exchange(send), testing::EndsWith(",null]"));
    }
}

// The start of a quest that the player accepted is not presented again.
TEST_F(Actions, AnAcceptedQuestsStartIsNotPresented) {
    const auto accept = [] { Net::QuestReceive(1001, nullptr, false, false); };
    // A refused acceptance must not enter the quest in the ignore list, since its start has not
    // been dealt with yet.
    Exchange(accept, {.ERR = 1});
    EXPECT_FALSE(QuestAcheiveManager::IgnoreList().Contains(1001));
    Exchange(accept);
    EXPECT_TRUE(QuestAcheiveManager::IgnoreList().Contains(1001));
}

TEST_F(Actions, TheEarlyTutorialIsAnsweredOnTheDevice) {
    Tutorials().SetAllFlag(false);
    Ref<ExploreRoomCreateResponse> room;
    Ref<FieldEnter2Response> field;
    Ref<APISpotPickResponse> pick;
    Ref<ResponseDataCommon> left;
    // These calls are made in a row without stepping the game. The replies for the room, the spot
    // and the leaving are there on return, while the field's comes later and is waited for below.
    Net::RoomCreate("room", 99, Keep(room));
    Net::FieldEnter2(1, 1, Keep(field));
    Net::SpotPick(3, 0, Keep(pick));
    Net::RoomLeave(Keep(left));
    EXPECT_EQ(room->API->RID, 1);
    // The third spot gives its item twice, so the same id stands in the list two times.
    EXPECT_THAT(IdsOf(pick->INV_ADD->RCK), ElementsAre(3, 3));
    // The third spot's material, fifty of it, of a kind that the item table knows.
    const Ref<InventoryInfo> gathered = pick->INV_ADD->RCK[0];
    EXPECT_EQ(std::tuple(gathered->DF, gathered->QTY), std::tuple(10220001, 50));
    EXPECT_TRUE(MasterData::Item->Load(gathered->DF));
    EXPECT_EQ(pick->API->SPT_UP[0]->KILL, 1);

    Ref<GachaInfoResponse> catalogue;
    Ref<ShopGachaShowResponse> detail;
    Ref<ShopGachaLotResponse> draw;
    Net::GachaInfo(Keep(catalogue));
    Net::GachaShow(1, Keep(detail));
    Net::GachaLot(1, 1, Keep(draw));
    // The catalogue made on the device has to offer a sale that can be drawn from at once, or the
    // lesson could not go on.
    EXPECT_TRUE(catalogue->API->CTG[0]->LIST[0]->SELL[0]->IsEnableLottery());
    const Ref<ShopGachaLot::LotResult> prize = draw->API->LOT[0];
    // The three replies have to agree: the item that is drawn is the one that the detail view
    // lists.
    EXPECT_EQ(prize->DF, detail->API->PKU->ITM[0]->DF);
    EXPECT_EQ(std::tuple(prize->NO, prize->DF, prize->ID, prize->QTY), std::tuple(1, 20090001, int64_t{1}, 60));
    EXPECT_FALSE(prize->IsChara());
    // The material that the prize yields has to match the item table's own RSP entry for it.
    EXPECT_EQ(prize->MAT[0]->DF, MasterData::Item->Load(prize->DF)->RSP[0]->DF);

    // None of the calls above may have started a request.
    EXPECT_FALSE(Net::IsExec());
    // ASSERT, because the loop below reads the field's reply and would dereference null without
    // it.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(field); }));
    for (const auto& reply : List<Ref<ResponseDataCommon>>{room, field, pick, left, catalogue, detail, draw})
        EXPECT_EQ(reply->ERR, 0);
    // The spot's reply named item 3 twice in INV_ADD, yet the rucksack still holds the three
    // stocked items.
    EXPECT_THAT(IdsOf(Inventory().RCK), ElementsAre(1, 2, 3)) << "local replies are not merged";
}

// The tutorial's field is answered from its spawn list: each kind's spots are numbered from 1 in the order of the
// list's rows, which the tutorial's gathering goes by.
TEST_F(Actions, TheTutorialFieldsSpotsAreNumberedFromOneInTheOrderOfTheirRows) {
    // The assets come straight from the sandbox and not through the proxy, so loading them does
    // not count among the exchanges checked at the end.
    GameDefine::sASSET_URL = m_sandbox.Address() + sandbox::kAssetPath;
    AssetVersionChecker::Request();
    // The version check has to finish before the field is entered, as the spawn list is one of the
    // assets.
    ASSERT_TRUE(StepUntil(AssetVersionChecker::IsEnd));
    Tutorials().SetAllFlag(false);
    Ref<FieldEnter2Response> field;
    Net::FieldEnter2(1, 1, Keep(field));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(field); }));
    // With one spot alone the numbering could not show an order. The loop below passes on an empty
    // list, so pickups and enemies are required here; people are not.
    ASSERT_GT(field->API->SPT.Count(), 1);
    ASSERT_GT(field->API->ENS.Count(), 0);
    const auto numbers = [](const auto& spots) { return spots.Map([](const auto& spot) { return spot->NO; }); };
    // Each kind starts again from 1: entry 0 has the number 1, entry 1 the number 2, whatever the
    // other kinds hold.
    for (const List<int>& kind : {numbers(field->API->SPT), numbers(field->API->ENS), numbers(field->API->NPC)})
        for (int i = 0; i < kind.Count(); ++i) EXPECT_EQ(kind[i], i + 1);
    EXPECT_TRUE(field->API->GIM.IsNull());
    EXPECT_TRUE(m_proxy.Exchanges().empty()) << "the server is not asked";
}

TEST_F(Actions, SpotsLoseTheirHoursWhereTheyMakeNoSense) {
    // The enemy list has a nil entry in front, which the handling of the hours has to step over.
    // It is not removed, so the enemy is read at index 1.
    const FieldData spots{
        .SPT = {MakeRef<PickupSpot>()}, .ENS = {nullptr, MakeRef<EnemySpot>()}, .NPC = {MakeRef<NPCSpot>()}};
    // Per kind: shown at midnight, and shown in rain.
    const auto shown = [](const FieldData& data) {
        return fmt::format("{}{} {}{} {}{}", data.SPT[0]->OC_00, data.SPT[0]->WEA_RAI, data.ENS[1]->OC_00,
                           data.ENS[1]->WEA_RAI, data.NPC[0]->OC_00, data.NPC[0]->WEA_RAI);
    };

    Ref<FieldReloadResponse> field;
    Exchange([&] { Net::FieldReload(1, Keep(field), false, false); }, ReplyOf(spots));
    // Read in pairs for pickups, enemies and people: on the field the first two are shown neither
    // at midnight nor in rain, and the person is shown at midnight.
    EXPECT_EQ(shown(*field->API), "00 00 10");

    // The number must not be in the master data, as the first entry is meant to find no rows for
    // it.
    constexpr int kDungeon = 777;
    Ref<DungeonFieldDataResponse> floor;
    const auto enter = [&] { Net::DungeonFloorEnter(kDungeon, 1, Keep(floor)); };
    Exchange(enter, ReplyOf(DungeonFieldData{MakeRef(spots)}));
    // Without rows for the dungeon the spots keep their midnight hours, and the pickup its rain.
    EXPECT_EQ(shown(*floor->API->DGN), "11 10 10");

    // The same request and reply are used again after these two rows are added, so the change to
    // all zeros comes from the rows: a dungeon whose map has bParts set.
    MasterData::DungeonInfo->List.Add(MakeRef(DungeonInfo{.iDungeonId = kDungeon}));
    MasterData::MapInfo->List.Add(MakeRef(MapInfo{.iDungeonID = kDungeon, .bParts = true}));
    Exchange(enter, ReplyOf(DungeonFieldData{MakeRef(spots)}));
    EXPECT_EQ(shown(*floor->API->DGN), "00 00 00");
}

// Entering a map area and reloading its spots bring the whole inventory, which stands in for the player's own.
TEST_F(Actions, AMapAreasSpotsBringTheWholeInventoryOnSuccess) {
    const std::function<void()> sends[] = {[] { Net::FieldEnter2(5, 2, nullptr); },
                                           [] { Net::FieldReload(5, nullptr, false, false); }};
    // Three replies follow on one stock: a failure, which leaves it whole, a success with an
    // inventory, and a success without one.
    for (const auto& send : sends) {
        Stock();
        SCOPED_TRACE(Exchange(send, {.ERR = 1}));
        EXPECT_THAT(IdsOf(Inventory().AllAndContainer()), ElementsAre(11, 1, 2, 3));
        ResponseData<FieldData> reply = ReplyOf(FieldData{});
        // The reply's inventory holds 7 alone and no container, so a merge would leave 11, 1, 2
        // and 3 beside it.
        reply.INV = MakeRef(InventoryList{.RCK = {MakeRef(InventoryInfo{.ID = 7, .QUA = 1})}});
        Exchange(send, reply);
        EXPECT_THAT(IdsOf(Inventory().AllAndContainer()), ElementsAre(7)) << "taken over, not added to";
        // Unlike the inventory's summary, which keeps the player's items when it brings none, this
        // empties them, here the 7 of the reply before.
        Exchange(send, ReplyOf(FieldData{}));
        EXPECT_THAT(IdsOf(Inventory().AllAndContainer()), IsEmpty()) << "a reply without one leaves none";
    }
    // So do a dungeon floor's.
    const std::function<void()> floors[] = {[] { Net::DungeonFloorEnter(3, 1, nullptr); },
                                            [] { Net::DungeonFloorReload(3, 1, nullptr, false, false); }};
    for (const auto& send : floors) {
        Stock();
        ResponseData<DungeonFieldData> reply = ReplyOf(DungeonFieldData{});
        reply.INV = MakeRef(InventoryList{.RCK = {MakeRef(InventoryInfo{.ID = 7, .QUA = 1})}});
        // The floor's request is made inside the trace, so the inventory is already taken over in
        // the next line.
        SCOPED_TRACE(Exchange(send, reply));
        EXPECT_THAT(IdsOf(Inventory().AllAndContainer()), ElementsAre(7));
    }
}

// Until the tutorial's last battle its gathering is answered on the device, the first and third spots giving their
// item twice; the room is left on the device until the gacha's lesson, also after the field's.
TEST_F(Actions, TheTutorialGathersTwiceAtTheFirstAndThirdSpotAndLeavesTheRoomUntilTheGachasLesson) {
    Tutorials().SetAllFlag(false);
    for (const auto& [spot, count] : std::initializer_list<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 2}, {4, 1}}) {
        Ref<APISpotPickResponse> pick;
        Net::SpotPick(spot, 0, Keep(pick));
        // The reply is there without a step, as the device gives it during the call.
        ASSERT_TRUE(pick);
        // Each also passes on an empty list, so the count is checked separately.
        EXPECT_THAT(IdsOf(pick->INV_ADD->RCK), testing::Each(spot));
        EXPECT_EQ(pick->INV_ADD->RCK.Count(), count) << spot;
    }
    // Completes the battle that ends the gathering on the device. Leaving the room goes by a later
    // lesson and must still be answered locally.
    Tutorials().SetFlag(eTutorial::Main04_Battle011, true);
    Ref<ResponseDataCommon> left;
    Net::RoomLeave(Keep(left));
    EXPECT_TRUE(left);
    EXPECT_FALSE(Net::IsExec());
    Tutorials().SetFlag(eTutorial::Main07_Gacha001, true);
    // Exchange itself requires a request, so this shows the switch to the server once the gacha's
    // lesson is done.
    EXPECT_EQ(Exchange([] { Net::RoomLeave(nullptr); }), "explore/room/Leave");
}

TEST_F(Actions, ADisassemblyIsKeptUntilItSucceeds) {
    const auto send = [] { Net::GachaDisassemble(5, {MakeRef(GachaLotInfo{7, 2})}, nullptr); };
    Exchange(send, {.ERR = 1});
    // Reads the preferences back from storage, so the check covers what was saved and would
    // survive a restart, not just what is in memory.
    Preferences::Load();
    // The entry holds all that the request needs to be sent again: the gacha's DF and the lots,
    // here number 7 with item 2.
    EXPECT_EQ(Preferences::GetString("DISASSEMBLE_VALUE"), R"({"DF":5,"LOT":[{"NO":7,"ID":2}]})");
    Exchange(send);
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("DISASSEMBLE_VALUE"));
    // The disassembled lot names item 2, which leaves the rucksack once the request succeeds.
    EXPECT_THAT(IdsOf(Inventory().RCK), ElementsAre(1, 3));
}

TEST_F(Actions, AnExpeditionThatTakesItsTimeAnnouncesItsReturn) {
    // Set first, because the notification's text begins with the player's name.
    State().SetUserName("ミラ");
    // An expedition that returns at once has nothing to announce, although it is given the same
    // 3600 seconds. The single pending entry below has to come from the second one.
    Exchange([] { Net::HuntStart(5, 3, eHuntReturnType::Immediate, 1, 1, 3600, nullptr); });
    Exchange([] { Net::HuntStart(5, 2, eHuntReturnType::TimeElapsed, 0, 1, 3600, nullptr); });
    // ASSERT, as the next line reads the first entry.
    ASSERT_EQ(Notifications::Pending().size(), 1u);
    const Notifications::Notification& due = Notifications::Pending()[0];
    EXPECT_EQ(due.id, 2) << "the party's formation, not the target";
    EXPECT_EQ(due.title, "探索が終わった仲間がいます");
    EXPECT_EQ(due.text, "ミラたちが採取してきたアイテムを受け取りに行こう");
    // The clock runs on between the start and this check, so a few seconds of difference are
    // allowed.
    EXPECT_NEAR(due.dueUnixSeconds - Time::UnixSeconds(), 3600, 5);
    // Fetching the result of formation 2, here by breaking off, withdraws its notification. The
    // reference `due` points into the pending list and must not be used after this.
    Exchange([] { Net::HuntResult(2, eHuntReturnType::Retire, 0, nullptr); });
    EXPECT_TRUE(Notifications::Pending().empty());
}

}  // namespace
