/*
 * Keeps the record of one battle: it exchanges its nested lists as maps of JSON text, and derives
 * ownership, turn order, outcome and targets from them. ToDictionary exports either everything or
 * just the changes, and ClearUpdateSyncData has to follow an export, not precede it, or the
 * changes are lost. UpdateFromDictionary merges what arrives, creating records that are not there
 * yet. Turn order and target choice start from FightingMembers, which leaves out escaped players,
 * while the outcome tests walk MemberList itself.
 */
#include "game/battle/engine/records/multi_play_battle_data.h"

#include <algorithm>
#include <tuple>

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/base/time.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace {

// A member in this state gets no turn and counts as beaten in both outcome tests, even with HP
// left.
constexpr int kStone = static_cast<int>(EAbnormalState::eSTONE);
// The send scheduler treats any count above this alike, so counting stops past it.
constexpr int kCountEnough = 10;

template <class Record, class Key>
ValueMap ExportList(const OrderedMap<Key, Ref<Record>>& list, bool isUpdate) {
    // A full export writes each record; an update writes only those with changed keys, so it may
    // be an empty map.
    ValueMap result = ValueMap::Empty();
    for (const auto& [key, record] : list)
        if (!isUpdate || record->HasDirtyKey()) result[std::to_string(key)] = Value(record->ToJson(isUpdate));
    return result;
}

// Each entry's key is a decimal number and its value the record's JSON text.
template <class Record, class Key, class Make>
void ImportList(const Value& value, OrderedMap<Key, Ref<Record>>& list, Make make) {
    if (value.GetKind() != Value::Kind::Map) return;
    // Import merges: records that the incoming map does not mention stay as they are, and an entry
    // with an unreadable key or no text is skipped without stopping the rest.
    for (const auto& [text, json] : value.AsMap()) {
        const std::optional<int64_t> key = Parse::Int64(text);
        const Text body = json.AsText();
        if (!key || body.IsNull()) continue;
        Ref<Record>* record = list.Find(static_cast<Key>(*key));
        // The update that follows also runs for a new record, because the item factory ignores the
        // text and would otherwise leave the item blank.
        if (!record) record = &(list[static_cast<Key>(*key)] = make(body));
        (*record)->UpdateFromJson(body);
    }
}

template <class Record, class Key>
int CountDirty(const OrderedMap<Key, Ref<Record>>& list) {
    int count = 0;
    // This counts changed records, not changed keys, and stops at 11: forty changed members give
    // 11.
    for (const auto& [key, record] : list)
        if (record->HasDirtyKey() && ++count > kCountEnough) break;
    return count;
}

template <class Key>
bool SortByKey(List<MultiPlay_BattleData::Member>& list, Key key) {
    // Records with equal keys keep their order, so callers get the same result from the same list.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return !list.empty();
}

}  // namespace

MultiPlay_BattleData::MultiPlay_BattleData(int index) {
    SetIndex(index);
    SetBattleLogTurn(1);
}

MultiPlay_BattleData::MultiPlay_BattleData(const ValueMap& obj) {
    // The starting turn is set before the import so that a turn in obj can replace it; the other
    // way round, 1 would overwrite the received turn.
    SetBattleLogTurn(1);
    UpdateFromDictionary(obj);
}

void MultiPlay_BattleData::SetItemDF(int index, const List<Ref<AIItemInfo>>& list) {
    for (int i = 0; i < list.Count(); ++i) SetData("DF" + std::to_string(index) + std::to_string(i), list[i]->DF);
}

List<int> MultiPlay_BattleData::GetItemDF(int index) const {
    auto result = List<int>::Empty();
    for (int i = 0;; ++i) {
        // No length is stored, so the first value below 1 ends the list: 5, 7, 0, 9 reads back as
        // 5, 7. Entries must be numbered from 0 without a gap.
        const int df = GetInt("DF" + std::to_string(index) + std::to_string(i));
        if (df < 1) return result;
        result.Add(df);
    }
}

// The DFM prefix keeps these apart from the other item keys: entry 0 of index 2 is DFM20 here and
// DF20 there. Reading ends in the same way, at the first value below 1.
void MultiPlay_BattleData::SetManualItemDF(int index, const List<Ref<ManualItemInfo>>& list) {
    for (int i = 0; i < list.Count(); ++i) SetData("DFM" + std::to_string(index) + std::to_string(i), list[i]->DF);
}

List<int> MultiPlay_BattleData::GetManualItemDF(int index) const {
    auto result = List<int>::Empty();
    for (int i = 0;; ++i) {
        const int df = GetInt("DFM" + std::to_string(index) + std::to_string(i));
        if (df < 1) return result;
        result.Add(df);
    }
}

