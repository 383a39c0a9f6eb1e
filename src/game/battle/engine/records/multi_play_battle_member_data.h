// MultiPlay_BattleMemberData: one combatant of a battle, a party member (team 0) or an enemy (team 1). It keeps what
// belongs to the battle (turn bookkeeping, cool times, states) and reads everything else through the combatant's own
// synced record: its player's party member, or the battle's enemy member.
#pragma once

#include <vector>

#include <string>

#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_BattleData;
class MultiPlay_CharaData;
class MultiPlay_CharaMemberData;
class MultiPlay_EnemyMemberData;
class RandomSource;
class SceneObject;
struct AbnormalState;
struct BattleCharaData;
struct ActiveSkill;

// The effects that states carry, by the id of their row in the state-effect table.
enum class EAbnormalStateEffect {
    eSTATE_ACTION_BAN = 1001,
    eSTATE_SKILL_BAN = 1003,
    eSTATE_HP_BAN = 1004,
    eDEF_HALF = 1005,
    eSTATE_RES_HALF = 1006,
    eSTATE_SLIPDAMAGE_POISON = 1021,
    eSTATE_SLIPDAMAGE_BURN = 1031,
    eSTATE_HEALDAMAGE_FROZEN = 1041,
};

class MultiPlay_BattleMemberData : public PhotonView_SyncData {
public:
    static constexpr int kPartyTeam = 0;
    static constexpr int kEnemyTeam = 1;

    MultiPlay_BattleMemberData() = default;
    explicit MultiPlay_BattleMemberData(const std::string& json) { UpdateFromJson(json); }
    MultiPlay_BattleMemberData(int team, int id, int index) { Init(team, id, index); }
    explicit MultiPlay_BattleMemberData(int uniqueID);
    void Init(int team, int id, int index);

    // --- Identity
    int Team() const { return GetInt("TM"); }
    void SetTeam(int value) { SetData("TM", value); }
    int ID() const { return GetInt("ID"); }
    void SetID(int value) { SetData("ID", value); }
    int Index() const { return GetInt("IX"); }
    void SetIndex(int value) { SetData("IX", value); }
    int UniqueID() const { return (ID() << 8) | (Team() << 16) | Index(); }
    bool IsChara() const { return Team() == kPartyTeam; }
    bool IsEnemy() const { return Team() == kEnemyTeam; }
    bool IsActive() const { return HP() > 0; }
    // Standing: alive and not petrified; only standing members act and are aimed at.
    bool IsStanding() const;
    bool IsOwner() const;
    bool IsLeader() const;
    bool IsHero() const;
    bool IsBoss() const;

    // --- Turn bookkeeping
    bool IsBurst() const { return GetBool("BU"); }
    void SetIsBurst(bool value) { SetData("BU", value); }
    float ActionTime() const { return GetFloat("AT"); }
    void SetActionTime(float value);
    int ItemUseCount() const { return GetInt("IC"); }
    float ActionTurn() const { return GetFloat("ATU"); }
    void SetActionTurn(float value);
    float NonActionTurn() const { return GetFloat("NA"); }
    void SetNonActionTurn(float value);
    bool Endured() const { return GetBool("ED"); }
    void SetEndured(bool value) { SetData("ED", value); }
    int GetCoolTime(int slot) const { return GetInt("CL" + std::to_string(slot)); }
    void SetCoolTime(int slot, int value);

    // --- Links, looked up on every access
    Ref<MultiPlay_CharaData> CharaData() const;
    Ref<MultiPlay_CharaMemberData> CharaMemberData() const;
    Ref<MultiPlay_EnemyMemberData> EnemyMemberData() const;
    List<Ref<ActiveSkill>> ActiveSkillList() const;
    List<Ref<ActiveSkill>> PassiveSkillList() const;

    // --- Values of the combatant's own record
    int HP() const;
    void SetHP(int value);
    int HPMax() const;
    int HPBefore() const;
    void SetHPBefore(int value);
    float HPRate() const { return static_cast<float>(HP()) / static_cast<float>(HPMax()); }
    float HPRateBefore() const { return static_cast<float>(HPBefore()) / static_cast<float>(HPMax()); }
    bool IsNearDeath() const { return HP() >= 1 && HPRate() <= 0.25f; }
    float SP0() const { return GetSP(0); }
    float SP1() const { return GetSP(1); }
    float GetSP(int index) const;
    void SetSP(int index, int sp);
    void SetSPFloat(int index, float sp);
    int AtkOrigin() const;
    int MagicAtkOrigin() const;
    int Dex() const;
    int Eva() const;
    int Critical() const;
    int SkillAddition() const;
    float ActionSpeed() const;
    Text Name() const;
    int WeaponKind() const;
    int Level() const;
    int ElementValue(int elementID) const;
    int GetWeakElement() const;
    bool IsItemAble() const;
    // The party member's stored attack, which turn growth rewrites; enemies ignore it.
    void SetAtk(int value);
    void SetMagicAtk(int value);

    // Stats with the member's passive bonuses.
    int Atk() const;
    int MagicAtk() const;
    int Def() const;
    int MagicDef() const;
    float GetRate(EBattleEffectTarget target) const;
    int GetValue(EBattleEffectTarget target) const;

    bool IsPhysicalAttack() const;
    bool IsCloseRangeAttack() const;
    float ActionWait() const { return ActionTime() / ActionSpeed(); }
    // Whether the slot's skill may be used: a full gauge and no ban.
    bool IsUseSkill(int skillListID);

    // --- States: "SL" + id holds the turns left, 0 when the state is absent.
    int GetState(int id) const { return GetInt("SL" + std::to_string(id)); }
    bool IsState(int id) const { return GetState(id) != 0; }
    // Id 999 sets every ailment.
    void SetState(int id, int value);
    // Adds the state by the rules of immunity, resistance and stronger and weaker states.
    bool SetState(int id, RandomSource& random);
    const List<Ref<AbnormalState>>& GetStateList();
    // The cache of the last GetStateList, without refreshing it.
    const List<Ref<AbnormalState>>& StateList() const { return m_StateList; }
    float GetStateEffect(EAbnormalStateEffect effect);
    bool IsStrongState(const AbnormalState& row) const;
    bool IsWeakState(const AbnormalState& row) const;
    bool StateResistance(EBattleEffectTrigger trigger) const;

    // --- Presentation
    Vec3 HitPosition();
    float EffectSize() const;
    // Set by the battle stage once the combatant's model stands.
    bool IsInit = false;
    Handle<SceneObject> BattleObject;
    // What the stage shows of it: the life and skill gauges as they stand on screen.
    Ref<::BattleCharaData> BattleCharaData;

private:
    bool PassiveHolds(EBattleEffectTrigger trigger) const;

    // The party member found last and what finding it read: it stands while no record's other values changed and the
    // player's list holds the same records (PhotonView_SyncData::Changes counts the member indices too).
    struct CharaLookup {
        int64_t changes = -1;
        int id = 0;
        const void* player = nullptr;
        std::vector<const void*> members;
        Ref<MultiPlay_CharaMemberData> found;
    };
    static bool HoldsTheSame(const MultiPlay_CharaData& player, const std::vector<const void*>& members);

    mutable CharaLookup m_charaLookup;
    List<Ref<AbnormalState>> m_StateList = List<Ref<AbnormalState>>::Empty();
    Vec3 m_HitPos{};
};
