// MultiPlay_CharaMemberData: the synced record of one member of one player's party.
#pragma once

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

struct ActiveSkill;
struct BattlePlayerInfo;
struct CharaSpec;
struct EquipData;
struct MakeCharaData;
struct PartyCharaData;
struct ResponseDataCommon;
class MultiPlay_BattleMemberData;

class MultiPlay_CharaMemberData : public PhotonView_SyncData {
public:
    static constexpr int kStateAll = 999;

    // A member of another player, filled from its text right after.
    MultiPlay_CharaMemberData() { UpdateIndex(0); }
    explicit MultiPlay_CharaMemberData(const std::string& json);
    // The own member at field entry: full HP of 10000 until a battle or a saved state says otherwise.
    MultiPlay_CharaMemberData(int index, const Ref<PartyCharaData>& data);

    // Binds the record to that slot of the local party.
    void UpdateIndex(int index);
    void UpdateFromMakeCharaData(const Ref<MakeCharaData>& m);
    // The look of the bound party slot, or null.
    Ref<::MakeCharaData> GetMakeCharaData() const;
    float HPRate() const { return HPMax() != 0 ? static_cast<float>(HP()) / static_cast<float>(HPMax()) : 0.0f; }

    // States; 999 stands for every state of the list. Raises UpdateAbnormalState when something is unsent.
    void HealState(int state) { SetState(state, 0); }
    // Whether one of them was set; each is cleared.
    bool HealState(const List<int>& states);
    bool IsState(int state) const { return GetState(state) > 0; }
    bool IsAnyState() const;
    // HP below 0 counts as 0; adds the maximum times the rate, rounded half to even, up to the maximum.
    void HealHP(float rate);
    // Life and gauges into the battle display, every state key written.
    void UpdateBattleCharaData();
    // Across a change of stage, by DF.
    void SaveState();
    void LoadState();

    // The record as it was when `values` were taken (a key they lack reads zero again), with the look and the
    // equipment of its party slot; every change is sent, and the avatar is rebuilt.
    void Restore(const ValueMap& values, const Ref<::MakeCharaData>& look, const Ref<::EquipData>& equip);

    ValueMap ToDictionary(bool isUpdate) override;
    void UpdateFromDictionary(const ValueMap& obj) override;
    // A look or equipment key is among them.
    static bool GetIsUpdateEquipment(const ValueMap& dictionary);

    // The equipment of the latest battle start.
    Ref<::EquipData> m_EquipData;
    bool UpdateAbnormalState = false;
    bool IsUpdateEquipment = false;
    Ref<::PartyCharaData> m_PartyCharaData;
    int Index() const { return GetInt("IX"); }
    void SetIndex(int value) { SetData("IX", value); }
    int DF() const { return GetInt("DF"); }
    int Level() const { return GetInt("LV"); }
    void SetLevel(int value) { SetData("LV", value); }
    Text Name() const { return GetString("NA"); }
    void SetName(Text value) { SetData("NA", value); }
    int CharaID() const { return GetInt("CI"); }
    void SetCharaID(int value) { SetData("CI", value); }
    int RaceKind() const { return GetInt("RA"); }
    void SetRaceKind(int value) { SetData("RA", value); }
    int HairID() const { return GetInt("HA"); }
    void SetHairID(int value) { SetData("HA", value); }
    int EyeID() const { return GetInt("EY"); }
    void SetEyeID(int value) { SetData("EY", value); }
    int HeadID() const { return GetInt("HE"); }
    void SetHeadID(int value) { SetData("HE", value); }
    int BodyID() const { return GetInt("BO"); }
    void SetBodyID(int value) { SetData("BO", value); }
    int SkinColorID() const { return GetInt("SK"); }
    void SetSkinColorID(int value) { SetData("SK", value); }
    int HairColorID() const { return GetInt("HAC"); }
    void SetHairColorID(int value) { SetData("HAC", value); }
    int EyeColorID() const { return GetInt("EYC"); }
    void SetEyeColorID(int value) { SetData("EYC", value); }
    int WeaponKind() const { return GetInt("WeK"); }
    void SetWeaponKind(int value) { SetData("WeK", value); }
    int WeaponID() const { return GetInt("WeI"); }
    void SetWeaponID(int value) { SetData("WeI", value); }
    int ShieldID() const { return GetInt("ShI"); }
    void SetShieldID(int value) { SetData("ShI", value); }
    int ShieldV() const { return GetInt("ShV"); }
    void SetShieldV(int value) { SetData("ShV", value); }
    int HelmID() const { return GetInt("HI"); }
    void SetHelmID(int value) { SetData("HI", value); }
    int AccID1() const { return GetInt("AI1"); }
    void SetAccID1(int value) { SetData("AI1", value); }
    int AccID2() const { return GetInt("AI2"); }
    void SetAccID2(int value) { SetData("AI2", value); }
    int AccID3() const { return GetInt("AI3"); }
    void SetAccID3(int value) { SetData("AI3", value); }

