/*
 * Gives a battle participant one interface, whether it is a player's character or an enemy. The
 * record keeps its own timing, cooldown and state values through SetData, while HP, skills and raw
 * stats are read from the character or enemy record that CharaMemberData or EnemyMemberData finds
 * by ID and index. Passive skills are then applied on top: GetRate and GetValue shape attack and
 * defence, and AddState consults resistances before a state is written. State values are the
 * source of truth, and m_StateList is a list derived from them that GetStateList brings up to date
 * when called.
 */
#include "game/battle/engine/records/multi_play_battle_member_data.h"

#include <algorithm>

#include "engine/base/random.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/make_chara_data.h"

namespace {

// The smallest positive value a 32-bit float can hold, handed to SetData along with the action
// time and turn values.
constexpr float kFloatEpsilon = 1.4e-45f;
// AddState treats this id as a draw from a list, not as a state of its own; its row supplies the
// candidates and the bounds on how many to draw.
constexpr int kRandomBundle = 2901;
// Has two uses: in a passive skill's entry it matches whatever state is being granted, and in
// SetState it stands for the table rows with a lower id.
constexpr int kAllAilments = static_cast<int>(EAbnormalState::eALL);
constexpr int kStone = static_cast<int>(EAbnormalState::eSTONE);
// A compound state may name itself or others like it; this bounds how deep one grant may go.
constexpr int kMaxBundleDepth = 4;

bool IsTrigger(EBattleEffectTrigger trigger, std::initializer_list<EBattleEffectTrigger> kinds) {
    return std::find(kinds.begin(), kinds.end(), trigger) != kinds.end();
}

// Declared ahead because the two functions call each other: AddState passes the bundle id here,
// and each drawn id goes back to AddState.
bool SetStateBundle(MultiPlay_BattleMemberData& member, int id, RandomSource& random, int depth);

// Tries to grant one state and returns false if it is refused. The checks run before anything is
// written, so a refused state leaves the member's existing states as they were.
bool AddState(MultiPlay_BattleMemberData& member, int id, RandomSource& random, int depth) {
    if (id == kRandomBundle) return SetStateBundle(member, id, random, depth);
    for (const Ref<ActiveSkill>& skill : member.PassiveSkillList()) {
        // A resistance tied to an HP condition counts only while that condition holds; a skill
        // with another trigger always counts.
        if (!member.StateResistance(skill->trigger)) continue;
        if (skill->effect == EBattleEffectKind::eSTATE_INVALID) {
            for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state)
                if (entry->id == id || entry->id == kAllAilments) return false;
        } else if (skill->effect == EBattleEffectKind::eSTATE_RESISTANCE) {
            // Each matching entry makes its own roll, so chances stack: with uniform rolls from 0
            // to 1, two entries of 0.5 let the state through about one time in four. If the
            // halving effect is active, each becomes 0.25 and about 56 percent get through. The
            // rolls also advance the random source, so reordering these loops changes later
            // results.
            for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state) {
                if (entry->id != id && entry->id != kAllAilments) continue;
                float rate = entry->rate;
                if (member.GetStateEffect(EAbnormalStateEffect::eSTATE_RES_HALF) > 0) rate *= 0.5f;
                if (random.Value() <= rate) return false;
            }
        }
    }
    // An active state with an id below 100 is not granted again, so its remaining value is not
    // renewed. Ids from 100 up pass this check and may have their turns written afresh.
    if (id < 100 && member.IsState(id)) return false;
    const Ref<AbnormalState> row = MasterData::AbnormalState ? MasterData::AbnormalState->Find(id) : nullptr;
    if (!row) return false;
    // A stronger state already present blocks this one. The test comes before the weaker states
    // are cleared, so a blocked grant removes nothing.
    if (member.IsStrongState(*row)) return false;
    if (member.IsWeakState(*row))
        for (int weaker : row->weakStatelist) member.SetState(weaker, 0);
    // Stone replaces all the states active at this moment. This must come before the final
    // SetState: if stone is itself in the list, it is set to zero here and then written again with
    // its full turns.
    if (id == kStone)
        for (const Ref<AbnormalState>& state : List<Ref<AbnormalState>>(member.GetStateList()))
            member.SetState(state->id, 0);
    member.SetState(id, row->turn);
    return true;
}

