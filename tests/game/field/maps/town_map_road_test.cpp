// The ferry village's picture against the sandbox: the artwork of the hour it was built at, the pause before it takes
// taps, and the way out, which a bag over its capacity bars unless the player goes to the academy instead.
#include <gtest/gtest.h>

#include "engine/base/message_pack.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/master/master_world.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/response.h"
#include "game/quests/quest_list_window.h"
#include "game/shop/shop_home_manager.h"
#include "game/ui/loading_manager.h"
#include "play/ui_driver.h"
#include "sandbox/server/store.h"
#include "support/road_fixture.h"

namespace {

constexpr int kTickets = 3;  // the collection tickets that special quests cost

using Step = Game_TownMap_Manager::eMainStep;

class TownMapRoad : public RoadTest {
protected:
    static Handle<Game_TownMap_Manager> Town() { return Game_TownMap_Manager::GetInst(); }
    static Step TownStep() { return Town() ? Town()->GetStep() : Step::Wait; }

    // Up the lakeside's path to the village's gate, and no further than its picture beginning to load.
    void ToTheGate() {
        Do("preference CONTROLER 3");
        EnterLakeside();
        Do("tap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80");
        Game().WaitUntil([] { return TownStep() > Step::Wait && TownStep() <= Step::LoadAsset_Wait; },
                         "the village loading");
    }

    void BackOnTheLakeside() {
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field->GetNowAreaKind() == eAreaKind::MapArea && field->IsMoveOK();
            },
            "the lakeside", 20);
    }

    static std::string Artwork() {
        std::string shown;
        for (const char* name : {"Day", "Evening", "Night"})
            if (const Handle<SceneObject> art = SceneObject::Find(name); art && art->IsActiveInHierarchy())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }

    // The rucksack holds `over` more items than it has room for (the container stays as it is).
    void RucksackOver(int over) {
        sandbox::Store store(m_folder.Path() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(std::stoll(Preferences::GetString("USERID", "0")));
        InventoryList::Have& rucksack = *account->inventory.INFO->RCK;
        rucksack.CNT = account->inventory.RCK.Count();
        rucksack.SZ = rucksack.CNT - over;
        store.SaveAccount(*account);
    }

    // The question, as a script quotes it.
    static constexpr const char* kFull =
        R"(荷物がいっぱいです。\nアカデミーに戻るか、コンテナを整理してください。\n\nアカデミーに戻りますか？)";
};

// 17:59 lies in the evening's two hours, 18:00 begins the night's; the picture keeps what it was built with.
TEST_F(TownMapRoad, ThePictureShowsTheHourItWasBuiltAtUntilItIsBuiltAgain) {
    ToTheGate();
    Game_Sunlight_TimeManager::SetDayTime(17.5f * 15);
    Do("wait 村を出る 10");
    ASSERT_EQ(Game_Sunlight_TimeManager::GetHour(), 17);
    EXPECT_EQ(Artwork(), "Evening");
    Game().WaitUntil([] { return Game_Sunlight_TimeManager::GetHour() == 18; }, "six in the evening", 10);
    EXPECT_EQ(Artwork(), "Evening") << "the hour went on while the picture stayed";

    Do("tap AreaChange\ngone 村を出る 5");
    BackOnTheLakeside();
    Do("tap 0,-200\nseconds 3\ntap 0,80\nwait 村を出る 10");
    ASSERT_LT(Game_Sunlight_TimeManager::GetHour(), 20);
    EXPECT_EQ(Artwork(), "Night");
    Game_Sunlight_TimeManager::SetDayTime(Game_Sunlight_TimeManager::s_dayTime_Default);
}

// The field starts the village's machine again as it switches to it, so the pause is timed from the last start of
// the wait for control.
TEST_F(TownMapRoad, TheSpotsWaitSevenTenthsOfASecondBeforeTheyTakeTaps) {
    ToTheGate();
    float waited = 0;
    int frames = 0;
    for (Step last = TownStep(); TownStep() != Step::Controll_Wait && frames < 600; ++frames) {
        Game().Step();
        if (TownStep() == Step::Controll_Init && last != Step::Controll_Init)
            waited = 0;
        else if (last == Step::Controll_Init)
            waited += Time::UnscaledDelta();
        last = TownStep();
    }
    ASSERT_EQ(TownStep(), Step::Controll_Wait);
    EXPECT_GE(waited, 0.7f);
    EXPECT_LT(waited, 0.75f);
    EXPECT_TRUE(UiDriver::IsShown("村を出る"));
}

