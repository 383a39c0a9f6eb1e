/*
 * Exercises the bag of keyed values that peers keep in step. A setter compares the new value with
 * the stored one and, if it differs enough, marks the key and raises a count; a changed-only
 * export takes the marked keys and unmarks them, while the count stays until it is cleared. Values
 * from a peer come in through the update calls and leave no mark. A new bag already holds a marked
 * "@N" entry, so tests that look at counts or exact exports usually clear it first.
 */
#include "game/multiplayer/room/photon_view_sync_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/message_pack.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/vorn_util.h"
#include "support/hex.h"

namespace {

using VORN::ConvertError;

// Starts from Empty() because a default ValueMap() is not the same thing: the test of misfit maps
// below expects that one to be refused.
ValueMap Map(std::initializer_list<std::pair<const char*, Value>> entries) {
    ValueMap map = ValueMap::Empty();
    for (const auto& [key, value] : entries) map[key] = value;
    return map;
}

Value Floats(std::initializer_list<float> numbers) {
    ValueList list = ValueList::Empty();
    for (float n : numbers) list.push_back(Value(n));
    return Value(list);
}

TEST(SyncedBagTest, ANewBagExportsItsMarkerOnceAndKeepsReportingUntilCleared) {
    PhotonView_SyncData bag;
    EXPECT_TRUE(bag.IsUpdateSyncData());
    EXPECT_EQ(Value(bag.ToDictionary(true)), Value(Map({{"@N", true}})));
    // The first export has taken the marker's mark, so a second changed-only export finds nothing
    // to send.
    EXPECT_EQ(bag.ToDictionary(true).Count(), 0);
    EXPECT_TRUE(bag.IsUpdateSyncData()) << "an export alone leaves the count";
    bag.ClearUpdateSyncData();
    EXPECT_FALSE(bag.IsUpdateSyncData());
    EXPECT_EQ(Value(bag.ToDictionary(false)), Value(Map({{"@N", true}}))) << "a full export carries it still";
}

TEST(SyncedBagTest, EachSetterComparesTheStoredValueAsItsOwnKindAndStoresAlways) {
    PhotonView_SyncData bag;
    // Drops the count that the new bag's own marker brings, which would otherwise add to the
    // numbers below.
    bag.ClearUpdateSyncData();
    bag.SetData("HP", 5);
    bag.ClearUpdateSyncData();
    bag.SetData("HP", 5);
    EXPECT_EQ(bag.GetUpdateCount(), 0) << "the same value neither marks nor counts";
    bag.SetData("HP", 6);
    bag.SetData("HP", 7);
    // The count is of changes, not of keys: 5 to 6 and 6 to 7 on the same key make 2.
    EXPECT_EQ(bag.GetUpdateCount(), 2);
    bag.ClearUpdateSyncData("HP");
    EXPECT_FALSE(bag.IsUpdateSyncData("HP"));
    EXPECT_EQ(bag.GetUpdateCount(), 2) << "unmarking one key keeps the count";

    // A peer's 8-bit 1 under a flag, and its number under a text key, read alike.
    bag.ClearUpdateSyncData();
    bag.UpdateFromDictionary(Map({{"FL", 1}, {"NM", 12}}));
    bag.SetData("FL", true);
    bag.SetData("NM", "12");
    EXPECT_EQ(bag.GetUpdateCount(), 0);
    EXPECT_EQ(bag.GetString("NM"), "12");
    EXPECT_EQ(bag.GetString("FL"), "True");
    EXPECT_EQ(bag.GetString("none"), "");

    // Floats: any difference counts with the smallest threshold, NaN always; below a wider one the value is stored
    // unmarked, so the reference moves with it.
    bag.SetData("SP", 1.0f, PhotonView_SyncData::FLT_TH);
    bag.ClearUpdateSyncData();
    bag.SetData("SP", 1.0f, PhotonView_SyncData::FLT_TH);
    EXPECT_EQ(bag.GetUpdateCount(), 0);
    // NaN is unequal even to itself, so the second identical call counts as well.
    for (int i = 0; i < 2; ++i) bag.SetData("SP", std::numeric_limits<float>::quiet_NaN(), PhotonView_SyncData::FLT_TH);
    EXPECT_EQ(bag.GetUpdateCount(), 2);
    bag.SetData("RT", 1.0f, 0.001f);
    bag.ClearUpdateSyncData();
    // The steps are 0.0005 and then 0.0004, each under 0.001, so both are stored and neither is
    // marked. As the comparison is with the last stored value, small steps can add up past the
    // threshold without a mark.
    bag.SetData("RT", 1.0005f, 0.001f);
    EXPECT_FLOAT_EQ(bag.GetFloat("RT"), 1.0005f);
    bag.SetData("RT", 1.0009f, 0.001f);
    EXPECT_FLOAT_EQ(bag.GetFloat("RT"), 1.0009f);
    EXPECT_EQ(bag.GetUpdateCount(), 0);
    EXPECT_TRUE(PhotonView_SyncData::Equals(1.0f, 1.001f, 0.01f));
    // 1.0, 1.5 and 0.5 are exact in binary, so rounding cannot blur this boundary.
    EXPECT_TRUE(PhotonView_SyncData::Equals(1.0f, 1.5f, 0.5f)) << "a difference of the threshold itself is none";
    EXPECT_FALSE(PhotonView_SyncData::Equals(1.0f, 1.5f, 0.25f));
    EXPECT_FALSE(PhotonView_SyncData::Equals(NAN, NAN, 1.0f));
}

TEST(SyncedBagTest, PositionsMoveOnlyPastTheirThresholdAndRotationsNearNoneStartUnmarked) {
    PhotonView_SyncData bag;
    bag.ClearUpdateSyncData();
    bag.SetData("POS", Vec3(0));
    bag.ClearUpdateSyncData();
    // Unlike a float, a position that moved too little is not stored. The old reference stays, so
    // slow movement adds up until it passes: 0.05 squared is 0.0025, above 0.002.
    bag.SetData("POS", Vec3(0.03f, 0, 0));
    EXPECT_EQ(bag.GetVector3("POS"), Vec3(0)) << "a squared distance of 0.0009 stores nothing";
    EXPECT_FALSE(bag.IsUpdateSyncData());
    bag.SetData("POS", Vec3(0.05f, 0, 0));
    EXPECT_EQ(bag.GetVector3("POS"), Vec3(0.05f, 0, 0));
    EXPECT_TRUE(bag.IsUpdateSyncData("POS"));
    // A move whose squared distance is the threshold itself, 0.002 in single precision, is a move.
    bag.ClearUpdateSyncData();
    const float kAtTheThreshold = 0.04472136f;
    // Guards the constant: if its square were off by one rounding step, the check below would no
    // longer test the boundary. Here equality counts as a change, the opposite of Equals for
    // floats.
    ASSERT_EQ(kAtTheThreshold * kAtTheThreshold, PhotonView_SyncData::VEC3_TH);
    bag.SetData("LEN", Vec3(0));
    bag.ClearUpdateSyncData();
    bag.SetData("LEN", Vec3(0, kAtTheThreshold, 0));
    EXPECT_TRUE(bag.IsUpdateSyncData("LEN"));

    // The constructor takes w first, so this is no rotation at all. Setting it on a new key stores
    // it without a mark, and the export writes the parts as x, y, z, w.
    bag.SetData("ROT", Quat(1, 0, 0, 0));
    EXPECT_FALSE(bag.IsUpdateSyncData("ROT"));
    EXPECT_EQ(bag.ToDictionary(false)["ROT"], Floats({0, 0, 0, 1}));
    // A turn counts from a tenth of a degree.
    for (const auto [degrees, marked] : {std::pair(0.05f, false), std::pair(0.5f, true)}) {
        // Back to no rotation and cleared in each round, so the mark can only come from the turn
        // that follows.
        bag.SetData("TURN", Quat(1, 0, 0, 0));
        bag.ClearUpdateSyncData();
        bag.SetData("TURN", glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)));
        EXPECT_EQ(bag.IsUpdateSyncData("TURN"), marked) << degrees << " degrees";
    }

    // A received vector reads back as one and goes out again as the same array.
    PhotonView_SyncData peer;
    peer.UpdateFromDictionary(Map({{"POS", Floats({1, 2.5f, 3})}}));
    EXPECT_EQ(peer.GetVector3("POS"), Vec3(1, 2.5f, 3));
    EXPECT_EQ(peer.ToDictionary(false)["POS"], Floats({1, 2.5f, 3}));
}