// Grants a number of states drawn from the bundle's list. A bundle that names itself, or has its bounds reversed, is
// bounded rather than left to run on.
bool SetStateBundle(MultiPlay_BattleMemberData& member, int id, RandomSource& random, int depth) {
    // True means that the bundle was processed, not that a state was granted: a missing row, an
    // empty list and draws that are all resisted return true as well.
    const Ref<AbnormalState> row = MasterData::AbnormalState ? MasterData::AbnormalState->Find(id) : nullptr;
    if (!row || row->stateList.empty() || depth >= kMaxBundleDepth) return true;
    const int low = std::min(row->skillLow, row->skillHigh);
    const int high = std::max(row->skillLow, row->skillHigh);
    // The upper bound is exclusive, hence the added one: bounds of 3 and 1 are sorted to 1 and 3,
    // and the count is 1, 2 or 3.
    const int count = random.Range(low, high + 1);
    for (int i = 0; i < count; ++i) {
        // Draws are made with replacement, so the same state can come up twice. A draw that is
        // skipped or refused is not repeated, and fewer states than count may result.
        const int drawn = row->stateList[random.Range(0, row->stateList.Count())];
        if (drawn == id) continue;
        AddState(member, drawn, random, depth + 1);
    }
    return true;
}

}  // namespace

MultiPlay_BattleMemberData::MultiPlay_BattleMemberData(int uniqueID) {
    // The id packs three bytes, team, id and index from high to low: 0x010203 gives team 1, id 2,
    // index 3. Each part is therefore limited to 0 to 255, and bits above the lowest 24 are
    // ignored.
    Init((uniqueID >> 16) & 0xff, (uniqueID >> 8) & 0xff, uniqueID & 0xff);
}

void MultiPlay_BattleMemberData::Init(int team, int id, int index) {
    SetTeam(team);
    SetID(id);
    SetIndex(index);
    SetActionTime(1);
}

// A petrified member does not count as standing even with HP left, so this is not the same as
// asking whether its HP is above zero.
bool MultiPlay_BattleMemberData::IsStanding() const {
    return HP() >= 1 && !IsState(kStone);
}

bool MultiPlay_BattleMemberData::IsOwner() const {
    // ID() is a player's id for a character but a battle's id for an enemy. Without the IsChara
    // test, an enemy of battle 3 would pass as belonging to player 3.
    return IsChara() && ID() == PhotonView_MultiPlay::PlayerID();
}

bool MultiPlay_BattleMemberData::IsLeader() const {
    if (!IsChara()) return false;
    const Ref<MultiPlay_CharaMemberData> member = CharaMemberData();
    const Ref<MultiPlay_CharaData> player = CharaData();
    return member && player && member->CharaID() == player->LeaderDF();
}

bool MultiPlay_BattleMemberData::IsHero() const {
    const Ref<MultiPlay_CharaMemberData> member = IsChara() ? CharaMemberData() : nullptr;
    return member && member->IsHero();
}

bool MultiPlay_BattleMemberData::IsBoss() const {
    const Ref<MultiPlay_EnemyMemberData> enemy = EnemyMemberData();
    return enemy && enemy->IsBoss();
}

void MultiPlay_BattleMemberData::SetActionTime(float value) {
    SetData("AT", value, kFloatEpsilon);
}
void MultiPlay_BattleMemberData::SetActionTurn(float value) {
    SetData("ATU", value, kFloatEpsilon);
}
void MultiPlay_BattleMemberData::SetNonActionTurn(float value) {
    SetData("NA", value, kFloatEpsilon);
}

void MultiPlay_BattleMemberData::SetCoolTime(int slot, int value) {
    // Each slot has its own key, so slot 2 is stored under "CL2". Counting down past zero is
    // harmless, as negative values are stored as 0.
    SetData("CL" + std::to_string(slot), std::max(value, 0));
}

Ref<MultiPlay_CharaData> MultiPlay_BattleMemberData::CharaData() const {
    return IsChara() ? PhotonView_MultiPlay::GetCharaDataFromID(ID()) : nullptr;
}

// Compares addresses in list order without reading through the remembered ones. The check inside
// the loop catches a party that has grown or been reordered, and the final one a party that has
// shrunk: with three remembered and two present, i ends at 2 and the answer is false.
bool MultiPlay_BattleMemberData::HoldsTheSame(const MultiPlay_CharaData& player,
                                              const std::vector<const void*>& members) {
    std::size_t i = 0;
    for (const auto& [slot, member] : player.MemberList)
        if (i == members.size() || members[i++] != member.Get()) return false;
    return i == members.size();
}

