/*
 * Keeps one party member's values in the keyed store of PhotonView_SyncData and bounds HP and both
 * gauges on their way in. A record is bound to a slot of the player's party through its index, and
 * look data is written through that binding. UpdateBattleChara rebuilds the record for a battle,
 * the state copies exchange abnormal states with the battle's own member record, and SaveState and
 * LoadState carry values over by DF. ToDictionary and UpdateFromDictionary carry them between
 * peers. Since HP is cut to the maximum, the maximum has to be written first throughout.
 */
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

using Save = SyncData_MultiPlay::eMemberSaveState;

// Without the master table the list is empty, so the loops over it do nothing instead of failing.
Rows<AbnormalState> AbnormalStates() {
    return MasterData::AbnormalState ? MasterData::AbnormalState->AbnormalStateList() : Rows<AbnormalState>::Empty();
}

// Zero, or false or the empty text, in the kind and width of `value`.
Value ZeroOf(const Value& value) {
    // An integer keeps its wire code, so a zeroed key still has the width it had before. Kinds not
    // listed become an empty Value.
    switch (value.GetKind()) {
        case Value::Kind::Bool: return Value(false);
        case Value::Kind::Integer: return Value(0).WithWireCode(value.WireCode());
        case Value::Kind::Float: return Value(0.0f);
        case Value::Kind::Double: return Value(0.0);
        case Value::Kind::String: return Value(std::string());
        default: return Value();
    }
}

// This state does not cross between the member record and the battle's record: both copies write 0
// for it.
constexpr int kStone = static_cast<int>(EAbnormalState::eSTONE);
constexpr int kActiveSlotsCleared = 2;
constexpr int kPassiveSlotsCleared = 50;

}  // namespace

MultiPlay_CharaMemberData::MultiPlay_CharaMemberData(const std::string& json) {
    UpdateFromJson(json);
    // The index comes out of the JSON, so the binding can only follow the parse.
    UpdateIndex(Index());
}

MultiPlay_CharaMemberData::MultiPlay_CharaMemberData(int index, const Ref<::PartyCharaData>& data) {
    SetIndex(index);
    UpdateIndex(Index());
    // The maximum goes first: SetHP cuts to it, and the other order would measure 10000 against
    // the fresh record's maximum.
    SetHPMax(10000);
    SetHP(10000);
    // The data handed in replaces the slot that UpdateIndex found, also when it is null, which
    // leaves the member unbound.
    m_PartyCharaData = data;
    if (!data) return;
    SetDF(data->DF());
    UpdateFromMakeCharaData(data->makeCharaData);
}

void MultiPlay_CharaMemberData::UpdateIndex(int index) {
    // A record made before the player state exists (a battle computed on its own) is bound to no slot.
    if (!GameStateManager::Instance()) {
        m_PartyCharaData = nullptr;
        return;
    }
    const List<Ref<::PartyCharaData>>& party = GameStateManager::GetPartyCharaDataList();
    // An index outside the party unbinds the record: with three members, 0 to 2 bind, while -1 and
    // 3 give null.
    m_PartyCharaData = index >= 0 && index < party.Count() ? party[index] : nullptr;
}

Ref<::MakeCharaData> MultiPlay_CharaMemberData::GetMakeCharaData() const {
    return m_PartyCharaData ? m_PartyCharaData->makeCharaData : nullptr;
}

void MultiPlay_CharaMemberData::UpdateFromMakeCharaData(const Ref<::MakeCharaData>& m) {
    if (!m) return;
    SetCharaID(m->charaId);
    SetHairID(m->hairId);
    SetEyeID(m->eyeId);
    SetHeadID(m->headId);
    SetBodyID(m->bodyId);
    SetHairColorID(m->hairColor);
    SetEyeColorID(m->eyeColor);
    SetSkinColorID(m->skinColor);
    SetName(m->name);
    SetRaceKind(static_cast<int>(m->raceKind));
    SetWeaponKind(static_cast<int>(m->weaponKind));
    SetWeaponID(m->weaponId);
    SetShieldID(m->shieldId);
    SetShieldV(m->dispShield ? 1 : 0);
    SetHelmID(m->helmId);
    SetAccID1(m->accId1);
    SetAccID2(m->accId2);
    SetAccID3(m->accId3);
    // The party's character shares this same object afterwards; it is not a copy, so later changes
    // to it show in both places.
    if (m_PartyCharaData) m_PartyCharaData->makeCharaData = m;
}

void MultiPlay_CharaMemberData::SetHP(int value) {
    // Only the upper bound is kept here. A negative value passes, which is why HealHP and
    // UpdateFromDictionary raise it to 0 themselves.
    SetData("HP", std::min(value, HPMax()));
}

