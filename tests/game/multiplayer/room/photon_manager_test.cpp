#include "game/multiplayer/room/photon_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/device/preferences.h"
#include "engine/http/http_request.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/frame.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/game_define.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/messages/social/friends.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "support/game_ui_fixture.h"
#include "support/login_ticket.h"

namespace {

class PhotonManagerTest : public GameUiTest {
protected:
    PhotonManagerTest() {
        State().iUserID = 34567;
        Preferences::SetString(GameDefine::sKEY_USERID, "34567");
        RoomClient::SetAuthValues(34567, TestTicket("34567"));  // as the platform's login gives it
        Game_MA_GateManager::s_bMultiMode = false;
        Game_MA_GateManager::s_ePrivateRoom = EPrivateRoom::All;
        Game_MA_GateManager::s_iLatestAreaId = 12;
    }
    ~PhotonManagerTest() override {
        Game_MA_GateManager::s_bMultiMode = false;
        Game_MA_GateManager::s_ePrivateRoom = EPrivateRoom::All;
    }

    PhotonManager& Manager() { return *PhotonManager::Instance(); }

    PhotonManager::Result Note(std::string label) {
        return Unowned([this, label](bool ok, std::string message) {
            notes.push_back(label + (ok ? " ok" : " failed") + (message.empty() ? "" : " " + message));
        });
    }
    std::vector<std::string> notes;

    // Rooms run on real time: frames go on until it holds, for as long as a loaded machine may take.
    static bool UntilReal(const std::function<bool()>& holds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!holds() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return holds();
    }
};

TEST_F(PhotonManagerTest, SoloPlayRunsThroughOfflineModeWithoutAServer) {
    ASSERT_TRUE(PhotonManager::Instance());
    Manager().Connect(true, Note("connect"));
    EXPECT_EQ(notes, (std::vector<std::string>{"connect ok"})) << "offline connects at once";
    EXPECT_TRUE(Manager().IsConnected(true));

    Manager().JoinLobby(Note("lobby"), Note("list"));
    EXPECT_EQ(notes, (std::vector<std::string>{"connect ok", "lobby ok", "list ok"}));

    PhotonManager::SetIsForceHost(true);
    Manager().JoinOrCreateRoom(false, Note("room"));
    EXPECT_TRUE(Manager().IsNetwork());
    ASSERT_TRUE(StepUntil([&] { return notes.size() == 4; }));
    EXPECT_EQ(notes.back(), "room ok");
    EXPECT_FALSE(Manager().IsNetwork());
    EXPECT_FALSE(PhotonManager::IsForceHost()) << "a room entered asks for no new one the next time";
    EXPECT_TRUE(Manager().IsInRoom());
    EXPECT_TRUE(PhotonManager::IsMasterClient());
    EXPECT_EQ(Manager().GetLatestRoomName(), "TALVIK_MASTER_A12_P34567_S0");
    const RoomInfo* room = RoomClient::CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->isOpen);
    EXPECT_FALSE(room->isVisible);
    EXPECT_EQ(room->maxPlayers, 1);
    EXPECT_EQ(room->properties.At("RoomName").AsText(), "TALVIK_MASTER");
    EXPECT_EQ(room->properties.At("UserIDList").ToLong(), 34567);
    EXPECT_FALSE(room->properties.Contains("RoomID")) << "written once the game server has its record";
    EXPECT_FALSE(room->properties.Contains("FriendIDList"));

    Manager().SetRoomProperty("RoomID", 88);
    EXPECT_EQ(RoomClient::RoomProperties().At("RoomID").ToLong(), 88);

    notes.clear();
    Manager().LeaveRoom(Note("left"), Note("after"));
    ASSERT_TRUE(StepUntil([&] { return notes.size() == 2; }));
    EXPECT_EQ(notes, (std::vector<std::string>{"left ok", "after ok"}));
    EXPECT_FALSE(Manager().IsInRoom());
}

