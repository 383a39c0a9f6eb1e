#include "game/net/schema/party.h"

#include <utility>

bool PartyMember::IsEnableTreasure(int ignoreFormID) const {
    if (!ROLE || ROLE->ROLETYPE == MemberRole::kFree) return true;
    return ROLE->ROLETYPE != MemberRole::kInParty && ROLE->FID == ignoreFormID;
}

List<Ref<PartyMember>> PartyInfo::GetBattleMember() const {
    auto members = List<Ref<PartyMember>>::Empty();
    for (const Ref<FormationInfo>& slot : FRM)
        if (Ref<PartyMember> member = slot ? GetMember(slot->DF) : nullptr) members.Add(member);
    return members;
}

void PartyInfo::SortMember() {
    if (FRM.IsNull()) return;
    enum Group { kInFormation, kOnTheBench, kMissing };
    const auto rank = [this](const Ref<PartyMember>& member) {
        if (!member) return std::pair(kMissing, 0);
        const Ref<FormationInfo> slot = FRM.Find([&](const auto& entry) { return entry && entry->DF == member->DF; });
        return slot ? std::pair(kInFormation, slot->NO) : std::pair(kOnTheBench, member->DF);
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