void MultiPlay_BattleData::AddMember(Member member) {
    // The id is taken before member is moved from. A member with the same id is replaced.
    const int key = member->UniqueID();
    MemberList[key] = std::move(member);
}

void MultiPlay_BattleData::ClearActionFlags() {
    m_isTargetAbnormalStateFlag = m_isRecoverUpFlag = m_isAttackItemFlag = m_isRecoverItemFlag = false;
    m_isLevelAttackFlag = m_isLevelItemAttackFlag = m_isLevelDamagedFlag = m_isDesignUpFlag = false;
    m_isTurnPhysicalAttackUpFlag = m_isTurnMagicAttackUpFlag = m_isChainSkillFlag = m_isSkillFlag = false;
}

// --- Sync

ValueMap MultiPlay_BattleData::ToDictionary(bool isUpdate) {
    ValueMap result = PhotonView_SyncData::ToDictionary(isUpdate);
    result["CL"] = ExportList(CharaList, isUpdate);
    result["ML"] = ExportList(MemberList, isUpdate);
    result["EL"] = ExportList(EnemyMemberList, isUpdate);
    for (const auto& [id, chara] : CharaList) {
        // A null item list has not been filled yet, so its RC key is left out altogether instead
        // of being sent as an empty map.
        if (chara->RckList.IsNull()) continue;
        result["RC" + std::to_string(id)] = ExportList(chara->RckList, isUpdate);
    }
    return result;
}

void MultiPlay_BattleData::UpdateFromDictionary(const ValueMap& obj) {
    ValueMap incoming = obj;
    // The turn must not run backwards: at turn 5 a late message with turn 4 loses its BLT entry,
    // while its other data is still applied. A value that does not parse counts as 0.
    if (const Value* turn = incoming.Find("BLT"); turn && HasKey("BLT") && turn->ToInt().value_or(0) < BattleLogTurn())
        incoming.Remove("BLT");
    PhotonView_SyncData::UpdateFromDictionary(incoming);
    if (const Value* enemies = incoming.Find("EL"))
        ImportList(*enemies, EnemyMemberList,
                   [](const std::string& json) { return MakeRef<MultiPlay_EnemyMemberData>(json); });
    if (const Value* charas = incoming.Find("CL"))
        ImportList(*charas, CharaList,
                   [](const std::string& json) { return MakeRef<MultiPlay_BattleCharaData>(json); });
    if (const Value* members = incoming.Find("ML"))
        ImportList(*members, MemberList,
                   [](const std::string& json) { return MakeRef<MultiPlay_BattleMemberData>(json); });
    // Items come after CL because this loop walks CharaList: a player who first appears in this
    // same message must already be in it, or the items would be missed.
    for (const auto& [id, chara] : CharaList)
        if (const Value* items = incoming.Find("RC" + std::to_string(id)))
            ImportList(*items, chara->RckList, [](const std::string&) { return MakeRef<MultiPlay_InventoryInfo>(); });
}

bool MultiPlay_BattleData::IsUpdateSyncData() const {
    if (GetUpdateCount() > 0) return true;
    for (const auto& [id, chara] : CharaList)
        if (chara->HasDirtyKey() || chara->HasDirtyItem()) return true;
    return CountDirty(MemberList) > 0 || CountDirty(EnemyMemberList) > 0;
}

int MultiPlay_BattleData::GetUpdateCount() const {
    // The total is only good for comparing with kCountEnough. Four changed keys here and thirty
    // changed members return 15, because the member count stops at 11.
    int count = PhotonView_SyncData::GetUpdateCount();
    if (count > kCountEnough) return count;
    if ((count += CountDirty(CharaList)) > kCountEnough) return count;
    if ((count += CountDirty(MemberList)) > kCountEnough) return count;
    if ((count += CountDirty(EnemyMemberList)) > kCountEnough) return count;
    for (const auto& [id, chara] : CharaList) {
        for (const auto& [itemID, item] : chara->RckList)
            if ((count += item->GetUpdateCount()) > kCountEnough) return count;
    }
    return count;
}

void MultiPlay_BattleData::ClearUpdateSyncData() {
    PhotonView_SyncData::ClearUpdateSyncData();
    // Each list that ToDictionary exports has to be cleared here as well, or its records would go
    // out again with the next update. The participants clear their own items.
    for (const auto& [id, chara] : CharaList) chara->ClearUpdateSyncData();
    for (const auto& [id, member] : MemberList) member->ClearUpdateSyncData();
    for (const auto& [id, enemy] : EnemyMemberList) enemy->ClearUpdateSyncData();
}

// --- Participants

bool MultiPlay_BattleData::IsTimeScale() const {
    // The owner's client reads the live game setting, while the others read the value last synced
    // under TS.
    if (!IsOwner()) return GetBool("TS");
    return OwnerCharaData() && GameStateManager::Instance() && GameStateManager::Instance()->TimeScale();
}

