/*
 * Checks the bytes that room call records turn into and what is accepted back from a peer.
 * GetMsgPack writes a record's fields by position as a MessagePack array, and Analysis reads such
 * an array into a Ref that stays null when the payload is refused. VornConvrter turns the loosely
 * typed values inside a record into vectors, rotations and keyed tables, and reports a wrong shape
 * by throwing ConvertError instead. The last test covers how object ids are composed.
 */
#include "game/multiplayer/room/room_call_records.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/base/log.h"
#include "game/multiplayer/room/multi_play_id_table.h"
#include "game/multiplayer/room/vorn_util.h"
#include "support/hex.h"

namespace {

using namespace VORN;

TEST(RoomCallRecordsTest, EncodeInTheFormsThePeersExpect) {
    // 0x91 is the header of a one-element array: field names are not sent, so the order of a
    // record's fields is part of the protocol.
    EXPECT_EQ(VornUtil::GetMsgPack(RpcLiving{.userId = 3}), Hex("91 03"));
    EXPECT_EQ(VornUtil::GetMsgPack(RpcNotCharaExist{.userId = 2, .time = 1.5f}), Hex("92 02 ca 3f c0 00 00"));
    EXPECT_EQ(VornUtil::GetMsgPack(Ref<RpcChatData>()), Hex("c0"));
    // 5,000,000,000 is 0x12A05F200 and needs more than 32 bits, hence the cf form with eight
    // bytes.
    EXPECT_EQ(VornUtil::GetMsgPack(RpcEnemyCheck{.charaId = 1, .enemyId = 5'000'000'000}),
              Hex("92 01 cf 00 00 00 01 2a 05 f2 00"));
    const Bytes animation = VornUtil::GetMsgPack(RpcCharaAnimation{.playerID = 4});
    // The one-byte array header counts to 15 at most, so 17 (0x11) fields need dc and a two-byte
    // count; the 04 after it is playerID.
    EXPECT_EQ(animation.substr(0, 4), Hex("dc 00 11 04")) << "17 fields take the 16-bit array header";
    EXPECT_EQ(
        VornUtil::GetMsgPack(RpcMyProfile{.charaID = 1, .targetCharaID = 2, .isNull = true, .equ = "", .cd_equ = ""}),
        Hex("98 01 02 c3 a0 a0 c0 c0 c0"))
        << "empty texts and nil arrays";
    EXPECT_EQ(VornUtil::GetMsgPack(RpcCharaData{.key = 5}), Hex("92 05 c0")) << "a null map is nil";
}

// What a peer sent in a fixed width travels on in it: a 32-bit 5 stays d2 00 00 00 05, a 64-bit 7 stays d3 ….
TEST(RoomCallRecordsTest, MapValuesKeepTheirWidthOnTheWayThrough) {
    for (const char* bytes : {"92 05 81 a1 61 d2 00 00 00 05", "92 05 81 a1 61 d3 00 00 00 00 00 00 00 07",
                              "92 05 81 a1 61 cd 00 09", "92 05 81 a1 61 05"}) {
        const Ref<RpcCharaData> record = VornUtil::Analysis<Ref<RpcCharaData>>(Hex(bytes));
        ASSERT_TRUE(record) << bytes;
        EXPECT_EQ(VornUtil::GetMsgPack(*record), Hex(bytes));
    }
    // Since equality ignores the width, the loop above has to compare encoded bytes; comparing
    // values would miss a changed width.
    EXPECT_EQ(Value(5).WithWireCode(0xd2), Value(5)) << "the width is no part of the value";
}

TEST(RoomCallRecordsTest, DecodeShortAndLongArraysAndRefuseWhatIsDamaged) {
    // Three elements fill playerId, type and text; the fields that the array is too short for keep
    // their zero defaults.
    const Ref<RpcChatData> shortChat = VornUtil::Analysis<Ref<RpcChatData>>(Hex("93 01 02 a2 68 69"));
    ASSERT_TRUE(shortChat);
    EXPECT_EQ(shortChat->text, "hi");
    EXPECT_EQ(shortChat->situation, 0);
    EXPECT_EQ(shortChat->userId, 0);
    // The extra element is itself an array, 92 01 02, so skipping it means passing over all three
    // of its bytes.
    const Ref<RpcChatData> longChat = VornUtil::Analysis<Ref<RpcChatData>>(Hex("96 01 02 a0 03 04 92 01 02"));
    ASSERT_TRUE(longChat) << "a sixth element is skipped whole";
    EXPECT_EQ(longChat->userId, 4);

    // Bad input from a peer is an expected case: the refusals below must return null without
    // raising the log's fault count.
    const int faultsBefore = Log::FaultCount();
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcChatData>>("")) << "empty: no record, no log";
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcChatData>>(Hex("c0")));
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcChatData>>(Hex("95 01"))) << "truncated";
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcLiving>>(Hex("91 a1 78"))) << "a text where a number belongs";
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcCharaData>>(Hex("92 05 93 01 02 03"))) << "a list where a map belongs";
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcCharaData>>(Bytes(VornUtil::kMaxPayloadBytes + 1, '\x90')));
    // The hundred one-element arrays close properly on the final 01, so the bytes are well formed
    // and the depth is the reason to refuse them.
    EXPECT_FALSE(VornUtil::Analysis<Ref<RpcCharaData>>(Hex("92 05 81 a1 41") + Bytes(100, '\x91') + "\x01"))
        << "nested too deep";
    EXPECT_EQ(Log::FaultCount(), faultsBefore);

    const Ref<RpcCharaData> chara = VornUtil::Analysis<Ref<RpcCharaData>>(VornUtil::GetMsgPack(
        RpcCharaData{.key = 5, .obj = {{"PO", VornConvrter::ToObjectArray(Vec3(1, 2, 3))}, {"NA", "Ann"}}}));
    ASSERT_TRUE(chara);
    EXPECT_EQ(chara->key, 5);
    EXPECT_EQ(VornConvrter::ToVector3(chara->obj.At("PO")), Vec3(1, 2, 3));
    EXPECT_EQ(chara->obj.At("NA").AsText(), "Ann");
}

