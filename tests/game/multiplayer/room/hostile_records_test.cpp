// A peer's record that this client does not hold yet is made from its values, which must fit as they must when they
// change a record that it holds: a list of two numbers where a record keeps only vectors is dropped with its call,
// and nothing is stored. The fuzzer of the room's calls found the gimmick's first.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "engine/base/log.h"
#include "engine/rooms/room_client.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_texts.h"
#include "game/assets/master/master_world.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/fieldsync/multi_play_profile.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

namespace Store = SyncData_MultiPlay;
namespace VornUtil = VORN::VornUtil;

class HostileRecords : public GameTest {
protected:
    HostileRecords() {
        Store::Clear();
        Store::m_playerID = 1;
        for (const int id : {1, 2}) Store::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
        m_room = Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    }
    ~HostileRecords() override { Store::Clear(); }

    static Value NoVector() { return Value(ValueList{Value(1.0f), Value(2.0f)}); }

    Handle<PhotonView_MultiPlay> m_room;
};

TEST_F(HostileRecords, ANewGimmickOrEffectWhoseValuesDoNotFitIsDroppedWithItsCall) {
    constexpr int kSender = 2;
    constexpr int64_t kGimmick = 5;
    const int effect = MultiPlay_FieldEffectData::GetIndex_LinkChara(kSender, 0);
    ValueMap gimmick = ValueMap::Empty();
    gimmick["ID"] = Value(kGimmick);
    gimmick["PS"] = NoVector();
    ValueMap effectValues = ValueMap::Empty();
    effectValues["IX"] = Value(effect);
    effectValues["PS"] = NoVector();

    m_room->Func_GimmickData(VornUtil::GetMsgPack(RpcGimmickData{.key = kGimmick, .obj = gimmick}), kSender);
    m_room->Receive_PerfectGimmickData(
        VornUtil::GetMsgPack(RpcPerfectGimmickData{.key = kGimmick, .playerId = 1, .obj = gimmick}), kSender);
    m_room->Func_GimmickReserveListAdd(
        VornUtil::GetMsgPack(RpcGimmickReserveListAdd{.charaID = kSender, .gimmickID = kGimmick, .obj = gimmick}),
        kSender);
    EXPECT_EQ(Store::m_gimmickList.Count(), 0);
    EXPECT_TRUE(Store::m_gimmickReserveList.empty());

    m_room->Receive_EffectData(VornUtil::GetMsgPack(RpcEffectData{.key = effect, .obj = effectValues}), kSender);
    m_room->Receive_PerfectEffectData(
        VornUtil::GetMsgPack(RpcPerfectEffectData{.key = effect, .playerId = 1, .obj = effectValues}), kSender);
    EXPECT_EQ(Store::m_effectList.Count(), 0);
    EXPECT_TRUE(Log::TakeFaults().empty());

    // The same records with a vector where it belongs are taken.
    gimmick["PS"] = Value(ValueList{Value(1.0f), Value(0.0f), Value(2.0f)});
    m_room->Func_GimmickData(VornUtil::GetMsgPack(RpcGimmickData{.key = kGimmick, .obj = gimmick}), kSender);
    EXPECT_EQ(Store::m_gimmickList.Count(), 1);
    effectValues["PS"] = Value(ValueList{Value(1.0f), Value(0.0f), Value(2.0f)});
    m_room->Receive_EffectData(VornUtil::GetMsgPack(RpcEffectData{.key = effect, .obj = effectValues}), kSender);
    EXPECT_EQ(Store::m_effectList.Count(), 1);
}

// A whole effect record, as the answer to a request for it, is taken from its carrier, who need not be the room's
// master, and not from a third player, who would put an effect on another's avatar.
TEST_F(HostileRecords, AWholeEffectRecordIsTakenFromItsCarrierAndNotFromAThirdPlayer) {
    Store::m_charaList[3] = MakeRef<MultiPlay_CharaData>(3, 0);
    const int effect = MultiPlay_FieldEffectData::GetIndex_LinkChara(2, 0);
    ValueMap values = ValueMap::Empty();
    values["IX"] = Value(effect);
    values["OF"] = Value(ValueList{Value(1.0f), Value(0.0f), Value(2.0f)});
    const auto answer = [&](int sender) {
        m_room->Receive_PerfectEffectData(
            VornUtil::GetMsgPack(RpcPerfectEffectData{.key = effect, .playerId = 1, .obj = values}), sender);
    };
    ASSERT_NE(RoomClient::MasterActorNumber(), 2);
    ASSERT_NE(RoomClient::MasterActorNumber(), 3);
    answer(3);
    EXPECT_FALSE(Store::m_effectList.Contains(effect)) << "a third player's word on another's effect";
    answer(2);
    ASSERT_TRUE(Store::m_effectList.Contains(effect)) << "its carrier's own answer";
    EXPECT_EQ(Store::m_effectList.At(effect)->Offset(), Vec3(1, 0, 2));
}

