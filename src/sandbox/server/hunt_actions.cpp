// Expeditions: a formation goes to a target for its time and comes back with a graded result, collected once.
#include <algorithm>
#include <cmath>

#include "engine/base/copy.h"
#include "engine/base/date_time.h"
#include "engine/base/random.h"
#include "game/core/util/game_define.h"
#include "game/net/api/hunt_api.h"
#include "game/net/api/network_define.h"
#include "game/net/schema/party.h"
#include "sandbox/server/action.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

// Formations are numbered from 1, so valid ids run from 1 to 3.
constexpr int kSlots = 3;
// A slot goes from idle to running when it departs, to done when its time is up, and back to idle
// when it is collected or retired. No timer moves it: SlotOf makes the step from running to done
// the next time the slot is looked at.
constexpr int kIdle = 0;
constexpr int kRunning = 1;
constexpr int kDone = 2;

using Formation = List<Ref<FormationInfo>>;
using Members = List<Ref<PartyMember>>;

// Refuses rather than returning null, so callers dereference the result without a check.
Ref<HuntInfo> TargetOf(const Catalog& catalog, int huntId) {
    const Ref<HuntInfo> target = catalog.huntTargets.Find([&](const auto& row) { return row->HUNTID == huntId; });
    if (!target) throw Refusal{"その探索先はありません。"};
    return target;
}

// HFM is set from the start, because the handlers read slot.HFM without testing it.
Ref<HuntInfo> EmptySlot(int fid) {
    return MakeRef(HuntInfo{.HFM = MakeRef(HuntForm{fid, Formation::Empty()})});
}

// Rounds up, so 0.2 s left still counts as 1 and the result is 0 only once the return time is
// reached. A CMPDT that does not parse also gives 0, which lets SlotOf mark such a running slot
// done instead of leaving it away forever.
int SecondsLeft(const HuntInfo& slot) {
    const std::optional<DateTime> back = DateTime::Parse(slot.CMPDT);
    if (!back) return 0;
    return std::max(0, static_cast<int>(std::ceil((*back - DateTime::Now()).TotalSeconds())));
}

// The slot of formation `fid`, with an expedition whose time is up marked done.
HuntInfo& SlotOf(Account& account, int fid) {
    // Also catches the id 0 that ChooseMembers and RecommendMembers pass for a request without
    // HFM.
    if (fid < 1 || fid > kSlots) throw Refusal{"その編成はありません。"};
    // Slots are made on first use. The reference returned below points into an object that
    // account.hunts holds, so what a handler writes to it stays in the account.
    Ref<HuntInfo> slot = account.hunts.Find([&](const auto& held) { return held->HFM && held->HFM->FID == fid; });
    if (!slot) {
        slot = EmptySlot(fid);
        account.hunts.Add(slot);
    }
    if (slot->STS == kRunning && SecondsLeft(*slot) == 0) slot->STS = kDone;
    return *slot;
}

// The formation must name characters the party has, since Meets and SetRole dereference each
// member. Checked sees to that before a formation is stored.
Members MembersOf(const Account& account, const Formation& formation) {
    Members members;
    for (const Ref<FormationInfo>& entry : formation) members.Add(account.party.GetMember(entry->DF));
    return members;
}

// VALS may be shorter than the condition type needs; a value that is absent reads as 0.
bool Meets(const JoinCondition& condition, const Members& members) {
    const List<int>& values = condition.VALS;
    const int first = values.empty() ? 0 : values[0];
    const int second = values.Count() > 1 ? values[1] : 0;
    switch (condition.TYPE) {
        case eConditionType::TotalLv: {
            int total = 0;
            for (const Ref<PartyMember>& member : members) total += member->LV;
            return total >= first;
        }
        case eConditionType::CharaCnt: return members.Count() >= first;
        // VALS is the character, then the least level: {7, 20} asks for character 7 at level 20 or
        // above, and {7} for character 7 at any level.
        case eConditionType::TargetChara:
            return members.Exists([&](const auto& member) { return member->DF == first && member->LV >= second; });
        // VALS is the level, then how many must have it: {20, 3} needs three members of level 20
        // or above. A count that is absent or 0 is taken as 1, or a formation with nobody at that
        // level would pass.
        case eConditionType::MinLv:
            return members.FindAll([&](const auto& member) { return member->LV >= first; }).Count() >=
                   std::max(second, 1);
        default: return false;
    }
}

