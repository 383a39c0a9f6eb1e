// Co-op syntheses in the room: the keywords' tables, the result's quality, who may write what of a synthesis, and the
// first claim of a slot winning.
#include <gtest/gtest.h>

#include "game/alchemy/alter_keyword_define.h"
#include "game/alchemy/free_alter_execute.h"
#include "game/alchemy/free_alter_manager.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "support/game_fixture.h"

namespace {

namespace Store = SyncData_MultiPlay;

TEST(CoopKeywords, NameASynthesisAndRefuseIndicesOutsideTheirLists) {
    EXPECT_EQ(AlterKeywordDefine::Title(0, 0, 2), "かちかちのあついごはん");
    EXPECT_TRUE(AlterKeywordDefine::IsValid(7, 10, 9));
    for (const auto& [k1, k2, k3] : {std::tuple{-1, 0, 0}, {8, 0, 0}, {0, 11, 0}, {0, 0, 10}, {0, -1, 0}})
        EXPECT_FALSE(AlterKeywordDefine::IsValid(k1, k2, k3)) << k1 << " " << k2 << " " << k3;
    EXPECT_EQ(AlterKeywordDefine::Keyword(2, 10), "");
    EXPECT_TRUE(AlterKeywordDefine::ResultRow(-1).empty());
    // Every entry of a row can be drawn, the last one too.
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(FreeAlterManager::DrawResultItem(6));
    EXPECT_EQ(drawn, (std::set<int>{103, 3}));
    EXPECT_EQ(FreeAlterManager::DrawResultItem(99), 0);
}

class CoopRoom : public GameTest {
protected:
    CoopRoom() {
        Store::Clear();
        Store::m_playerID = 1;
        for (const int id : {1, 2, 3}) Store::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
        m_room = Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    }
    ~CoopRoom() override { Store::Clear(); }

    // The host 2's synthesis as this client got it.
    Ref<MultiPlay_AlchemyData> Hosted() {
        MultiPlay_AlchemyData sent(2);
        sent.SetKeywords(1, 2, 3);
        m_room->Receive_AlchemyData(
            VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = 2, .obj = sent.ToDictionary(false)}), 2);
        return PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2);
    }
    void Claim(int host, int index, int chara, int sender) {
        m_room->Receive_AlchemyMaterialSelectStart(
            VORN::VornUtil::GetMsgPack(RpcAlchemyMaterialSelectStart{.key = host, .index = index, .charaID = chara}),
            sender);
    }
    void Update(int key, const ValueMap& obj, int sender) {
        m_room->Receive_AlchemyData_Update(VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = key, .obj = obj}), sender);
    }

    Handle<PhotonView_MultiPlay> m_room;
};

TEST_F(CoopRoom, TheQualityCountsEmptySlotsAsTenAndOneBeingFilledAsNothing) {
    const Ref<MultiPlay_AlchemyData> data = Hosted();
    ASSERT_TRUE(data);
    EXPECT_EQ(FreeAlterExecute::ResultQuality(*data), 10);
    Claim(2, 0, 3, 3);
    EXPECT_EQ(FreeAlterExecute::ResultQuality(*data), 8) << "ceil(40 / 5)";
    data->GetAlchemyMaterialDataFromIndex(0)->SetQuality(100);
    EXPECT_EQ(FreeAlterExecute::ResultQuality(*data), 28) << "ceil(140 / 5)";
    for (int i = 1; i < 5; ++i) {
        Store::m_charaList[10 + i] = MakeRef<MultiPlay_CharaData>(10 + i, 0);
        Claim(2, i, 10 + i, 10 + i);
    }
    for (int i = 0; i < 5; ++i) data->GetAlchemyMaterialDataFromIndex(i)->SetQuality(50);
    EXPECT_EQ(FreeAlterExecute::ResultQuality(*data), 50);
}