Ref<MultiPlay_CharaMemberData> MultiPlay_BattleMemberData::CharaMemberData() const {
    // Asked many times a frame, by the gauges, the stage and the turn's builder; a walk of the party read every
    // member's index by name each time.
    CharaLookup& last = m_charaLookup;
    const int64_t changes = PhotonView_SyncData::Changes();
    // An unchanged counter alone is not enough, because players and members can come and go
    // without a change of values. The player and its member list are therefore compared as well
    // before the remembered result is used.
    if (changes == last.changes) {
        // With a matching counter, an empty player here means that the member was found not to be
        // a character; a player that was not found leaves -1 in the counter instead.
        if (!last.player) return nullptr;
        const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::GetCharaDataFromID(last.id);
        if (player.Get() == last.player && HoldsTheSame(*player, last.members)) return last.found;
    }
    // Resets the whole lookup, so the member addresses and the result of the previous walk cannot
    // mix with the new ones.
    last = {.changes = changes};
    if (!IsChara()) return nullptr;
    last.id = ID();
    const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::GetCharaDataFromID(last.id);
    if (!player) {
        // Looked for again while the list holds no such player: its coming is no change of values.
        last.changes = -1;
        return nullptr;
    }
    last.player = player.Get();
    const int index = Index();
    for (const auto& [slot, member] : player->MemberList) {
        // The walk goes on after the match, since HoldsTheSame needs the address of each slot,
        // empty ones included. If two members share an index, the first one wins.
        last.members.push_back(member.Get());
        if (!last.found && member && member->Index() == index) last.found = member;
    }
    return last.found;
}

// For an enemy, ID() names the battle and Index() the key in that battle's enemy list. The result
// is null for characters and when the battle is gone, so callers must test it.
Ref<MultiPlay_EnemyMemberData> MultiPlay_BattleMemberData::EnemyMemberData() const {
    if (!IsEnemy()) return nullptr;
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleData(ID());
    return battle ? battle->EnemyMemberList.At(Index()) : nullptr;
}

List<Ref<ActiveSkill>> MultiPlay_BattleMemberData::ActiveSkillList() const {
    if (const auto member = CharaMemberData()) return member->ActiveSkillList();
    if (const auto enemy = EnemyMemberData()) return enemy->ActiveSkillList();
    return List<Ref<ActiveSkill>>::Empty();
}

List<Ref<ActiveSkill>> MultiPlay_BattleMemberData::PassiveSkillList() const {
    if (const auto member = CharaMemberData()) return member->PassiveSkillList();
    if (const auto enemy = EnemyMemberData()) return enemy->PassiveSkillList();
    return List<Ref<ActiveSkill>>::Empty();
}

// A member whose record is gone (its player left the room) reads as the defaults of neither team: no HP, so it
// neither acts nor is aimed at.
#define DELEGATE(name, fallback)                                      \
    if (const auto member = CharaMemberData()) return member->name(); \
    if (const auto enemy = EnemyMemberData()) return enemy->name();   \
    return fallback;

int MultiPlay_BattleMemberData::HP() const {
    DELEGATE(HP, 0)
}
int MultiPlay_BattleMemberData::HPMax() const {
    // Falls back to 1 where HP falls back to 0, so a ratio of the two for a member without a
    // record is 0 and not a division by zero.
    DELEGATE(HPMax, 1)
}
int MultiPlay_BattleMemberData::HPBefore() const {
    DELEGATE(HPBefore, 0)
}
int MultiPlay_BattleMemberData::AtkOrigin() const {
    DELEGATE(AtkOrigin, 0)
}
int MultiPlay_BattleMemberData::MagicAtkOrigin() const {
    DELEGATE(MagicAtkOrigin, 0)
}
int MultiPlay_BattleMemberData::Dex() const {
    DELEGATE(Dex, 100)
}
int MultiPlay_BattleMemberData::Eva() const {
    DELEGATE(Eva, 0)
}
int MultiPlay_BattleMemberData::Critical() const {
    DELEGATE(Critical, 0)
}
int MultiPlay_BattleMemberData::SkillAddition() const {
    DELEGATE(SkillAddition, 0)} Text MultiPlay_BattleMemberData::Name() const {
    DELEGATE(Name, Text(""))
}
int MultiPlay_BattleMemberData::Level() const {
    DELEGATE(Level, 0)
}
#undef DELEGATE