TEST(SyncedBagTest, AReceivedValueWinsOverAnUnexportedChangeAndTheCountStays) {
    PhotonView_SyncData bag;
    bag.SetData("HP", 3);
    const int count = bag.GetUpdateCount();
    bag.UpdateFromDictionary(Map({{"HP", 9}}));
    EXPECT_EQ(bag.GetInt("HP"), 9);
    // The peer's value replaces the local 3, and the lost mark keeps the next changed-only export
    // from sending the key back.
    EXPECT_FALSE(bag.IsUpdateSyncData("HP"));
    EXPECT_EQ(bag.GetUpdateCount(), count);
}

TEST(SyncedBagTest, IntegersTravelInTheirOwnWidthAndNestedTextsInAscii) {
    PhotonView_SyncData bag;
    bag.ClearUpdateSyncData();
    bag.SetData("A", 5);
    bag.SetData("B", int64_t{7});
    // The width follows the type given to the setter, not the size of the value: 5 goes out as a
    // 32-bit and 7 as a 64-bit integer, though MessagePack has a one-byte form for both.
    EXPECT_EQ(MessagePack::Encode(bag.ToDictionary(true)),
              Hex("82 a1 41 d2 00 00 00 05 a1 42 d3 00 00 00 00 00 00 00 07"));

    PhotonView_SyncData named;
    named.SetData("Nm", "ソフィー\n");
    EXPECT_EQ(named.ToJson(false), R"({"@N":true,"Nm":"\u30bd\u30d5\u30a3\u30fc\n"})");
}