TEST_F(PhotonManagerTest, SlotsRunOnceAndKeepACallbackParkedByTheirOwn) {
    notes.clear();
    // A second request on a slot replaces the first, which never runs.
    Manager().SetCallback(PhotonManager::eCallback::JoinRoom, Note("first"));
    Manager().SetCallback(PhotonManager::eCallback::JoinRoom, Note("second"));
    EXPECT_TRUE(Manager().CallCallBack(PhotonManager::eCallback::JoinRoom, true, ""));
    EXPECT_FALSE(Manager().CallCallBack(PhotonManager::eCallback::JoinRoom, true, ""));
    EXPECT_EQ(notes, (std::vector<std::string>{"second ok"}));

    // A retry registered from inside its own slot's callback survives.
    Manager().SetCallback(PhotonManager::eCallback::JoinRoom, Unowned([this](bool, std::string) {
                              PhotonManager::Instance()->SetCallback(PhotonManager::eCallback::JoinRoom, Note("retry"));
                          }));
    EXPECT_TRUE(Manager().CallCallBack(PhotonManager::eCallback::JoinRoom, false, "x"));
    EXPECT_TRUE(Manager().CallCallBack(PhotonManager::eCallback::JoinRoom, true, ""));
    EXPECT_EQ(notes.back(), "retry ok");

    Manager().SetCallback(static_cast<PhotonManager::eCallback>(12), Note("nowhere"));
    EXPECT_FALSE(Manager().CallCallBack(static_cast<PhotonManager::eCallback>(-1), true, ""));
}

TEST_F(PhotonManagerTest, OutsideARoomAndWithoutAConnectionAnswersComeAtOnce) {
    Manager().LeaveRoom(Note("left"), Note("after"));
    EXPECT_EQ(notes, (std::vector<std::string>{"left ok", "after ok"}));
    Manager().Disconnect(Note("disconnect"));
    EXPECT_EQ(notes.back(), "disconnect ok");

    // The flags belong to the instance.
    PhotonManager::SetIsTimeOut(true);
    EXPECT_TRUE(PhotonManager::IsTimeOut());
    PhotonManager::SetIsTimeOut(false);
}

// A field played alone leaves the client connected in offline mode; the next field, played with others, connects
// online from there, and a field alone after it goes back to offline mode. Neither switch may answer the connect as a
// lost connection.
TEST_F(PhotonManagerTest, SwitchingBetweenAloneAndOnlineConnectsEachTime) {
    sandbox::RoomServer server{{}};
    RoomClient::SetAddress(server.Address());
    Manager().Connect(true, Note("alone"));
    Manager().JoinOrCreateRoom(false, Note("room"));
    ASSERT_TRUE(StepUntil([&] { return notes.size() == 2; }));
    Manager().LeaveRoom(Note("left"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return notes.size() == 3; }));

    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(StepUntil([&] { return notes.size() == 4; }));
    EXPECT_EQ(notes.back(), "online ok");
    EXPECT_FALSE(Manager().IsOffline());
    EXPECT_TRUE(Manager().IsConnected(false));

    Manager().Connect(true, Note("alone again"));
    ASSERT_TRUE(StepUntil([&] { return notes.size() == 5; }));
    EXPECT_EQ(notes.back(), "alone again ok");
    EXPECT_TRUE(Manager().IsOffline());
    Step(3);
    EXPECT_EQ(notes.size(), 5u) << "nothing answers twice";
    EXPECT_FALSE(PhotonManager::IsTimeOut_Log()) << "a disconnection outside a field's room repairs nothing";
    EXPECT_EQ(notes, (std::vector<std::string>{"alone ok", "room ok", "left ok", "online ok", "alone again ok"}));
}

