// Decoding a reply with 5,000 items, against a general-purpose library that reads the same bytes into the same shape.
// Most of the gap is the library's temporary tree, whose pages the allocator returns to the system every time.
// To measure without that, set MALLOC_TRIM_THRESHOLD_ and MALLOC_MMAP_THRESHOLD_ to 1000000000.
#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include "engine/base/message_pack.h"
#include "engine/base/random.h"
#include "game/net/schema/response.h"

namespace {

constexpr int kItems = 5000;

// Both benchmarks call this, and the fixed seed makes their bytes identical. The IDs start at
// 5,000,000,000, beyond 32 bits, so a decoder has to read them as 64-bit integers.
Bytes InventoryReply() {
    RandomSource random(1);
    ResponseDataCommon reply{.ERR = 0, .INV = MakeRef<InventoryList>()};
    for (int i = 0; i < kItems; ++i)
        reply.INV->CON.Add(MakeRef(InventoryInfo{.ID = 5'000'000'000 + i,
                                                 .DF = random.Range(10'000'000, 60'000'000),
                                                 .CATEG = 11,
                                                 .QTY = random.Range(0, 101),
                                                 .TRT = random.Range(0, 9000),
                                                 .PLC = 1}));
    reply.INV->UpdateCount();
    return MessagePack::Encode(reply);
}

// MSGPACK_DEFINE reads a structure as an array by position, not by name, so the order of its
// arguments must match the order in which the game's encoder writes the fields.
struct OtherStatus {
    int LV, LVCAP, LVBRK, EXP;
    MSGPACK_DEFINE(LV, LVCAP, LVBRK, EXP)
};

struct OtherItem {
    int64_t ID;
    int DF, CATEG, QTY, QUA;
    // A nil in the bytes becomes a null pointer here. The items made above set no STT.
    std::shared_ptr<OtherStatus> STT;
    int TRT, HLD, EC, PLC, NEW, QTEXP;
    MSGPACK_DEFINE(ID, DF, CATEG, QTY, QUA, STT, TRT, HLD, EC, PLC, NEW, QTEXP)
};

struct OtherInventory {
    std::vector<std::vector<int>> INFO;
    std::vector<std::shared_ptr<OtherItem>> CON, RCK, EQU, CD_EQU;
    MSGPACK_DEFINE(INFO, CON, RCK, EQU, CD_EQU)
};

// The library accepts only nil for a nil_t field and throws on anything else, so setting another
// field in InventoryReply means giving it a real type here.
struct OtherReply {
    int ERR;
    msgpack::type::nil_t POP, SVR, SES, USER, PTY, QST, WTH, GT, PNT, ALC, TUTO, REG, INV_ADD, DMS;
    std::shared_ptr<OtherInventory> INV;
    MSGPACK_DEFINE(ERR, POP, SVR, SES, USER, PTY, QST, WTH, GT, PNT, ALC, TUTO, REG, INV, INV_ADD, DMS)
};

// The reply is encoded once, outside the loop, so only decoding is timed. Checking the size uses
// the result and catches a decode that loses items.
void DecodeInventoryReply(benchmark::State& state) {
    const Bytes bytes = InventoryReply();
    for (auto _ : state) {
        if (MessagePack::Decode<ResponseDataCommon>(bytes).INV->CON.size() != kItems)
            state.SkipWithError("items are missing");
    }
}
BENCHMARK(DecodeInventoryReply)->Unit(benchmark::kMicrosecond);

void DecodeInventoryReplyWithLibrary(benchmark::State& state) {
    const Bytes bytes = InventoryReply();
    for (auto _ : state) {
        // Unpacking builds the library's object tree and as() then converts it into the
        // structures; both steps, and freeing the two results, fall within the timed loop.
        if (msgpack::unpack(bytes.data(), bytes.size())->as<OtherReply>().INV->CON.size() != kItems)
            state.SkipWithError("items are missing");
    }
}
BENCHMARK(DecodeInventoryReplyWithLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