// Full is not over; a bag over its capacity asks, and a no stays in the village.
TEST_F(TownMapRoad, ABagOverItsCapacityAsksBeforeTheWayOutAndANoStays) {
    ToTheGate();
    Do("wait 村を出る 10\nseconds 1");
    RucksackOver(1);
    Do("tap 村を出る");
    Do(fmt::format("wait \"{}\" 5\ntap いいえ\nwait 村を出る 5", kFull));
    EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::TownMap);

    RucksackOver(0);
    Do("tap 村を出る\ngone 村を出る 5");
    BackOnTheLakeside();
    Do(fmt::format("gone \"{}\" 0", kFull));
}

TEST_F(TownMapRoad, AYesToTheFullBagLeavesForTheAcademyRatherThanTheVillagesExit) {
    ToTheGate();
    Do("wait 村を出る 10\nseconds 1");
    RucksackOver(1);
    Do(fmt::format("tap 村を出る\nwait \"{}\" 5\ntap はい", kFull));
    // The village's own exit is asked for no more, so the request stays the academy's.
    Game().WaitUntil([] { return TownStep() == Step::Last_Wait; }, "the village left");
    EXPECT_TRUE(Game_MA_GateManager::IsRequestAcademy());
    Do("scene Academy");
}

// A town without an exit leaves the player on the map area it lies in, at its fourth spawn point, facing west.
TEST_F(TownMapRoad, ATownWithoutAnExitLeavesThePlayerAtTheFourthSpawnPointFacingWest) {
    ToTheGate();
    MasterData::TownInfo->Find(Game_TownMap_Manager::GetTownId())->clsExitList.Clear();
    Do("wait 村を出る 10\nseconds 1\ntap 村を出る");
    BackOnTheLakeside();
    const Handle<Game_MapArea_Base> area = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    const Handle<SceneObject> player = Game_Chara_MA_Player::GetInst()->Object();
    const Vec3 spawn = area->GetSpawnPos(4)->Position();
    EXPECT_LT(glm::distance(Vec2(player->Position().x, player->Position().z), Vec2(spawn.x, spawn.z)), 0.1f);
    EXPECT_GT(glm::distance(spawn, area->GetSpawnPos(3)->Position()), 1) << "the spots tell apart";
    const Vec3 ahead = player->Rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(ahead.x, -1, 0.01f);
    EXPECT_NEAR(ahead.z, 0, 0.01f);
}

// After a talk the quests are asked for again, since a talk may have taken or ended one that a townsperson shows.
TEST_F(TownMapRoad, ATalkIsFollowedByAFreshLookAtTheQuests) {
    ToTheGate();
    Do("wait ミルカと話す 10\nseconds 1");
    const int before = Requests("quest2/Summary");
    Do("tap ミルカと話す\nwait \"いらっしゃい！　旅の錬金術士さんね？\"\nseconds 1\n"
       "tap \"いらっしゃい！　旅の錬金術士さんね？\"\nwait \"あら、かわいい女の子。遠くから来たの？\"\nseconds 1\n"
       "tap \"あら、かわいい女の子。遠くから来たの？\"\nwait この村の話を聞きたい\nseconds 1\ntap "
       "この村の話を聞きたい\n"
       "wait この村は昔から錬金術士が集まる場所なの。\nseconds 1\ntap この村は昔から錬金術士が集まる場所なの。\n"
       "wait 広場の噴水も、昔の錬金術士が作ったんですって。\nseconds 1\ntap "
       "広場の噴水も、昔の錬金術士が作ったんですって。\n"
       "wait ミルカと話す 10");
    EXPECT_EQ(Requests("quest2/Summary"), before + 1);
}

// The village looks at the quests without showing the notices that come back with them: those wait until the
// player is out of the village, rather than standing over its map.
TEST_F(TownMapRoad, TheVillagesLookAtTheQuestsPutsNoNoticeOverTheMap) {
    constexpr const char* kNotice = "新しいお知らせがあります";
    Do("preference CONTROLER 3");
    EnterLakeside();
    ResponseDataCommon reply{.ERR = 0};
    reply.RegistPopup(kNotice);
    Proxy().Spoil("quest2/Summary", FaultProxy::Answer(MessagePack::Encode(reply)), 10);
    Do("tap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80");
    Game().WaitUntil([] { return TownStep() == Step::Controll_Wait; }, "the village's spots", 30);
    ASSERT_GE(Requests("quest2/Summary"), 1);
    Do("seconds 2");
    EXPECT_FALSE(UiDriver::IsShown(kNotice)) << UiDriver::Dump();
}

