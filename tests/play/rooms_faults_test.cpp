// What a room's players meet when things go wrong: the room server goes away and comes back, or a peer breaks the
// rules. Real processes: a sandbox and clients playing scripts of tests/play/rooms/.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>

#include "engine/rooms/room_client.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/vorn_util.h"
#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostTime = std::chrono::seconds(300);

// A client's own actor number and the master's, as it reported them under that name.
struct Seen {
    int me = 0;
    int master = 0;
};

Seen SeenIn(const std::string& log, const std::string& name) {
    std::smatch match;
    const std::regex line("report " + name + R"( me (\d+) master (\d+))");
    if (!std::regex_search(log, match, line)) return {};
    return {std::stoi(match[1]), std::stoi(match[2])};
}

// Each shared enemy as a client reported it under that name: its owner, whether it is dead, where it stands.
struct Enemy {
    int owner = 0;
    bool dead = false;
    float x = 0, z = 0;
};

std::map<int64_t, Enemy> EnemiesIn(const std::string& log, const std::string& name) {
    std::map<int64_t, Enemy> enemies;
    const std::regex line("report " + name + R"( enemy (\d+) owner (\d+) dead (\d) at (\S+) (\S+))");
    for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator(); ++match)
        enemies[std::stoll((*match)[1])] = {std::stoi((*match)[2]), (*match)[3] == "1", std::stof((*match)[4]),
                                            std::stof((*match)[5])};
    return enemies;
}

template <class T>
void Call(WireClient& rogue, int view, const char* method, const T& record, RoomTarget target = RoomTarget::Others) {
    rogue.Send({.op = RoomWire::kCall,
                .target = static_cast<int>(target),
                .view = view,
                .name = method,
                .data = VORN::VornUtil::GetMsgPack(record)});
}

ValueMap Map(std::initializer_list<std::pair<const char*, Value>> entries) {
    ValueMap map = ValueMap::Empty();
    for (const auto& [key, value] : entries) map[key] = value;
    return map;
}

// Each player's record as a client reported it under that name: its user, where it stands, its leader, the kind of
// area it is in and the menu it has open.
struct Chara {
    int64_t user = 0;
    double x = 0, z = 0;
    int64_t leader = 0, area = 0, menu = 0;
    bool bar = false, avatar = false;
};

std::map<int, Chara> CharasIn(const std::string& log, const std::string& name) {
    std::map<int, Chara> charas;
    const std::regex line("report " + name +
                          R"( chara (\d+) user (\d+) at (\S+) (\S+) leader (-?\d+) area (-?\d+) menu (-?\d+))"
                          R"( bar (\d) avatar (\d))");
    for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator(); ++match)
        charas[std::stoi((*match)[1])] = {std::stoll((*match)[2]), std::stod((*match)[3]),  std::stod((*match)[4]),
                                          std::stoll((*match)[5]), std::stoll((*match)[6]), std::stoll((*match)[7]),
                                          (*match)[8] == "1",      (*match)[9] == "1"};
    return charas;
}

float ClockIn(const std::string& log, const std::string& name) {
    std::smatch match;
    const std::regex line("report " + name + R"( clock (\S+))");
    return std::regex_search(log, match, line) ? std::stof(match[1]) : -1;
}

