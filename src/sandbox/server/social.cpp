/*
 * Turns residents and stored accounts into the friend rows, profiles and ranking faces that one
 * player sees of another. Residents come from a fixed table and can be dressed up as a temporary
 * Account, so FillDetail serves both kinds. Rows made here carry no relation to the viewer; the
 * caller adds that. Nothing is saved here: NotePlayedTogether changes both accounts in memory and
 * leaves storing them to its caller.
 */
#include "sandbox/server/social.h"

#include <algorithm>

#include "engine/base/date_time.h"
#include "game/net/api/network_define.h"

namespace sandbox {
namespace {

// Their ids lie below those of accounts, which start at 100,000,001.
const std::vector<Resident> kResidents{
    {1'000'001, "リリア", "素材集めならおまかせ！", 24, 2, 18'400, 9'600, {2, 2, 3}, 4, 1},
    {1'000'002, "ヴァルター", "のんびり錬金しています。", 31, 45, 12'250, 22'800, {1, 3, 1}, 2, 2},
    {1'000'003, "ミント", "はじめたばかりです。よろしくお願いします。", 8, 190, 2'300, 1'450, {2, 4, 6}},
    {1'000'004, "オスカー", "降臨バトルの仲間を募集中", 40, 2 * 24 * 60, 25'900, 7'100, {1, 1, 2}, 1, 3},
};

// Counted back from the present at each call, so a resident stays equally long away however long
// the server runs: 2 * 24 * 60 is always two days ago.
std::string Ago(int minutes) {
    return DateTime::Now().AddMinutes(-minutes).ToString(NetworkDefine::ssDATE_FORMAT);
}

}  // namespace

// The order of the table matters: Greeter takes the first entry, and LeaderOf picks a face by
// position.
const std::vector<Resident>& Resident::All() {
    return kResidents;
}

// Null means that the id is no resident's, which callers use to tell residents from accounts. The
// pointer leads into the constant table, so it stays valid and must not be freed.
const Resident* Resident::Find(int64_t uid) {
    for (const Resident& resident : kResidents)
        if (resident.uid == uid) return &resident;
    return nullptr;
}

const Resident& Resident::Greeter() {
    return kResidents.front();
}

// The code is the id's last six digits behind an R: 1'000'003 gives R000003.
Ref<FriendData> Resident::Row() const {
    return MakeRef(FriendData{
        .UID = uid,
        .UCD = fmt::format("R{:06}", uid % 1'000'000),
        .NA = std::string(name),
        .CMT = std::string(comment),
        .LAD = Ago(minutesAway),
        .LLD = Ago(minutesAway),
        .LV = level,
    });
}

// Builds a fresh account at each call and does not store it, so changes to the result never reach
// the resident.
Account Resident::AsAccount() const {
    Account account = NewAccount(UserInfo{uid, Row()->UCD, std::string(name)}, "");
    account.comment = std::string(comment);
    if (titleDF > 0) account.title = MakeRef(DegreeInfo{.DF = titleDF, .STP = titleStep});
    const Ref<PartyMember> avatar = account.Avatar();
    // A Look holds only three parts; the remaining three are 1 for every resident.
    avatar->MK = MakeRef<AppearanceInfo>(look.gender, look.hair, look.hairColor, 1, 1, 1);
    avatar->MK->NAME = std::string(name);
    avatar->GEN = look.gender;
    avatar->LV = level;
    // Raises the cap where the resident's level exceeds that of a new avatar, so the level never
    // stands above its cap.
    avatar->LVCAP = std::max(avatar->LVCAP, level);
    return account;
}

Ref<FriendData> PlayerRow(const Account& account, bool playing) {
    // The room the player is in now, as the room service names it, and its area.
    const bool inRoom = account.field && account.field->RID != 0;
    // While the player is connected, LAD is the present time and LLD still the stored lastSeen;
    // otherwise both are lastSeen. A RID of 0 counts as being in no room.
    return MakeRef(FriendData{
        .UID = account.user.ID,
        .UCD = account.user.CD,
        .NA = account.user.NA,
        .CMT = account.comment,
        .LAP = inRoom ? account.field->PHO : Text(""),
        .LAA = inRoom ? account.field->AREA : 0,
        .LAD = playing ? Text(DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT)) : account.lastSeen,
        .LLD = account.lastSeen,
        .LV = account.Avatar()->LV,
    });
}

