#include <gtest/gtest.h>

#include "battle_fixture.h"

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

}  // namespace