    // The values a battle reads and changes. HP and HPBefore never pass HPMax; the gauges stay within 0 to 100.
    int HP() const { return GetInt("HP"); }
    void SetHP(int value);
    int HPMax() const { return GetInt("HPM"); }
    void SetHPMax(int value) { SetData("HPM", value); }
    int HPBefore() const { return GetInt("HPB"); }
    void SetHPBefore(int value);
    float SP0() const { return GetFloat("S0"); }
    void SetSP0(float value);
    float SP1() const { return GetFloat("S1"); }
    void SetSP1(float value);
    int Atk() const { return GetInt("At"); }
    void SetAtk(int value) { SetData("At", value); }
    int AtkOrigin() const { return GetInt("AtO"); }
    void SetAtkOrigin(int value) { SetData("AtO", value); }
    int MagicAtk() const { return GetInt("MAt"); }
    void SetMagicAtk(int value) { SetData("MAt", value); }
    int MagicAtkOrigin() const { return GetInt("MAtO"); }
    void SetMagicAtkOrigin(int value) { SetData("MAtO", value); }
    int Def() const { return GetInt("Df"); }
    void SetDef(int value) { SetData("Df", value); }
    int MagicDef() const { return GetInt("MDf"); }
    void SetMagicDef(int value) { SetData("MDf", value); }
    int Dex() const { return GetInt("DEX"); }
    void SetDex(int value) { SetData("DEX", value); }
    int Eva() const { return GetInt("EVA"); }
    void SetEva(int value) { SetData("EVA", value); }
    int Critical() const { return GetInt("CRI"); }
    void SetCritical(int value) { SetData("CRI", value); }
    int SkillAddition() const { return GetInt("SAD"); }
    void SetSkillAddition(int value) { SetData("SAD", value); }
    int ActionSpeed() const { return GetInt("AS"); }
    void SetActionSpeed(int value) { SetData("AS", value); }
    bool ItemAuto() const { return GetInt("IAT") != 0; }
    void SetItemAuto(bool value) { SetData("IAT", value ? 1 : 0); }
    void SetDF(int value) { SetData("DF", value); }
    // The player's own avatar.
    bool IsHero() const { return CharaID() == 1 || CharaID() == 2; }
    int GetElement(int element) const { return GetInt("EL" + std::to_string(element)); }
    void SetElement(int element, int value) { SetData("EL" + std::to_string(element), value); }
    int GetActiveSkillID(int slot) const { return GetInt("ASK" + std::to_string(slot)); }
    void SetActiveSkillID(int slot, int id) { SetData("ASK" + std::to_string(slot), id); }
    int GetPassiveSkillID(int slot) const { return GetInt("PSK" + std::to_string(slot)); }
    void SetPassiveSkillID(int slot, int id) { SetData("PSK" + std::to_string(slot), id); }
    // The skills of the slots up to the first empty one; an id without a row adds nothing. Built afresh each time.
    List<Ref<ActiveSkill>> ActiveSkillList() const;
    List<Ref<ActiveSkill>> PassiveSkillList() const;
    int GetState(int state) const { return GetInt("SL" + std::to_string(state)); }
    void SetState(int state, int value);
    // Rebuilds the member for a battle from the server's entry, and gives it that index in the battle's party.
    void UpdateBattleChara(const Ref<BattlePlayerInfo>& info, const Ref<ResponseDataCommon>& common, int index,
                           const Ref<CharaSpec>& spec);
    // Writes the member's states into its combatant.
    void UpdateState(MultiPlay_BattleMemberData& member) const;
    // Keeps the ailments that the member leaves a battle with; petrification ends with the battle.
    void UpdateBattleCharaData(const MultiPlay_BattleMemberData& member);
};