void MultiPlay_CharaMemberData::SetHPBefore(int value) {
    SetData("HPB", std::min(value, HPMax()));
}

void MultiPlay_CharaMemberData::SetSP0(float value) {
    SetData("S0", std::clamp(value, 0.0f, 100.0f), FLT_TH);
}

void MultiPlay_CharaMemberData::SetSP1(float value) {
    SetData("S1", std::clamp(value, 0.0f, 100.0f), FLT_TH);
}

List<Ref<ActiveSkill>> MultiPlay_CharaMemberData::ActiveSkillList() const {
    // FindSkills is given the slot reader, so active and passive lists are built by the same walk
    // and differ only in the ids read.
    return FindSkills([this](int slot) { return GetActiveSkillID(slot); });
}

List<Ref<ActiveSkill>> MultiPlay_CharaMemberData::PassiveSkillList() const {
    return FindSkills([this](int slot) { return GetPassiveSkillID(slot); });
}

void MultiPlay_CharaMemberData::SetState(int state, int value) {
    if (state == kStateAll) {
        for (const Ref<AbnormalState>& each : AbnormalStates()) SetData("SL" + std::to_string(each->id), value);
    } else {
        SetData("SL" + std::to_string(state), value);
    }
    // The count covers the whole record, so a pending change under another key raises the flag
    // too, even if this state kept its value.
    if (GetUpdateCount() > 0) UpdateAbnormalState = true;
}

bool MultiPlay_CharaMemberData::HealState(const List<int>& states) {
    bool any = false;
    for (const int state : states) {
        // The state is read before it is cleared, and the result sticks: an id listed twice reads
        // 0 the second time and still counts as healed. States are cleared even after the answer
        // is known.
        any = any || GetState(state) > 0;
        SetState(state, 0);
    }
    return any;
}

bool MultiPlay_CharaMemberData::IsAnyState() const {
    if (!MasterData::AbnormalState) return false;
    for (const Ref<AbnormalState>& state : MasterData::AbnormalState->List())
        if (GetState(state->id) > 0) return true;
    return false;
}

void MultiPlay_CharaMemberData::HealHP(float rate) {
    if (HP() < 0) SetHP(0);
    if (!std::isfinite(rate)) return;
    // The rate is a share of the maximum, and a negative one takes HP away. With a maximum of 200,
    // HP 180 and rate 0.25, 50 is added and the sum of 230 is cut to 200. The sum is made in
    // double so that a large rate cannot overflow an int before the clamp.
    const double add = std::nearbyint(static_cast<double>(HPMax()) * static_cast<double>(rate));
    const double sum = std::clamp(static_cast<double>(HP()) + add, 0.0, static_cast<double>(HPMax()));
    SetHP(static_cast<int>(sum));
}

void MultiPlay_CharaMemberData::UpdateBattleCharaData() {
    // The values stay as they are; passing them through SetState raises UpdateAbnormalState when
    // the record has changes pending.
    for (const Ref<AbnormalState>& state : AbnormalStates()) SetState(state->id, GetState(state->id));
}

void MultiPlay_CharaMemberData::UpdateBattleCharaData(const MultiPlay_BattleMemberData& member) {
    for (const Ref<AbnormalState>& state : AbnormalStates())
        SetState(state->id, state->id == kStone ? 0 : member.GetState(state->id));
}

void MultiPlay_CharaMemberData::UpdateState(MultiPlay_BattleMemberData& member) const {
    for (const Ref<AbnormalState>& state : AbnormalStates())
        member.SetState(state->id, state->id == kStone ? 0 : GetState(state->id));
}

void MultiPlay_CharaMemberData::SaveState() {
    namespace Store = SyncData_MultiPlay;
    Store::SetMemberState(Save::HP, DF(), HP());
    Store::SetMemberState(Save::HPMax, DF(), HPMax());
    // Gauges are stored as whole hundredths and the rest is dropped: 37.256 is saved as 3725 and
    // loads as 37.25.
    Store::SetMemberState(Save::Skill0, DF(), static_cast<int>(SP0() * 100.0f));
    Store::SetMemberState(Save::Skill1, DF(), static_cast<int>(SP1() * 100.0f));
    for (const Ref<AbnormalState>& state : AbnormalStates())
        Store::SetMemberState(state->id, DF(), GetState(state->id));
}