// The board opens on the tab that suits the player's quests, whatever tab it was left on; sent to the shop for a
// quest's cost, the player comes back from the shop to the board, now with the event banners and on the tab left.
TEST_F(TownMapRoad, TheBoardSendsThePlayerToTheShopAndTakesThemBackOnTheTabTheyLeft) {
    using ETabKind = QuestListWindow::ETabKind;
    // The collection tickets as something the shop sells, so that a quest that costs more of them than the player
    // has offers the shop.
    ToTheGate();
    MasterData::Wealth->Find(kTickets)->CATEG = 1;
    const auto board = [] { return SceneObject::FindFirst<QuestListWindow>(); };
    Do("wait 掲示板 10\nseconds 1\ntap 掲示板\nwait メイン\nseconds 1");
    const ETabKind chosen = board()->NowTab();
    ASSERT_NE(chosen, ETabKind::eTICKET);
    Do("tap 特殊\nseconds 1\nback\ngone メイン 5\nwait 掲示板 10\nseconds 1\ntap 掲示板\nwait メイン\nseconds 1");
    EXPECT_EQ(board()->NowTab(), chosen) << "opened on the player's tab, not the one it was left on";
    EXPECT_EQ(Requests("banner/Info"), 0) << "no banners for a board the player opened";

    Do("tap 特殊\nseconds 1\ntap 妖精の大試練\nseconds 1\ntap Actions/Order\nwait 受注条件を満たしていません 5\ntap "
       "はい");
    Game().WaitUntil(
        [] {
            const Handle<ShopHomeManager> shop = SceneObject::FindFirst<ShopHomeManager>();
            return shop && shop->Object()->IsActiveInHierarchy();
        },
        "the shop", 20);
    EXPECT_FALSE(board());
    Do("seconds 1\nback\nwait メイン 10\nseconds 1");
    ASSERT_TRUE(board());
    EXPECT_EQ(board()->NowTab(), ETabKind::eTICKET);
    EXPECT_EQ(Requests("banner/Info"), 1);
}

// A quest that the board's visit puts under way at the shopkeeper's spot changes who stands there: the village is
// rebuilt behind the curtain, and only then does the shop that the board sent the player to open.
TEST_F(TownMapRoad, AQuestThatMovesATownspersonRebuildsTheVillageBehindTheCurtainBeforeTheShop) {
    constexpr int kReport = 200002001;  // a talk quest, here given to Oswell at the shopkeeper's spot
    ToTheGate();
    MasterData::Wealth->Find(kTickets)->CATEG = 1;
    const Ref<MasterQuestInfo::Npc_fd> target = MasterData::Quest->Find(kReport)->GetNpcFD(EQuestSTP::TryTarget);
    target->PLC = ENPCPlace::eTOWN;
    target->PLC_ID = 1;
    target->POS = 1;
    Do("wait 掲示板 10\nseconds 1");
    const Handle<Game_PaperMap_SpotData> milka = SceneObject::Find("Milka")->Get<Game_PaperMap_SpotData>();
    ASSERT_EQ(milka->NowNpcId(), 5);
    {
        sandbox::Store store(m_folder.Path() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(std::stoll(Preferences::GetString("USERID", "0")));
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = kReport;
        quest->STT = static_cast<int>(EQuestSTT::Ordering);
        account->quests.Add(quest);
        store.SaveAccount(*account);
    }
    Do("tap 掲示板\nwait メイン\nseconds 1\ntap 特殊\nseconds 1\ntap 妖精の大試練\nseconds 1\ntap Actions/Order\n"
       "wait 受注条件を満たしていません 5\ntap はい");
    bool rebuiltInTheDark = false, shopInTheLight = false;
    Game().WaitUntil(
        [&] {
            if (milka->NowNpcId() == 6 && !rebuiltInTheDark) rebuiltInTheDark = LoadingManager::IsBlackOut();
            const Handle<ShopHomeManager> shop = SceneObject::FindFirst<ShopHomeManager>();
            const bool open = shop && shop->Object()->IsActiveInHierarchy();
            if (open) shopInTheLight = LoadingManager::IsEnd();
            return open;
        },
        "the shop", 20);
    EXPECT_EQ(milka->NowNpcId(), 6) << "Oswell stands at the spot the quest names";
    EXPECT_TRUE(rebuiltInTheDark);
    EXPECT_TRUE(shopInTheLight);
}

}  // namespace
