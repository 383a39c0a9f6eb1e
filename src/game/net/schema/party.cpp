#include "game/net/schema/party.h"

#include <unordered_map>
#include <utility>

bool PartyMember::IsEnableTreasure(int ignoreFormID) const {
    if (!ROLE || ROLE->ROLETYPE == MemberRole::kFree) return true;
    return ROLE->ROLETYPE != MemberRole::kInParty && ROLE->FID == ignoreFormID;
}

List<Ref<PartyMember>> PartyInfo::GetBattleMember() const {
    // By character, the first of each, as a search of the members would find it.
    std::unordered_map<int, Ref<PartyMember>> byCharacter;
    for (const Ref<PartyMember>& member : MMB)
        if (member) byCharacter.emplace(member->DF, member);
    auto members = List<Ref<PartyMember>>::Empty();
    for (const Ref<FormationInfo>& slot : FRM) {
        const auto found = slot ? byCharacter.find(slot->DF) : byCharacter.end();
        if (found != byCharacter.end()) members.Add(found->second);
    }
    return members;
}

void PartyInfo::SortMember() {
    if (FRM.IsNull()) return;
    enum Group { kInFormation, kOnTheBench, kMissing };
    // The slot of each character: the first that names it.
    std::unordered_map<int, int> slots;
    for (const Ref<FormationInfo>& slot : FRM)
        if (slot) slots.emplace(slot->DF, slot->NO);
    const auto rank = [&](const Ref<PartyMember>& member) {
        if (!member) return std::pair(kMissing, 0);
        const auto slot = slots.find(member->DF);
        return slot != slots.end() ? std::pair(kInFormation, slot->second) : std::pair(kOnTheBench, member->DF);
    };
    MMB.Sort([&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

int PartyInfo::GetLeaderID() const {
    constexpr int kLeaderSlot = 1, kAvatar = 1;
    const Ref<FormationInfo> leader = FRM.Find([](const auto& slot) { return slot && slot->NO == kLeaderSlot; });
    return leader ? leader->DF : kAvatar;
}

Ref<PartyMember> PartyInfo::GetMember(int df) const {
    return MMB.Find([df](const auto& member) { return member && member->DF == df; });
}