// A write to a member whose record is gone is dropped silently.
void MultiPlay_BattleMemberData::SetHP(int value) {
    if (const auto member = CharaMemberData()) return member->SetHP(value);
    if (const auto enemy = EnemyMemberData()) enemy->SetHP(value);
}

void MultiPlay_BattleMemberData::SetHPBefore(int value) {
    if (const auto member = CharaMemberData()) return member->SetHPBefore(value);
    if (const auto enemy = EnemyMemberData()) enemy->SetHPBefore(value);
}

float MultiPlay_BattleMemberData::GetSP(int index) const {
    if (index < 0 || index > 5) return 0;
    // Characters have gauges only at 0 and 1, and indexes 2 to 5 read as 0; an enemy's record is
    // asked for all six.
    if (const auto member = CharaMemberData()) return index == 0 ? member->SP0() : index == 1 ? member->SP1() : 0;
    if (const auto enemy = EnemyMemberData()) return enemy->GetSP(index);
    return 0;
}

void MultiPlay_BattleMemberData::SetSP(int index, int sp) {
    SetSPFloat(index, static_cast<float>(sp));
}

void MultiPlay_BattleMemberData::SetSPFloat(int index, float sp) {
    if (index < 0 || index > 5) return;
    if (const auto member = CharaMemberData()) {
        if (index == 0) member->SetSP0(sp);
        if (index == 1) member->SetSP1(sp);
    } else if (const auto enemy = EnemyMemberData()) {
        enemy->SetSP(index, sp);
    }
}

float MultiPlay_BattleMemberData::ActionSpeed() const {
    // Speeds are stored as whole ten-thousandths: 25 becomes 0.0025. The fallback for a member
    // without a record corresponds to a stored 10.
    if (const auto member = CharaMemberData()) return static_cast<float>(member->ActionSpeed()) / 10000.0f;
    if (const auto enemy = EnemyMemberData()) return static_cast<float>(enemy->ActionSpeed()) / 10000.0f;
    return 0.001f;
}

int MultiPlay_BattleMemberData::WeaponKind() const {
    const auto member = IsChara() ? CharaMemberData() : nullptr;
    return member ? member->WeaponKind() : 0;
}

int MultiPlay_BattleMemberData::ElementValue(int elementID) const {
    if (const auto member = CharaMemberData()) return member->GetElement(elementID);
    if (const auto enemy = EnemyMemberData()) return enemy->GetElement(elementID);
    return 0;
}

// Returns the element with the lowest negative value, or 0 if none is negative. Ties go to the
// lower number: values 0, -20, 10, -20, 0, 0 for elements 1 to 6 give 2.
int MultiPlay_BattleMemberData::GetWeakElement() const {
    int weakest = 0;
    int lowest = 0;
    for (int element = 1; element <= 6; ++element) {
        const int value = ElementValue(element);
        if (value < lowest) {
            lowest = value;
            weakest = element;
        }
    }
    return weakest;
}

bool MultiPlay_BattleMemberData::IsItemAble() const {
    const auto member = IsChara() ? CharaMemberData() : nullptr;
    return member && member->ItemAuto();
}

// Writes to the character's own record, and does nothing for an enemy. Atk() returns a figure with
// passives already applied, so it is not the counterpart of this setter.
void MultiPlay_BattleMemberData::SetAtk(int value) {
    if (const auto member = IsChara() ? CharaMemberData() : nullptr) member->SetAtk(value);
}

void MultiPlay_BattleMemberData::SetMagicAtk(int value) {
    if (const auto member = IsChara() ? CharaMemberData() : nullptr) member->SetMagicAtk(value);
}

namespace {

struct RawStats {
    int atk = 0, magicAtk = 0, def = 0, magicDef = 0;
};

// The stats before this class applies passive skills. A member without a record gives all zeros.
RawStats RawOf(const MultiPlay_BattleMemberData& member) {
    if (const auto chara = member.CharaMemberData())
        return {chara->Atk(), chara->MagicAtk(), chara->Def(), chara->MagicDef()};
    if (const auto enemy = member.EnemyMemberData())
        return {enemy->Atk(), enemy->MagicAtk(), enemy->Def(), enemy->MagicDef()};
    return {};
}

}  // namespace