// A friend's room that cannot be joined sends the client out of the lobby it searched: it leaves, online or alone, and
// says so.
TEST_F(PhotonManagerTest, LeavingTheLobbyLeavesItAndAnswers) {
    sandbox::RoomServer server{{}};
    RoomClient::SetAddress(server.Address());
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 1; }));
    Manager().JoinLobby(Note("lobby"), nullptr);
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 2 && RoomClient::IsInLobby(); }));
    Manager().LeaveLobby(Note("left"));
    EXPECT_TRUE(UntilReal([&] { return notes.size() == 3 && !RoomClient::IsInLobby(); }));
    EXPECT_EQ(notes, (std::vector<std::string>{"online ok", "lobby ok", "left ok"}));

    Manager().Connect(true, Note("alone"));
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 4; }));
    Manager().LeaveLobby(Note("left alone"));
    EXPECT_EQ(notes.back(), "left alone ok") << "alone, at once";
}

// A lobby asked for as the connection is lost is answered as not joined, and so is its room list.
TEST_F(PhotonManagerTest, ALobbyAskedForAsTheConnectionIsLostIsNotJoined) {
    std::optional<sandbox::RoomServer> server(std::in_place, sandbox::RoomServer::Options{});
    RoomClient::SetAddress(server->Address());
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 1; }));
    server.reset();
    Manager().JoinLobby(Note("lobby"), Note("list"));
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 3; }));
    const std::string failed = std::string(" failed ") + PhotonManager::sc_strLobbyError;
    EXPECT_EQ(notes, (std::vector<std::string>{"online ok", "lobby" + failed, "list" + failed}));
    EXPECT_FALSE(RoomClient::IsInLobby());
}

TEST_F(PhotonManagerTest, PriorityWindowsEndOneAFrame) {
    Manager().SetPriorityUI(false);
    EXPECT_FALSE(Manager().IsExistPriorityUI()) << "the counter stays at 0";
    Manager().SetPriorityUI(true, [] { return true; });
    Manager().SetPriorityUI(true, [] { return true; });
    EXPECT_TRUE(Manager().IsExistPriorityUI());
    Step();
    EXPECT_TRUE(Manager().IsExistPriorityUI()) << "one ends a frame";
    Step();
    EXPECT_FALSE(Manager().IsExistPriorityUI());
}

// A window closes and takes its own end test with it: the test of a window still open stays, and the count with it.
TEST_F(PhotonManagerTest, AClosedPriorityWindowRemovesItsOwnEndTest) {
    bool firstOpen = true, secondOpen = true;
    const int first = 1, second = 2;
    Manager().SetPriorityUI(true, [&] { return !firstOpen; }, &first);
    Manager().SetPriorityUI(true, [&] { return !secondOpen; }, &second);
    firstOpen = false;
    Manager().SetPriorityUI(false, nullptr, &first);
    Step(3);
    EXPECT_TRUE(Manager().IsExistPriorityUI()) << "the second is still open";
    secondOpen = false;
    Step();
    EXPECT_FALSE(Manager().IsExistPriorityUI());
}

// A server that turns the connection away, its slots all taken, is tried again, and the field is told only of the
// outcome; one that never takes it fails once.
TEST_F(PhotonManagerTest, AConnectionTurnedAwayIsTriedAgain) {
    const auto until = UntilReal;
    sandbox::RoomServer server({.peersPerAddress = 1});
    RoomClient::SetAddress(server.Address());
    std::optional<WireClient> holder(std::in_place, server.Address());
    holder->Send({.op = RoomWire::kJoinLobby});
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(until([&] { return server.GetCounts().turnedAway >= 1; }));
    holder.reset();
    // The server believes that a connection ends only once it answers nothing, a moment of the real clock; here the
    // game's clock runs far faster, so it stands still meanwhile.
    const auto letGo = [&] {
        for (const auto since = std::chrono::steady_clock::now();
             server.GetCounts().peers > 0 && std::chrono::steady_clock::now() - since < std::chrono::seconds(5);)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    letGo();
    ASSERT_TRUE(until([&] { return !notes.empty(); }));
    EXPECT_EQ(notes, (std::vector<std::string>{"online ok"}));

    Manager().Disconnect(nullptr);
    Step(2);  // its report
    letGo();
    WireClient keeps(server.Address());
    keeps.Send({.op = RoomWire::kJoinLobby});
    notes.clear();
    const int turnedAwayBefore = server.GetCounts().turnedAway;
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(until([&] {
        keeps.Pump();
        return !notes.empty();
    }));
    // The player is told that the room server could not be reached, and why: it is there, but takes no more.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "online failed "
              "マルチプレイ用サーバーに接続できませんでした。\nサーバーが混み合っていて、\n接続を断られました。");
    EXPECT_EQ(server.GetCounts().turnedAway - turnedAwayBefore, 3) << "tried three times";
}

