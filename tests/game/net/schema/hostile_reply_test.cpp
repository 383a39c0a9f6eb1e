// A reply can say much in few bytes: an empty array stands for a whole record. What decoding one makes must stay
// within a small multiple of its size, and a reply that would make more is refused as a damaged one is.
#include <gtest/gtest.h>

#include "engine/base/message_pack.h"
#include "game/net/schema/response.h"
#include "support/hex.h"
#include "support/work_meter.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

// The common block with a quest list of a million empty records, a byte each.
std::string EmptyQuests() {
    return Hex("97 00 c0 c0 c0 c0 c0 91 dd 00 0f 42 40") + std::string(1'000'000, '\x90');
}

// `times` as much as a large real reply holds, a full inventory and a long quest log: 220 KB each.
Bytes FullReply(int times) {
    ResponseDataCommon reply{.QST = MakeRef(QuestSummary{.LIST = List<Ref<QuestDetail>>::Empty()}),
                             .INV = MakeRef<InventoryList>()};
    for (int i = 0; i < 5000 * times; ++i)
        reply.INV->CON.Add(
            MakeRef(InventoryInfo{.ID = 5'000'000'000 + i, .DF = 10'000'000 + i, .CATEG = 11, .QTY = 3}));
    for (int i = 0; i < 1000 * times; ++i) {
        auto quest = MakeRef<QuestDetail>();
        quest->DF = 100'000 + i;
        quest->NAME = "薬草を集めて工房へ届ける";
        reply.QST->LIST.Add(quest);
    }
    reply.INV->UpdateCount();
    return MessagePack::Encode(reply);
}

TEST(HostileReply, EmptyRecordsCannotInflateAReply) {
    REQUIRE_WORK_METER();
    const std::string bytes = EmptyQuests();
    WorkMeter meter;
    EXPECT_THROW(MessagePack::Decode<Ref<ResponseDataCommon>>(bytes), MessagePack::DecodeError);
    // The budget of a megabyte is 12 MB; what was made before the refusal is freed.
    EXPECT_LT(meter.PeakBytes(), 16 * kMegabyte);
}

TEST(HostileReply, RealRepliesAreWellInsideTheBudget) {
    REQUIRE_WORK_METER();
    const Bytes bytes = FullReply(1);
    {
        WorkMeter meter;
        const auto reply = MessagePack::Decode<Ref<ResponseDataCommon>>(bytes);
        EXPECT_EQ(reply->INV->CON.Count(), 5000);
        EXPECT_EQ(reply->QST->LIST.Count(), 1000);
        EXPECT_LT(meter.PeakBytes(), MessagePack::kLeastBudget / 4) << meter.PeakBytes() << " bytes";
    }
    // The longest reply that the game accepts.
    EXPECT_EQ(MessagePack::Decode<Ref<ResponseDataCommon>>(FullReply(9))->INV->CON.Count(), 45'000);
}

}  // namespace