void MultiPlay_BattleData::SetIsTimeScale(bool value) {
    // Calls on other clients do nothing, so TS has a single writer.
    if (!IsOwner() || !OwnerCharaData()) return;
    if (GameStateManager::Instance()) GameStateManager::Instance()->SetTimeScale(value);
    SetData("TS", value);
}

bool MultiPlay_BattleData::IsOwner() const {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) return false;
    // The flag alone says who owns the battle; comparing with the current player's record makes
    // this true only on that player's own client.
    for (const auto& [id, chara] : CharaList)
        if (chara->IsOwner() && chara->CharaData() == own) return true;
    return false;
}

Ref<MultiPlay_CharaData> MultiPlay_BattleData::OwnerCharaData() const {
    for (const auto& [id, chara] : CharaList)
        if (chara->IsOwner()) return chara->CharaData();
    return nullptr;
}

bool MultiPlay_BattleData::IsJustWon(float seconds) const {
    // A negative EndSeenTime means the end has not been seen yet and counts as just won. Seen at
    // time 100 with seconds at 3, this holds up to and including 103.
    return IsFinish() && IsResultNow() && (EndSeenTime < 0 || Time::Unscaled() - EndSeenTime <= seconds);
}

Vec3 MultiPlay_BattleData::GetBattlePosition() const {
    const Ref<MultiPlay_CharaData> owner = OwnerCharaData();
    return owner ? owner->Position() : Vec3(0);
}

Ref<MultiPlay_EnemyData> MultiPlay_BattleData::EnemyData() const {
    return (IsLocal() ? SyncData_MultiPlay::m_enemyLocalList : SyncData_MultiPlay::m_enemyList).At(EnemyID());
}

Ref<MultiPlay_BattleCharaData> MultiPlay_BattleData::GetBattleCharaDataFromID(int id) const {
    for (const auto& [key, chara] : CharaList)
        if (chara->CharaID() == id) return chara;
    return nullptr;
}

bool MultiPlay_BattleData::IsChara() const {
    for (const auto& [id, chara] : CharaList) {
        const Ref<MultiPlay_CharaData> player = chara->CharaData();
        // A participant whose room record has not arrived does not count as present.
        if (player && !player->IsLeaving() && !chara->IsEscape()) return true;
    }
    return false;
}

// --- Turn order

MultiPlay_BattleData::Members MultiPlay_BattleData::FightingMembers() const {
    Members members = Members::Empty();
    // Fallen members are kept, since the revive rule looks for them here; callers filter by HP or
    // standing themselves. A player's member with no entry in CharaList is kept too.
    for (const auto& [key, member] : MemberList) {
        if (member->IsChara())
            if (const Ref<MultiPlay_BattleCharaData> chara = CharaList.At(member->ID()); chara && chara->IsEscape())
                continue;
        members.Add(member);
    }
    return members;
}

bool MultiPlay_BattleData::IsSkippedOnOwner(const MultiPlay_BattleMemberData& member) const {
    // On clients other than the owner's this is false for each member, so a member without a
    // BattleObject is passed over only by the owner.
    return !member.BattleObject && IsOwner();
}

