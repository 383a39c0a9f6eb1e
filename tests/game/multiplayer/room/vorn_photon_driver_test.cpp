#include "game/multiplayer/room/vorn_photon_driver.h"

#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

// A room object's component that batches its calls through the driver and records what the driver replays.
class DriverOwner : public Component {
public:
    void Receive_PhotonMessage(Bytes payload, int sender) {
        ++messages;
        if (driver) driver->Receive(payload, sender);
    }
    void Receive_Add(int value) { added.push_back(value); }
    void Func_Name(std::string name, float scale) { names.push_back(name + "*" + std::to_string(scale)); }
    void Receive_Sum(List<int> values) {
        int sum = 0;
        for (int v : values) sum += v;
        added.push_back(sum);
    }
    // Listed for bindings, but no room call: a peer may not run it.
    void Reset() { added.clear(); }

    VORN::VornPhotonDriver* driver = nullptr;
    int messages = 0;
    std::vector<int> added;
    std::vector<std::string> names;
};

}  // namespace

COMPONENT(DriverOwner, Component, METHODS(Receive_PhotonMessage, Receive_Add, Func_Name, Receive_Sum, Reset))

namespace {

using namespace VORN;

class VornPhotonDriverTest : public EngineTest {
protected:
    VornPhotonDriverTest() {
        RoomClient::AllowRoomObject("kit/Screen");
        EXPECT_TRUE(RoomClient::SetOffline(true));
        EXPECT_TRUE(RoomClient::JoinOrCreateRoom("solo", {.isVisible = false, .isOpen = false, .maxPlayers = 1}));
        Step();
        const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
        owner = object->Add<DriverOwner>();
        driver = std::make_unique<VornPhotonDriver>(owner);
        owner->driver = driver.get();
    }
    ~VornPhotonDriverTest() override {
        RoomClient::LeaveRoom();
        RoomClient::SetOffline(false);
    }

    // One frame of the owner: the driver's turn, then the frame, in which looped-back calls arrive.
    void Frame() {
        driver->DoRpc();
        Step();
    }