// A client of the room that speaks for the others, writes what only the master may, and sends what does not decode.
void BreakTheRules(WireClient& rogue, int view, int host, int guest, int64_t enemy) {
    using namespace VORN;
    const Value far(ValueList{Value(900.0f), Value(0.0f), Value(900.0f)});
    rogue.SendBytes(
        "\x82\xa2op\x0c\xa4"
        "data\xdb\xff\xff\xff\xff");
    rogue.SendBytes(std::string(300, '\xc1'));
    for (const int victim : {host, guest}) {
        Call(rogue, view, "Receive_CharaData", RpcCharaData{.key = victim, .obj = Map({{"PO", far}, {"HP", 0}})});
        Call(rogue, view, "Receive_JoinRoom", RpcJoinRoom{.key = victim, .obj = Map({{"PS", far}})},
             RoomTarget::AllViaServer);
        Call(rogue, view, "Receive_LeaveRoom", RpcLeaveRoom{.playerId = victim}, RoomTarget::AllViaServer);
        Call(rogue, view, "Receive_FinishLeaveRoom", RpcLeaveRoom{.playerId = victim}, RoomTarget::AllViaServer);
        Call(rogue, view, "Receive_SetRoomIndex", RpcRoomIndex{.playerId = victim}, RoomTarget::AllViaServer);
        Call(rogue, view, "Receive_FinishRoomIndex", RpcRoomIndex{.playerId = victim}, RoomTarget::AllViaServer);
        Call(rogue, view, "Receive_Living", RpcLiving{.userId = victim});
        Call(rogue, view, "Receive_NotCharaExist", RpcNotCharaExist{.userId = victim, .time = 99});
        Call(rogue, view, "Func_ChatData", RpcChatData{.playerId = victim, .type = 2, .text = "rogue"},
             RoomTarget::AllViaServer);
    }
    Call(rogue, view, "Func_DayTime", RpcTime{.time = 3});
    Call(rogue, view, "Func_RainTime", RpcTime{.time = 600});
    Call(rogue, view, "Receive_EnemyData",
         RpcEnemyData{.key = enemy, .obj = Map({{"PS", far}, {"OP", 3}, {"IE", true}})});
    for (const char* method : {"Receive_CharaData", "Receive_EnemyData", "Func_ChatData", "Receive_NoSuchCall"})
        rogue.Send({.op = RoomWire::kCall,
                    .target = static_cast<int>(RoomTarget::Others),
                    .view = view,
                    .name = method,
                    .data = "\x92\x01\xde\xff\xff"});
    rogue.Send({.op = RoomWire::kSetRoomProperties, .properties = Map({{"RoomID", int64_t{1}}, {"RIDX1", 3}})});
    rogue.Send({.op = RoomWire::kSetPlayerProperties, .actor = host, .properties = Map({{"x", 1}})});
    rogue.Send({.op = RoomWire::kDestroyObject, .view = view});
}

