/*
 * Checks the MessagePack form of the game's records down to the byte: known encodings, the order
 * of keys, the values of absent keys, and the reading of damaged input. Fill walks a type's
 * description to put values into a record, HomeReply uses it to build and encode a home entry, and
 * Decodes reduces an attempt to read bytes to a yes or no. The later tests put such replies
 * through a round trip, truncation, a second MessagePack library and random edits. Their random
 * sources start from fixed seeds, so a failure can be repeated.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include "engine/base/random.h"
#include "game/assets/version_data.h"
#include "game/messages/home/home_enter.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/formatter.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "game/net/schema/session.h"
#include "game/net/schema/spot_base.h"
#include "game/net/schema/stats.h"
#include "game/net/schema/title.h"
#include "support/hex.h"
#include "support/records.h"

namespace {

using MessagePack::Decode;
using MessagePack::Encode;

// Whole, fractional, tiny and beyond every integer form.
constexpr float kReals[] = {0, -2, 0.5f, -1.25e-30f, 3e20f};

// Sets every field at every depth, so that the bytes hold each form that the type can have.
void Fill(const TypeInfo& type, void* value, RandomSource& random) {
    // The recursion follows the type, not the value: a Ref, List or Map gets a new element that is
    // filled in turn. A type that contained itself through one of these would never finish. Kinds
    // without a case keep what they hold.
    switch (type.kind) {
        case TypeKind::Int:
        // The right shift keeps the sign and varies the size, so that short and long integer forms
        // both turn up. For example 0x40000000 shifted by 28 gives 4, a single byte on the wire.
        // Range leaves out its upper bound, which holds the shift to 31; a shift by 32 would be
        // undefined for an int.
        case TypeKind::Enum: *static_cast<int*>(value) = static_cast<int>(random.Bits()) >> random.Range(0, 32); break;
        case TypeKind::Long:
            *static_cast<int64_t*>(value) = static_cast<int64_t>(random.Bits()) >> random.Range(0, 64);
            break;
        case TypeKind::Text: *static_cast<Text*>(value) = "薬草"; break;
        case TypeKind::Bool: *static_cast<bool*>(value) = random.Range(0, 2) == 1; break;
        case TypeKind::Float: *static_cast<float*>(value) = kReals[random.Range(0, std::size(kReals))]; break;
        // A third of -2 is a fraction without an exact binary form, while 0 stays whole.
        case TypeKind::Double: *static_cast<double*>(value) = kReals[random.Range(0, std::size(kReals))] / 3; break;
        case TypeKind::Record:
            for (const FieldInfo& field : type.fields) Fill(field.type(), field.In(value), random);
            break;
        case TypeKind::Ref:
            // The new object is attached first, because the next line fills it through the
            // reference.
            type.point(value, type.element().create());
            Fill(type.element(), type.target(value), random);
            break;
        case TypeKind::List:
            type.remake(value, 1);
            Fill(type.element(), type.at(value, 0), random);
            break;
        case TypeKind::Map:
            type.remake(value, 0);
            Fill(type.element(), type.entry(value, "1"), random);
            break;
        default: break;
    }
}

// A home entry in which `fieldsInFour` of every four top-level fields are filled.
Bytes HomeReply(RandomSource& random, int fieldsInFour) {
    HomeEnterResponse reply;
    // The share is a chance for each field: Range gives 0 to 3, so 4 fills them all, while 1 fills
    // about a quarter and leaves the others as the constructor set them.
    for (const FieldInfo& field : TypeOf<HomeEnterResponse>().fields)
        if (random.Range(0, 4) < fieldsInFour) Fill(field.type(), field.In(&reply), random);
    return Encode(reply);
}

// From a buffer of the exact size, so that the sanitizer sees any read past the end.
bool Decodes(std::string_view bytes) {
    const std::vector<char> exact(bytes.begin(), bytes.end());
    try {
        // The record is dropped, since just the outcome counts. An exception other than
        // DecodeError passes through and fails the calling test.
        Decode<Ref<HomeEnterResponse>>({exact.data(), exact.size()});
        return true;
    } catch (const MessagePack::DecodeError&) {
        return false;
    }
}

TEST(Wire, KnownEncodings) {
    // The leading x shows that Serialize appends to the buffer and that its result counts its own
    // bytes alone.
    Bytes bytes = "x";
    EXPECT_EQ(GeneratedResolver::GetFormatter<Session>().Serialize(bytes, MakeRef(Session{5, 300, 20400})), 8u);
    // 93 opens an array of three; 5 fits in one byte, 300 is cd 01 2c and 20400 is cd 4f b0, so
    // the length is 1 + 1 + 3 + 3 = 8.
    EXPECT_EQ(bytes, "x" + Hex("93 05 cd 01 2c cd 4f b0"));
    // An array of one: the second value, 500, stays off the wire.
    EXPECT_EQ(Encode(PossessionInfo{2, 500}), Hex("91 02"));
    // An enum travels as its number, and ff is the one-byte form of -1.
    EXPECT_EQ(Encode(eHuntReturnType::None), Hex("ff"));
    // Unset texts go out as nil (c0) and the unset number as 0, so that the fields after them keep
    // their places.
    EXPECT_EQ(Encode(ORVRequest{.sno = "1", .plat = 2}), Hex("95 a1 31 c0 02 c0 00"));
    // The one-byte array header ends at 15 elements, so sixteen need dc and a two-byte count. The
    // first field of a new record is -1 and the other fifteen are nil.
    EXPECT_EQ(Encode(ResponseDataCommon()), Hex("dc 00 10 ff") + std::string(15, '\xc0'));
    EXPECT_EQ(Encode(ServerStatusResponse()), Hex("dc 00 11 ff") + std::string(16, '\xc0'));
}

// A round trip cannot see a swapped key. These are the server's orders for the records that every reply may hold.
TEST(Wire, KeyOrders) {
    EXPECT_EQ(Keys<HomeEnterResponse>(), "ERR POP SVR SES USER PTY QST WTH GT PNT ALC TUTO REG INV INV_ADD DMS API");
    EXPECT_EQ(Keys<InventoryInfo>(), "ID DF CATEG QTY QUA STT TRT HLD EC PLC NEW QTEXP");
    // The seven keys of EquipData in the same order, with ID after them.
    EXPECT_EQ(Keys<EquipFavorite>(), "HD WR WL BD AC HD_V SD_V ID");
    EXPECT_EQ(Keys<WealthInfo>(), "DF CHG");
    EXPECT_EQ(Keys<PartyMember>(), "DF GEN NA ICON DESC CTG LV EXP EQU FAV MK GRD FDM LVCAP CD_EQU CD_V EXP_LV ROLE");
    // Begins with the 27 keys of QuestBase, DF to TALK, and adds eight. A key put into the shared
    // part of one record has to go into the other as well.
    EXPECT_EQ(Keys<QuestDetail>(),
              "DF NAME DESC STT TL CHA_ICON QUEST_NO CATEG TYPE INT_VAL LAST_ON CST ENM BTL MIX SKL ACTSKL DLV GET PIC "
              "REG ARA VIL DUN ARR SPE TALK CLR ALT STP UL CT CC LT LC");
}

// The same for the records of the session, the title, the player's state and the presents.
TEST(Wire, KeyOrdersOfTheSharedRecords) {
    const std::pair<std::string, const char*> cases[] = {
        {Keys<ServerInfo>(), "MODE TIME NTC"},
        {Keys<NoticeInfo>(), "ID MSG ICO STRT END PRIO CNT"},
        {Keys<PopupInfo>(), "TYPE CAP MSG BTN"},
        {Keys<PopupInfo::ButtonInfo>(), "ACT NA"},
        {Keys<TutorialStatus>(), "DF NAME FIN"},
        {Keys<UserInfo>(), "ID CD NA"},
        {Keys<WealthList>(), "LIST WTH_ADD"},
        {Keys<WealthInfo::Compensation>(), "PRC GVN"},
        {Keys<UnlockGate>(), "DF NA"},
        {Keys<UnlockFlag>(), "flag_df flag_vl"},
        {Keys<UserDetail>(), "UID UCD NA TTL CMT LAR LAT LLT LV LVCAP DF MK GRD EXP FDM EQU SUB INV CD_EQU CD_V"},
        {Keys<ElementInfo>(), "DF ATK DEF"},
        {Keys<VersionHeader>(), "lastupdate path hash size"},
        {Keys<VersionData>(), "download raw timing path hash required split_num size update"},
        {Keys<ServerStatusResponse::Status::UrlInfo>(), "API WEB ASS"},
        {Keys<CreateUser::UserInfo>(), "ID CD GUID"},
        {Keys<ORVRequest>(), "sno ticket plat guid oauth_type"},
        {Keys<PresentInfo>(), "ID TTL MSG ICON EPR SND ITEM WTH CHR"},
        {Keys<PresentList>(), "CNT LIST"},
        {Keys<DailyMissionInfo>(), "DF LST"},
        {Keys<DailyMissionInfo::Info>(), "NO BDR NAME DESC RWD_ITM RWD_WTH NOW GVN DLN"},
        {Keys<ShopBanner>(), "IMG URL ATTRS"},
        {Keys<ShopBanner::Attribute>(), "TYPE ID"},
        {Keys<SpotBase>(),
         "NO POS OC_00 OC_02 OC_04 OC_06 OC_08 OC_10 OC_12 OC_14 OC_16 OC_18 OC_20 OC_22 WEA_FIN "
         "WEA_CLO WEA_RAI WEA_SNO WEA_AFR KILL"},
        {Keys<ElementPower>(), "FIRE WATER WIND EARTH LIGHT DARK"},
        {Keys<EXPTable>(), "LV MIN MAX"},
        {Keys<Formula>(), "G M R B"},
        {Keys<CharaDetail>(), "DF ICON EQU SUB ELM MK STT CD_EQU CD_V"},
        {Keys<CharaStatus>(), "LV EXP GRD FDM LVCAP SEL"},
        {Keys<AppearanceInfo>(), "NAME GEN HAI HAI_C SKI FAC EYE"},
        {Keys<InventoryStatus>(), "LV LVCAP LVBRK EXP"},
        {Keys<InventoryList>(), "INFO CON RCK EQU CD_EQU"},
        {Keys<InventoryDetail>(), "ID DF QTY TRT"},
        {Keys<EquipData>(), "HD WR WL BD AC HD_V SD_V"},
        {Keys<PartyInfo>(), "ITM FRM MMB"},
        {Keys<MemberRole>(), "ROLETYPE FID ROLETM"},
        {Keys<FormationInfo>(), "NO DF IA"},
        {Keys<PartyItemInfo>(), "MANU AUTO ENB"},
        {Keys<QuestConditions>(), "DF BDR NOW QTY kind"},
        {Keys<QuestBase>(),
         "DF NAME DESC STT TL CHA_ICON QUEST_NO CATEG TYPE INT_VAL LAST_ON CST ENM BTL MIX SKL ACTSKL "
         "DLV GET PIC REG ARA VIL DUN ARR SPE TALK"},
    };
    // EXPECT goes on after a mismatch, so one wrong order does not hide others further down the
    // table.
    for (const auto& [keys, expected] : cases) EXPECT_EQ(keys, expected);
}

// 90 is an array without elements. Fields past the end of the array become 0, false or null,
// whatever a newly made record would hold.
TEST(Wire, MissingKeysOverrideTheConstructors) {
    EXPECT_EQ(Decode<Ref<ServerInfoResponse>>(Hex("90"))->ERR, 0);
    // Five elements are present, an ID of 1 and four empty texts; PRIO is the sixth key and so
    // falls past the end.
    EXPECT_EQ(Decode<NoticeInfo>(Hex("95 01 a0 a0 a0 a0")).PRIO, 0);
    EXPECT_EQ(Decode<AlchemyUserInfo>(Hex("90")).NRC, 0);
    EXPECT_EQ(Decode<EquipData>(Hex("90")).HD_V, 0);
    EXPECT_FALSE(Decode<InventoryInfo>(Hex("90")).STT);
    EXPECT_FALSE(Decode<CharaSpec>(Hex("90")).ELM);
    EXPECT_TRUE(Decode<InventoryList>(Hex("90")).RCK.IsNull());
    EXPECT_TRUE(Decode<PartyMember>(Hex("90")).CD_V.IsNull());
}

TEST(Wire, AFullReplySurvivesTheRoundTripAndEveryTruncationOfItFails) {
    RandomSource random(1);
    const Bytes reply = HomeReply(random, 4);
    // Compares bytes, so a value that the decoder dropped or changed shows up as a different
    // encoding.
    EXPECT_EQ(Encode(Decode<HomeEnterResponse>(reply)), reply);
    // Runs from no bytes at all to one byte short. The outer header announces the number of
    // fields, so wherever the cut falls, a promised value is incomplete.
    for (std::size_t size = 0; size < reply.size(); ++size) ASSERT_FALSE(Decodes(reply.substr(0, size))) << size;
}

// Another implementation reads each reply as one value that spans all its bytes, and what it writes back reads as the
// same record: it writes whole doubles as integers, which a double field accepts.
TEST(Wire, AnotherImplementationReadsTheRepliesAndWritesTheSameRecords) {
    RandomSource random(2);
    for (int i = 0; i < 20; ++i) {
        // The share of filled fields cycles from a quarter to all, which gives five replies of
        // each.
        const Bytes reply = HomeReply(random, 1 + i % 4);
        std::size_t offset = 0;
        const msgpack::object_handle read = msgpack::unpack(reply.data(), reply.size(), offset);
        // unpack moves the offset past the value it read, so a smaller offset would mean leftover
        // bytes.
        EXPECT_EQ(offset, reply.size());
        msgpack::sbuffer written;
        msgpack::pack(written, read.get());
        EXPECT_EQ(Encode(Decode<HomeEnterResponse>({written.data(), written.size()})), reply) << i;
    }
}

// The parameter is the seed of the random source.
class MutatedReplies : public testing::TestWithParam<int> {};

TEST_P(MutatedReplies, GiveARecordOrADecodingFailure) {
    constexpr int kReplies = 50, kMutationsEach = 500;
    RandomSource random(GetParam());
    int decoded = 0;
    for (int i = 0; i < kReplies; ++i) {
        const Bytes reply = HomeReply(random, 1);
        for (int j = 0; j < kMutationsEach; ++j) {
            Bytes mutated = reply;
            // One to three edits, each replacing zero or one byte with zero to two copies of a
            // random one: an insertion, a deletion, a substitution or nothing. The modulus cannot
            // reach zero, since a reply has a three-byte header and 17 fields of at least a byte
            // each, and three edits remove at most three bytes.
            for (int edits = random.Range(1, 4); edits > 0; --edits)
                mutated.replace(random.Bits() % mutated.size(), random.Range(0, 2), random.Range(0, 3),
                                static_cast<char>(random.Bits()));
            decoded += Decodes(mutated);
        }
    }
    // Both outcomes must occur among the 25,000 attempts. With none decoded, the edits would never
    // get past the first checks; with all decoded, damage would go unnoticed.
    EXPECT_THAT(decoded, testing::AllOf(testing::Gt(0), testing::Lt(kReplies * kMutationsEach)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MutatedReplies, testing::Range(0, 4));

}  // namespace
