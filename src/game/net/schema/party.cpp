/*
 * Answers questions about the player's characters by matching the formation slots in FRM with the
 * members in MMB through the character id DF. Both lists may hold null entries, which are skipped,
 * or sorted to the end by SortMember. Where an id occurs twice, the first entry counts.
 */
#include "game/net/schema/party.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

bool PartyMember::IsEnableTreasure(int ignoreFormID) const {
    if (!ROLE || ROLE->ROLETYPE == MemberRole::kFree) return true;
    // A member on an expedition is open only to that same formation: with FID 2, editing formation
    // 2 gives true and formation 3 false.
    return ROLE->ROLETYPE != MemberRole::kInParty && ROLE->FID == ignoreFormID;
}

List<Ref<PartyMember>> PartyInfo::GetBattleMember() const {
    // The first member of each character in the formation, as a search of the members would find it.
    std::unordered_map<int, Ref<PartyMember>> chosen;
    // The null marks a character as wanted but not yet found.
    for (const Ref<FormationInfo>& slot : FRM)
        if (slot) chosen.emplace(slot->DF, nullptr);
    for (const Ref<PartyMember>& member : MMB) {
        const auto found = member ? chosen.find(member->DF) : chosen.end();
        if (found != chosen.end() && !found->second) found->second = member;
    }
    auto members = List<Ref<PartyMember>>::Empty();
    // A slot whose character is not among the members is left out, so a position in the result is
    // not a slot number.
    for (const Ref<FormationInfo>& slot : FRM)
        if (const Ref<PartyMember> member = slot ? chosen.at(slot->DF) : nullptr) members.Add(member);
    return members;
}

void PartyInfo::SortMember() {
    if (FRM.IsNull()) return;
    enum Group { kInFormation, kOnTheBench, kMissing };
    // The slot of each character: the first that names it.
    std::unordered_map<int, int> slots;
    for (const Ref<FormationInfo>& slot : FRM)
        if (slot) slots.emplace(slot->DF, slot->NO);
    // Each member's place is worked out once, not at every comparison.
    std::vector<std::pair<std::pair<Group, int>, Ref<PartyMember>>> ranked;
    ranked.reserve(MMB.size());
    for (const Ref<PartyMember>& member : MMB) {
        const auto slot = member ? slots.find(member->DF) : slots.end();
        const std::pair rank = !member               ? std::pair(kMissing, 0)
                               : slot != slots.end() ? std::pair(kInFormation, slot->second)
                                                     : std::pair(kOnTheBench, member->DF);
        ranked.emplace_back(rank, member);
    }
    // Compares group first, then number: with character 5 in slot 1 and character 1 in slot 2,
    // members 1, 3, 5 become 5, 1, 3. Equal ranks keep their order.
    std::ranges::stable_sort(ranked, {}, [](const auto& entry) { return entry.first; });
    for (std::size_t i = 0; i < ranked.size(); ++i) MMB[i] = std::move(ranked[i].second);
}

int PartyInfo::GetLeaderID() const {
    constexpr int kLeaderSlot = 1, kAvatar = 1;
    // Goes by the slot number, so the leader need not come first in FRM.
    const Ref<FormationInfo> leader = FRM.Find([](const auto& slot) { return slot && slot->NO == kLeaderSlot; });
    return leader ? leader->DF : kAvatar;
}

Ref<PartyMember> PartyInfo::GetMember(int df) const {
    return MMB.Find([df](const auto& member) { return member && member->DF == df; });
}