// A connection whose answers stand still while its link is up is taken for lost: a leave that is never answered still
// answers the one who left, and a room that hears nothing more of the player, its repair armed, is rejoined in the
// player's place.
TEST_F(PhotonManagerTest, AConnectionWhoseAnswersStandStillIsTakenForLostAndRepaired) {
    const auto until = UntilReal;
    const auto enter = [&] {
        Manager().Connect(false, Note("online"));
        ASSERT_TRUE(until([&] { return notes.size() == 1; }));
        Manager().JoinOrCreateRoom(false, Note("room"));
        ASSERT_TRUE(until([&] { return notes.size() == 2; }));
        ASSERT_EQ(notes, (std::vector<std::string>{"online ok", "room ok"}));
    };
    {
        sandbox::RoomServer server({.lostRequests = {RoomWire::kLeave}});
        RoomClient::SetAddress(server.Address());
        enter();
        Manager().LeaveRoom(Note("left"), nullptr);
        ASSERT_TRUE(until([&] { return notes.size() == 3; }));
        EXPECT_EQ(notes.back(), "left ok");
        EXPECT_FALSE(RoomClient::IsConnected());
        EXPECT_FALSE(PhotonManager::IsRoomLost()) << "a room that was left is not repaired";
    }
    notes.clear();
    sandbox::RoomServer server({.lostRequests = {RoomWire::kEcho}});
    RoomClient::SetAddress(server.Address());
    int drops = 0;
    RoomClient::Events().disconnected.Add(Unowned([&](std::string) { ++drops; }));
    enter();
    const int actor = RoomClient::LocalActorNumber();
    PhotonManager::SetIsTimeOut(true);
    ASSERT_TRUE(until([&] { return drops == 1; }));
    ASSERT_TRUE(until([&] { return RoomClient::IsInRoom(); }));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(RoomClient::LocalActorNumber(), actor) << "back in its own place";
    EXPECT_TRUE(PhotonManager::IsTimeOut()) << "the repair stays armed";
    EXPECT_FALSE(PhotonManager::IsRoomLost());
}

// A connection lost while its repair is armed is first rejoined; when the room service cannot be reached, the rejoin
// fails once, and the player is asked how to go on once the priority window that is open has closed.
TEST_F(PhotonManagerTest, AFailedRejoinAsksHowToGoOnOnceThePriorityWindowHasClosed) {
    std::optional<sandbox::RoomServer> server(std::in_place, sandbox::RoomServer::Options{});
    RoomClient::SetAddress(server->Address());
    int drops = 0;
    RoomClient::Events().disconnected.Add(Unowned([&](std::string) { ++drops; }));
    const auto until = UntilReal;
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(until([&] { return notes.size() == 1; }));
    Manager().JoinOrCreateRoom(false, Note("room"));
    ASSERT_TRUE(until([&] { return notes.size() == 2; }));
    ASSERT_EQ(notes, (std::vector<std::string>{"online ok", "room ok"}));
    ASSERT_TRUE(Manager().IsInRoom());
    ASSERT_FALSE(Manager().IsOffline());
    PhotonManager::SetIsTimeOut(true);
    bool windowOpen = true;
    Manager().SetPriorityUI(true, [&] { return !windowOpen; });

    // Gone without a word: the drop, then the rejoin that finds nobody.
    constexpr std::string_view kQuestion = "*どちらのモードで作りますか？";
    server.reset();
    ASSERT_TRUE(until([&] { return drops == 2; }));
    EXPECT_FALSE(PhotonManager::IsTimeOut()) << "a failed repair never tries again";
    EXPECT_TRUE(PhotonManager::IsTimeOut_Log()) << "the records are kept for the new room";
    Step(30);
    EXPECT_FALSE(UiDriver::IsShown(kQuestion)) << "not while the priority window is open";

    windowOpen = false;
    UiDriver::Wait(kQuestion, 2);
    EXPECT_TRUE(UiDriver::IsShown("ひとりで"));
    EXPECT_TRUE(UiDriver::IsShown("みんなで"));
    Step(30);
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 1) << "asked once";
}