// The target as this formation would meet it: the conditions it fulfils and the weights of the grades.
Ref<HuntInfo> Offer(const HuntInfo& target, const Account& account, const Formation& formation) {
    // The target belongs to the catalogue, which serves more than this call. The marks and weights
    // below are written to a deep copy, so that one formation's results do not stay behind in it.
    const Ref<HuntInfo> offer = DeepCopy(MakeRef(target));
    // The form number here is the target's own; handlers that answer for a certain slot put that
    // slot's number over it afterwards.
    offer->HFM = MakeRef(HuntForm{target.HFM ? target.HFM->FID : 0, DeepCopy(formation)});
    offer->HRT = List<Ref<HuntRate>>::Empty();
    // The full duration, as for an expedition yet to start. ShowStatus replaces it with the
    // seconds that remain.
    offer->LEFTTM = target.TM;
    const Members members = MembersOf(account, formation);
    int bonus = 0;
    for (const Ref<JoinCondition>& condition : offer->JCND) {
        // Without the test for an empty formation, a condition whose threshold is 0 would count as
        // met by nobody.
        condition->ACVBNS = !members.empty() && Meets(*condition, members) ? 1 : 0;
        // Only conditions with ESS 0 move the weights; the others are marked as met or not but add
        // no bonus.
        if (condition->ESS == 0 && condition->ACVBNS) bonus += condition->RATEBNS;
    }
    if (members.empty()) return offer;
    for (const Ref<HuntRate>& base : target.HRT) {
        // Shifts weight from grade 1 to the higher grades. A bonus of 5 takes 5 + 2 = 7 from grade
        // 1 and gives 5 to grade 2 and 2 to grade 3. With one row for each of the three grades the
        // sum stays the same, unless a weight would fall below 0 and is held there.
        const int moved = base->SCS == 1 ? -bonus - bonus / 2 : base->SCS == 2 ? bonus : bonus / 2;
        offer->HRT.Add(MakeRef(HuntRate{base->SCS, std::max(0, base->RATE + moved)}));
    }
    return offer;
}

// Positions 1 to 4, each character once, and only free characters of the player's own.
Formation Checked(const Account& account, const Ref<HuntForm>& form) {
    Formation formation = Formation::Empty();
    if (!form) return formation;
    for (const Ref<FormationInfo>& entry : form->FRM) {
        // An entry without a character is an empty position, not an error.
        if (!entry || entry->DF == 0) continue;
        const Ref<PartyMember> member = account.party.GetMember(entry->DF);
        // Compared with the entries accepted so far, so the second of two that share a position or
        // a character is the one refused.
        const bool clash =
            formation.Exists([&](const auto& other) { return other->NO == entry->NO || other->DF == entry->DF; });
        if (!member || entry->DF == Account::kAvatar || entry->NO < 1 || entry->NO > GameDefine::iPARTY_MAX || clash ||
            (member->ROLE && member->ROLE->ROLETYPE != MemberRole::kFree))
            throw Refusal{"そのキャラクターは探索に出せません。"};
        // Built anew from the position and the character alone; whatever else the client put in
        // the entry is not carried into the account.
        formation.Add(MakeRef(FormationInfo{.NO = entry->NO, .DF = entry->DF}));
    }
    return formation;
}

// For handlers that change a formation or send it out. A slot that is done but not yet collected
// is refused too, since its formation is still needed for the result.
HuntInfo& EditableSlot(Call& call, int fid) {
    HuntInfo& slot = SlotOf(*call.account, fid);
    if (slot.STS != kIdle) throw Refusal{"その編成は探索中です。"};
    return slot;
}

// Stores the target along with the members, because Start refuses a request whose target differs
// from the one prepared. No character is marked as away yet.
void Prepare(HuntInfo& slot, const HuntInfo& target, const Formation& formation) {
    slot.HUNTID = target.HUNTID;
    slot.HFM->FRM = formation;
}

// The lookup of the target and the check of the members both come before Prepare, so a refused
// choice leaves the earlier formation in place.
void ChooseMembers(Call& call, const HuntPartyRequest& request, HuntMemberChooseResponse& reply) {
    HuntInfo& slot = EditableSlot(call, request.HFM ? request.HFM->FID : 0);
    const Ref<HuntInfo> target = TargetOf(call.catalog, request.HUNTID);
    const Formation formation = Checked(*call.account, request.HFM);
    Prepare(slot, *target, formation);
    reply.API = MakeRef(HuntMemberChoose{Offer(*target, *call.account, formation)});
    // Offer took the number from the target's own form; the client needs that of the slot it is
    // editing.
    reply.API->HUNT->HFM->FID = slot.HFM->FID;
}