TEST(RogueClientTest, APeerThatBreaksEveryRuleChangesNothingOnTheOthersAndCrashesNobody) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient host("rogue_watch.script", folder.Path() / "host", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> room = ListedRoom(sandbox.RoomAddress(), host, until);
    ASSERT_TRUE(room) << host.Log();
    PlayClient guest("rogue_watch.script", folder.Path() / "guest", sandbox.ClientSettings());
    ASSERT_TRUE(host.WaitForLine("report before me", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("report before me", until)) << guest.Log();
    const Seen hostBefore = SeenIn(host.Log(), "before"), guestBefore = SeenIn(guest.Log(), "before");
    const std::map<int64_t, Enemy> enemies = EnemiesIn(host.Log(), "before");
    ASSERT_FALSE(enemies.empty()) << "the lakeside shares an enemy";

    constexpr int64_t kRoguesMember = 730'666;
    sandbox.LinkMember(kRoguesMember, 666);
    WireClient rogue(sandbox.RoomAddress(), "User_666", kRoguesMember);
    rogue.Send({.op = RoomWire::kJoin, .name = room->name});
    const std::optional<RoomWire::Message> joined = rogue.Expect(RoomWire::kJoined);
    ASSERT_TRUE(joined);
    int view = 0;
    for (const RoomWire::Object& object : joined->objects)
        if (object.path == PhotonView_MultiPlay::sc_strTemplate) view = object.view;
    ASSERT_GT(view, 0) << "the room's object comes with the entry";
    BreakTheRules(rogue, view, hostBefore.me, guestBefore.me, enemies.begin()->first);
    const std::deque<RoomWire::Message> answers = rogue.CollectUntil(
        [](const std::deque<RoomWire::Message>& in) { return WireClient::Count(in, RoomWire::kRefused) >= 3; });
    EXPECT_GE(WireClient::Count(answers, RoomWire::kRefused), 3)
        << "the master's writes and the others' properties are refused";
    rogue.Send({.op = RoomWire::kLeave});
    EXPECT_TRUE(rogue.Expect(RoomWire::kLeft));

    // Each stays in the room until both have looked at it again.
    ASSERT_TRUE(host.WaitForLine("report after", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("report after", until)) << guest.Log();
    std::ofstream(folder.Path() / "after").close();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
    for (const PlayClient* client : {&host, &guest}) {
        const std::string log = client->Log();
        const Seen before = SeenIn(log, "before"), after = SeenIn(log, "after");
        EXPECT_EQ(after.me, before.me);
        EXPECT_EQ(after.master, hostBefore.me) << "the host is still the master";
        // Nobody was moved by a record sent in its name, nobody spoke through the rogue, and the clock stayed the
        // master's.
        const std::map<int, Chara> charasBefore = CharasIn(log, "before"), charasAfter = CharasIn(log, "after");
        EXPECT_EQ(charasBefore.size(), 2u) << log;
        for (const auto& [id, chara] : charasBefore) {
            const auto found = charasAfter.find(id);
            ASSERT_NE(found, charasAfter.end()) << "player " << id << " is gone\n" << log;
            EXPECT_EQ(found->second.user, chara.user) << "player " << id;
            EXPECT_LT(std::hypot(found->second.x - chara.x, found->second.z - chara.z), 1.0f)
                << "player " << id << " was moved\n"
                << log;
        }
        EXPECT_FALSE(std::regex_search(log, std::regex(R"(report after chat \d+ \d+ rogue)"))) << "the rogue spoke\n"
                                                                                               << log;
        EXPECT_GE(ClockIn(log, "after"), ClockIn(log, "before")) << log;
        const std::map<int64_t, Enemy> now = EnemiesIn(log, "after");
        ASSERT_EQ(now.size(), enemies.size());
        for (const auto& [id, enemy] : now) {
            EXPECT_FALSE(enemy.dead) << id;
            EXPECT_NE(enemy.owner, joined->actor) << id;
            EXPECT_LT(std::hypot(enemy.x, enemy.z), 500) << "enemy " << id << " stays on the lakeside";
        }
    }
    EXPECT_EQ(EnemiesIn(host.Log(), "after").begin()->second.owner,
              EnemiesIn(guest.Log(), "after").begin()->second.owner);
}

// A peer's own record is its to write, but not with a place outside every map area nor with ids that the tables do not
// know: such a record is refused whole, and the others keep the last one that fitted. A member that sends its record
// without being given a place by the master is not shown as a player.
TEST(RogueClientTest, APeersOwnRecordCannotStandOutsideTheMapOrNameWhatTheTablesDoNotKnow) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient host("rogue_record.script", folder.Path() / "host", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> room = ListedRoom(sandbox.RoomAddress(), host, until);
    ASSERT_TRUE(room) << host.Log();
    PlayClient guest("rogue_record.script", folder.Path() / "guest", sandbox.ClientSettings());
    ASSERT_TRUE(host.WaitForLine("report before", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("report before", until)) << guest.Log();

    constexpr int64_t kRoguesMember = 730'666;
    sandbox.LinkMember(kRoguesMember, 666);
    WireClient rogue(sandbox.RoomAddress(), "User_666", kRoguesMember);
    rogue.Send({.op = RoomWire::kJoin, .name = room->name});
    const std::optional<RoomWire::Message> joined = rogue.Expect(RoomWire::kJoined);
    ASSERT_TRUE(joined);
    int view = 0;
    for (const RoomWire::Object& object : joined->objects)
        if (object.path == PhotonView_MultiPlay::sc_strTemplate) view = object.view;
    ASSERT_GT(view, 0);
    const int me = joined->actor;
    const auto vector = [](double x, double y, double z) { return Value(ValueList{Value(x), Value(y), Value(z)}); };
    const auto write = [&](ValueMap obj) {
        Call(rogue, view, "Receive_CharaData", RpcCharaData{.key = me, .obj = obj});
    };
    // As a player would write it, with a party whose leader an avatar could be made of: taken.
    ValueMap party = ValueMap::Empty();
    party["0"] = Value(R"({"IX":0,"DF":1,"CI":1,"LV":5,"HP":10,"HPM":10})");
    write(Map({{"ID", me},
               {"UID", int64_t{666}},
               {"NM", "Rogue"},
               {"PO", vector(2, 0, 3)},
               {"FI", 1},
               {"LD", 1},
               {"AK", 0},
               {"MO", 0},
               {"Mem", Value(party)}}));
    // Each of these is refused.
    for (const Value& far : {vector(1e30, 0, -1e30), vector(-1e30, 1e30, 0), vector(20'000, 0, 0), vector(0, 0, -1e6)})
        write(Map({{"PO", far}}));
    for (const int64_t absurd : {int64_t{2147483647}, int64_t{-2147483648}, int64_t{3}, int64_t{-1}}) {
        write(Map({{"AK", absurd}, {"PO", vector(9, 0, 9)}}));
        write(Map({{"MO", absurd}, {"PO", vector(9, 0, 9)}}));
    }
    for (const int64_t unknown : {int64_t{2147483647}, int64_t{-2147483648}, int64_t{999'999}})
        write(Map({{"LD", unknown}, {"PO", vector(9, 0, 9)}}));
    write(Map({{"DI", int64_t{2147483647}}, {"PO", vector(9, 0, 9)}}));
    // A party member that is no character of the table.
    ValueMap members = ValueMap::Empty();
    members["0"] = Value(R"({"IX":0,"DF":2147483647,"CI":1})");
    write(Map({{"Mem", Value(members)}, {"PO", vector(9, 0, 9)}}));
    write(Map({{"AI", int64_t{-2147483648}}, {"PO", vector(9, 0, 9)}}));

    ASSERT_TRUE(host.WaitForLine("report during", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("report during", until)) << guest.Log();
    for (const PlayClient* client : {&host, &guest}) {
        const std::map<int, Chara> charas = CharasIn(client->Log(), "during");
        const auto found = charas.find(me);
        ASSERT_NE(found, charas.end()) << "the rogue's first record was taken\n" << client->Log();
        const Chara& taken = found->second;
        EXPECT_EQ(taken.user, 666);
        EXPECT_NEAR(taken.x, 2, 0.01) << client->Log();
        EXPECT_NEAR(taken.z, 3, 0.01) << client->Log();
        EXPECT_EQ(taken.leader, 1);
        EXPECT_EQ(taken.area, 0);
        EXPECT_EQ(taken.menu, 0);
        // It never asked the master for a place, so it is no player of the room: no bar, no avatar. The other player,
        // who has one, shows with both.
        EXPECT_FALSE(taken.bar) << client->Log();
        EXPECT_FALSE(taken.avatar) << client->Log();
        const int own = SeenIn(client->Log(), "during").me;
        const auto other = std::ranges::find_if(
            charas, [&](const auto& entry) { return entry.first != me && entry.first != own && entry.second.avatar; });
        EXPECT_NE(other, charas.end()) << "the other player's avatar\n" << client->Log();
        if (other != charas.end()) EXPECT_TRUE(other->second.bar) << client->Log();
    }
    rogue.Send({.op = RoomWire::kLeave});
    EXPECT_TRUE(rogue.Expect(RoomWire::kLeft));
    std::ofstream(folder.Path() / "after").close();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
}

// How a client named each player under that report: on its avatar's plate and its bar, with the bar's level, and its
// leader's name, level and HP.
struct Shown {
    std::string plate, bar, barLevel, leader;
    int64_t level = 0, hp = 0, hpMax = 0;
};

std::map<int, Shown> ShownIn(const std::string& log, const std::string& name) {
    std::map<int, Shown> shown;
    const std::regex line("report " + name +
                          R"##( shown (\d+) plate "([^"]*)" bar "([^"]*)" "([^"]*)" leader "([^"]*)" level (-?\d+))##"
                          R"##( hp (-?\d+) of (-?\d+))##");
    for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator(); ++match)
        shown[std::stoi((*match)[1])] = {(*match)[2],
                                         (*match)[3],
                                         (*match)[4],
                                         (*match)[5],
                                         std::stoll((*match)[6]),
                                         std::stoll((*match)[7]),
                                         std::stoll((*match)[8])};
    return shown;
}

// A peer that comes in as a player does, asks for its place and is given it, with a record that gives it and its hero
// the name of the player who made the room, and a party beyond the game's ranges: a level of a billion, HP below none
// and a member at party index 99. Both players see it under the name its user enrolled with, at a level the game has
// and with no HP below none, and keep their own names.
TEST(RogueClientTest, APeerIsShownUnderItsOwnNameAndWithinTheGamesRangesWhateverItsRecordSays) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient host("rogue_record.script", folder.Path() / "host", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> room = ListedRoom(sandbox.RoomAddress(), host, until);
    ASSERT_TRUE(room) << host.Log();
    PlayClient guest("rogue_record.script", folder.Path() / "guest", sandbox.ClientSettings());
    ASSERT_TRUE(host.WaitForLine("report before", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("report before", until)) << guest.Log();
    const int hostId = SeenIn(host.Log(), "before").me;
    const std::string hostName = ShownIn(host.Log(), "before")[hostId].plate;
    ASSERT_FALSE(hostName.empty()) << host.Log();

    constexpr int64_t kRoguesMember = 730'667;
    const std::string roguesName = "ならず者";
    sandbox.LinkMember(kRoguesMember, 667, roguesName);
    WireClient rogue(sandbox.RoomAddress(), "User_667", kRoguesMember);
    rogue.Send({.op = RoomWire::kJoin, .name = room->name});
    const std::optional<RoomWire::Message> joined = rogue.Expect(RoomWire::kJoined);
    ASSERT_TRUE(joined);
    int view = 0;
    for (const RoomWire::Object& object : joined->objects)
        if (object.path == PhotonView_MultiPlay::sc_strTemplate) view = object.view;
    ASSERT_GT(view, 0);
    const int me = joined->actor;
    const Value at(ValueList{Value(2.0), Value(0.0), Value(3.0)});
    ValueMap party = ValueMap::Empty();
    party["0"] =
        Value(R"({"IX":0,"DF":1,"CI":1,"NA":")" + hostName + R"(","LV":1000000000,"HP":-5,"HPB":-5,"HPM":10})");
    const ValueMap record = Map({{"ID", me},
                                 {"UID", int64_t{667}},
                                 {"NM", Value(hostName)},
                                 {"PO", at},
                                 {"FI", 1},
                                 {"LD", 1},
                                 {"AK", 0},
                                 {"MO", 0},
                                 {"Mem", Value(party)}});
    Call(rogue, view, "Receive_SetRoomIndex", RpcRoomIndex{.playerId = me}, RoomTarget::AllViaServer);
    Call(rogue, view, "Receive_JoinRoom", RpcJoinRoom{.key = me, .obj = record}, RoomTarget::AllViaServer);
    Call(rogue, view, "Receive_CharaData", RpcCharaData{.key = me, .obj = record});
    ValueMap beyond = ValueMap::Empty();
    beyond["99"] = Value(R"({"IX":99,"DF":1,"CI":1,"LV":1,"HP":1,"HPM":1})");
    Call(rogue, view, "Receive_CharaData", RpcCharaData{.key = me, .obj = Map({{"Mem", Value(beyond)}})});

    ASSERT_TRUE(host.WaitForLine("report during", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("report during", until)) << guest.Log();
    for (const PlayClient* client : {&host, &guest}) {
        const std::string log = client->Log();
        const std::map<int, Shown> shown = ShownIn(log, "during");
        const auto found = shown.find(me);
        ASSERT_NE(found, shown.end()) << log;
        const Shown& rogues = found->second;
        EXPECT_EQ(rogues.plate, roguesName) << log;
        EXPECT_EQ(rogues.bar, roguesName) << "a bar, given its place, under its own name\n" << log;
        EXPECT_EQ(rogues.leader, roguesName) << "its hero goes by its name\n" << log;
        EXPECT_GE(rogues.level, 1);
        EXPECT_LE(rogues.level, 999) << log;
        EXPECT_EQ(rogues.barLevel, "Lv" + std::to_string(rogues.level)) << log;
        EXPECT_EQ(rogues.hp, 0) << log;
        EXPECT_EQ(rogues.hpMax, 10) << log;
        const auto hostShown = shown.find(hostId);
        ASSERT_NE(hostShown, shown.end()) << log;
        EXPECT_EQ(hostShown->second.plate, hostName) << log;
        const std::map<int, Chara> charas = CharasIn(log, "during");
        ASSERT_TRUE(charas.contains(me)) << log;
        EXPECT_TRUE(charas.at(me).bar) << "the rogue was given its place\n" << log;
    }
    rogue.Send({.op = RoomWire::kLeave});
    EXPECT_TRUE(rogue.Expect(RoomWire::kLeft));
    std::ofstream(folder.Path() / "after").close();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
}

TEST(RoomOutageTest, PlayersWhoseRoomServerWentAwayGoOnAloneOrInANewRoom) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    // A room server of the test's own, so that it can go away alone.
    std::optional<sandbox::RoomServer> rooms(std::in_place, sandbox::RoomServer::Options{});
    const std::string address = rooms->Address();
    std::vector<std::string> settings = sandbox.ClientSettings();
    for (std::string& setting : settings)
        if (setting.starts_with("room_server=")) setting = "room_server=" + address;
    const auto until = Clock::now() + kMostTime;

    PlayClient alone("outage_alone.script", folder.Path() / "alone", settings);
    ASSERT_TRUE(ListedRoom(address, alone, until)) << alone.Log();
    PlayClient together("outage_together.script", folder.Path() / "together", settings);
    ASSERT_TRUE(alone.WaitForLine("report before", until)) << alone.Log();
    ASSERT_TRUE(together.WaitForLine("report before", until)) << together.Log();

    // Gone without a word, as a crash would leave it, and back a second later on the same port, empty.
    rooms.reset();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    rooms.emplace(sandbox::RoomServer::Options{.port = std::stoi(address.substr(address.rfind(':') + 1))});

    // Its room is looked at while it stands in it: one that ends leaves at once, and a room without players goes.
    ASSERT_TRUE(together.WaitForLine("report after", until)) << together.Log();
    EXPECT_GE(rooms->GetCounts().rooms, 1) << "the new room stands on the server that came back";
    EXPECT_EQ(alone.Wait(until), 0) << alone.Log();
    EXPECT_EQ(together.Wait(until), 0) << together.Log();
    const Seen solo = SeenIn(alone.Log(), "after");
    EXPECT_EQ(solo.me, 1) << "alone, the player is actor 1";
    EXPECT_EQ(solo.master, 1);
    const Seen fresh = SeenIn(together.Log(), "after");
    EXPECT_EQ(fresh.me, 1) << "the first of a new room";
    EXPECT_EQ(fresh.master, fresh.me);
}

}  // namespace