// A leader's profile comes with a slot for each part of its sets, as every client sends it, and reaches the detail
// window; one with more slots than a set has is dropped whole.
TEST_F(HostileRecords, AProfileOfWholeSetsIsTakenAndOneWithASlotMoreIsDropped) {
    constexpr int kSender = 2;
    const auto slots = [](int count) {
        auto texts = List<Text>::Empty();
        for (int i = 0; i < count; ++i) texts.Add("");
        return texts;
    };
    const struct {
        int equip, visual;
        bool taken;
    } cases[] = {{MultiPlayProfile::kEquipSlots, MultiPlayProfile::kVisualSlots, true},
                 {MultiPlayProfile::kEquipSlots + 1, MultiPlayProfile::kVisualSlots, false},
                 {MultiPlayProfile::kEquipSlots, MultiPlayProfile::kVisualSlots + 1, false}};
    for (const auto& c : cases) {
        MultiPlayProfile::Remove(kSender);
        m_room->Receive_MyProfile(VornUtil::GetMsgPack(RpcMyProfile{.charaID = kSender,
                                                                    .targetCharaID = 1,
                                                                    .equInvList = slots(c.equip),
                                                                    .cd_equInvList = slots(c.visual)}),
                                  kSender);
        EXPECT_EQ(static_cast<bool>(MultiPlayProfile::Get(kSender)), c.taken) << c.equip << " and " << c.visual;
    }
}

// A member's system line reads as the room's word: it is shown only when it tells, under the member's own name, that it
// entered a dungeon that the tables know.
// A peer's record that names another player, this client's own one or a third, is dropped: the own player's would
// give the peer's avatar the camera and the controls.
TEST_F(HostileRecords, ARecordThatNamesAnotherPlayerThanItsEntryIsDropped) {
    for (const int named : {1, 3}) {
        m_room->Receive_CharaData(VornUtil::GetMsgPack(RpcCharaData{.key = 2, .obj = {{"ID", named}, {"FI", 7}}}), 2);
        const Ref<MultiPlay_CharaData> peer = Store::m_charaList.At(2);
        ASSERT_TRUE(peer);
        EXPECT_EQ(peer->ID(), 2) << named;
        EXPECT_FALSE(peer->IsOwner()) << named;
        EXPECT_NE(peer->FloorID(), 7) << "nothing of it is stored";
    }
    m_room->Receive_CharaData(VornUtil::GetMsgPack(RpcCharaData{.key = 2, .obj = {{"ID", 2}, {"FI", 7}}}), 2);
    EXPECT_EQ(Store::m_charaList.At(2)->FloorID(), 7) << "its own record is taken";
}

TEST_F(HostileRecords, AMembersSystemLineIsShownOnlyForItsOwnEntryIntoAKnownDungeon) {
    MasterData::FieldName = MakeRef<MasterFieldName>();
    MasterData::FieldName->List.Add(MakeRef<FieldName>(FieldName{.iAreaNameId = 5, .strAreaName = "湖畔の洞窟"}));
    MasterData::DungeonInfo = MakeRef<MasterDungeonInfo>();
    MasterData::DungeonInfo->List.Add(MakeRef<DungeonInfo>(DungeonInfo{.iDungeonId = 1, .iAreaNameId = 5}));
    Store::m_charaList.At(2)->SetName("Eve");
    for (const char* text : {"Eveが偽の洞窟に入りました。", "Eveが湖畔の洞窟に入りました。"})
        m_room->Func_ChatData(VornUtil::GetMsgPack(RpcChatData{.playerId = 2, .type = 2, .text = text}), 2);
    ASSERT_EQ(Store::m_chatList.size(), 1u);
    EXPECT_EQ(Store::m_chatList.back().Text, "Eveが湖畔の洞窟に入りました。");
}

