/*
 * Sends the two requests that set the battle party, one made at home and one made in the field, to
 * a running sandbox and reads the party back through Formation(). A test begins with whatever
 * party the server gives a new account, so it asserts the size it needs before building forms from
 * it. Refused forms are judged by the reply's error code, accepted ones by the slots and
 * characters that the server then reports.
 */
#include <gtest/gtest.h>

#include "game/net/api/party_api.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

using sandbox::Refusal;
using Form = List<Ref<FormationInfo>>;

constexpr int kAvatar = 1;
constexpr int kFree = 6;  // the one character of a new account outside the battle party

class PartyServer : public SandboxTest {
protected:
    Form Formation() { return m_device.Send<APIHomePartyInfo>().PTY->FRM; }

    static Form Slots(std::initializer_list<std::pair<int, int>> slots) {
        Form form = Form::Empty();
        for (const auto& [no, df] : slots) form.Add(MakeRef(FormationInfo{.NO = no, .DF = df}));
        return form;
    }

    Device m_device = NewPlayer();
};

TEST_F(PartyServer, AFormationFillsSlotsFromTheLeadersWithCharactersOwnedEachOnce) {
    const Form start = Formation();
    // This guards start[1] below. The refused forms hold two entries at most, so with three or
    // more at the start a form applied in spite of its refusal also shows as a changed count.
    ASSERT_GE(start.Count(), 3);
    const int second = start[1]->DF;
    const std::pair<Form, const char*> refused[] = {
        {Slots({{2, kAvatar}, {3, second}}), "no one in the leader's slot"},
        {Slots({{1, kAvatar}, {1, second}}), "a slot twice"},
        {Slots({{1, kAvatar}, {2, kAvatar}}), "a character twice"},
        {Slots({{1, kAvatar}, {5, second}}), "a slot past the fourth"},
        {Slots({{1, kAvatar}, {2, 99}}), "a character not owned"},
        {Form::Empty(), "nobody"},
    };
    for (const auto& [form, what] : refused) {
        EXPECT_EQ(m_device.Send<APIHomePartyMemberChoose>({form}).ERR, Refusal::kNotAllowed) << what;
        EXPECT_EQ(Formation().Count(), start.Count()) << what;
    }

    const auto alone = m_device.Send<APIHomePartyMemberChoose>({Slots({{1, kAvatar}})});
    ASSERT_EQ(alone.ERR, 0) << "the leader alone";
    ASSERT_EQ(Formation().Count(), 1);
    // Slot 3 stays empty, and the party read back has three entries, not four: index 2 is slot 4.
    const auto full = m_device.Send<APIHomePartyMemberChoose>({Slots({{1, kFree}, {2, kAvatar}, {4, second}})});
    ASSERT_EQ(full.ERR, 0) << "another leader and a gap before the last slot";
    const Form now = Formation();
    ASSERT_EQ(now.Count(), 3);
    EXPECT_EQ(std::tuple(now[0]->NO, now[0]->DF, now[2]->NO, now[2]->DF), std::tuple(1, kFree, 4, second));
}

// Out in the field the party may only be put in another order.
TEST_F(PartyServer, OnTheFieldThePartyIsOnlyReordered) {
    const Form start = Formation();
    ASSERT_GE(start.Count(), 2);
    // Swapping kFree in below changes the membership only if it is not a member yet.
    ASSERT_FALSE(start.Exists([](const auto& entry) { return entry->DF == kFree; }));
    const auto formOf = [](std::vector<int> members) {
        Form form = Form::Empty();
        for (int i = 0; i < static_cast<int>(members.size()); ++i)
            form.Add(MakeRef(FormationInfo{.NO = i + 1, .DF = members[i]}));
        return form;
    };
    std::vector<int> members;
    for (const auto& entry : start) members.push_back(entry->DF);
    std::vector<int> fewer(members.begin(), members.end() - 1), swapped = members;
    swapped.back() = kFree;
    const std::pair<Form, const char*> refused[] = {
        {formOf(fewer), "one left out"},
        {formOf(swapped), "one swapped for another"},
    };
    for (const auto& [form, what] : refused)
        EXPECT_EQ(m_device.Send<APIExploreFieldPartyMemberChoose>({form}).ERR, Refusal::kNotAllowed) << what;
    // With four members the added one would land in slot 5, which the home request refuses for its
    // number, so the case would not show the field's own rule.
    if (members.size() < 4) {
        std::vector<int> more = members;
        more.push_back(kFree);
        EXPECT_EQ(m_device.Send<APIExploreFieldPartyMemberChoose>({formOf(more)}).ERR, Refusal::kNotAllowed)
            << "one brought in";
    }

    // Turns the party by one place: members 1, 2, 3 become 2, 3, 1. The members are the same, yet
    // the leader changes too.
    std::vector<int> turned(members.begin() + 1, members.end());
    turned.push_back(members.front());
    ASSERT_EQ(m_device.Send<APIExploreFieldPartyMemberChoose>({formOf(turned)}).ERR, 0);
    std::vector<int> now;
    for (const auto& entry : Formation()) now.push_back(entry->DF);
    EXPECT_EQ(now, turned);
}

}  // namespace