// The maximum is restored before HP, so that a saved HP above the fresh record's maximum is not cut to it.
void MultiPlay_CharaMemberData::LoadState() {
    namespace Store = SyncData_MultiPlay;
    const int hp = Store::GetMemberState(Save::HP, DF());
    const int hpMax = Store::GetMemberState(Save::HPMax, DF());
    const int sp0 = Store::GetMemberState(Save::Skill0, DF());
    const int sp1 = Store::GetMemberState(Save::Skill1, DF());
    // A negative number means nothing was saved and leaves the record's value alone, while a saved
    // 0 is restored.
    if (hpMax >= 0) SetHPMax(hpMax);
    if (hp >= 0) SetHP(hp);
    if (sp0 >= 0) SetSP0(static_cast<float>(sp0) / 100.0f);
    if (sp1 >= 0) SetSP1(static_cast<float>(sp1) / 100.0f);
    // Only running states are restored, so loading does not clear a state that the record already
    // has.
    for (const Ref<AbnormalState>& state : AbnormalStates())
        if (const int turns = Store::GetMemberState(state->id, DF()); turns > 0) SetState(state->id, turns);
}

void MultiPlay_CharaMemberData::UpdateBattleChara(const Ref<BattlePlayerInfo>& info,
                                                  const Ref<ResponseDataCommon>& common, int num,
                                                  const Ref<CharaSpec>& overrideSpec) {
    // The slot is bound even when there is no info; everything else then stays as it was.
    SetIndex(num);
    UpdateIndex(Index());
    if (!info) return;
    // The record becomes the character of the battle's party. A canned party need not hold the player's own
    // characters, and a record that kept its own id would mix one character's id with another's stats and look.
    SetDF(info->DF);
    const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Load(info->DF) : nullptr;
    const GameUtil::Items inventory = common && common->INV ? common->INV->All() : GameUtil::Items::Empty();
    const CharaSpec total = GameUtil::GetTotalParam(info, info->EQU, info->SUB, inventory);
    m_EquipData = info->EQU;
    // Before the tutorial's quest is cleared a battle takes fixed stats; without them the member keeps its own.
    const bool own = Tutorial::IsDone(eTutorial::Main12_QuestClear) || !overrideSpec;
    const CharaSpec& spec = own ? total : *overrideSpec;
    // With its own stats the member keeps its HP, cut if the maximum fell: 900 against a new
    // maximum of 750 becomes 750, while 300 stays 300. Fixed stats fill HP to their maximum.
    if (own) {
        SetHPMax(total.HP);
        if (HP() > HPMax()) SetHP(HPMax());
    } else {
        SetHPMax(overrideSpec->HP);
        SetHP(overrideSpec->HP);
    }
    // The battle starts with no difference between HP and the HP before the last change. This has
    // to follow the writes above.
    SetHPBefore(HP());
    SetAtk(spec.SATK);
    SetAtkOrigin(spec.SATK);
    SetDef(spec.SDEF);
    SetMagicAtk(spec.MATK);
    SetMagicAtkOrigin(spec.MATK);
    SetMagicDef(spec.MDEF);
    SetDex(spec.SDA);
    SetEva(spec.DDG);
    SetCritical(spec.QTH);
    SetActionSpeed(spec.SPD);
    SetSkillAddition(spec.SADD);
    SetLevel(info->STT ? info->STT->LV : 0);
    PhotonView_MultiPlay::EnemyInfoUpdate();
    // Elements come from the character's own total even when fixed stats are used. The slot
    // numbers do not follow the order of these lines: EARTH is 4 and WIND is 3.
    if (total.ELM) {
        SetElement(1, total.ELM->FIRE);
        SetElement(2, total.ELM->WATER);
        SetElement(4, total.ELM->EARTH);
        SetElement(3, total.ELM->WIND);
        SetElement(5, total.ELM->LIGHT);
        SetElement(6, total.ELM->DARK);
    }
    SetItemAuto(info->IA != 0);
    if (const Ref<::MakeCharaData> look = GameUtil::ConvertFromCharaDetail(info, inventory)) {
        const Handle<GameStateManager> state = GameStateManager::Instance();
        // The name is settled before UpdateFromMakeCharaData copies it into the record. DF 1 and 2
        // go by the user's name, others by the master's; without a master entry the converted look
        // keeps its name.
        if (info->DF == 1 || info->DF == 2)
            look->name = state ? state->UserName() : Text("");
        else if (chara)
            look->name = chara->NAME;
        if (m_PartyCharaData) m_PartyCharaData->makeCharaData = look;
        UpdateFromMakeCharaData(look);
    }
    // Slots the last build used beyond these are not cleared: a list ends at its first empty slot.
    for (int i = 0; i < kActiveSlotsCleared; ++i) SetActiveSkillID(i, 0);
    for (int i = 0; i < kPassiveSlotsCleared; ++i) SetPassiveSkillID(i, 0);
    // These count the slots filled so far and end up as the position of the closing zero: two
    // active skills take slots 0 and 1, and the 0 goes into slot 2.
    int active = 0;
    int passive = 0;
    const GameUtil::Items equipped = common && common->INV ? common->INV->EQU : GameUtil::Items::Empty();
    for (const Ref<ActiveSkill>& listed :
         GameUtil::GetSkillList(info->DF, info->STT ? info->STT->LV : 0, info->EQU, equipped)) {
        const Ref<ActiveSkill> skill = listed ? FindSkill(listed->id) : nullptr;
        // A skill that is not found, or comes back under another id, takes no slot, so it leaves
        // no gap that would end the list early.
        if (!skill || skill->id != listed->id) continue;
        SlotSkill(*this, *skill, active, passive);
    }
    // A longer list of the last build would read on past the new end.
    SetActiveSkillID(active, 0);
    SetPassiveSkillID(passive, 0);
}