TEST(RoomCallRecordsTest, ConvertsVectorsAndNumberedEntriesAndRefusesBrokenOnes) {
    // An empty list stands for the default value, while null and a list of one or two elements
    // throw, as checked below.
    EXPECT_EQ(VornConvrter::ToVector3(Value(ValueList::Empty())), Vec3(0));
    EXPECT_EQ(VornConvrter::ToVector3(Value(ValueList{1, 2.5f, "3"})), Vec3(1, 2.5f, 3));
    EXPECT_EQ(VornConvrter::ToVector3(Value(ValueList{1, 2, 3, 4})), Vec3(1, 2, 3));
    EXPECT_EQ(VornConvrter::ToQuaternion(Value(ValueList::Empty())), Quat(1, 0, 0, 0)) << "the identity";
    // The wire carries x, y, z, w; the engine's quaternion is made w first.
    const Quat turned = VornConvrter::ToQuaternion(Value(ValueList{0.5f, 0.25f, 0.125f, 0.75f}));
    // Members are compared by name, so the w-first order of the constructor cannot hide a swapped
    // component.
    EXPECT_EQ((std::array{turned.x, turned.y, turned.z, turned.w}), (std::array{0.5f, 0.25f, 0.125f, 0.75f}));
    EXPECT_EQ(VornConvrter::ToObjectArray(turned), Value(ValueList{0.5f, 0.25f, 0.125f, 0.75f}));
    EXPECT_EQ(VornConvrter::ToVector2(Value(ValueList{true, 0})), Vec2(1, 0));
    EXPECT_EQ(VornConvrter::ToObjectArray(Value("text")), Value("text")) << "other values pass on";

    EXPECT_THROW(VornConvrter::ToVector3(Value(ValueList{1, 2})), ConvertError) << "short";
    EXPECT_THROW(VornConvrter::ToVector3(Value()), ConvertError) << "null";
    EXPECT_THROW(VornConvrter::ToVector3(Value(7)), ConvertError) << "not a list";
    EXPECT_THROW(VornConvrter::ToQuaternion(Value(ValueList{1, Value(), 3, 4})), ConvertError) << "a null element";

    // Keys are parsed from text to int and values become text, so the number 7 is read back as
    // "7".
    const OrderedMap<int, std::string> members =
        VornConvrter::ToDictionary(Value(ValueMap{{"1", "{\"A\":1}"}, {"2", 7}}));
    EXPECT_EQ(members.Count(), 2);
    EXPECT_EQ(members.At(2), "7");
    EXPECT_THROW(VornConvrter::ToDictionary(Value(ValueMap{{"x", "1"}})), ConvertError);
    EXPECT_THROW(VornConvrter::ToDictionary(Value(ValueMap{{"5000000000", "1"}})), ConvertError) << "too wide";
    // This variant has 64-bit keys, so it takes the key that ToDictionary refuses as above
    // 2,147,483,647.
    EXPECT_EQ(VornConvrter::ToDictionaryRckList(Value(ValueMap{{"5000000000", "1"}})).At(5'000'000'000), "1");
    EXPECT_THROW(VornConvrter::ToDictionary(Value(ValueMap{{"1", Value()}})), ConvertError);
    EXPECT_THROW(VornConvrter::ToDictionary(Value(ValueList::Empty())), ConvertError);
}

TEST(RoomCallRecordsTest, ObjectKeysDoNotWrap) {
    // The id is second * 100000 + first * 100 + third: 1,200,000 + 300 + 5 = 1,200,305. The fourth
    // argument does not change it.
    EXPECT_EQ(MultiPlay_IDTable::CreateId(3, 12, 5, 1), 12 * 100000 + 305);
    EXPECT_EQ(MultiPlay_IDTable::CreateId(3, 12, 5, 99), MultiPlay_IDTable::CreateId(3, 12, 5, 1));
    EXPECT_NE(MultiPlay_IDTable::CreateId(3, 12, 6, 1), MultiPlay_IDTable::CreateId(3, 12, 5, 1));
    // 30,000,000 * 100 is already past the 32-bit range, so the product itself must be computed in
    // 64 bits, not just the result widened.
    EXPECT_EQ(MultiPlay_IDTable::CreateId(30'000'000, 1, 0, 0), int64_t{100000} + int64_t{3'000'000'000});
}

}  // namespace