// The free characters, those that earn a condition first, then by level; as many as a formation holds.
void RecommendMembers(Call& call, const HuntPartyRequest& request, HuntRecommendResponse& reply) {
    HuntInfo& slot = EditableSlot(call, request.HFM ? request.HFM->FID : 0);
    const Ref<HuntInfo> target = TargetOf(call.catalog, request.HUNTID);
    Members free = call.account->party.MMB.FindAll([](const Ref<PartyMember>& member) {
        return member->DF != Account::kAvatar && (!member->ROLE || member->ROLE->ROLETYPE == MemberRole::kFree);
    });
    // Each character is tested alone, as a party of one. Only TargetChara is considered, the
    // condition that asks for one particular character.
    const auto earns = [&](const Ref<PartyMember>& member) {
        return target->JCND.Exists([&](const Ref<JoinCondition>& condition) {
            return condition->TYPE == eConditionType::TargetChara && Meets(*condition, {member});
        });
    };
    // A level 10 character that earns a condition comes before a level 50 one that does not.
    // Equals keep the order they have in the party, so the same party gets the same
    // recommendation.
    std::stable_sort(free.begin(), free.end(),
                     [&](const auto& a, const auto& b) { return earns(a) != earns(b) ? earns(a) : a->LV > b->LV; });
    Formation formation = Formation::Empty();
    // Positions are given out from 1 without gaps, in the sorted order, until the formation is
    // full. With no free characters the formation stays empty, which Start refuses.
    for (const Ref<PartyMember>& member : free)
        if (formation.Count() < GameDefine::iPARTY_MAX)
            formation.Add(MakeRef(FormationInfo{.NO = formation.Count() + 1, .DF = member->DF}));
    Prepare(slot, *target, formation);
    reply.API = MakeRef(HuntRecommend{Offer(*target, *call.account, formation)});
    reply.API->HUNT->HFM->FID = slot.HFM->FID;
}

// Running and done both count, so a target stays taken until its result is collected or the
// expedition is retired.
bool IsUnderWay(const Account& account, int huntId) {
    return account.hunts.Exists([&](const auto& slot) { return slot->STS != kIdle && slot->HUNTID == huntId; });
}

// What finishing at once costs in `kind`: a unit for every started span that the target names for it.
void PayForNow(Account& account, const HuntInfo& target, int seconds, int kind) {
    // A currency that the target does not list, or lists with a span of 0, is refused; the span is
    // the divisor below.
    const Ref<DfCntInfo> way = target.INSWTH.Find([&](const auto& offered) { return offered->DF == kind; });
    if (!way || way->CNT <= 0) throw Refusal{"その通貨では即帰還できません。"};
    // With a span of 300 seconds, 610 seconds left are 2.03 spans and cost 3 units.
    const int price = static_cast<int>(std::ceil(static_cast<double>(seconds) / way->CNT));
    if (!account.Pay(kind, price)) throw Refusal{"即帰還に必要な通貨が足りません。"};
}

// The role is what keeps a character out of a second expedition: Checked and RecommendMembers
// accept only those with no role or the free one.
void SetRole(Account& account, const Formation& formation, int type, int fid, Text until) {
    for (const Ref<PartyMember>& member : MembersOf(account, formation))
        member->ROLE = MakeRef(MemberRole{type, fid, until});
}

// A snapshot of the level and experience, with the thresholds of the next level and the current
// one. Draw takes it before and after paying out.
Ref<BattleResultExp> ExpOf(const PartyMember& member) {
    return MakeRef(
        BattleResultExp{member.LV, member.LVCAP, member.EXP, ExperienceAt(member.LV + 1), ExperienceAt(member.LV)});
}