int MultiPlay_BattleMemberData::Atk() const {
    // Fixed bonuses are added before the rate multiplies, so the rate raises them too: raw 200,
    // fixed 50 and rate 1.5 give 375, not 350. The other three stats follow the same order.
    return Math::ToInt(GetRate(EBattleEffectTarget::eSATK) *
                       static_cast<float>(GetValue(EBattleEffectTarget::eSATK) + RawOf(*this).atk));
}

int MultiPlay_BattleMemberData::MagicAtk() const {
    return Math::ToInt(GetRate(EBattleEffectTarget::eMATK) *
                       static_cast<float>(GetValue(EBattleEffectTarget::eMATK) + RawOf(*this).magicAtk));
}

int MultiPlay_BattleMemberData::Def() const {
    return Math::ToInt(GetRate(EBattleEffectTarget::eSDEF) *
                       static_cast<float>(GetValue(EBattleEffectTarget::eSDEF) + RawOf(*this).def));
}

int MultiPlay_BattleMemberData::MagicDef() const {
    return Math::ToInt(GetRate(EBattleEffectTarget::eMDEF) *
                       static_cast<float>(GetValue(EBattleEffectTarget::eMDEF) + RawOf(*this).magicDef));
}

// Decides whether a passive counts towards a stat right now. Only the triggers tied to HP can hold
// here; a stat passive with any other trigger adds nothing through GetRate or GetValue.
bool MultiPlay_BattleMemberData::PassiveHolds(EBattleEffectTrigger trigger) const {
    using T = EBattleEffectTrigger;
    if (trigger == T::eHP_MAX) return HPRate() >= 1;
    if (IsTrigger(trigger, {T::eATTACK_HPHALF, T::eDAMAGED_HPHALF})) return HPRate() <= 0.5f;
    if (IsTrigger(trigger, {T::eATTACK_HPDYING, T::eDAMAGED_HPDYING})) return IsNearDeath();
    return false;
}

// Rates add up and do not compound: two passives of 0.25 give 1.5, not 1.5625. Without a matching
// passive the rate is 1, which leaves the stat unchanged.
float MultiPlay_BattleMemberData::GetRate(EBattleEffectTarget target) const {
    float rate = 1;
    for (const Ref<ActiveSkill>& skill : PassiveSkillList())
        if (skill->effectTarget == target && skill->effect == EBattleEffectKind::eSTATUS_RATE &&
            PassiveHolds(skill->trigger))
            rate += skill->effectValue;
    return rate;
}

int MultiPlay_BattleMemberData::GetValue(EBattleEffectTarget target) const {
    int value = 0;
    for (const Ref<ActiveSkill>& skill : PassiveSkillList())
        if (skill->effectTarget == target && skill->effect == EBattleEffectKind::eSTATUS_FIX &&
            PassiveHolds(skill->trigger))
            value += Math::ToInt(skill->effectValue);
    return value;
}

bool MultiPlay_BattleMemberData::IsPhysicalAttack() const {
    // An enemy is magical only if its physical attack is zero and its magic attack is not; with
    // both or neither it counts as physical. The values tested include passives.
    if (IsEnemy()) return Atk() != 0 || MagicAtk() == 0;
    const int weapon = WeaponKind();
    return weapon != static_cast<int>(EWeaponKind::eROD) && weapon != static_cast<int>(EWeaponKind::eBOOK);
}

bool MultiPlay_BattleMemberData::IsCloseRangeAttack() const {
    if (IsEnemy()) return true;
    const int weapon = WeaponKind();
    // This split differs from the physical one: a book is magical yet close range, and a bow is
    // physical yet ranged.
    return weapon != static_cast<int>(EWeaponKind::eBOW) && weapon != static_cast<int>(EWeaponKind::eROD);
}

