/*
 * Checks how a battle member's identity packs into one number and leads to a party record, and how
 * the details card shows that record's elements and the member's states. The lookup test changes
 * the shared SyncData_MultiPlay::m_charaList step by step, so its later expectations rest on the
 * earlier steps. The card test fills the state table and the party before it builds the card, then
 * calls OnLongTapStart again after each change of states.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_info.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace {

TEST(BattleMemberIdentity, UniqueIDPacksTeamIdAndIndex) {
    // The parts sit in separate bytes: 1 * 65536 + 3 * 256 + 2 = 66306. The constructor takes them
    // in the order team, ID, index.
    const MultiPlay_BattleMemberData member(1, 3, 2);
    EXPECT_EQ(member.UniqueID(), 66306);
    const MultiPlay_BattleMemberData decoded(66306);
    EXPECT_EQ(decoded.Team(), 1);
    EXPECT_EQ(decoded.ID(), 3);
    EXPECT_EQ(decoded.Index(), 2);
    // The packed number carries no action time, so a decoded member starts from 1.
    EXPECT_EQ(decoded.ActionTime(), 1.0f);
}

class BattleMemberLookup : public BattleTest {};

// The party member is kept from one ask to the next, and found again after whatever its answer read changed.
TEST_F(BattleMemberLookup, FollowsThePartyWhateverChanged) {
    AddPlayer(7, 3);
    const auto member = MakeRef<MultiPlay_BattleMemberData>(MultiPlay_BattleMemberData::kPartyTeam, 7, 1);
    EXPECT_EQ(member->CharaMemberData(), PartyMember(7, 1));
    // Nothing has changed since the first ask, so a kept record must give the same answer as a
    // fresh search.
    EXPECT_EQ(member->CharaMemberData(), PartyMember(7, 1));

    member->SetIndex(2);
    EXPECT_EQ(member->CharaMemberData(), PartyMember(7, 2)) << "its own index";
    // The record stays in its place in the list and only its own index changes, so a lookup that
    // trusted the place or the kept record alone would still return it.
    PartyMember(7, 2)->SetIndex(5);
    EXPECT_EQ(member->CharaMemberData(), nullptr) << "the member's index";
    PartyMember(7, 2)->SetIndex(2);
    const auto replacement = MakeRef<MultiPlay_CharaMemberData>();
    // The replacement needs its index before the lookup, since a record whose index differs from
    // the member's is not accepted.
    replacement->SetIndex(2);
    SyncData_MultiPlay::m_charaList.At(7)->MemberList[2] = replacement;
    EXPECT_EQ(member->CharaMemberData(), replacement) << "a record put in its place";
    SyncData_MultiPlay::m_charaList.At(7)->MemberList.Remove(2);
    EXPECT_EQ(member->CharaMemberData(), nullptr) << "the record taken out";

    member->SetID(8);
    EXPECT_EQ(member->CharaMemberData(), nullptr);
    AddPlayer(8, 3);
    EXPECT_EQ(member->CharaMemberData(), PartyMember(8, 2)) << "a player who came";
    // Player 7 lost its member 2 above, so with that player's data under 8 the record found a
    // moment ago must no longer be returned.
    SyncData_MultiPlay::m_charaList[8] = SyncData_MultiPlay::m_charaList.At(7);
    EXPECT_EQ(member->CharaMemberData(), nullptr) << "another player under its id";
    member->SetTeam(MultiPlay_BattleMemberData::kEnemyTeam);
    EXPECT_EQ(member->CharaMemberData(), nullptr);
}

}  // namespace

// The card of a long press colours a value below zero red and one above zero green, shows at most eight states and
// says when there are more.
class BattleDetailsCard : public BattleTest {};

TEST_F(BattleDetailsCard, ColoursElementsBySignAndShowsAtMostEightStates) {
    std::string rows;
    for (int id = 1; id <= 9; ++id)
        rows += "{id: " + std::to_string(id) + ", turn: 3, name: S" + std::to_string(id) + "},";
    SetTable(MasterData::AbnormalState, "[" + rows + "]");
    AddPlayer(7, 1);
    const auto member = MakeRef<MultiPlay_BattleMemberData>(MultiPlay_BattleMemberData::kPartyTeam, 7, 0);
    // Elements count from 1 and the array from 0: element 1 gets -5, element 2 gets 0 and element
    // 3 gets 3, one value for each sign.
    const int values[] = {-5, 0, 3, 0, 0, 0};
    for (int element = 1; element <= 6; ++element) PartyMember(7, 0)->SetElement(element, values[element - 1]);
    const Handle<BattleCharaInfo> info = SceneObject::Create("Info")->Add<BattleCharaInfo>();
    info->Init(member, nullptr);
    const Handle<SceneObject> card = info->Card();
    ASSERT_TRUE(card);
    std::vector<Handle<SceneObject>> elementRows;
    // Inactive rows are left out and the rest keep their child order, so elementRows[0] is read as
    // element 1.
    for (const Handle<SceneObject>& row : card->FindChild("01_Attribute/Attribute_Grid")->Children())
        if (row->IsActive()) elementRows.push_back(row);
    ASSERT_EQ(elementRows.size(), 6u);
    const auto number = [&](int element) {
        return elementRows[element - 1]->FindDescendant("Attribute_Num_Lab")->Get<Label>();
    };
    EXPECT_EQ(number(1)->text, "-5");
    EXPECT_EQ(number(1)->color, BattleCharaInfo::kMinusColor);
    EXPECT_EQ(number(3)->color, BattleCharaInfo::kPlusColor);
    EXPECT_NE(number(2)->color, BattleCharaInfo::kMinusColor);
    EXPECT_NE(number(2)->color, BattleCharaInfo::kPlusColor);

    const auto shownStates = [&] {
        int count = 0;
        for (const Handle<SceneObject>& row : card->FindChild("02_StateAbnormal/StateAbnormal_Grid")->Children())
            if (row->IsActive()) ++count;
        return count;
    };
    const auto active = [&](const char* path) { return card->FindChild(path)->IsActive(); };
    info->OnLongTapStart();
    EXPECT_TRUE(active("02_StateAbnormal/None_Lab")) << "no states";
    EXPECT_EQ(shownStates(), 0);
    for (int id = 1; id <= 8; ++id) member->SetState(id, 3);
    info->OnLongTapStart();
    EXPECT_EQ(shownStates(), 8);
    // Exactly eight states fill the list without leaving one over, so the sign for more appears
    // only with the ninth.
    EXPECT_FALSE(active("02_StateAbnormal/Etc_Lab"));
    EXPECT_FALSE(active("02_StateAbnormal/None_Lab"));
    member->SetState(9, 3);
    info->OnLongTapStart();
    EXPECT_EQ(shownStates(), 8) << "a ninth state is not listed";
    EXPECT_TRUE(active("02_StateAbnormal/Etc_Lab"));
}
