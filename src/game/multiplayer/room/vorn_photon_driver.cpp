/*
 * Gathers a component's remote calls into batches, one room call per block, and plays arriving
 * batches back frame by frame. RPC and RpcSecure only queue a command in m_cmdPack; DoRpc first
 * runs what others sent, then flushes the pack if the send interval is over, or else moves on to
 * the next frame. Callback checks an arriving batch and queues it by sender, under the lock that
 * ReceiveStep shares, until Execute binds the JSON arguments to a scanned method. TimeChecker
 * stands apart and sums up the time and sends of the steps between Start and End.
 */
#include "game/multiplayer/room/vorn_photon_driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/base/strings.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/multiplayer/room/vorn_util.h"

namespace VORN {

namespace {

constexpr int kDayMs = 24 * 60 * 60 * 1000;

// Milliseconds from `from` to `to` on the clock of the day, across midnight too.
int MsSince(int from, int to) {
    // Across midnight, from 86399950 to 30, the difference is -86399920, and a day added gives 80.
    // Only the time of day is known, so a clock set back by a second reads as almost a whole day.
    const int elapsed = to - from;
    return elapsed < 0 ? elapsed + kDayMs : elapsed;
}

// A peer's frame list: commands, each an object of one member whose value is the argument list.
bool IsCommandList(const Value& value) {
    if (value.GetKind() != Value::Kind::List ||
        value.AsList().Count() > static_cast<int>(VornPhotonDriver::kMaxCommandsPerFrame))
        return false;
    return std::ranges::all_of(value.AsList(), [](const Value& cmd) {
        return cmd.GetKind() == Value::Kind::Map && cmd.AsMap().Count() == 1 &&
               cmd.AsMap().begin()->second.GetKind() == Value::Kind::List;
    });
}

}  // namespace

int NowOfDayMs() {
    return static_cast<int>(DateTime::Now().TimeOfDay().TotalMilliseconds());
}

CmdOrder CmdOrder::ForTargets(RoomTarget targets) {
    return {.blockNo = static_cast<int>(targets), .targets = targets, .player = 0};
}

// targets is a filler here, as Send names RoomTarget::Player itself. A player's number may equal
// some target's blockNo; the two do not mix because AddCmd keeps blocks apart by CmdType first.
CmdOrder CmdOrder::ForPlayer(int actorNumber) {
    return {.blockNo = actorNumber, .targets = RoomTarget{}, .player = actorNumber};
}

void CmdPack::Reset() {
    blocks.clear();
    frameIdx = 0;
}

void CmdPack::AddCmd(CmdType type, const CmdOrder& order, Cmd cmd) {
    std::map<int, CmdFram>& block = blocks[type];
    auto found = block.find(order.blockNo);
    if (found == block.end())
        found =
            block.emplace(order.blockNo, CmdFram{.targets = order.targets, .player = order.player, .frames = {}}).first;
    // Commands wait under the frame they were queued in, and a frame without commands gets no
    // entry: with some in frames 0 and 3, only those two travel.
    found->second.frames[frameIdx].push_back(std::move(cmd));
}

VornPhotonDriver::VornPhotonDriver(Handle<Component> owner) : m_owner(owner) {
    static std::map<const ComponentType*, std::unordered_map<std::string, const ComponentMethod*>> infoMaps;
    if (const ComponentType* type = owner ? ComponentType::Of(*owner) : nullptr) {
        auto found = infoMaps.find(type);
        // One scan serves all drivers of a component type. The pointer kept below stays valid
        // while other types are added, because a std::map does not move its elements.
        if (found == infoMaps.end()) found = infoMaps.emplace(type, VornUtil::ScanMethods(*type)).first;
        m_infoMap = &found->second;
    }
    m_cmdPack.Reset();
}

int VornPhotonDriver::ViewId() const {
    const Handle<RoomView> view = m_owner ? m_owner->Object()->Get<RoomView>() : nullptr;
    return view ? view->ViewId() : 0;
}

bool VornPhotonDriver::IsViewLive() const {
    const Handle<RoomView> view = m_owner ? m_owner->Object()->Get<RoomView>() : nullptr;
    return view && view->IsEnabled() && view->Object()->IsActiveInHierarchy();
}

void VornPhotonDriver::DestroyPhotonView() {
    if (m_owner) RoomClient::DestroyRoomObject(m_owner->Object());
}

void VornPhotonDriver::RPC(std::string_view method, RoomTarget targets, ValueList args) {
    RpcSecure(method, targets, false, std::move(args));
}

void VornPhotonDriver::RpcSecure(std::string_view method, RoomTarget targets, bool encrypt, ValueList args) {
    m_cmdPack.AddCmd(encrypt ? CmdType::TargetsEnc : CmdType::Targets, CmdOrder::ForTargets(targets),
                     Cmd{std::string(method), std::move(args)});
}

void VornPhotonDriver::RPC(std::string_view method, int player, ValueList args) {
    RpcSecure(method, player, false, std::move(args));
}

void VornPhotonDriver::RpcSecure(std::string_view method, int player, bool encrypt, ValueList args) {
    m_cmdPack.AddCmd(encrypt ? CmdType::PlayerEnc : CmdType::Player, CmdOrder::ForPlayer(player),
                     Cmd{std::string(method), std::move(args)});
}

// Goes past m_cmdPack with its own method name and the payload as it is, so it can overtake
// commands queued earlier by RPC, which wait for SendStep.
void VornPhotonDriver::RpcImmediate(std::string_view method, RoomTarget targets, const Bytes& payload) {
    if (!IsViewLive()) {
        Log::Warning("the room view is disabled: {} is not sent", method);
        return;
    }
    RoomClient::Call(ViewId(), method, targets, payload);
}

void VornPhotonDriver::DoRpc() {
    // Receiving first lets commands queued by the methods run here leave in the same step, if the
    // send interval is over.
    ReceiveStep();
    SendStep();
}

void VornPhotonDriver::SendStep() {
    const int now = NowOfDayMs();
    // Before the first flush m_lastSendTime holds no send time, so m_sentOnce lets that step
    // through. The interval starts anew even when the pack was empty.
    if (m_sentOnce && MsSince(m_lastSendTime, now) < DURATION_SEND_MS) {
        m_cmdPack.NextFrame();
        return;
    }
    m_sentOnce = true;
    m_lastSendTime = now;
    // Blocks leave as separate calls, so order holds only within a block: of commands to a target
    // group, to one player and to the group again, the first and last travel together.
    for (const auto& [type, block] : m_cmdPack.blocks)
        for (const auto& [blockNo, frames] : block) Send(type, frames);
    m_cmdPack.Reset();
}

void VornPhotonDriver::Send(CmdType type, const CmdFram& frames) {
    if (frames.frames.empty()) return;
    if (!IsViewLive()) {
        Log::Warning("the room view is disabled: a batch of {} frames is dropped", frames.frames.size());
        return;
    }
    ValueMap json = ValueMap::Empty();
    for (const auto& [index, cmds] : frames.frames) {
        ValueList list = ValueList::Empty();
        for (const Cmd& cmd : cmds) {
            // One map per command, since a map shared by the frame would hold a method's name only
            // once and lose repeated calls. IsCommandList insists on this shape on arrival.
            ValueMap one = ValueMap::Empty();
            one[cmd.method] = Value(cmd.args);
            list.push_back(Value(one));
        }
        json[std::to_string(index)] = Value(list);
    }
    // The batch travels as one JSON text inside a MessagePack string, such as
    // {"0":[{"Move":[1,2]}]}, and the receiving side unwraps it in the reverse order.
    const Bytes payload = MessagePack::Encode(Json::Write(json));
    switch (type) {
        case CmdType::Targets:
        case CmdType::TargetsEnc: RoomClient::Call(ViewId(), RPC_FuncName, frames.targets, payload); break;
        case CmdType::Player:
        case CmdType::PlayerEnc:
            RoomClient::Call(ViewId(), RPC_FuncName, RoomTarget::Player, payload, frames.player);
            break;
        default: throw std::logic_error(fmt::format("invalid. [VornCommandType={}]", static_cast<int>(type)));
    }
}

void VornPhotonDriver::Receive(const Bytes& payload, int sender) {
    const std::string json = VornUtil::Analysis<std::string>(payload);
    if (json.empty()) return;
    Callback(json, sender);
}

void VornPhotonDriver::Callback(const std::string& json, int sender) {
    // The whole message is checked before any of it waits: frames by number, each a list of commands.
    const std::optional<Value> parsed = Json::Parse(Strings::Trim(json));
    if (!parsed || parsed->GetKind() != Value::Kind::Map ||
        parsed->AsMap().Count() > static_cast<int>(kMaxFramesPerMessage)) {
        Log::Warning("a batch from {} that is no object of frames is dropped", sender);
        return;
    }
    std::map<int, ValueList> frames;
    for (const auto& [key, value] : parsed->AsMap()) {
        const std::optional<int> index = Parse::Int(key);
        // Two keys that give the same number fail at emplace, and one bad frame drops the whole
        // batch, so no part of it is played.
        if (!index || !IsCommandList(value) || !frames.emplace(*index, value.AsList()).second) {
            Log::Warning("a batch from {} with a frame that is not a list of commands is dropped", sender);
            return;
        }
    }
    const std::lock_guard lock(m_queueMapLock);
    std::deque<ValueList>& queue = m_callbackQueueMap[sender];
    if (queue.size() + frames.size() > kMaxQueuedFrames) {
        Log::Warning("a batch from {} is dropped: {} frames wait already", sender, queue.size());
        return;
    }
    for (auto& [index, list] : frames) queue.push_back(std::move(list));
}

void VornPhotonDriver::ReceiveStep() {
    ValueList work = ValueList::Empty();
    {
        const std::lock_guard lock(m_queueMapLock);
        if (m_callbackQueueMap.empty()) return;
        for (auto& [sender, queue] : m_callbackQueueMap) {
            if (queue.empty()) continue;
            // One frame per sender and step, which follows the sender's pacing and keeps a long
            // queue from filling a single step. Gaps in the frame numbers are gone by now: frames
            // 0 and 3 of a batch play in successive steps.
            for (const Value& cmd : queue.front()) work.push_back(cmd);
            queue.pop_front();
        }
    }
    for (const Value& cmd : work)
        for (const auto& [method, args] : cmd.AsMap())
            if (!Execute(method, args.AsList())) return;
}

bool VornPhotonDriver::Execute(const std::string& method, const ValueList& args) {
    const auto found = m_infoMap ? m_infoMap->find(method) : decltype(m_infoMap->end()){};
    if (!m_infoMap || found == m_infoMap->end()) {
        Log::Error("Not found. [methodName={}]", method);
        return false;
    }
    const ComponentMethod& info = *found->second;
    if (info.parameters.size() != static_cast<std::size_t>(args.Count())) {
        Log::Error("invalid arguments length at [{}]", method);
        return false;
    }
    if (!m_owner) return false;
    // Each argument is read into its parameter's type through its JSON form, which converts between numbers and
    // takes lists into list parameters; one that does not fit stops the step.
    std::vector<std::shared_ptr<void>> owned;
    std::vector<Argument> arguments;
    for (std::size_t i = 0; i < info.parameters.size(); ++i) {
        const TypeInfo& type = info.parameters[i]();
        // arguments keeps raw pointers to these objects, and owned keeps them alive until the call
        // returns; growth of the vector moves the shared pointers, not the objects.
        void* storage = owned.emplace_back(type.create()).get();
        if (!Json::Read(Json::Write(args.At(static_cast<int>(i))), type, storage)) {
            Log::Error("invalid argument {} at [{}]", i + 1, method);
            return false;
        }
        arguments.push_back({&type, storage});
    }
    try {
        info.Call(m_owner.Get(), arguments);
    } catch (const std::logic_error& error) {
        Log::Error("{}", error.what());
        return false;
    }
    return true;
}

std::string TimeCheckInfo::Make() const {
    if (procCnt == 0) return fmt::format("## NAME: [{}] NO Process\n", name);
    const std::string unit = fmt::format("/{}ms", checkMs);
    std::string text = fmt::format(
        "## NAME: [{}][procCnt = {}(in {})][sumProcMs = {}][avgProcMs = {}][maxProcMs = {}] // [sumSendCnt = "
        "{}][maxSendCnt/proc = {}] // ",
        name, procCnt, unit, sumProcMs, sumProcMs / procCnt, maxProcMs, sumSendCnt, maxSendCntPerProc);
    for (const auto& [counted, count] : sumCheckCntMap) text += fmt::format("[{}{} = {}]", counted, unit, count);
    return text + "\n";
}

void TimeChecker::Start() {
    m_trySendCnt = 0;
    const int now = NowOfDayMs();
    // An interval closes only at the first Start after CHECK_MS has passed, so it runs longer than
    // its label when steps are rare.
    if (MsSince(m_checkedTime, now) >= CHECK_MS) {
        m_checkedTime = now;
        m_infoList.push_back(m_checkInfo);
        if (m_infoList.size() >= PRINT_CNT) {
            std::string text;
            for (const TimeCheckInfo& info : m_infoList) text += info.Make();
            Log::Info("{}", text);
            m_infoList.clear();
        }
        m_checkInfo = TimeCheckInfo(CHECK_MS, m_checkInfo.name);
    }
    // Uses the clock reading from the top, so the time spent printing a report counts towards this
    // step.
    m_startTime = now;
}

void TimeChecker::Check(const std::string& name) {
    ++m_checkInfo.sumCheckCntMap[name];
}

void TimeChecker::CheckSend(const std::string& name) {
    ++m_trySendCnt;
    Check(name);
}

// Pairs with one Start, which resets the send count and the start time; a second End would add
// both to the sums again.
void TimeChecker::End() {
    ++m_checkInfo.procCnt;
    const int elapsed = MsSince(m_startTime, NowOfDayMs());
    m_checkInfo.sumProcMs += elapsed;
    m_checkInfo.maxProcMs = std::max(m_checkInfo.maxProcMs, elapsed);
    m_checkInfo.sumSendCnt += m_trySendCnt;
    m_checkInfo.maxSendCntPerProc = std::max(m_checkInfo.maxSendCntPerProc, m_trySendCnt);
}

}  // namespace VORN