    Handle<DriverOwner> owner;
    std::unique_ptr<VornPhotonDriver> driver;
};

TEST_F(VornPhotonDriverTest, CommandsOfTwoHundredMillisecondsTravelInOneCallAndReplayFrameByFrame) {
    // The first turn flushes at once: what was issued before it goes in one call.
    driver->RPC("Receive_Add", RoomTarget::AllViaServer, ValueList{Value(1)});
    driver->RPC("Receive_Add", RoomTarget::AllViaServer, ValueList{Value(2)});
    Frame();
    EXPECT_EQ(owner->messages, 1);
    EXPECT_TRUE(driver->Pack().blocks.empty());
    EXPECT_EQ(driver->Pack().frameIdx, 0);

    // Issued over the next frames, each under the frame index that issued it, until 200 ms have passed.
    int frames = 0;
    while (owner->messages == 1 && frames < 30) {
        driver->RPC("Receive_Add", RoomTarget::AllViaServer, ValueList{Value(10 + frames)});
        if (frames == 0) driver->RPC("Func_Name", RoomTarget::AllViaServer, ValueList{Value("jelly"), Value(2.5)});
        Frame();
        ++frames;
    }
    EXPECT_EQ(owner->messages, 2) << "one call for every command of the window";
    EXPECT_GE(frames, 6) << "200 ms at 30 frames a second";
    EXPECT_LE(frames, 8);

    // The first batch held one frame; it was replayed in the turn after it arrived. The second batch's frames come one
    // a turn, in the order they were issued.
    EXPECT_EQ(owner->added, (std::vector<int>{1, 2}));
    for (int i = 0; i < frames; ++i) Frame();
    std::vector<int> expected{1, 2};
    for (int i = 0; i < frames; ++i) expected.push_back(10 + i);
    EXPECT_EQ(owner->added, expected);
    EXPECT_EQ(owner->names, (std::vector<std::string>{"jelly*2.500000"})) << "a number read into a float parameter";
}

TEST_F(VornPhotonDriverTest, ABatchForOnePlayerAndAListArgumentArrive) {
    driver->RPC("Receive_Sum", RoomClient::LocalActorNumber(), ValueList{Value(ValueList{Value(3), Value(4)})});
    driver->RPC("Receive_Add", 2, ValueList{Value(5)}) /* nobody is actor 2: dropped */;
    Frame();
    Frame();
    EXPECT_EQ(owner->messages, 1);
    EXPECT_EQ(owner->added, (std::vector<int>{7}));
}

TEST_F(VornPhotonDriverTest, APeersBatchIsTakenWholeOrNotAtAllAndRunsOnlyRoomCalls) {
    const int sender = 3;
    for (const char* bad : {"", "[]", "{\"0\":5}", "{\"x\":[]}", "{\"0\":[{\"Receive_Add\":[1],\"Func_Name\":[]}]}",
                            "{\"0\":[{\"Receive_Add\":1}]}", "{\"0\":[{\"Receive_Add\":[1]}],\"1\":[7]}", "{\"0\":"})
        driver->Callback(bad, sender);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(owner->added.empty()) << "nothing of a damaged batch runs, not even its good frames";

    // What is not a room call, an unknown name or a wrong count of arguments stops the step; the rest of that turn's
    // commands wait for nothing.
    driver->Callback("{\"0\":[{\"Reset\":[]},{\"Receive_Add\":[1]}]}", sender);
    driver->Callback("{\"0\":[{\"Receive_Add\":[1,2]},{\"Receive_Add\":[2]}]}", sender + 1);
    Frame();
    EXPECT_TRUE(owner->added.empty());
    driver->Callback("{\"0\":[{\"Receive_Add\":[\"many\"]}],\"1\":[{\"Receive_Add\":[4]}]}", sender);
    Frame();
    Frame();
    EXPECT_EQ(owner->added, (std::vector<int>{4})) << "a text where a number belongs stops only its own frame";

    // A sender can keep only so many frames waiting.
    std::string many = "{";
    for (std::size_t i = 0; i < VornPhotonDriver::kMaxFramesPerMessage; ++i)
        many += (i ? ",\"" : "\"") + std::to_string(i) + "\":[{\"Receive_Add\":[1]}]";
    many += "}";
    driver->Callback(many, sender);
    driver->Callback("{\"0\":[{\"Receive_Add\":[99]}]}", sender);
    for (std::size_t i = 0; i < VornPhotonDriver::kMaxFramesPerMessage + 2; ++i) Frame();
    EXPECT_EQ(owner->added.size(), 1 + VornPhotonDriver::kMaxFramesPerMessage);
    EXPECT_EQ(owner->added.back(), 1) << "the batch beyond the limit was dropped";
}

TEST_F(VornPhotonDriverTest, ABatchOfADisabledViewIsDroppedAndThePackStillEmpties) {
    Frame();
    owner->Object()->Get<RoomView>()->SetEnabled(false);
    for (int i = 0; i < 8; ++i) {
        driver->RPC("Receive_Add", RoomTarget::AllViaServer, ValueList{Value(i)});
        Frame();
    }
    EXPECT_EQ(owner->messages, 0);
    owner->Object()->Get<RoomView>()->SetEnabled(true);
    for (int i = 0; i < 12; ++i) Frame();
    ASSERT_FALSE(owner->added.empty()) << "what was issued after the dropped flush goes out";
    EXPECT_GT(owner->added.front(), 0) << "the commands of the dropped flush are gone";
}

TEST(TimeCheckerTest, AWindowCountsProceduresSendsAndChecks) {
    TimeCheckInfo empty(1000, "UpdateProc");
    EXPECT_EQ(empty.Make(), "## NAME: [UpdateProc] NO Process\n");
    TimeCheckInfo window(1000, "UpdateProc");
    window.procCnt = 3;
    window.sumProcMs = 10;
    window.maxProcMs = 6;
    window.sumSendCnt = 4;
    window.maxSendCntPerProc = 2;
    window.sumCheckCntMap["Chara"] = 2;
    window.sumCheckCntMap["Enemy"] = 1;
    EXPECT_EQ(window.Make(),
              "## NAME: [UpdateProc][procCnt = 3(in /1000ms)][sumProcMs = 10][avgProcMs = 3][maxProcMs = 6] // "
              "[sumSendCnt = 4][maxSendCnt/proc = 2] // [Chara/1000ms = 2][Enemy/1000ms = 1]\n");

    TimeChecker checker("UpdateProc");
    checker.Start();
    checker.CheckSend("Chara");
    checker.CheckSend("Chara");
    checker.Check("Enemy");
    checker.End();
    checker.Start();
    checker.CheckSend("Chara");
    checker.End();
    EXPECT_EQ(checker.Current().procCnt, 2);
    EXPECT_EQ(checker.Current().sumSendCnt, 3);
    EXPECT_EQ(checker.Current().maxSendCntPerProc, 2);
    EXPECT_EQ(checker.Current().sumCheckCntMap.Find("Chara") ? *checker.Current().sumCheckCntMap.Find("Chara") : 0, 3);
}

}  // namespace