// Without a network a new room cannot be made: whichever mode is picked, the player is asked whether to go back to the
// title, and a no brings the choice back.
TEST_F(PhotonManagerTest, WithoutANetworkTheChoiceOfANewRoomLeadsToTheTitleQuestion) {
    constexpr std::string_view kChoice = "*どちらのモードで作りますか？";
    constexpr std::string_view kTitleQuestion = "ネットワークに接続されていません。*タイトルに戻りますか？";
    Http::SimulateReachability(false);
    Manager().StartRoutine(Manager().NewRoomProc());
    for (const char* mode : {"みんなで", "ひとりで"}) {
        UiDriver::Wait(kChoice, 2);
        UiDriver::Tap(mode);
        UiDriver::Wait(kTitleQuestion, 2);
        EXPECT_FALSE(UiDriver::IsShown(kChoice)) << "one question at a time";
        EXPECT_FALSE(Game_MA_GateManager::s_bMultiMode) << "no room was made";
        UiDriver::Tap(mode == std::string_view("みんなで") ? "いいえ" : "はい");
    }
    ASSERT_TRUE(StepUntil([] { return System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Title; }));
    EXPECT_FALSE(UiDriver::IsShown(kChoice)) << "the title ends the questions";
    Http::SimulateReachability(std::nullopt);
}

// A room made anew while the player rides a boat with others takes the player off it: onto the lake's first landing
// on the lake, else onto the first field's second.
TEST_F(PhotonManagerTest, ANewRoomOfSeveralTakesAPlayerOnABoatAshore) {
    const struct {
        int area;
        int toArea, toStage, toSpawn;
    } cases[] = {{2, 2, 1, 1}, {5, 1, 1, 2}, {1, 1, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        Game_MA_GateManager::s_iLatestAreaId = c.area;
        Game_Chara_MA_Player::SetOnBoat(true);
        Manager().MakeNewRoom(true);
        EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, c.toArea);
        EXPECT_EQ(Game_MA_GateManager::s_iLatestStageId, c.toStage);
        EXPECT_EQ(Game_MA_GateManager::s_iLatestSpawnId, c.toSpawn);
        EXPECT_FALSE(Game_Chara_MA_Player::m_isOnBoat);
    }
}

// A server that closes leaves only the way to the title, told at once, while a priority window stands too, as it does
// for a battle: neither the mode of a new room nor the game server's question is asked, and nothing more after the OK.
// A repair that still waits when the title comes by another way, as the game server's question leads there, ends there.
TEST_F(PhotonManagerTest, AClosedServerIsToldOnceAtOnceAndTheTitleEndsARepairUnderWay) {
    constexpr std::string_view kClosed = "サーバーとの接続が切れました。*タイトルに戻ります。";
    constexpr std::string_view kChoice = "*どちらのモードで作りますか？";
    // The first case comes to the title from no scene; the second, from the title, only once the repair has ended.
    const auto title = [] {
        return System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Title && !PhotonManager::IsRoomLost();
    };
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closed" : "gone silently");
        std::optional<sandbox::RoomServer> server(std::in_place, sandbox::RoomServer::Options{});
        RoomClient::SetAddress(server->Address());
        notes.clear();
        Manager().Connect(false, Note("online"));
        ASSERT_TRUE(UntilReal([&] { return notes.size() == 1; }));
        Manager().JoinOrCreateRoom(false, Note("room"));
        ASSERT_TRUE(UntilReal([&] { return notes.size() == 2; }));
        ASSERT_TRUE(Manager().IsInRoom());
        PhotonManager::SetIsTimeOut(true);
        bool windowOpen = true;
        Manager().SetPriorityUI(true, [&] { return !windowOpen; });

        if (closes) {
            server->Close();
            UiDriver::Wait(kClosed, 5);
            EXPECT_FALSE(PhotonManager::IsRoomLost()) << "a battle stands under the message rather than leave";
            UiDriver::Tap("OK");
        } else {
            server.reset();
            ASSERT_TRUE(UntilReal([] { return PhotonManager::IsRoomLost(); }));
            System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
        }
        ASSERT_TRUE(StepUntil(title));
        windowOpen = false;
        Step(60);
        EXPECT_FALSE(UiDriver::IsShown(kClosed)) << "told again on the title";
        EXPECT_FALSE(UiDriver::IsShown(kChoice)) << "asked on the title";
        EXPECT_FALSE(PhotonManager::IsRoomLost());
        Manager().SetPriorityUI(false);
    }
}

