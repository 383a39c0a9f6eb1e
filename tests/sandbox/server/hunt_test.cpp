/*
 * Plays expeditions through the API as a client would: members are chosen or recommended for a
 * target, the expedition is started, the clock is moved and the result is fetched. The server
 * keeps the state between these calls, so their order matters: a start needs members chosen for
 * that same target, and a result needs a started expedition. The tests follow that state through
 * the slot's status, the member's role and the player's money. Time passes by SetClock, so nothing
 * has to wait.
 */
#include <gtest/gtest.h>

#include "game/net/api/hunt_api.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

using sandbox::Refusal;

constexpr int64_t kStart = 1711940400;  // the sandbox's start date
constexpr int kFree = 6;                // the one character of a new account outside the battle party
constexpr int kWood = 101;              // 30 minutes, 300 ether, one character, a bonus from level 5

class ExpeditionServer : public SandboxTest {
protected:
    ExpeditionServer() : device(NewPlayer()) {}

    // Numbers the positions from 1 in list order, so {6, 6} becomes character 6 at positions 1 and
    // 2: the character repeats, the position does not. An empty list gives a form without members.
    Ref<HuntForm> Form(int fid, List<int> charas) {
        auto form = MakeRef(HuntForm{fid, List<Ref<FormationInfo>>::Empty()});
        for (int i = 0; i < charas.Count(); ++i) form->FRM.Add(MakeRef(FormationInfo{.NO = i + 1, .DF = charas[i]}));
        return form;
    }
    // Asks the server afresh on each call, so a test must read the amount before the step whose
    // effect it measures.
    int Ether() { return device.Send<APIHomeEnter>().WTH->GetCount(2); }
    Ref<HuntInfo> Slot(int fid) {
        return device.Send<APIComHuntStatus>().API->STS.Find([&](const auto& slot) { return slot->HFM->FID == fid; });
    }
    int RoleOf(int df) { return device.Send<APIHomeEnter>().PTY->GetMember(df)->ROLE->ROLETYPE; }

    Device device;
};

TEST_F(ExpeditionServer, TheStatusHasThreeFreeSlotsAndTheSummaryEveryTarget) {
    const auto slots = device.Send<APIComHuntStatus>().API->STS;
    ASSERT_EQ(slots.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i]->STS, 0);
        EXPECT_EQ(slots[i]->HFM->FID, i + 1);
    }
    const auto targets = device.Send<APIComHuntSummary>().API->SUMMARY;
    ASSERT_GE(targets.Count(), 3);
    for (const Ref<HuntInfo>& target : targets) {
        EXPECT_EQ(target->STS, 0);
        // An idle target shows its full duration as the time left.
        EXPECT_EQ(target->LEFTTM, target->TM);
        EXPECT_TRUE(target->HRT.empty());
        EXPECT_FALSE(target->IsReady());
    }
}

TEST_F(ExpeditionServer, ChoosingMembersReportsConditionsAndRatesAndRefusesBusyCharacters) {
    const auto chosen = device.Send<APIComHuntMemberChoose>({kWood, Form(1, {kFree})});
    ASSERT_EQ(chosen.ERR, 0);
    const Ref<HuntInfo> hunt = chosen.API->HUNT;
    EXPECT_TRUE(hunt->IsReady());
    EXPECT_EQ(hunt->HFM->FID, 1);
    EXPECT_EQ(hunt->JCND[1]->ACVBNS, 1);  // level 5 and above earns the bonus
    ASSERT_EQ(hunt->HRT.Count(), 3);
    EXPECT_EQ(hunt->HRT[0]->RATE + hunt->HRT[1]->RATE + hunt->HRT[2]->RATE, 100);
    EXPECT_GT(hunt->HRT[1]->RATE, 25);

    // Form cannot leave a gap or start elsewhere than at 1, so single positions are built here.
    // Positions 0 and 5 lie just outside the range, and 4 is its last valid one.
    const auto atPosition = [&](int no) {
        return MakeRef(HuntForm{1, {MakeRef(FormationInfo{.NO = no, .DF = kFree})}});
    };
    // Each form goes out with a valid target, so the form alone can be the reason for the refusal.
    // The unknown target further down is sent with a valid form for the same reason.
    const std::pair<Ref<HuntForm>, const char*> refused[] = {
        {Form(1, {1}), "the avatar"},
        {Form(1, {3}), "a battle party member"},
        {Form(1, {kFree, kFree}), "a character twice"},
        {Form(9, {kFree}), "a formation that does not exist"},
        {Form(1, {99}), "a character not owned"},
        {atPosition(0), "position 0"},
        {atPosition(5), "a position past the party's fourth"},
    };
    for (const auto& [form, what] : refused)
        EXPECT_EQ(device.Send<APIComHuntMemberChoose>({kWood, form}).ERR, Refusal::kNotAllowed) << what;
    EXPECT_EQ(device.Send<APIComHuntMemberChoose>({999, Form(1, {kFree})}).ERR, Refusal::kNotAllowed);
    const auto last = device.Send<APIComHuntMemberChoose>({kWood, atPosition(4)});
    ASSERT_EQ(last.ERR, 0) << "the party's fourth position";
    EXPECT_EQ(last.API->HUNT->HFM->FRM[0]->NO, 4);
}

