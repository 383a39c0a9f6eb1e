#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace {

TEST(BattleMemberIdentity, UniqueIDPacksTeamIdAndIndex) {
    const MultiPlay_BattleMemberData member(1, 3, 2);
    EXPECT_EQ(member.UniqueID(), 66306);
    const MultiPlay_BattleMemberData decoded(66306);
    EXPECT_EQ(decoded.Team(), 1);
    EXPECT_EQ(decoded.ID(), 3);
    EXPECT_EQ(decoded.Index(), 2);
    EXPECT_EQ(decoded.ActionTime(), 1.0f);
}

class BattleMemberLookup : public BattleTest {};

// The party member is kept from one ask to the next, and found again after whatever its answer read changed.
TEST_F(BattleMemberLookup, FollowsThePartyWhateverChanged) {
    AddPlayer(7, 3);
    const auto member = MakeRef<MultiPlay_BattleMemberData>(MultiPlay_BattleMemberData::kPartyTeam, 7, 1);
    EXPECT_EQ(member->CharaMemberData(), PartyMember(7, 1));
    EXPECT_EQ(member->CharaMemberData(), PartyMember(7, 1));

    member->SetIndex(2);
    EXPECT_EQ(member->CharaMemberData(), PartyMember(7, 2)) << "its own index";
    PartyMember(7, 2)->SetIndex(5);
    EXPECT_EQ(member->CharaMemberData(), nullptr) << "the member's index";
    PartyMember(7, 2)->SetIndex(2);
    const auto replacement = MakeRef<MultiPlay_CharaMemberData>();
    replacement->SetIndex(2);
    SyncData_MultiPlay::m_charaList.At(7)->MemberList[2] = replacement;
    EXPECT_EQ(member->CharaMemberData(), replacement) << "a record put in its place";
    SyncData_MultiPlay::m_charaList.At(7)->MemberList.Remove(2);
    EXPECT_EQ(member->CharaMemberData(), nullptr) << "the record taken out";

    member->SetID(8);
    EXPECT_EQ(member->CharaMemberData(), nullptr);
    AddPlayer(8, 3);
    EXPECT_EQ(member->CharaMemberData(), PartyMember(8, 2)) << "a player who came";
    SyncData_MultiPlay::m_charaList[8] = SyncData_MultiPlay::m_charaList.At(7);
    EXPECT_EQ(member->CharaMemberData(), nullptr) << "another player under its id";
    member->SetTeam(MultiPlay_BattleMemberData::kEnemyTeam);
    EXPECT_EQ(member->CharaMemberData(), nullptr);
}

}  // namespace
