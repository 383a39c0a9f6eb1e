// The gate map's play mode as a player meets it: at home the button switches between playing alone and with others,
// in the field it shows the mode and says where it changes, a player for whom online play is not open yet is shown
// playing alone wherever the stored choice says otherwise, and a room server that cannot be reached is named.
#include <gtest/gtest.h>

#include "engine/base/message_pack.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/hud/game_ui_gate_map_layers.h"
#include "game/messages/explore/room.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/replies.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/widgets/ngui_click_button.h"
#include "support/road_fixture.h"

namespace {

constexpr const char* kAfterChapter = "第1章を終えると\n「みんなで」が解放されます";
constexpr const char* kAtAcademy = "モードはアカデミーの\nゲートで切り替えます";

class GateMapMode : public RoadTest {
protected:
    static Handle<Game_UI_GateMap> Map() { return Game_UI_GateMap::Instance(); }
    static std::string Mode() { return Map()->m_scrModeLabel->text; }
    // Empty while the reason is hidden.
    static std::string Reason() {
        return Map()->m_goModeReason->IsActiveInHierarchy() ? std::string(Map()->m_scrModeReason->text) : std::string();
    }
    static bool IsModeButtonLive() { return Map()->m_scrModeChangeBtn->IsEnableTouch(); }
    void OpenMap() { Do("tap GateMapButton\nwait ゲート一覧\nseconds 1"); }
    // The first opening at home offers online play's extra data.
    void OpenMapFetchingOnlineData() {
        Do("tap GateMapButton\nwait データをダウンロードしますか？*\ntap ダウンロード\nwait "
           "ダウンロードが完了しました\ntap "
           "OK\ngone ダウンロードが完了しました\nseconds 1");
    }
    void CloseMap() { Do("tap Top/Back\ngone ゲート一覧\nseconds 1"); }
    void ToTheField() {
        Do("tap フィールドへ\nscene Field");
        WaitForControl();
    }
    // A player who has not reached the end of the first chapter, and so has never been offered online play, as the
    // title leaves one.
    static void CloseOnlinePlay() {
        TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, false);
        TutorialManager::Instance()->SetFlag(eTutorial::First_UnlockChapter, false);
        Preferences::DeleteKey(Game_UI_GateMap::sc_strExpedOnlineKey);
        Game_MA_GateManager::Init();
    }
};

// The ＋ under the gate map's gems opens the gem shop in front of the map, where it opened behind it and a tap on the
// ＋ seemed to do nothing.
TEST_F(GateMapMode, ThePlusUnderTheGemsOpensTheGemShopInFrontOfTheMap) {
    Do("preference MapMulti 1");
    GoHome();
    OpenMapFetchingOnlineData();
    Do("tap GateMap/Status/GateMap_Status/Purchase\nwait ジェム購入\nseconds 1");
    Do("tap UI_CallShop_Root/Frame/Close\ngone ジェム購入\nseconds 1");
    Do("wait ゲート一覧");
}

TEST_F(GateMapMode, AtHomeTheButtonSwitchesTheModeAndTheFieldShowsItWithWhereItChanges) {
    Do("preference MapMulti 1");
    GoHome();
    OpenMapFetchingOnlineData();
    EXPECT_EQ(Mode(), "みんなで");
    EXPECT_EQ(Reason(), "");
    EXPECT_TRUE(IsModeButtonLive());
    Do("tap Top/Mode\nseconds 1");
    EXPECT_EQ(Mode(), "ひとりで");
    // Held as a hand would, it switches once, on release.
    Do("hold Top/Mode\nseconds 1");
    EXPECT_EQ(Mode(), "みんなで");
    Do("tap Top/Mode\nseconds 1");
    EXPECT_EQ(Mode(), "ひとりで");
    CloseMap();
    EXPECT_TRUE(Game_MA_GateManager::s_bMultiModePrefs()) << "a mode switched without travelling is not kept";

    ToTheField();
    EXPECT_TRUE(PhotonView_MultiPlay::IsMultiMode());
    OpenMap();
    EXPECT_EQ(Mode(), "みんなで");
    EXPECT_EQ(Reason(), kAtAcademy);
    EXPECT_FALSE(IsModeButtonLive());
}

// The stored choice says "みんなで", as it does on a new device, but the room stays offline until online play opens:
// the map says so at home and in the field alike, and travels alone.
TEST_F(GateMapMode, APlayerForWhomOnlinePlayIsNotOpenIsShownAloneAndToldWhen) {
    Do("preference MapMulti 1");
    GoHome();
    CloseOnlinePlay();
    OpenMap();
    EXPECT_EQ(Mode(), "ひとりで");
    EXPECT_EQ(Reason(), kAfterChapter);
    EXPECT_FALSE(IsModeButtonLive());
    CloseMap();

    ToTheField();
    EXPECT_FALSE(PhotonView_MultiPlay::IsMultiMode());
    OpenMap();
    EXPECT_EQ(Mode(), "ひとりで");
    EXPECT_EQ(Reason(), kAfterChapter);
    EXPECT_FALSE(Map()->m_goMultiModeMark->IsActive());
}