// What a peer sends is taken whole or not at all.
TEST(SyncedBagTest, APeersMapThatDoesNotFitChangesNothing) {
    PhotonView_SyncData bag;
    bag.SetData("POS", Vec3(1, 2, 3));
    bag.SetData("HP", 4);
    // The maps with entries pair a good HP of 5 with a value that does not fit, such as a list of
    // two or five floats. HP still being 4 shows that nothing is taken over before the whole map
    // has been checked.
    for (const ValueMap& bad : {Map({{"HP", 5}, {"POS", Floats({1, 2})}}), Map({{"HP", 5}, {"POS", "here"}}),
                                Map({{"HP", 5}, {"XS", Floats({1, 2, 3, 4, 5})}}), ValueMap()}) {
        EXPECT_THROW(bag.UpdateFromDictionary(bad), ConvertError);
        EXPECT_EQ(bag.GetInt("HP"), 4);
        EXPECT_EQ(bag.GetVector3("POS"), Vec3(1, 2, 3));
    }
    // Broken JSON and JSON that is not a map are dropped quietly, whereas the dictionary form
    // throws.
    bag.UpdateFromJson("{\"HP\":");
    bag.UpdateFromJson("[5]");
    EXPECT_EQ(bag.GetInt("HP"), 4);
    bag.UpdateFromDictionary(Map({{"POS", Value(ValueList::Empty())}}));
    EXPECT_EQ(bag.GetVector3("POS"), Vec3(0)) << "an empty list is the zero vector";

    // A player record whose party does not fit keeps its own keys too.
    MultiPlay_CharaData chara;
    chara.UpdateFromDictionary(Map({{"HP", 4}}));
    ValueMap members = ValueMap::Empty();
    members["9"] = "{\"HP\":1}";
    // The new HP is valid and only the party entry is wrong, yet HP must stay 4: the record's own
    // keys and its party are accepted together or not at all.
    EXPECT_THROW(chara.UpdateFromDictionary(Map({{"HP", 5}, {"Mem", Value(members)}})), ConvertError);
    EXPECT_EQ(chara.GetInt("HP"), 4);
}

}  // namespace
