/*
 * Loads the canned records of a tutorial battle and lends the player's party to it. Number picks
 * the battle from the tutorial's progress, and TutorialBattle::Init loads its start data,
 * inventory and stat overrides, then fits the first party member with the player's looks and the
 * lent armour. KeepParty and RestoreParty share one file-wide list, so the keeping has to come
 * before the member records are overwritten. TutorialBattleResult::Init loads the matching finish
 * on its own, without needing the start data.
 */
#include "game/tutorial/tutorial_battle.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

// A member record of the player's as it stood before a scripted battle.
struct KeptMember {
    Ref<MultiPlay_CharaMemberData> member;
    ValueMap values;
    Ref<MakeCharaData> look;
    Ref<EquipData> equip;
};

List<KeptMember> g_keptParty = List<KeptMember>::Empty();

// The body armour that the tutorial lends the player's leader.
constexpr int kLentArmour = 30029999;

// The dummy borrows battle 1's assets: 1000 with "Res" gives
// "Tutorial/Battle/TutorialBattle_1_Res".
std::string AssetPath(int num, const char* part) {
    return fmt::format("Tutorial/Battle/TutorialBattle_{}_{}", num == TutorialBattle::kDummyBattle ? 1 : num, part);
}

bool IsBattleNumber(int num) {
    return num == 1 || num == 2 || num == 3 || num == TutorialBattle::kDummyBattle;
}

// The leader's look is the player's own.
void DressLeader(BattlePlayerInfo& leader) {
    const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::CurrentCharaData();
    if (!player) return;
    Ref<MultiPlay_CharaMemberData> look;
    // The first member stands in until one with the leader's DF turns up, so a party without a
    // match still yields a look.
    for (const auto& [slot, member] : player->MemberList)
        if (!look || member->DF() == player->LeaderDF()) look = member;
    if (!look) return;
    if (!leader.MK) leader.MK = MakeRef<AppearanceInfo>();
    AppearanceInfo& mk = *leader.MK;
    mk.GEN = look->RaceKind();
    mk.NAME = look->Name();
    mk.FAC = look->EyeID();
    mk.EYE = look->EyeColorID();
    mk.HAI = look->HairID();
    mk.HAI_C = look->HairColorID();
    mk.SKI = look->SkinColorID();
}

}  // namespace

// The flags split progress into spans: Pickup003 done but not Battle004 gives 1, Battle004 done
// but not Battle011 gives 3. Main12_QuestClear is tested first and overrides both.
int TutorialBattle::Number() {
    using T = eTutorial;
    if (Tutorial::IsDone(T::Main12_QuestClear)) return 0;
    if (Tutorial::IsDone(T::Main03_Pickup003) && !Tutorial::IsDone(T::Main04_Battle004)) return 1;
    if (Tutorial::IsDone(T::Main04_Battle004) && !Tutorial::IsDone(T::Main04_Battle011)) return 3;
    return 0;
}

// A false return can leave res and common filled, so callers must go by the result and not by the
// pointers.
bool TutorialBattle::Init(int num) {
    res = nullptr;
    common = nullptr;
    spec = MakeRef<SpecList>();
    if (!IsBattleNumber(num)) return false;
    res = Resources::Load<BattleStart>(AssetPath(num, "Res"));
    common = Resources::Load<ResponseDataCommon>(AssetPath(num, "Common"));
    // A missing Spec asset leaves the empty list in place, which then fails the count check below:
    // 0 overrides against a party of 3, say. The dummy skips both steps.
    if (num != kDummyBattle) {
        if (const Ref<SpecList> loaded = Resources::Load<SpecList>(AssetPath(num, "Spec"))) spec = loaded;
    }
    // Without these the battle would have no one to fight or nothing to fight with.
    if (!res || res->PT.empty() || !res->PT[0] || !common || !common->INV) {
        Log::Problem(fmt::format("Tutorial battle {}: its start data or inventory is missing", num));
        return false;
    }
    if (num != kDummyBattle && spec->PT.Count() != res->PT.Count()) {
        Log::Problem(fmt::format("Tutorial battle {}: {} stat overrides for {} members", num, spec->PT.Count(),
                                 res->PT.Count()));
        return false;
    }
    BattlePlayerInfo& leader = *res->PT[0];
    DressLeader(leader);
    for (const Ref<InventoryInfo>& item : common->INV->EQU) {
        if (!item || item->DF != kLentArmour) continue;
        if (!leader.EQU) leader.EQU = MakeRef<EquipData>();
        // The slot takes the ID of the inventory's own entry, not the DF it was found by.
        leader.EQU->BD = item->ID;
        break;
    }
    return true;
}

void TutorialBattle::KeepParty(const MultiPlay_CharaData& player) {
    // A second call before RestoreParty drops the first records and keeps whatever the members
    // hold by then.
    g_keptParty.clear();
    for (const auto& [slot, member] : player.MemberList)
        if (member)
            g_keptParty.Add(KeptMember{member, member->Values(), member->GetMakeCharaData(), member->m_EquipData});
}

void TutorialBattle::RestoreParty() {
    // Each record goes back into the same member object it was read from; clearing the list makes
    // a repeated call do nothing.
    for (const KeptMember& kept : g_keptParty) kept.member->Restore(kept.values, kept.look, kept.equip);
    g_keptParty.clear();
}

bool TutorialBattleResult::Init(int num) {
    res = IsBattleNumber(num) ? Resources::Load<BattleFinish>(AssetPath(num, "Result")) : nullptr;
    if (!res) Log::Problem(fmt::format("Tutorial battle {}: no result", num));
    return static_cast<bool>(res);
}
