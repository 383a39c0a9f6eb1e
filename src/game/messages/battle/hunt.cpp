/*
 * Answers questions about an expedition target from its record: what it requires, whether that is
 * met, who earns its bonuses and how long is left. Whatever looks at the conditions goes through
 * Conditions(), which drops empty entries, so the loops dereference them unchecked. No method
 * changes the record.
 */
#include "game/messages/battle/hunt.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "game/net/schema/party.h"

namespace {

// The first value of every condition with that need and kind, in list order.
List<int> FirstValues(const List<Ref<JoinCondition>>& conditions, int essential, eConditionType type) {
    List<int> values;
    // A condition without values is skipped, so a later one of the same kind can supply the first
    // value.
    for (const Ref<JoinCondition>& condition : conditions)
        if (condition->ESS == essential && condition->TYPE == type && !condition->VALS.empty())
            values.Add(condition->VALS[0]);
    return values;
}

}  // namespace

List<Ref<JoinCondition>> HuntInfo::Conditions() const {
    if (!JCND.Exists([](const Ref<JoinCondition>& condition) { return !condition; })) return JCND;
    Log::Problem("an expedition target's conditions hold an empty entry; it is passed over");
    return JCND.FindAll([](const Ref<JoinCondition>& condition) { return static_cast<bool>(condition); });
}

bool HuntInfo::IsReady() const {
    // Bonus conditions are ignored, and a target without required ones is ready.
    for (const Ref<JoinCondition>& condition : Conditions())
        if (condition->ESS != 0 && condition->ACVBNS == 0) return false;
    return true;
}

int HuntInfo::GetRequireMemberNum() const {
    const List<int> values = FirstValues(Conditions(), 1, eConditionType::CharaCnt);
    return values.empty() ? 0 : values[0];
}

int HuntInfo::GetRequireMinLv() const {
    const List<int> values = FirstValues(Conditions(), 1, eConditionType::MinLv);
    return values.empty() ? 0 : values[0];
}

List<int> HuntInfo::GetRequireChara() const {
    return FirstValues(Conditions(), 1, eConditionType::TargetChara);
}

List<List<int>> HuntInfo::GetBonusChara(const List<Ref<PartyMember>>& members) const {
    List<List<int>> result;
    for (const Ref<JoinCondition>& condition : Conditions()) {
        if (condition->ESS != 0) continue;
        // Added before the checks below, so the result keeps one list per bonus condition, empty
        // or not, and indexes stay aligned.
        result.Add({});
        List<int>& charas = result.back();
        const List<int>& values = condition->VALS;
        if (values.empty()) continue;
        if (condition->TYPE == eConditionType::TargetChara) {
            // A lone value lists the character whoever is in members. A second is the lowest
            // level: 7 and 30 need a member with DF 7 at LV 30 or more.
            const bool owned = values.Count() == 1 || members.Exists([&](const Ref<PartyMember>& member) {
                return member->DF == values[0] && member->LV >= values[1];
            });
            if (owned) charas.Add(values[0]);
        } else if (condition->TYPE == eConditionType::MinLv) {
            for (const Ref<PartyMember>& member : members)
                if (member->LV >= values[0]) charas.Add(member->DF);
        }
    }
    return result;
}

std::string HuntInfo::GetRemainText() const {
    int seconds = LEFTTM;
    // 3541 seconds become 3601 and read 01:00, while 3540 stay and read 00:59.
    if (seconds % 60 >= 1) seconds += 60;
    // Whole hours, days included, as the target rows write a duration: a day and an hour left read 25:00.
    return fmt::format("{:02}:{:02}", seconds / 3600, seconds % 3600 / 60);
}

int HuntInfo::GetPrio() const {
    return STS == 1 ? 2 : STS == 2 ? 1 : 0;
}

bool HuntInfo::IsEvent() const {
    return MRK && MRK->EVE > 0;
}