// The account must have an avatar with an EQU set, as both are dereferenced unchecked.
void FillDetail(const Account& account, UserDetail& detail) {
    const PartyMember& leader = *account.Avatar();
    detail.UID = account.user.ID;
    detail.UCD = account.user.CD;
    detail.NA = account.user.NA;
    detail.CMT = account.comment.IsNull() ? Text("") : account.comment;
    detail.TTL = account.title;
    detail.LV = leader.LV;
    detail.LVCAP = leader.LVCAP;
    detail.DF = leader.DF;
    detail.MK = leader.MK;
    detail.GRD = leader.GRD;
    detail.EXP = leader.EXP;
    detail.FDM = leader.FDM;
    detail.EQU = leader.EQU;
    detail.CD_EQU = leader.CD_EQU;
    detail.CD_V = leader.CD_V;
    // Only items worn in EQU are sent, whether they lie in the rucksack or the container; the rest
    // of the inventory stays private.
    detail.INV =
        account.inventory.AllAndContainer().FindAll([&](const auto& item) { return leader.EQU->IsEquiped(item->ID); });
    detail.SUB.Clear();
}

// Unlike FillDetail, this accepts a member without an EQU set and then sends an empty item list.
Ref<PartyCharaInfo> PartyCharaInfoOf(const Account& account, const PartyMember& member) {
    return MakeRef(PartyCharaInfo{
        .LV = member.LV,
        .LVCAP = member.LVCAP,
        .DF = member.DF,
        .MK = member.MK,
        .GRD = member.GRD,
        .EXP = member.EXP,
        .FDM = member.FDM,
        .EQU = member.EQU,
        .SUB = List<Ref<SubEquip>>::Empty(),
        .INV = member.EQU ? account.inventory.AllAndContainer().FindAll(
                                [&](const auto& item) { return member.EQU->IsEquiped(item->ID); })
                          : List<Ref<InventoryInfo>>::Empty(),
        .CD_EQU = member.CD_EQU,
        .CD_V = member.CD_V,
    });
}

// With the avatar in front and GEN 2, the asker gets kAvatar and everyone else 2. A companion in
// front is returned unchanged to both, and an avatar whose GEN is below 1 stays kAvatar.
int LeaderOf(const Account& account, bool asker) {
    const int leader = account.party.FRM.empty() ? Account::kAvatar : account.party.FRM[0]->DF;
    const Ref<PartyMember> avatar = account.Avatar();
    if (leader != Account::kAvatar || asker || !avatar || avatar->GEN < 1) return leader;
    return avatar->GEN;
}

int LeaderOf(const Resident& resident) {
    constexpr int kFirstCompanion = 3;
    constexpr int kCompanions = 4;
    const auto& all = Resident::All();
    const auto index = std::find_if(all.begin(), all.end(), [&](const Resident& r) { return r.uid == resident.uid; });
    // The first resident gets 3 and the fourth 6; a fifth would start again at 3.
    return kFirstCompanion + static_cast<int>(index - all.begin()) % kCompanions;
}

void NotePlayedTogether(Account& one, Account& other) {
    // A player is never listed as having played with itself.
    if (one.user.ID == other.user.ID) return;
    const auto note = [](Account& account, int64_t uid) {
        account.playedWith = NeverNull(account.playedWith);
        // Removing the id before putting it in front keeps each player listed once: 7 met again in
        // [5, 7, 9] gives [7, 5, 9]. A new id on a full list makes 21 entries, and the one at
        // index 20 is dropped.
        account.playedWith.RemoveAll([uid](int64_t id) { return id == uid; });
        account.playedWith.Insert(0, uid);
        while (account.playedWith.Count() > kRecentlyPlayedLimit) account.playedWith.RemoveAt(kRecentlyPlayedLimit);
    };
    note(one, other.user.ID);
    note(other, one.user.ID);
}

}  // namespace sandbox
