// The replies of a real sandbox, cut short and garbled: each must decode to a record or fail as a decoding error,
// never read outside its bytes or fault in any other way.
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "engine/base/random.h"
#include "game/net/api/home_api.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/party_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/shop_api.h"
#include "game/net/api/social_api.h"
#include "play/sandbox_process.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

// Split evenly among the replies, each of which is one test.
constexpr int kMutations = 100'000;
constexpr int kReplies = 11;
// How many inputs one thread decodes.
constexpr int kDecodesPerThread = 64;

struct Capture {
    const char* action;
    Bytes bytes;
    std::function<void(std::string_view)> decode;
};

class RealReplies : public SandboxTest, public testing::WithParamInterface<int> {
protected:
    template <class API>
    void Keep(Device& device, BodyOf<API> body = {}) {
        Bytes bytes = device.Post(ActionPath<API>(), MakeAPI<API>(nullptr, body)->APIBase::GetAPI());
        const auto reply = MessagePack::Decode<typename API::Reply>(bytes);
        ASSERT_EQ(reply.ERR, 0) << ActionPath<API>();
        ++device.session.CNT;
        m_replies.push_back({typeid(API).name(), std::move(bytes),
                             [](std::string_view mutated) { MessagePack::Decode<Ref<typename API::Reply>>(mutated); }});
    }

    void KeepTheRoadHome() {
        Device device = NewPlayer();
        Keep<APITitleUserLogin>(device, {.ID = device.userId});
        Keep<APIHomeEnter>(device);
        Keep<APIHomeInventorySummary>(device);
        Keep<APIHomePartyInfo>(device);
        Keep<APIHomeQuest2Summary>(device);
        Keep<APIHomePresentSummary>(device);
        Keep<APIHomeSalonInfo>(device);
        Keep<APIComProductInfo>(device);
        Keep<APIComProfileInfo>(device);
        Keep<APIComFriendInfo>(device);
        Keep<APIComMissionTitle>(device);
    }

    // Each from a buffer of the exact size, so that the sanitizer sees any read past the end; true for those that
    // decoded. The sanitizer keeps the frames that an exception skipped until their thread ends, and with thousands of
    // failures in one thread every later call slows to a crawl, so each batch runs in a thread of its own. A thread for
    // each input spent most of the test starting and ending threads.
    static std::vector<bool> Decodes(const Capture& reply, const std::vector<std::string_view>& inputs) {
        std::vector<bool> decoded(inputs.size());
        std::thread([&] {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                const std::vector<char> exact(inputs[i].begin(), inputs[i].end());
                try {
                    reply.decode({exact.data(), exact.size()});
                    decoded[i] = true;
                } catch (const MessagePack::DecodeError&) {
                }
            }
        }).join();
        return decoded;
    }

    std::vector<Capture> m_replies;
};

TEST_P(RealReplies, GiveARecordOrADecodingFailureWhenCutShortOrGarbled) {
    KeepTheRoadHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_replies.size(), static_cast<std::size_t>(kReplies));
    const Capture& reply = m_replies[GetParam()];
    SCOPED_TRACE(reply.action);
    EXPECT_TRUE(Decodes(reply, {reply.bytes})[0]);
    std::size_t offset = 0;
    msgpack::unpack(reply.bytes.data(), reply.bytes.size(), offset);
    EXPECT_EQ(offset, reply.bytes.size()) << "another implementation reads one value";
    for (std::size_t first = 0; first < reply.bytes.size(); first += kDecodesPerThread) {
        std::vector<std::string_view> prefixes;
        for (std::size_t size = first; size < std::min(first + kDecodesPerThread, reply.bytes.size()); ++size)
            prefixes.push_back(std::string_view(reply.bytes).substr(0, size));
        const std::vector<bool> decoded = Decodes(reply, prefixes);
        for (std::size_t i = 0; i < prefixes.size(); ++i) ASSERT_FALSE(decoded[i]) << first + i;
    }

    RandomSource random(GetParam());
    int decoded = 0;
    constexpr int kMutationsEach = (kMutations + kReplies - 1) / kReplies;
    for (int first = 0; first < kMutationsEach; first += kDecodesPerThread) {
        std::vector<Bytes> batch;
        for (int i = first; i < std::min<int>(first + kDecodesPerThread, kMutationsEach); ++i) {
            Bytes& mutated = batch.emplace_back(reply.bytes);
            for (int edits = random.Range(1, 4); edits > 0 && !mutated.empty(); --edits) {
                const std::size_t at = random.Bits() % mutated.size();
                switch (random.Range(0, 3)) {
                    case 0: mutated[at] = static_cast<char>(random.Bits()); break;                          // a byte
                    case 1: mutated[at] = static_cast<char>(mutated[at] ^ 1 << random.Range(0, 8)); break;  // a bit
                    default: mutated.erase(at, random.Range(1, 4)); break;                                  // a gap
                }
            }
        }
        const std::vector<bool> results = Decodes(reply, {batch.begin(), batch.end()});
        decoded += static_cast<int>(std::count(results.begin(), results.end(), true));
    }
    // Both outcomes occur, or the mutations tell nothing.
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, kMutationsEach);
}

INSTANTIATE_TEST_SUITE_P(Road, RealReplies, testing::Range(0, kReplies));

}  // namespace