// A stamp travels as its picture's name: a name that no stamp of the chat table has, made up or reaching out of the
// stamps' folder, is dropped, so that no player's log shows an empty box for it.
TEST_F(HostileRecords, AStampThatTheChatTableDoesNotHaveIsDropped) {
    MasterData::Chat = Record<MasterChat>(
        "List: [{iId: 1, eTab: Useful, strMessage: icon_stamp_009}, {iId: 41, eTab: Stamp, iStampId: 5}]");
    for (const char* name : {"icon_stamp_009", "icon_stamp_5", "../icon_stamp_005", "icon_stamp_005/..", "x", ""})
        m_room->Func_ChatData(VornUtil::GetMsgPack(RpcChatData{.playerId = 2, .type = 1, .text = name}), 2);
    EXPECT_TRUE(Store::m_chatList.empty());
    m_room->Func_ChatData(VornUtil::GetMsgPack(RpcChatData{.playerId = 2, .type = 1, .text = "icon_stamp_005"}), 2);
    m_room->Func_ChatData(VornUtil::GetMsgPack(RpcChatData{.playerId = 2, .type = 0, .text = "../x"}), 2);
    ASSERT_EQ(Store::m_chatList.size(), 2u) << "a stamp of the table, and a phrase, whatever it says";
    EXPECT_EQ(Store::m_chatList.front().Text, "icon_stamp_005");
    MasterData::Chat = nullptr;
}

// A record from a peer whose place or facing is not finite or lies beyond every map area is dropped whole, however it
// comes: as the peer's record, as the join the master serves, or as a gimmick's or an effect's. A name label at such a
// place would hang off the screen.
TEST_F(HostileRecords, ARecordPlacedBeyondEveryMapOrAtNoFiniteNumberIsDroppedWhole) {
    constexpr int kSender = 2;
    const double kInfinity = std::numeric_limits<double>::infinity();
    // A place is a list of numbers within the reach of every map area; a number alone, such as the facing, finite.
    const struct {
        const char* what;
        double number;
        bool asPlace, asNumber;
    } cases[] = {{"a place on the map", 12.5, true, true},          {"the edge of every map", -10'000, true, true},
                 {"beyond every map", 10'001, false, true},         {"far beyond", 1e30, false, true},
                 {"far beyond, the other way", -1e30, false, true}, {"infinity", kInfinity, false, false},
                 {"minus infinity", -kInfinity, false, false},      {"no number", std::nan(""), false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value place(ValueList{Value(c.number), Value(0.0), Value(1.0)});
        for (const auto& [key, value, taken] :
             {std::tuple{"PO", place, c.asPlace}, std::tuple{"RO", Value(c.number), c.asNumber}}) {
            SCOPED_TRACE(key);
            Store::m_charaList[kSender] = MakeRef<MultiPlay_CharaData>(kSender, 0);
            Store::m_joinCharaQue.clear();
            ValueMap record{{"ID", kSender}, {"NM", "Eve"}, {"FI", 7}};
            record[key] = value;

            m_room->Receive_CharaData(VornUtil::GetMsgPack(RpcCharaData{.key = kSender, .obj = record}), kSender);
            EXPECT_EQ(Store::m_charaList.At(kSender)->FloorID() == 7, taken) << "the peer's own record";
            m_room->Receive_JoinRoom(VornUtil::GetMsgPack(RpcJoinRoom{.key = kSender, .obj = record}), kSender);
            EXPECT_EQ(Store::m_joinCharaQue.size(), taken ? 1u : 0u) << "a join for the master to serve";
            MultiPlay_CharaData trial;
            if (taken)
                EXPECT_NO_THROW(trial.UpdateFromDictionary(record));
            else
                EXPECT_THROW(trial.UpdateFromDictionary(record), VORN::ConvertError) << "however it is read";
        }

        Store::m_charaList[kSender] = MakeRef<MultiPlay_CharaData>(kSender, 0);
        Store::m_gimmickList.Clear();
        ValueMap gimmick{{"ID", int64_t{5}}, {"PS", place}};
        m_room->Func_GimmickData(VornUtil::GetMsgPack(RpcGimmickData{.key = 5, .obj = gimmick}), kSender);
        EXPECT_EQ(Store::m_gimmickList.Count(), c.asPlace ? 1 : 0) << "a gimmick";
        Store::m_effectList.Clear();
        const int effect = MultiPlay_FieldEffectData::GetIndex_LinkChara(kSender, 0);
        ValueMap effectValues{{"IX", effect}, {"OF", place}};
        m_room->Receive_EffectData(VornUtil::GetMsgPack(RpcEffectData{.key = effect, .obj = effectValues}), kSender);
        EXPECT_EQ(Store::m_effectList.Count(), c.asPlace ? 1 : 0) << "an effect";
    }
    EXPECT_TRUE(Log::TakeFaults().empty());
}

}  // namespace