// The game server goes with the room server that closed: a request that then finds no server asks nothing of its own
// over the message, which alone leads to the title, and the title shows neither.
TEST_F(PhotonManagerTest, ARequestThatFindsNoServerAfterTheRoomServerClosedAsksNothingMore) {
    constexpr std::string_view kClosed = "サーバーとの接続が切れました。*タイトルに戻ります。";
    constexpr std::string_view kNoServer = "サーバに接続できませんでした*";
    std::optional<sandbox::RoomServer> server(std::in_place, sandbox::RoomServer::Options{});
    RoomClient::SetAddress(server->Address());
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 1; }));
    Manager().JoinOrCreateRoom(false, Note("room"));
    ASSERT_TRUE(UntilReal([&] { return notes.size() == 2; }));
    PhotonManager::SetIsTimeOut(true);
    GameDefine::sAPI_URL = "https://127.0.0.1:1/zvserver/kel/api/";

    server->Close();
    UiDriver::Wait(kClosed, 5);
    NetworkManager::Logout(nullptr);
    // A refused connection is known at once; the question, when asked, comes within the second.
    const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    UntilReal([&] { return UiDriver::IsShown(kNoServer) || std::chrono::steady_clock::now() > asked; });
    EXPECT_FALSE(UiDriver::IsShown(kNoServer)) << "a second question over the first";
    UiDriver::Tap("OK");
    ASSERT_TRUE(StepUntil([] { return System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Title; }));
    Step(60);
    EXPECT_FALSE(UiDriver::IsShown(kClosed)) << "told again on the title";
    EXPECT_FALSE(UiDriver::IsShown(kNoServer)) << "asked on the title";
    EXPECT_FALSE(NetworkManager::IsExec()) << "the request ends, given up";
}