TEST_F(CoopRoom, TheFirstClaimOfASlotWinsAndNobodyClaimsForAnother) {
    const Ref<MultiPlay_AlchemyData> data = Hosted();
    ASSERT_TRUE(data);
    Claim(2, 4, 2, 3);  // 3 speaking for 2
    Claim(2, 7, 3, 3);  // no such slot
    EXPECT_EQ(data->MaterialList.Count(), 0);
    Claim(2, 4, 3, 3);
    Claim(2, 4, 1, 1);
    ASSERT_TRUE(data->GetAlchemyMaterialDataFromIndex(4));
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(4)->CharaID(), 3);
    EXPECT_EQ(data->MaterialList.Count(), 1);
    // Given up, the slot is free for the next claim.
    data->GetAlchemyMaterialDataFromIndex(4)->SetIsCancel(true);
    Claim(2, 4, 1, 1);
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(4)->CharaID(), 1);
}

// One member puts one material: a claim of a second slot is refused while its first is held, put in or not, and a
// slot given up or filled by a member who left is free for the next claim, for good.
TEST_F(CoopRoom, AMemberHoldsOneSlotAndLosesItWhenItLeaves) {
    const Ref<MultiPlay_AlchemyData> data = Hosted();
    ASSERT_TRUE(data);
    Claim(2, 0, 3, 3);
    for (const int slot : {1, 2, 3, 4}) Claim(2, slot, 3, 3);
    data->GetAlchemyMaterialDataFromIndex(0)->SetInventoryID(55);
    Claim(2, 1, 3, 3);
    EXPECT_EQ(data->MaterialList.Count(), 1) << "one slot of five";
    Claim(2, 1, 1, 1);
    ASSERT_TRUE(data->GetAlchemyMaterialDataFromIndex(1));
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(1)->CharaID(), 1) << "the others still claim theirs";
    data->GetAlchemyMaterialDataFromIndex(1)->SetIsCancel(true);
    Claim(2, 3, 1, 1);
    EXPECT_TRUE(data->GetAlchemyMaterialDataFromIndex(3)) << "a slot given up lets its member claim another";

    // Member 3 leaves; once its record goes, its slot is given up, also in the copy that the next joiner gets.
    data->ClearUpdateSyncData();
    PhotonView_MultiPlay::UpdateAlchemy();
    EXPECT_FALSE(data->MaterialList.At(0)->IsCancel()) << "while its record is here";
    Store::m_charaList.Remove(3);
    PhotonView_MultiPlay::UpdateAlchemy();
    EXPECT_TRUE(data->MaterialList.At(0)->IsCancel());
    EXPECT_FALSE(data->IsUpdateSyncData()) << "nobody sends another's slot";
    MultiPlay_AlchemyData copy;
    copy.UpdateFromDictionary(data->ToDictionary(false));
    ASSERT_TRUE(copy.MaterialList.At(0));
    EXPECT_TRUE(copy.MaterialList.At(0)->IsCancel());
    // A later player who gets the same number does not find the slot its own.
    Store::m_charaList[3] = MakeRef<MultiPlay_CharaData>(3, 0);
    EXPECT_FALSE(data->GetAlchemyMaterialDataFromIndex(0));
    Claim(2, 0, 3, 3);
    ASSERT_TRUE(data->GetAlchemyMaterialDataFromIndex(0));
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(0)->InventoryID(), 0);
}

TEST_F(CoopRoom, EachPeerWritesOnlyItsOwnPartOfASynthesis) {
    const Ref<MultiPlay_AlchemyData> data = Hosted();
    ASSERT_TRUE(data);
    Claim(2, 0, 3, 3);
    const ValueMap slot{{"0", Value(std::string(R"({"IN":55,"IT":10010001,"QU":70})"))}};
    // Another member writes neither the slot of 3, nor the host's flags, nor a result.
    Update(
        2,
        {{"IC", Value(true)}, {"MT", Value(slot)}, {"RT", Value(ValueMap{{"1", Value(std::string(R"({"IT":3})"))}})}},
        1);
    EXPECT_TRUE(data->IsEnabled());
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(0)->InventoryID(), 0);
    EXPECT_FALSE(data->Result());
    // The member fills its own slot; the host cannot change its keywords, but draws the result.
    Update(2, {{"MT", Value(slot)}}, 3);
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(0)->InventoryID(), 55);
    Update(2,
           {{"K3", Value(9)},
            {"IR", Value(true)},
            {"RT", Value(ValueMap{{"1", Value(std::string(R"({"IT":3,"QU":26,"CT":1})"))}})}},
           2);
    EXPECT_EQ(data->Keyword03(), 3);
    EXPECT_TRUE(data->IsResult());
    ASSERT_TRUE(data->Result());
    EXPECT_EQ(data->Result()->Quality(), 26);
}

