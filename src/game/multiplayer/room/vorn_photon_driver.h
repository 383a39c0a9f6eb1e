// VornPhotonDriver batches a component's outgoing room calls: the commands issued in 200 ms for one destination travel
// as one JSON text through the room call "Receive_PhotonMessage", grouped by the frame that issued them, and the
// receiver replays each sender's frames one a frame by calling the owner's room-call methods of those names.
// TimeChecker measures a per-frame procedure, how long it takes and how often it sends, in windows of one second.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/value.h"
#include "engine/scene/component.h"

enum class RoomTarget;
struct ComponentMethod;
class ComponentType;

namespace VORN {

// How a batch is addressed. The room service of loopback play does not encrypt, so the encrypted kinds travel as the
// plain ones do.
enum class CmdType { Targets = 0, TargetsEnc = 1, Player = 2, PlayerEnc = 3 };

// One command: a method name and its arguments.
struct Cmd {
    std::string method;
    ValueList args = ValueList::Empty();
};

// The commands for one destination, by the frame index that issued them.
struct CmdFram {
    RoomTarget targets{};
    int player = 0;
    std::map<int, std::vector<Cmd>> frames;
};

// A destination: a target group (`blockNo` is the group's number) or one player (its actor number).
struct CmdOrder {
    int blockNo = 0;
    RoomTarget targets{};
    int player = 0;

    static CmdOrder ForTargets(RoomTarget targets);
    static CmdOrder ForPlayer(int actorNumber);
};

// The outgoing pack: by command type, then by destination.
struct CmdPack {
    std::map<CmdType, std::map<int, CmdFram>> blocks;
    int frameIdx = 0;  // frames since the last flush

    void Reset();
    void NextFrame() { ++frameIdx; }
    void AddCmd(CmdType type, const CmdOrder& order, Cmd cmd);
};

// The milliseconds of the local time of day; they start again from 0 at midnight.
int NowOfDayMs();

class VornPhotonDriver {
public:
    static constexpr int DURATION_SEND_MS = 200;
    static constexpr const char* RPC_FuncName = "Receive_PhotonMessage";
    // What one sender may have waiting, and what one message may hold; more is dropped with a log line.
    static constexpr std::size_t kMaxQueuedFrames = 64;
    static constexpr std::size_t kMaxFramesPerMessage = 64;
    static constexpr std::size_t kMaxCommandsPerFrame = 256;

    // The owner carries a RoomView; its room-call methods ("Receive_…", "Func_…") are what peers may run.
    explicit VornPhotonDriver(Handle<Component> owner);

    // Asks the room to destroy the owner's room object.
    void DestroyPhotonView();

    void RPC(std::string_view method, RoomTarget targets, ValueList args);
    void RpcSecure(std::string_view method, RoomTarget targets, bool encrypt, ValueList args);
    void RPC(std::string_view method, int player, ValueList args);
    void RpcSecure(std::string_view method, int player, bool encrypt, ValueList args);
    // One room call of that name at once, outside the pack; its payload is the MessagePack of `payload`.
    void RpcImmediate(std::string_view method, RoomTarget targets, const Bytes& payload);

    // Once a frame by the owner: replays what arrived, then sends what waits once 200 ms have passed.
    void DoRpc();
    // The receiving end of "Receive_PhotonMessage": the sender's frames wait for DoRpc.
    void Callback(const std::string& json, int sender);
    // The same from the call's payload, the MessagePack of that text, for the owner's "Receive_PhotonMessage".
    void Receive(const Bytes& payload, int sender);

    const CmdPack& Pack() const { return m_cmdPack; }

private:
    void ReceiveStep();
    void SendStep();
    bool IsViewLive() const;
    int ViewId() const;
    void Send(CmdType type, const CmdFram& frames);
    // False when the method is unknown or its arguments do not fit; the receive step then stops.
    bool Execute(const std::string& method, const ValueList& args);

    Handle<Component> m_owner;
    const std::unordered_map<std::string, const ComponentMethod*>* m_infoMap = nullptr;
    CmdPack m_cmdPack;
    int m_lastSendTime = 0;
    bool m_sentOnce = false;
    std::mutex m_queueMapLock;
    std::map<int, std::deque<ValueList>> m_callbackQueueMap;
};

// One window of a TimeChecker.
struct TimeCheckInfo {
    std::string name;
    int checkMs = 0;
    int procCnt = 0;
    int sumProcMs = 0;
    int maxProcMs = 0;
    int sumSendCnt = 0;
    int maxSendCntPerProc = 0;
    OrderedMap<std::string, int> sumCheckCntMap = OrderedMap<std::string, int>::Empty();

    TimeCheckInfo(int checkMs, std::string name) : name(std::move(name)), checkMs(checkMs) {}
    std::string Make() const;
};

class TimeChecker {
public:
    static constexpr int CHECK_MS = 1000;
    static constexpr int PRINT_CNT = 10;

    explicit TimeChecker(std::string name) : m_checkInfo(CHECK_MS, std::move(name)) {}

    void Start();
    void Check(const std::string& name);
    void CheckSend(const std::string& name);
    void End();

    const TimeCheckInfo& Current() const { return m_checkInfo; }
    const std::vector<TimeCheckInfo>& Closed() const { return m_infoList; }

private:
    int m_startTime = 0;
    int m_checkedTime = 0;
    int m_trySendCnt = 0;
    TimeCheckInfo m_checkInfo;
    std::vector<TimeCheckInfo> m_infoList;
};

}  // namespace VORN