// A room played with others is found by its area in the lobby, or made under the creator's name with the lowest
// counter no listed room bears; it lists the keys that the search and the friend check read. A room for friends
// only names them, and is never looked for.
TEST_F(PhotonManagerTest, AMultiplayerRoomIsFoundInItsAreaOrMadeUnderTheCreatorsNameForAllOrForFriends) {
    sandbox::RoomServer server{{}};
    RoomClient::SetAddress(server.Address());
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
    Game_MA_GateManager::s_bMultiMode = true;
    State().sFriend = MakeRef<FriendList>();
    for (const int64_t id : {55, 66}) State().sFriend->FRND.Add(MakeRef(FriendData{.UID = id}));

    // Two rooms of others: one of this creator's names in another area, and one to share in this area.
    const auto open = [&](WireClient& peer, const std::string& name, int area) {
        RoomWire::Message request{.op = RoomWire::kJoinOrCreate, .name = name};
        request.room = RoomWire::Room{.name = name, .max = 4, .ttl = 1000};
        request.room.properties = {{"AreaID", std::to_string(area)},
                                   {"RoomName", "TALVIK_MASTER"},
                                   {"RoomID", int64_t{5001}},
                                   {"UserIDList", "1,"}};
        for (const char* key : {"AreaID", "RoomName", "RoomID", "UserIDList"}) request.room.lobbyKeys.Add(key);
        peer.Send(request);
        ASSERT_TRUE(peer.Expect(RoomWire::kJoined));
    };
    WireClient elsewhere(server.Address(), "User_1"), here(server.Address(), "User_2");
    open(elsewhere, "TALVIK_MASTER_A12_P34567_M0", 13);
    open(here, "TALVIK_MASTER_A12_P2_M0", 12);
    WireClient watcher(server.Address(), "User_3");
    watcher.Send({.op = RoomWire::kJoinLobby});

    const auto enter = [&](bool force) {
        notes.clear();
        Manager().JoinLobby(nullptr, Note("list"));
        EXPECT_TRUE(UntilReal([&] {
            elsewhere.Pump();
            here.Pump();
            return !notes.empty() && RoomClient::RoomList().size() == 2;
        }));
        Manager().JoinOrCreateRoom(force, Note("room"));
        EXPECT_TRUE(UntilReal([&] { return notes.size() == 2; }));
        EXPECT_EQ(notes.back(), "room ok");
    };
    const auto leave = [&] {
        notes.clear();
        Manager().LeaveRoom(Note("left"), Note("after"));
        ASSERT_TRUE(UntilReal([&] { return notes.size() == 2; }));
    };
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(UntilReal([&] { return !notes.empty(); }));

    enter(false);
    EXPECT_EQ(Manager().GetLatestRoomName(), "TALVIK_MASTER_A12_P2_M0") << "the room of the same area is joined";
    leave();

    enter(true);
    EXPECT_EQ(Manager().GetLatestRoomName(), "TALVIK_MASTER_A12_P34567_M1") << "a forced entry makes a room";
    const RoomInfo* room = RoomClient::CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isOpen);
    EXPECT_TRUE(room->isVisible);
    EXPECT_EQ(room->maxPlayers, 4);
    EXPECT_EQ(room->properties.At("AreaID").AsText(), "12");
    EXPECT_EQ(room->properties.At("RoomName").AsText(), "TALVIK_MASTER");
    EXPECT_EQ(room->properties.At("UserIDList").ToLong(), 34567);
    EXPECT_FALSE(room->properties.Contains("FriendIDList")) << "open to everyone";
    // The game server's id, written later, reaches the lobby, where the search reads it.
    Manager().SetRoomProperty("RoomID", 88);
    const auto listed = [&](const std::string& name) -> std::optional<RoomWire::Room> {
        std::optional<RoomWire::Room> found;
        UntilReal([&] {
            for (const RoomWire::Message& m : watcher.Collect(1))
                if (m.op == RoomWire::kRoomList || m.op == RoomWire::kRoomListChanged)
                    for (const RoomWire::Room& r : m.rooms)
                        if (r.name == name && r.properties.Contains("RoomID")) found = r;
            return found.has_value();
        });
        return found;
    };
    const std::optional<RoomWire::Room> mine = listed("TALVIK_MASTER_A12_P34567_M1");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->properties.At("RoomID").ToLong(), 88);
    EXPECT_EQ(mine->properties.At("AreaID").AsText(), "12");
    leave();

    Game_MA_GateManager::s_ePrivateRoom = EPrivateRoom::Friend;
    enter(false);
    EXPECT_EQ(Manager().GetLatestRoomName(), "TALVIK_MASTER_A12_P34567_M1") << "a room for friends is never searched";
    room = RoomClient::CurrentRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->properties.Contains("FriendIDList"));
    EXPECT_EQ(room->properties.At("FriendIDList").AsText(), "55, 66, 34567");
    Manager().SetRoomProperty("RoomID", 89);
    const std::optional<RoomWire::Room> friends = listed("TALVIK_MASTER_A12_P34567_M1");
    ASSERT_TRUE(friends);
    EXPECT_TRUE(friends->properties.Contains("FriendIDList")) << "the friend check reads it in the lobby";
    leave();
}