TEST_F(CoopRoom, ASynthesisIsTheHostsOwnAndNeedsKeywordsInsideTheLists) {
    MultiPlay_AlchemyData forged(3);
    forged.SetKeywords(0, 0, 0);
    m_room->Receive_AlchemyData(VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = 3, .obj = forged.ToDictionary(false)}),
                                2);
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(3));
    MultiPlay_AlchemyData wild(2);
    wild.SetKeywords(0, 0, 12);
    m_room->Receive_AlchemyData(VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = 2, .obj = wild.ToDictionary(false)}),
                                2);
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2));
    PhotonView_MultiPlay::StartAlchemy(1, -1, 0, 0);
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(1)) << "unchosen keywords start nothing";
    PhotonView_MultiPlay::StartAlchemy(2, 0, 0, 0);
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2)) << "only for the own player";
    PhotonView_MultiPlay::StartAlchemy(1, 0, 0, 2);
    ASSERT_TRUE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(1));
    EXPECT_TRUE(Store::m_charaList.At(1)->IsAlchemy());
    // A host who leaves ends it.
    Store::m_charaList.At(1)->SetIsLeaving(true);
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(1)->IsEnabled());
}

// A player who joins later gets the host's synthesis whole, claims and all. What reached it for that synthesis before
// the copy is applied to the copy in the order it came, except claims met before the own join was served, which the
// host's copy holds already.
TEST_F(CoopRoom, AJoinerTakesTheHostsSynthesisWholeAndWhatCameBeforeIt) {
    MultiPlay_AlchemyData held(2);
    held.SetKeywords(0, 0, 2);
    const auto claimed = MakeRef<MultiPlay_AlchemyMaterialData>(0, 3);
    claimed->SetInventoryID(55);
    claimed->SetQuality(70);
    held.MaterialList[0] = claimed;
    const ValueMap copy = held.ToDictionary(false);

    Claim(2, 4, 3, 3);  // met before the own join was served: in the copy, had it been taken
    Store::m_charaList.At(1)->IsJoinServed = true;
    Update(2, {{"MT", Value(ValueMap{{"0", Value(std::string(R"({"IN":66})"))}})}}, 3);
    Claim(2, 2, 2, 2);
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2));

    m_room->Receive_AlchemyData(VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = 2, .obj = copy}), 2);
    const Ref<MultiPlay_AlchemyData> data = PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Keyword03(), 2);
    ASSERT_TRUE(data->GetAlchemyMaterialDataFromIndex(0));
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(0)->CharaID(), 3);
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(0)->InventoryID(), 66);
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(0)->Quality(), 70);
    ASSERT_TRUE(data->GetAlchemyMaterialDataFromIndex(2));
    EXPECT_EQ(data->GetAlchemyMaterialDataFromIndex(2)->CharaID(), 2);
    EXPECT_FALSE(data->GetAlchemyMaterialDataFromIndex(4));
    EXPECT_FALSE(data->IsUpdateSyncData()) << "what came from others is not sent back";
    EXPECT_TRUE(Store::m_alchemyWaiting.empty());
}