const List<MultiPlay_BattleData::MultiPlay_BattleActionTurnData>& MultiPlay_BattleData::GetBattleActionTurnMemberList(
    bool) {
    // The list is rebuilt in a member field on each call and returned by reference, so a later
    // call changes what an earlier caller holds. The bool argument has no effect.
    m_ActionTurnList.clear();
    for (const Member& member : FightingMembers()) {
        if (member->HP() < 1 || member->IsState(kStone) || IsSkippedOnOwner(*member)) continue;
        float t = member->ActionTime();
        const float speed = member->ActionSpeed();
        // Eight upcoming turns are laid out per member. With a starting time of 1, a state rate of
        // 1 and speed 2, the waits are 0.5, 1.0, 1.5 and so on to 4.0; at speed 4 they are half as
        // long, so that member appears twice as often.
        for (int slot = 0; slot < 8; ++slot) {
            m_ActionTurnList.Add({member, t / speed});
            t = t + BattleTurnBuilder::GetStateRate(EAbnormalStateTarget::eSPD, *member);
        }
    }
    // Waits that agree to four decimals are equal; the party goes before the enemies, then the lower index. A speed of
    // 0 gives an infinite wait, which sorts last.
    auto key = [](const MultiPlay_BattleActionTurnData& entry) {
        return std::tuple(Math::ToInt(static_cast<double>(entry.ActionWait * 10000.0f)), entry.BattleMember->Team(),
                          entry.BattleMember->Index());
    };
    std::stable_sort(m_ActionTurnList.begin(), m_ActionTurnList.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return m_ActionTurnList;
}

MultiPlay_BattleData::Member MultiPlay_BattleData::GetNextActionMemberData() {
    const auto& list = GetBattleActionTurnMemberList(false);
    // Null when nobody is able to act.
    return list.empty() ? nullptr : list[0].BattleMember;
}

bool MultiPlay_BattleData::IsNextTurn() const {
    for (const auto& [id, chara] : CharaList) {
        const Ref<MultiPlay_CharaData> player = chara->CharaData();
        // Players who are leaving, have escaped or have no room record must not hold up the
        // others. If no one else is left, the turn counts as finished.
        if (!player || player->IsLeaving() || chara->IsEscape()) continue;
        if (chara->BattleLogTurn() != BattleLogTurn()) return false;
    }
    return true;
}

bool MultiPlay_BattleData::IsResult() const {
    // Won once no opponent is both alive and free of stone; a battle without opponents also gives
    // true.
    for (const auto& [id, member] : MemberList)
        if (member->Team() != 0 && member->HP() > 0 && !member->IsState(kStone)) return false;
    return true;
}

bool MultiPlay_BattleData::IsGameOver() const {
    // Giving up an advent battle ends it even while party members are still standing.
    if (IsAdventBattle && IsAdventBattleGiveup) return true;
    for (const auto& [id, member] : MemberList) {
        // A party member passed over on the owner's client cannot keep the battle going there.
        if (member->Team() != 0 || IsSkippedOnOwner(*member)) continue;
        if (member->HP() > 0 && !member->IsState(kStone)) return false;
    }
    return true;
}

MultiPlay_BattleData::Member MultiPlay_BattleData::GetMemberData(int team, int id, int index) const {
    for (const auto& [key, member] : MemberList)
        if (member->Team() == team && member->ID() == id && member->Index() == index) return member;
    return nullptr;
}

MultiPlay_BattleData::Member MultiPlay_BattleData::GetMemberDataFromUniqueID(int id) const {
    for (const auto& [key, member] : MemberList)
        if (member->UniqueID() == id) return member;
    return nullptr;
}

MultiPlay_BattleData::Member MultiPlay_BattleData::GetMemberDataFromBurst() const {
    for (const auto& [key, member] : MemberList)
        if (member->IsBurst()) return member;
    return nullptr;
}

int MultiPlay_BattleData::GetBattleLogTurn(int playerID) const {
    const Ref<MultiPlay_BattleCharaData> chara = CharaList.At(playerID);
    // 0 for an unknown player lies below the starting turn of 1.
    return chara ? chara->BattleLogTurn() : 0;
}

// Team 0 gets a single target, by lock-on or the lowest share of HP. Team 1 gets either all
// candidates or one drawn by hate, depending on its master row. Any other team gets null.
MultiPlay_BattleData::Members MultiPlay_BattleData::GetMemberListFromTeam(const Member& actionMember,
                                                                          RandomSource& random) {
    const int team = actionMember->Team();
    if (team == 0) {
        const Ref<MultiPlay_CharaData> player = actionMember->CharaData();
        const Ref<MultiPlay_BattleCharaData> chara = player ? GetBattleCharaDataFromID(player->ID()) : nullptr;
        // A lock-on to a combatant that is gone, fallen or on the own side falls back to the weakest enemy.
        if (chara && chara->LockOnMember() != 0)
            if (Member locked = GetMemberDataFromUniqueID(chara->LockOnMember());
                locked && locked->HP() > 0 && locked->Team() != team)
                return Members{locked};
    }
    if (team != 0 && team != 1) return nullptr;
    Members candidates = Members::Empty();
    for (const Member& member : FightingMembers())
        if (member->Team() != team && member->Team() <= 1 && !IsSkippedOnOwner(*member) && member->IsStanding())
            candidates.Add(member);
    if (candidates.empty()) return nullptr;
    // The share of HP in whole percent decides, not the HP itself as in LowestHP: 30 of 100 (30)
    // comes before 20 of 50 (40). Ties keep member order. The sort also sets the order in which
    // the hate draw walks the list.
    SortByKey(candidates, [](const Member& m) {
        return Math::ToInt(static_cast<double>(static_cast<float>(m->HP()) / static_cast<float>(m->HPMax()) * 100.0f));
    });
    if (team == 0) return Members{candidates[0]};
    const Ref<MultiPlay_EnemyMemberData> enemy = actionMember->EnemyMemberData();
    // Without an enemy record or master row, info stays null and the enemy falls back to a single
    // target drawn by hate.
    const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
    if (info && info->eAttackTargetKind == eAttackTargetKind::All) return candidates;
    return GetTargetMemberHate(candidates, random);
}