// Draws the grade by the weights, then pays: the items, the featured treasure from grade 2 on, and experience and
// wealth that grow with the grade.
Ref<HuntResult> Draw(Account& account, const HuntInfo& target, const Formation& formation, ResponseDataCommon& reply) {
    // The weights are worked out again from the members as they are now, before this result adds
    // to their levels.
    const Ref<HuntInfo> offer = Offer(target, account, formation);
    int sum = 0;
    for (const Ref<HuntRate>& rate : offer->HRT) sum += rate->RATE;
    // Stands when all weights are 0 or there are none, as there is then nothing to draw from.
    int grade = 1;
    if (sum > 0) {
        int roll = Random::Range(0, sum);
        // Walks the weights, taking off each one passed. With weights 50, 30 and 20, a roll of 60
        // passes the first, leaves 10, and lands in the second.
        for (const Ref<HuntRate>& rate : offer->HRT) {
            if (roll < rate->RATE) {
                grade = rate->SCS;
                break;
            }
            roll -= rate->RATE;
        }
    }
    const Ref<HuntResult> result = MakeRef(HuntResult{.SCS = grade, .RWD = MakeRef<HuntReward>()});
    HuntReward& got = *result->RWD;
    got.TRS = List<Ref<PresentItemInfo>>::Empty();
    got.ITM = List<Ref<PresentItemInfo>>::Empty();
    got.WTH = List<Ref<DfCntInfo>>::Empty();
    result->PT = List<Ref<BattleResultCharaInfo>>::Empty();
    // FillReply takes the presence of INV_ADD as the sign that the inventory has to be sent as
    // well.
    if (!reply.INV_ADD) reply.INV_ADD = MakeRef<InventoryList>();
    const auto give = [&](const Ref<PresentItemInfo>& line, List<Ref<PresentItemInfo>>& into) {
        // Every copy is made as an item of its own. A line whose CNT is 0 still gives one.
        for (int i = 0; i < std::max(line->CNT, 1); ++i)
            account.Obtain(account.MakeItem(line->DF, line->QTY, line->TRT), *reply.INV_ADD);
        into.Add(DeepCopy(line));
    };
    if (target.RWD) {
        // Grade 1 gets no treasure, grade 2 the first line only, as got.TRS is no longer empty
        // after it, and grade 3 all of them.
        for (const Ref<PresentItemInfo>& line : target.RWD->TRS)
            if (grade >= 2 && (got.TRS.empty() || grade >= 3)) give(line, got.TRS);
        for (const Ref<PresentItemInfo>& line : target.RWD->ITM) give(line, got.ITM);
        for (const Ref<DfCntInfo>& wealth : target.RWD->WTH) {
            account.Earn(wealth->DF, wealth->CNT * grade);
            got.WTH.Add(MakeRef(DfCntInfo{wealth->DF, wealth->CNT * grade}));
        }
        got.EXP = target.RWD->EXP * grade;
    }
    for (const Ref<FormationInfo>& entry : formation) {
        const Ref<PartyMember> member = account.party.GetMember(entry->DF);
        const Ref<BattleResultExp> before = ExpOf(*member);
        // Every member earns the full amount, not a share of it. The loop can raise several levels
        // at once and stops at LVCAP, while EXP itself goes on growing.
        member->EXP += got.EXP;
        while (member->LV < member->LVCAP && member->EXP >= ExperienceAt(member->LV + 1)) ++member->LV;
        result->PT.Add(MakeRef(BattleResultCharaInfo{.NO = entry->NO, .BF = before, .AF = ExpOf(*member)}));
    }
    return result;
}

// Comes last in a handler, so that the party and wealth sent back include everything the action
// changed.
void FillReply(const Account& account, ResponseDataCommon& reply) {
    reply.PTY = MakeRef(account.party);
    reply.WTH = account.WealthBlock();
    if (reply.INV_ADD) reply.INV = account.InventoryBlock();
}

void Start(Call& call, const APIComHuntStart::Request& request, HuntStartResponse& reply) {
    Account& account = *call.account;
    HuntInfo& slot = EditableSlot(call, request.FID);
    const Ref<HuntInfo> target = TargetOf(call.catalog, request.HUNTID);
    if (slot.HUNTID != request.HUNTID || slot.HFM->FRM.empty())
        throw Refusal{"探索に出るキャラクターを編成してください。"};
    if (IsUnderWay(account, request.HUNTID)) throw Refusal{"その探索先には別の編成が向かっています。"};
    // The stored formation is checked again because preparing reserves nobody. Two slots can be
    // prepared with the same character; once the first departs, the second is refused here.
    const Formation formation = Checked(account, slot.HFM);
    const Ref<HuntInfo> offer = Offer(*target, account, formation);
    offer->HFM->FID = request.FID;
    if (!offer->IsReady()) throw Refusal{"探索の条件を満たしていません。"};
    if (request.RTN != eHuntReturnType::TimeElapsed && request.RTN != eHuntReturnType::Immediate)
        throw Refusal{"その出発はできません。"};
    // Paid only after the formation, the conditions and the kind of return have been accepted, so
    // a refusal over one of those costs nothing.
    if (target->DEPWTH && !account.Pay(target->DEPWTH->DF, target->DEPWTH->CNT))
        throw Refusal{"出発に必要な通貨が足りません。"};
    reply.API = MakeRef(HuntStart{offer});
    // An immediate return settles everything in this one call: the slot never leaves idle and no
    // roles are set.
    if (request.RTN == eHuntReturnType::Immediate) {
        PayForNow(account, *target, target->TM, request.WTHDF);
        reply.API->RSLT = Draw(account, *target, formation, reply);
    } else {
        slot.STS = kRunning;
        // The return time is kept as text in the account, and SecondsLeft parses it back from
        // there.
        slot.CMPDT = DateTime::Now().AddSeconds(target->TM).ToString(NetworkDefine::ssDATE_FORMAT);
        SetRole(account, formation, MemberRole::kOnExpedition, request.FID, slot.CMPDT);
        // The reply already holds this offer, so the change shows in it.
        offer->STS = kRunning;
    }
    FillReply(account, reply);
}