TEST_F(ExpeditionServer, AnExpeditionTakesItsTimePaysOnceAndFreesItsMembers) {
    const int ether = Ether();
    EXPECT_EQ(device.Send<APIComHuntStart>({kWood, 1}).ERR, Refusal::kNotAllowed);  // nobody chosen yet
    // The form is sent empty and the server fills it. One member comes back because the account
    // has one free character. The recommendation counts as a choice: the start below succeeds
    // without a separate one.
    const auto recommended = device.Send<APIComHuntRecommend>({kWood, Form(1, {})});
    ASSERT_EQ(recommended.ERR, 0);
    ASSERT_EQ(recommended.API->HUNT->HFM->FRM.Count(), 1);
    EXPECT_EQ(recommended.API->HUNT->HFM->FRM[0]->DF, kFree);

    // The members were chosen for the wood: the lake, which they would be fit for, is not where they go.
    EXPECT_EQ(device.Send<APIComHuntStart>({102, 1}).ERR, Refusal::kNotAllowed);
    ASSERT_EQ(device.Send<APIComHuntStart>({kWood, 1}).ERR, 0);
    EXPECT_EQ(Ether(), ether - 300);
    EXPECT_EQ(RoleOf(kFree), MemberRole::kOnExpedition);
    // The status goes from 0 for a free slot to 1 under way and 2 when the time is up, then back
    // to 0 once the result is fetched.
    EXPECT_EQ(Slot(1)->STS, 1);
    EXPECT_EQ(Slot(1)->LEFTTM, 1800);
    EXPECT_EQ(device.Send<APIComHuntSummary>().API->SUMMARY.Find([](auto& t) { return t->HUNTID == kWood; })->STS, 1);
    // Busy: neither the character nor the target may go again, and the result is not due yet.
    EXPECT_EQ(device.Send<APIComHuntMemberChoose>({102, Form(2, {kFree})}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(device.Send<APIComHuntResult>({1, eHuntReturnType::TimeElapsed}).ERR, Refusal::kNotAllowed);

    m_sandbox.SetClock(kStart + 1000);
    EXPECT_EQ(Slot(1)->LEFTTM, 800);
    // The result is due at exactly 1800 seconds, not one second later.
    m_sandbox.SetClock(kStart + 1800);
    EXPECT_EQ(Slot(1)->STS, 2);
    // Read after the price was paid, so that the comparison below sees the payout alone.
    const int etherBack = Ether();
    const auto result = device.Send<APIComHuntResult>({1, eHuntReturnType::TimeElapsed});
    ASSERT_EQ(result.ERR, 0);
    const Ref<HuntResult> got = result.API->RSLT;
    ASSERT_TRUE(got);
    EXPECT_GE(got->SCS, 1);
    EXPECT_EQ(got->RWD->ITM.Count(), 2);
    // Treasure comes exactly when SCS is above 1.
    EXPECT_EQ(got->RWD->TRS.empty(), got->SCS == 1);
    ASSERT_EQ(got->PT.Count(), 1);
    // The rewards grow with SCS: at 2 the member gains 240 experience and the player 400 ether.
    EXPECT_EQ(got->PT[0]->AF->EXP, got->PT[0]->BF->EXP + 120 * got->SCS);
    // The two reward lines amount to three items, and any treasure is added to them.
    EXPECT_EQ(result.INV_ADD->RCK.Count() + result.INV_ADD->CON.Count(), 3 + got->RWD->TRS.Count());
    EXPECT_EQ(Ether(), etherBack + 200 * got->SCS);
    EXPECT_EQ(RoleOf(kFree), MemberRole::kFree);
    EXPECT_EQ(Slot(1)->STS, 0);
    // Fetching the result emptied the slot, so a second request cannot be paid again.
    EXPECT_EQ(device.Send<APIComHuntResult>({1, eHuntReturnType::TimeElapsed}).ERR, Refusal::kNotAllowed);
}

TEST_F(ExpeditionServer, ReturningAtOnceIsPricedByTheTimeLeftAndGivingUpEarnsNothing) {
    const auto gems = [&] { return device.Send<APIHomeEnter>().WTH->GetCount(1); };
    ASSERT_EQ(device.Send<APIComHuntMemberChoose>({kWood, Form(1, {kFree})}).ERR, 0);
    ASSERT_EQ(device.Send<APIComHuntStart>({kWood, 1}).ERR, 0);
    // Units are rounded up: 601 seconds cost 3 gems, where 600 would fill just two units.
    m_sandbox.SetClock(kStart + 1199);  // 601 seconds left: three units of 300 seconds
    const int before = gems();
    // The refusal must leave the expedition as it is, since the next request ends the same one.
    EXPECT_EQ(device.Send<APIComHuntResult>({1, eHuntReturnType::Immediate, 2}).ERR, Refusal::kNotAllowed);
    const auto now = device.Send<APIComHuntResult>({1, eHuntReturnType::Immediate, 1});
    ASSERT_EQ(now.ERR, 0);
    EXPECT_TRUE(now.API->RSLT);
    EXPECT_EQ(gems(), before - 3);

    // Sending the same character to the same target again also shows that the early return freed
    // both.
    ASSERT_EQ(device.Send<APIComHuntMemberChoose>({kWood, Form(2, {kFree})}).ERR, 0);
    ASSERT_EQ(device.Send<APIComHuntStart>({kWood, 2}).ERR, 0);
    // Read after the start, so an unchanged amount means that giving up neither pays a reward nor
    // returns the 300 ether.
    const int ether = Ether();
    const auto retired = device.Send<APIComHuntResult>({2, eHuntReturnType::Retire});
    ASSERT_EQ(retired.ERR, 0);
    EXPECT_FALSE(retired.API->RSLT);
    EXPECT_EQ(Ether(), ether);
    EXPECT_EQ(RoleOf(kFree), MemberRole::kFree);
}

}  // namespace