// Rooms with friends only are rooms with others: asking for them while playing alone switches to "みんなで", and
// asking for any room again leaves the mode as it is.
TEST_F(GateMapMode, FriendsOnlyRoomsTurnPlayingWithOthersOnAndAnyRoomLeavesTheMode) {
    Do("preference MapMulti 0");
    GoHome();
    OpenMapFetchingOnlineData();
    ASSERT_EQ(Mode(), "ひとりで");
    EXPECT_FALSE(Map()->m_scrFriendRoomToggleBtn->IsActive());
    Map()->ClickedButton(Game_UI_GateMap::eButton::FriendRoom, 0, 0, 0, "");
    Do("seconds 1");
    EXPECT_EQ(Mode(), "みんなで");
    EXPECT_TRUE(Map()->m_scrFriendRoomToggleBtn->IsActive());
    EXPECT_TRUE(Map()->m_scrFriendRoomToggle->Value());
    Map()->ClickedButton(Game_UI_GateMap::eButton::FriendRoom, 0, 0, 0, "");
    Do("seconds 1");
    EXPECT_EQ(Mode(), "みんなで");
    EXPECT_FALSE(Map()->m_scrFriendRoomToggle->Value());
}

// A destination for players together says so only to one who plays alone, and is then travelled with others while
// the stored choice stays alone; one who plays with others is asked the plain question.
TEST_F(GateMapMode, OnlyAPlayerAloneIsToldThatADestinationIsForPlayersTogether) {
    Do("preference MapMulti 1");
    GoHome();
    OpenMapFetchingOnlineData();
    const Ref<AreaInfo> lake = MasterData::AreaInfo->Find(3);
    ASSERT_TRUE(lake);
    lake->eMultiKind = eAreaMulti::Multi;
    Map()->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, 3, 1, 1, "湖のゲート");
    Do("wait 「湖のゲート」に移動しますか？\ntap いいえ\ngone 「湖のゲート」に移動しますか？\nseconds 1");

    Do("tap Top/Mode\nseconds 1");
    ASSERT_EQ(Mode(), "ひとりで");
    Map()->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, 3, 1, 1, "湖のゲート");
    Do("wait \"「湖のゲート」に移動しますか？*「湖のゲート」は*『*みんなで*』でのみ参加可能です*切り替えて*\"\ntap "
       "はい");
    Game().WaitUntil([] { return Game_MA_GateManager::IsExistRequest(); }, "the travel");
    EXPECT_TRUE(Game_MA_GateManager::s_bMultiMode) << "travels with others";
    EXPECT_FALSE(Game_MA_GateManager::s_bMultiModePrefs()) << "keeps the player's choice";
}

// A destination for one player only takes the player there alone after saying so, and the stored choice stays what
// the player chose.
TEST_F(GateMapMode, ADestinationForOnePlayerIsTravelledAloneWithoutChangingTheStoredChoice) {
    Do("preference MapMulti 1");
    GoHome();
    ToTheField();
    ASSERT_TRUE(PhotonView_MultiPlay::IsMultiMode());
    OpenMap();
    ASSERT_TRUE(Map()->IsControlOK());
    // What the practice wood's gate asks, as the gate list's bar for it would.
    constexpr int kPracticeWood = 99;
    Map()->ClickedButton(Game_UI_GateMap::eButton::WarpPoint, kPracticeWood, 1, 1, "学院の実習林");
    Do("wait \"現在の部屋を抜けて、*「学院の実習林」は*『*ひとりで*』でのみ参加可能です*切り替えて*\"\ntap はい");
    Game().WaitUntil([] { return Game_MA_GateManager::IsExistRequest(); }, "the travel");
    EXPECT_FALSE(Game_MA_GateManager::s_bMultiMode) << "travels alone";
    EXPECT_TRUE(Game_MA_GateManager::s_bMultiModePrefs()) << "keeps the player's choice";
}

// With others, an area's name carries a pin for each player in its rooms as the game server counts them, a large one
// for every five. A new player's map names the academy alone; the lakeside's count is not its.
TEST_F(GateMapMode, AnAreasNameCarriesAPinForEveryPlayerInItsRooms) {
    Do("preference MapMulti 1");
    GoHome();
    ToTheField();
    ExploreRoomInfoResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef<ExploreRoomInfo>();
    reply.API->FD = {MakeRef(DfCntInfo{.DF = 3, .CNT = 5}), MakeRef(DfCntInfo{.DF = 1, .CNT = 7})};
    Proxy().Spoil("explore/room/Info", FaultProxy::Answer(MessagePack::Encode(reply)));
    OpenMap();
    ASSERT_EQ(Mode(), "みんなで");
    const Handle<SceneObject> academy = Map()->m_scrAreaNameMng->Object()->FindChild("Anchors/Name_M1");
    ASSERT_TRUE(academy);
    const auto name = academy->GetInChildren<Game_UI_GateMap_AreaName>();
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->m_goPinRoot->IsActiveInHierarchy());
    const auto shown = [](const auto& pins) {
        int count = 0;
        for (const Handle<SceneObject>& pin : pins) count += pin->IsActiveInHierarchy() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(name->m_goPinL), 1) << "large pins";
    EXPECT_EQ(shown(name->m_goPinS), 2) << "small pins";
}

TEST_F(GateMapMode, ARoomServerThatDoesNotAnswerIsNamedBeforeThePlayerIsSentHome) {
    Do("preference MapMulti 1");
    GoHome();
    Settings::Set("room_server", "127.0.0.1:1");
    Do("realtime\ntap フィールドへ\nwait \"マルチプレイ用サーバーに接続できませんでした。*127.0.0.1:1 "
       "が見つからないか、*\" 60");
    Do("tap OK\nscene Academy 60");
}

}  // namespace