void MultiPlay_CharaMemberData::Restore(const ValueMap& values, const Ref<::MakeCharaData>& look,
                                        const Ref<::EquipData>& equip) {
    // The loop below writes to the record, so it walks a copy. Keys that the saved values lack are
    // set to zero rather than dropped, which makes them ordinary changes.
    const ValueMap now = Values();
    for (const auto& [key, value] : now)
        if (!values.Contains(key)) SetData(key, ZeroOf(value));
    // These writes bypass the clamping setters, so the order of the keys does not matter: HP may
    // come before its maximum.
    for (const auto& [key, value] : values) SetData(key, value);
    // The index is itself among the restored values, and the look below must go to the slot it
    // names.
    UpdateIndex(Index());
    if (m_PartyCharaData) m_PartyCharaData->makeCharaData = look;
    m_EquipData = equip;
    IsUpdateEquipment = true;
    UpdateAbnormalState = true;
}

ValueMap MultiPlay_CharaMemberData::ToDictionary(bool isUpdate) {
    ValueMap result = PhotonView_SyncData::ToDictionary(isUpdate);
    // The flag follows what was just exported: a delta without a look key turns it off again.
    IsUpdateEquipment = GetIsUpdateEquipment(result);
    return result;
}

void MultiPlay_CharaMemberData::UpdateFromDictionary(const ValueMap& obj) {
    PhotonView_SyncData::UpdateFromDictionary(obj);
    // What a peer writes keeps the bounds that every write here keeps: HP and the HP before the last change no higher
    // than the maximum, the gauges within 0 to 100. Nor does it go below what the game shows and fights with: no HP
    // under none, and a level from 1 up to the game's cap.
    if (HPMax() < 0) SetHPMax(0);
    // The raw values are already stored and are corrected here, after the maximum: HP 500 of 300
    // becomes 300, and -5 becomes 0.
    if (HP() > HPMax() || HP() < 0) SetHP(std::max(HP(), 0));
    if (HPBefore() > HPMax() || HPBefore() < 0) SetHPBefore(std::max(HPBefore(), 0));
    // Writing the gauge back to itself sends it through the setter's clamp, so 130 becomes 100.
    if (SP0() < 0 || SP0() > 100) SetSP0(SP0());
    if (SP1() < 0 || SP1() > 100) SetSP1(SP1());
    if (HasKey("LV")) {
        const Handle<GameStateManager> state = GameStateManager::Instance();
        // Without a known cap the level is its own cap: 70 stays 70, and -3 becomes 1.
        const int cap = state && state->iLEVEL_CAP > 0 ? state->iLEVEL_CAP : std::max(Level(), 1);
        if (Level() < 1 || Level() > cap) SetLevel(std::clamp(Level(), 1, cap));
    }
    // The received part is examined, not the whole record, which would report old look keys again
    // with each delta.
    IsUpdateEquipment = GetIsUpdateEquipment(obj);
    for (const auto& [key, value] : obj)
        if (key.find("SL") != std::string::npos) UpdateAbnormalState = true;
}

bool MultiPlay_CharaMemberData::GetIsUpdateEquipment(const ValueMap& dictionary) {
    static constexpr const char* kLookKeys[] = {"AI", "HI", "HA", "EY", "HE", "BO", "AI1", "AI2", "AI3"};
    // The presence of one key is enough; its value is not compared with the earlier one.
    return std::ranges::any_of(kLookKeys, [&](const char* key) { return dictionary.Contains(key); });
}