// A host's copy follows a join within moments: a claim that waited for it up to five seconds is applied when it comes,
// one that waited longer was meant for a synthesis that is gone and is not.
TEST_F(CoopRoom, AClaimThatWaitedLongerThanFiveSecondsForTheHostsCopyIsNotApplied) {
    for (const auto [seconds, applied] : {std::pair(4.5f, true), std::pair(5.5f, false)}) {
        Store::Clear();
        Store::m_playerID = 1;
        for (const int id : {1, 2, 3}) Store::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
        Store::m_charaList.At(1)->IsJoinServed = true;
        Claim(2, 2, 3, 3);
        StepSeconds(seconds);
        const Ref<MultiPlay_AlchemyData> data = Hosted();
        ASSERT_TRUE(data);
        EXPECT_EQ(static_cast<bool>(data->GetAlchemyMaterialDataFromIndex(2)), applied) << "after " << seconds << " s";
        EXPECT_TRUE(Store::m_alchemyWaiting.empty());
    }
}

// What waited for a host's synthesis in a room that was left is forgotten with it: a host of the same number in the
// next room starts without it.
TEST_F(CoopRoom, WhatWaitedInARoomLeftIsNotAppliedInTheNext) {
    Store::m_charaList.At(1)->IsJoinServed = true;
    Claim(2, 2, 3, 3);
    Store::Clear();
    Store::m_playerID = 1;
    for (const int id : {1, 2, 3}) Store::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
    Store::m_charaList.At(1)->IsJoinServed = true;
    const Ref<MultiPlay_AlchemyData> data = Hosted();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->GetAlchemyMaterialDataFromIndex(2)) << "a claim made in the room left";
}

}  // namespace

// Slots given up and claimed again use up claim keys. A synthesis holding every key it may use still travels whole to
// a player who joins; one claim more is refused, and so is a copy that holds more.
TEST_F(CoopRoom, ASynthesisThatUsedEveryClaimKeyStillReachesAJoinerWhole) {
    const Ref<MultiPlay_AlchemyData> data = Hosted();
    ASSERT_TRUE(data);
    for (int claim = 0; claim < MultiPlay_AlchemyData::kMaxMaterialKeys; ++claim) {
        const int slot = claim % MultiPlay_AlchemyData::kSlotCount;
        Claim(2, slot, 3, 3);
        ASSERT_TRUE(data->GetAlchemyMaterialDataFromIndex(slot)) << "claim " << claim;
        if (claim + 1 < MultiPlay_AlchemyData::kMaxMaterialKeys)
            data->GetAlchemyMaterialDataFromIndex(slot)->SetIsCancel(true);
    }
    ASSERT_EQ(data->MaterialList.Count(), MultiPlay_AlchemyData::kMaxMaterialKeys);
    const int last = (MultiPlay_AlchemyData::kMaxMaterialKeys - 1) % MultiPlay_AlchemyData::kSlotCount;
    data->GetAlchemyMaterialDataFromIndex(last)->SetIsCancel(true);
    Claim(2, last, 1, 1);
    EXPECT_EQ(data->MaterialList.Count(), MultiPlay_AlchemyData::kMaxMaterialKeys) << "a claim past the keys";

    MultiPlay_AlchemyData held(2);
    held.SetKeywords(1, 2, 3);
    for (const auto& [key, material] : data->MaterialList) held.MaterialList[key] = material;
    const ValueMap full = held.ToDictionary(false);
    m_room->Receive_AlchemyData(VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = 2, .obj = full}), 2);
    const Ref<MultiPlay_AlchemyData> copy = PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, data) << "the copy is taken";
    EXPECT_EQ(copy->MaterialList.Count(), MultiPlay_AlchemyData::kMaxMaterialKeys);

    held.MaterialList[MultiPlay_AlchemyData::kMaxMaterialKeys] = MakeRef<MultiPlay_AlchemyMaterialData>(0, 3);
    m_room->Receive_AlchemyData(VORN::VornUtil::GetMsgPack(RpcAlchemyData{.key = 2, .obj = held.ToDictionary(false)}),
                                2);
    EXPECT_EQ(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(2), copy) << "a copy with a key past the limit";
}
