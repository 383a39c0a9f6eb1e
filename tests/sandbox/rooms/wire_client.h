// WireClient: a client that speaks the room server's messages directly, so that a test can be several players at
// once, or one that breaks the rules.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/base/message_pack.h"
#include "engine/base/type_info.h"
#include "engine/rooms/room_link.h"
#include "engine/rooms/room_wire.h"
#include "support/room_greeting.h"

class WireClient {
public:
    // How long a wait for something that must come may take: a loaded machine can hold a thread back for seconds,
    // and a wait that ends early costs nothing.
    static constexpr int kWaitMilliseconds = 30000;

    // A player of its own, with its login ticket, unless `member` names one.
    explicit WireClient(const std::string& address, std::string nick = "User_1", int64_t member = 0) {
        EXPECT_TRUE(m_link.Open(address));
        EXPECT_TRUE(WaitFor([&] { return m_connected; }));
        const std::optional<RoomWire::Message> challenge = Expect(RoomWire::kChallenge);
        EXPECT_TRUE(challenge);
        const RoomWire::Message hello = RoomGreeting(std::move(nick), member, challenge ? challenge->data : "");
        m_member = hello.secret;
        Send(hello);
        m_seal.Greeted(m_member, challenge ? challenge->data : "");
        EXPECT_TRUE(Expect(RoomWire::kWelcome));
    }

    void Send(const RoomWire::Message& message) { SendBytes(MessagePack::Encode(message)); }
    // Under the connection's seal, where it has one.
    void SendBytes(const Bytes& bytes) {
        m_link.Send(m_seal.Seal(bytes));
        m_link.Flush();
    }

    // The next message of that kind, skipping others; none when it does not come in time.
    std::optional<RoomWire::Message> Expect(int op, int milliseconds = kWaitMilliseconds) {
        return ExpectOf([op](int next) { return next == op; }, milliseconds);
    }
    // The next message of either kind.
    std::optional<RoomWire::Message> ExpectEither(int op, int otherOp, int milliseconds = kWaitMilliseconds) {
        return ExpectOf([&](int next) { return next == op || next == otherOp; }, milliseconds);
    }
    // The next page of the lobby's list, or of what changed in it since.
    std::optional<RoomWire::Message> ExpectList(int milliseconds = kWaitMilliseconds) {
        return ExpectOf([](int op) { return op == RoomWire::kRoomList || op == RoomWire::kRoomListChanged; },
                        milliseconds);
    }

    // Everything that arrives within that time.
    std::deque<RoomWire::Message> Collect(int milliseconds) {
        WaitFor([] { return false; }, milliseconds);
        return std::exchange(m_inbox, {});
    }

    // Everything that arrives until `enough` holds for what has come, and within `quiet` milliseconds more, where
    // what should not come would show.
    template <class Enough>
    std::deque<RoomWire::Message> CollectUntil(Enough enough, int quiet = 0, int milliseconds = kWaitMilliseconds) {
        if (WaitFor([&] { return enough(std::as_const(m_inbox)); }, milliseconds)) WaitFor([] { return false; }, quiet);
        return std::exchange(m_inbox, {});
    }

    // How many messages of that kind, and with that name if one is given, are among these.
    static int Count(const std::deque<RoomWire::Message>& messages, int op, std::string_view name = {}) {
        int count = 0;
        for (const RoomWire::Message& m : messages) count += m.op == op && (name.empty() || m.name == name);
        return count;
    }

    // What has arrived and is not yet taken, after taking in what is there.
    const std::deque<RoomWire::Message>& Arrived() {
        Pump();
        return m_inbox;
    }

    RoomWire::Message Enter(const std::string& room, int max = 4, int ttl = 1000) {
        RoomWire::Message request{.op = RoomWire::kJoinOrCreate, .name = room};
        request.room = RoomWire::Room{.name = room, .max = max, .ttl = ttl};
        Send(request);
        std::optional<RoomWire::Message> joined = Expect(RoomWire::kJoined);
        EXPECT_TRUE(joined);
        return joined.value_or(RoomWire::Message{});
    }

    // Takes in what has arrived, so that the server does not take this client for gone while a test waits elsewhere.
    void Pump() {
        WaitFor([] { return true; }, 0);
    }

    void Close() { m_link.Close(); }
    // The member whose ticket it greeted with, which another client of the same player greets with too.
    int64_t Member() const { return m_member; }
    bool IsGone() const { return m_gone; }

private:
    template <class Wanted>
    std::optional<RoomWire::Message> ExpectOf(Wanted wanted, int milliseconds) {
        std::optional<RoomWire::Message> found;
        WaitFor(
            [&] {
                while (!m_inbox.empty()) {
                    RoomWire::Message next = std::move(m_inbox.front());
                    m_inbox.pop_front();
                    if (wanted(next.op)) {
                        found = std::move(next);
                        return true;
                    }
                }
                return false;
            },
            milliseconds);
        return found;
    }

    template <class Holds>
    bool WaitFor(Holds holds, int milliseconds = kWaitMilliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            m_link.Poll([&](RoomLink::EventKind kind, std::string_view data) {
                if (kind == RoomLink::EventKind::Connected) m_connected = true;
                if (kind == RoomLink::EventKind::Disconnected) m_gone = true;
                if (kind == RoomLink::EventKind::Received) Take(data);
            });
            if (holds()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Take(std::string_view datagram) {
        const std::optional<std::string_view> opened = m_seal.Open(datagram);
        ASSERT_TRUE(opened) << "a datagram without the connection's seal";
        m_inbox.push_back(MessagePack::Decode<RoomWire::Message>(*opened));
        if (m_inbox.back().op == RoomWire::kWelcome || m_inbox.back().op == RoomWire::kRefused) m_seal.Answered();
    }

    RoomLink m_link;
    TestSeal m_seal;
    int64_t m_member = 0;
    bool m_connected = false;
    bool m_gone = false;
    std::deque<RoomWire::Message> m_inbox;
};
