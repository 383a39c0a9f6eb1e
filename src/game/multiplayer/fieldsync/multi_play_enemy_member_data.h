// MultiPlay_EnemyMemberData: the synced record of one enemy fighting in a battle, kept by the battle record.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

struct ActiveSkill;
struct BattleEnemyInfo;
struct CharaSpec;
struct EnemyInfo;

class MultiPlay_EnemyMemberData : public PhotonView_SyncData {
public:
    MultiPlay_EnemyMemberData() = default;
    // A copy that joins a battle, from an enemy of the master table at that level: its stats, skills and elements.
    MultiPlay_EnemyMemberData(int df, int index, int level);
    explicit MultiPlay_EnemyMemberData(const std::string& json) { UpdateFromJson(json); }
    // From the server's entry of a battle start: its number in the battle, master id, level and drop.
    explicit MultiPlay_EnemyMemberData(const BattleEnemyInfo& info);

    int Index() const { return GetInt("IDX"); }
    void SetIndex(int value) { SetData("IDX", value); }
    int DF() const { return GetInt("DF"); }
    void SetDF(int value) { SetData("DF", value); }
    int Level() const { return GetInt("LV"); }
    void SetLevel(int value) { SetData("LV", value); }
    Text Name() const { return GetString("Na"); }
    void SetName(Text value) { SetData("Na", value); }
    Text ModelPath() const { return GetString("MPa"); }
    void SetModelPath(Text value) { SetData("MPa", value); }
    int EnemyKind() const { return GetInt("ENK"); }
    void SetEnemyKind(int value) { SetData("ENK", value); }
    int EnemySubId() const { return GetInt("ENS"); }
    void SetEnemySubId(int value) { SetData("ENS", value); }
    bool IsBoss() const { return GetBool("Bos"); }
    void SetIsBoss(bool value) { SetData("Bos", value); }
    bool IsAdventBattle() const { return GetBool("IAB"); }
    void SetIsAdventBattle(bool value) { SetData("IAB", value); }
    bool IsAddEnemy() const { return GetBool("AE"); }
    void SetIsAddEnemy(bool value) { SetData("AE", value); }
    float DropItem() const { return GetFloat("DI"); }
    void SetDropItem(float value);
    int NextSkill() const { return GetInt("Nes"); }
    void SetNextSkill(int value) { SetData("Nes", value); }
    bool IsActive() const { return HP() > 0; }

    // HP and HPBefore never pass HPMax; a gauge never passes 100.
    int HP() const { return GetInt("HP"); }
    void SetHP(int value);
    int HPMax() const { return GetInt("HPM"); }
    void SetHPMax(int value) { SetData("HPM", value); }
    int HPBefore() const { return GetInt("HPB"); }
    void SetHPBefore(int value);
    float GetSP(int slot) const { return GetFloat("S" + std::to_string(slot)); }
    void SetSP(int slot, float value);
    int Atk() const { return GetInt("At"); }
    int AtkOrigin() const { return GetInt("AtO"); }
    int MagicAtk() const { return GetInt("MAt"); }
    int MagicAtkOrigin() const { return GetInt("MAtO"); }
    int Def() const { return GetInt("Df"); }
    int MagicDef() const { return GetInt("MDf"); }
    int Dex() const { return GetInt("DEX"); }
    int Eva() const { return GetInt("EVA"); }
    int Critical() const { return GetInt("CRI"); }
    int SkillAddition() const { return GetInt("SAD"); }
    int ActionSpeed() const { return GetInt("Asp"); }
    void SetActionSpeed(int value) { SetData("Asp", value); }
    int GetElement(int element) const { return GetInt("EL" + std::to_string(element)); }
    void SetElement(int element, int value) { SetData("EL" + std::to_string(element), value); }
    int GetActiveSkillID(int slot) const { return GetInt("ASK" + std::to_string(slot)); }
    void SetActiveSkillID(int slot, int id) { SetData("ASK" + std::to_string(slot), id); }
    int GetPassiveSkillID(int slot) const { return GetInt("PSK" + std::to_string(slot)); }
    void SetPassiveSkillID(int slot, int id) { SetData("PSK" + std::to_string(slot), id); }
    // The skills of the slots up to the first empty one, built on first request and kept.
    const List<Ref<ActiveSkill>>& ActiveSkillList();
    const List<Ref<ActiveSkill>>& PassiveSkillList();

    // Stats written by whoever builds the enemy.
    void SetStats(int atk, int magicAtk, int def, int magicDef, int dex, int eva, int critical, int skillAddition);

private:
    Ref<EnemyInfo> Begin(int df, int index, int level);
    void SetSkillSlots(const EnemyInfo& info);
    void Finish(const EnemyInfo* info, const CharaSpec* elements);
    // All but the skill bonus.
    void SetBaseStats(int atk, int magicAtk, int def, int magicDef, int dex, int eva, int critical);

    List<Ref<ActiveSkill>> m_ActiveSkillList;
    List<Ref<ActiveSkill>> m_PassiveSkillList;
};