bool MultiPlay_BattleMemberData::IsUseSkill(int skillListID) {
    if (!m_StateList.empty() && (GetStateEffect(EAbnormalStateEffect::eSTATE_ACTION_BAN) > 0 ||
                                 GetStateEffect(EAbnormalStateEffect::eSTATE_SKILL_BAN) > 0))
        return false;
    const List<Ref<ActiveSkill>> skills = ActiveSkillList();
    // The skill's position in the list is also its gauge index, and the gauge must have reached
    // 100. A character's skills from position 2 on read a gauge of 0 and are thus never usable
    // here.
    return skillListID >= 0 && skillListID < skills.Count() && skills[skillListID] && GetSP(skillListID) >= 100;
}

// Writes the value directly, without asking for resistances or stronger states; the overload
// taking a RandomSource makes those checks. Zero is what AddState writes to remove a state.
void MultiPlay_BattleMemberData::SetState(int id, int value) {
    if (id != kAllAilments) {
        SetData("SL" + std::to_string(id), value);
        return;
    }
    if (!MasterData::AbnormalState) return;
    for (const Ref<AbnormalState>& row : MasterData::AbnormalState->List())
        if (row->id < kAllAilments) SetData("SL" + std::to_string(row->id), value);
}

bool MultiPlay_BattleMemberData::SetState(int id, RandomSource& random) {
    return AddState(*this, id, random, 0);
}

// Brings m_StateList in line with the stored state values and returns a reference to it, so a
// later call can change the list a caller still holds. New states are appended, which makes the
// order that of discovery, not of the table. Without the table the list is returned as it stands.
const List<Ref<AbnormalState>>& MultiPlay_BattleMemberData::GetStateList() {
    if (!MasterData::AbnormalState) return m_StateList;
    for (const Ref<AbnormalState>& row : MasterData::AbnormalState->List()) {
        const bool active = IsState(row->id);
        const int at = m_StateList.IndexOf(row);
        if (active && at < 0) m_StateList.Add(row);
        if (!active && at >= 0) m_StateList.RemoveAt(at);
    }
    return m_StateList;
}

float MultiPlay_BattleMemberData::GetStateEffect(EAbnormalStateEffect effect) {
    const int id = static_cast<int>(effect);
    const Ref<AbnormalStateEffect> row = MasterData::AbnormalEffect ? MasterData::AbnormalEffect->Find(id) : nullptr;
    float sum = 0;
    for (const Ref<AbnormalState>& state : GetStateList())
        for (int listed : state->effectlist)
            if (listed == id && row) sum += row->value;
    return sum;
}

// The row's list names the states that overrule it; an empty list gives false, so nothing blocks
// the grant.
bool MultiPlay_BattleMemberData::IsStrongState(const AbnormalState& row) const {
    return std::any_of(row.strongStatelist.begin(), row.strongStatelist.end(), [&](int id) { return IsState(id); });
}

bool MultiPlay_BattleMemberData::IsWeakState(const AbnormalState& row) const {
    return std::any_of(row.weakStatelist.begin(), row.weakStatelist.end(), [&](int id) { return IsState(id); });
}

bool MultiPlay_BattleMemberData::StateResistance(EBattleEffectTrigger trigger) const {
    using T = EBattleEffectTrigger;
    if (trigger == T::eHP_MAX) return HPRate() >= 1;
    if (trigger == T::eDAMAGED_HPHALF) return HPRate() <= 0.5f;
    if (trigger == T::eDAMAGED_HPDYING) return IsNearDeath();
    // Unlike PassiveHolds, an unlisted trigger counts as fulfilled, so a resistance without an HP
    // condition is always in force.
    return true;
}

Vec3 MultiPlay_BattleMemberData::HitPosition() {
    if (IsChara()) {
        // Only y and z are set for a character; x keeps its value. An enemy whose record or table
        // is absent keeps the position last stored.
        m_HitPos.y = 0.5f;
        m_HitPos.z = 0.5f;
    } else if (const auto enemy = EnemyMemberData(); enemy && MasterData::Enemy) {
        m_HitPos = MasterData::Enemy->GetHitPosition(enemy->EnemyKind(), enemy->EnemySubId());
    }
    return m_HitPos;
}

float MultiPlay_BattleMemberData::EffectSize() const {
    if (IsChara()) return 1;
    const auto enemy = EnemyMemberData();
    // Size 1 is the neutral fallback, shared by characters and by enemies whose record or table is
    // absent.
    return enemy && MasterData::Enemy ? MasterData::Enemy->GetEffectSize(enemy->EnemyKind(), enemy->EnemySubId()) : 1;
}