void Collect(Call& call, const APIComHuntResult::Request& request, HuntResultResponse& reply) {
    Account& account = *call.account;
    HuntInfo& slot = SlotOf(account, request.FID);
    if (slot.STS == kIdle) throw Refusal{"その編成は探索に出ていません。"};
    const Ref<HuntInfo> target = TargetOf(call.catalog, slot.HUNTID);
    // Idle slots were refused above, so this is the formation that departed; EditableSlot lets
    // nobody change it while it is away.
    const Formation formation = slot.HFM->FRM;
    SetRole(account, formation, MemberRole::kFree, 0, Text());
    reply.API = MakeRef<HuntResultInfo>();
    switch (request.RTN) {
        case eHuntReturnType::TimeElapsed:
            if (slot.STS != kDone) throw Refusal{"まだ探索中です。"};
            reply.API->RSLT = Draw(account, *target, formation, reply);
            break;
        case eHuntReturnType::Immediate:
            // Once the time is up there is nothing left to buy, and the player collects with
            // TimeElapsed instead.
            if (slot.STS != kRunning) throw Refusal{"探索はもう終わっています。"};
            PayForNow(account, *target, SecondsLeft(slot), request.WTHDF);
            reply.API->RSLT = Draw(account, *target, formation, reply);
            break;
        // Giving up draws nothing: RSLT stays unset and no inventory is sent.
        case eHuntReturnType::Retire: break;
        default: throw Refusal{"その帰還はできません。"};
    }
    // Makes the result collectable only once, as the next request finds the slot idle. HUNTID and
    // the formation stay, so the same party can be sent to the same target again without being
    // chosen anew.
    slot.STS = kIdle;
    slot.CMPDT = Text();
    FillReply(account, reply);
}

void ShowStatus(Call& call, HuntStatusResponse& reply) {
    Account& account = *call.account;
    reply.API = MakeRef(HuntStatus{List<Ref<HuntInfo>>::Empty()});
    for (int fid = 1; fid <= kSlots; ++fid) {
        const HuntInfo& slot = SlotOf(account, fid);
        if (slot.STS == kIdle) {
            // An idle slot is shown empty even when a formation is prepared in it.
            reply.API->STS.Add(EmptySlot(fid));
            continue;
        }
        // Rebuilt from the catalogue and the members' present levels on every request; only the
        // state and the return time come from the slot.
        const Ref<HuntInfo> shown = Offer(*TargetOf(call.catalog, slot.HUNTID), account, slot.HFM->FRM);
        shown->HFM->FID = fid;
        shown->STS = slot.STS;
        shown->LEFTTM = SecondsLeft(slot);
        shown->CMPDT = slot.CMPDT;
        reply.API->STS.Add(shown);
    }
}

// Every target, marked with the state of the formation that is away at it.
void ShowTargets(Call& call, HuntSummaryResponse& reply) {
    Account& account = *call.account;
    // Called for its effect alone: expeditions whose time is up become done before their states
    // are read below.
    for (int fid = 1; fid <= kSlots; ++fid) SlotOf(account, fid);
    reply.API = MakeRef(HuntSummary{List<Ref<HuntInfo>>::Empty()});
    for (const Ref<HuntInfo>& target : call.catalog.huntTargets) {
        // With no formation, no condition is marked as met and the list of weights is empty.
        const Ref<HuntInfo> shown = Offer(*target, account, Formation::Empty());
        const Ref<HuntInfo> away =
            account.hunts.Find([&](const auto& slot) { return slot->STS != kIdle && slot->HUNTID == target->HUNTID; });
        if (away) shown->STS = away->STS;
        reply.API->SUMMARY.Add(shown);
    }
}

const ActionTable kHuntActions{
    Serve<APIComHuntStatus>(ShowStatus),
    Serve<APIComHuntSummary>(ShowTargets),
    Serve<APIComHuntMemberChoose>(ChooseMembers),
    Serve<APIComHuntRecommend>(RecommendMembers),
    Serve<APIComHuntStart>(Start),
    Serve<APIComHuntResult>(Collect),
};

}  // namespace
}  // namespace sandbox
