// Any datagrams from a peer of the room server, on loopback: a client that greets and then sends what the input holds,
// each datagram two bytes of length (least significant first) and its bytes. Whatever they say, the server answers
// the echo that follows them, or cuts the connection, and spends no more processor time on one turn of its loop
// than a frame may take.
#include <chrono>
#include <memory>

#include "engine/base/message_pack.h"
#include "engine/rooms/room_link.h"
#include "engine/rooms/room_wire.h"
#include "fuzz/fuzz_support.h"
#include "sandbox/platform_ticket.h"
#include "sandbox/rooms/room_server.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(5);

sandbox::RoomServer& Server() {
    static const auto server = std::make_unique<sandbox::RoomServer>(sandbox::RoomServer::Options{});
    return *server;
}

// Until `op` arrives or the connection ends; false when neither happens in time.
bool Await(RoomLink& link, int op) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    bool done = false;
    while (!done) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        link.Poll(
            [&](RoomLink::EventKind kind, std::string_view data) {
                if (kind == RoomLink::EventKind::Disconnected) done = true;
                if (kind == RoomLink::EventKind::Connected && op == 0) done = true;
                if (kind != RoomLink::EventKind::Received || op == 0) return;
                try {
                    done |= MessagePack::Decode<RoomWire::Message>(data).op == op;
                } catch (const MessagePack::DecodeError&) {
                    FuzzStop("the server sent a message that does not decode");
                }
            },
            1);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    sandbox::RoomServer& server = Server();
    RoomLink link;
    if (!link.Open(server.Address()) || !Await(link, 0)) FuzzStop("no connection to the server");
    if (!link.IsConnected()) return 0;
    link.Send(MessagePack::Encode(RoomWire::Message{
        .op = RoomWire::kHello, .secret = 1, .name = "Fuzz", .text = "20400", .data = sandbox::NewTicket()}));
    for (const std::string_view datagram : input.Datagrams()) link.Send(Bytes(datagram));
    link.Send(MessagePack::Encode(RoomWire::Message{.op = RoomWire::kEcho}));
    link.Flush();
    if (!Await(link, RoomWire::kEchoed)) FuzzStop("the server did not answer the echo");
    link.Close();
    if (server.GetTiming().turnProcessorMost / 1000 > FuzzStallMilliseconds())
        FuzzStop("the server took too long over a turn");
    return 0;
}