// One who closes the game is gone from the room for the others at once, not once its silent connection has timed out,
// which takes seconds in which they still see it and, had it been the master, wait on it.
TEST_F(PhotonManagerTest, ClosingTheGameLeavesItsRoomAtOnce) {
    sandbox::RoomServer server{{}};
    RoomClient::SetAddress(server.Address());
    WireClient other(server.Address(), "User_2");
    other.Enter("TOGETHER");
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(UntilReal([&] {
        other.Pump();
        return !notes.empty();
    }));
    ASSERT_EQ(notes.front(), "online ok");
    ASSERT_TRUE(RoomClient::JoinRoom("TOGETHER"));
    ASSERT_TRUE(UntilReal([&] {
        other.Pump();
        return RoomClient::IsInRoom();
    }));
    ASSERT_TRUE(other.Expect(RoomWire::kPlayerEntered));
    const int actor = RoomClient::LocalActorNumber();

    Frame::NotifyQuit();
    const std::optional<RoomWire::Message> gone = other.Expect(RoomWire::kPlayerActive, 3000);
    ASSERT_TRUE(gone) << "the other still sees the player who closed the game";
    EXPECT_EQ(gone->actor, actor);
    EXPECT_FALSE(gone->flag);
}

}  // namespace

namespace {

// A rogue makes, ahead of the player, every name that the player's own rooms of this area would take, invisible, of one
// seat, and goes, so that each stands for its five minutes: the player still makes a room of its own at once, with
// others and alone, under another name that cannot be told ahead.
TEST_F(PhotonManagerTest, ANameTakenAheadLeadsThePlayerToARoomOfItsOwnUnderAnother) {
    sandbox::RoomServer server{{}};
    RoomClient::SetAddress(server.Address());
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
    std::vector<std::string> taken;
    for (const char* kind : {"_M", "_S"})
        for (int n = 0; n < 4; ++n) taken.push_back(fmt::format("TALVIK_MASTER_A12_P34567{}{}", kind, n));
    for (const std::string& name : taken) {
        WireClient rogue(server.Address(), "User_9");
        RoomWire::Message squat{.op = RoomWire::kJoinOrCreate, .name = name};
        squat.room = RoomWire::Room{.name = name, .open = false, .visible = false, .max = 1, .ttl = 5 * 60 * 1000};
        rogue.Send(squat);
        ASSERT_TRUE(rogue.Expect(RoomWire::kJoined));
        rogue.Close();
    }
    Manager().Connect(false, Note("online"));
    ASSERT_TRUE(UntilReal([&] { return !notes.empty(); }));
    for (const bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "with others" : "alone");
        Game_MA_GateManager::s_bMultiMode = multi;
        notes.clear();
        const auto start = std::chrono::steady_clock::now();
        Manager().JoinLobby(nullptr, Note("list"));
        ASSERT_TRUE(UntilReal([&] { return notes.size() == 1; }));
        Manager().JoinOrCreateRoom(false, Note("room"));
        ASSERT_TRUE(UntilReal([&] { return notes.size() == 2; }));
        EXPECT_EQ(notes.back(), "room ok");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << "the time to a room of its own";
        const std::string name = Manager().GetLatestRoomName();
        EXPECT_TRUE(name.starts_with(multi ? "TALVIK_MASTER_A12_P34567_M" : "TALVIK_MASTER_A12_P34567_S")) << name;
        EXPECT_EQ(std::ranges::count(taken, name), 0) << name;
        EXPECT_TRUE(PhotonManager::IsMasterClient()) << "its own room, not the rogue's";
        ASSERT_NE(RoomClient::CurrentRoom(), nullptr);
        EXPECT_EQ(RoomClient::CurrentRoom()->isVisible, multi);
        notes.clear();
        Manager().LeaveRoom(Note("left"), Note("after"));
        ASSERT_TRUE(UntilReal([&] { return notes.size() == 2; }));
    }
}

}  // namespace
