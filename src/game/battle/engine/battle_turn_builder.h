// BattleTurnBuilder: the battle engine of the room's master client. It builds each turn of a battle as a battle-log
// script and applies the turn to the battle's synced records: who acts, the damage, healing and states it deals, the
// reserved skills and items, the end of the battle. Everything it draws comes from the random source it is given, and
// it works in single precision in a fixed order, so the same battle, source and inputs give the same text on any
// client that becomes master.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/format.h"
#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "game/battle/engine/battle_kinds.h"

class MultiPlay_BattleData;
class MultiPlay_BattleMemberData;
class MultiPlay_InventoryInfo;
struct AbnormalState;
struct ActiveSkill;
struct ActiveSkillBase;

class BattleTurnBuilder {
public:
    using Member = Ref<MultiPlay_BattleMemberData>;
    using Members = List<Member>;
    using Skills = List<Ref<ActiveSkill>>;

    // What an "@CinemaInit" line may say of the action that follows.
    enum class eActionKind {
        NoAction = 0,
        JoinMember,
        Victory,
        GameOver,
        Escape,
        EscapeGuest,
        NormalAttack,
        SkillAttack,
        Item,
        InterruptItem,
        Incapacitated,
        Adventure
    };

    // Each turn draws from a source seeded by `seed`, the battle and the turn's number, so that a client that becomes
    // master in the middle of a battle builds the same turn the old master would have built.
    explicit BattleTurnBuilder(uint64_t seed) : m_seed(seed), m_random(seed) {}

    // The master's share of a frame for one battle whose participants have all played the current turn: raises the
    // turn counter and writes the next turn's log into the record.
    void BuildNextTurn(const Ref<MultiPlay_BattleData>& battle);
    // The source that the next draws come from; BuildNextTurn reseeds it.
    RandomSource& Random() { return m_random; }

    // --- Turn driver
    const std::string& GetBattleLog(const Ref<MultiPlay_BattleData>& battleData);
    const std::string& GetBattleLogInterruptSkill(const Ref<MultiPlay_BattleData>& battleData);
    const std::string& GetBattleLogInterruptItem(const Ref<MultiPlay_BattleData>& battleData);

    // --- Prologue builders: each writes the whole turn and reports true, or writes nothing.
    bool BattleLog_ADV_1();
    bool BattleLog_JoinMember();
    bool BattleLog_Result(bool end);
    bool BattleLog_GameOver();
    bool BattleLog_Escape();
    bool BattleLog_StartSkill();
    void BattleLog_AdventResult(bool isVictory);

    // --- Turn phases
    void StartTurn(const Member& actor);
    void StrategyUpdate();
    void EffectCinemaFirstHalf(const Member& actor);
    bool BattleLog_ADV(const Member& actor);
    void EndTurn(const Member& actor);
    void EffectCinemaSecondHalf(const Member& actor);

    // --- Actions
    bool SkillAttack(Member actor);
    bool ItemUse(const Member& actor);
    void NormalAttackLog(const Member& actionMember, const Member& targetMember);
    void NormalAttackResultLog(const Member& actionMember, const Member& targetMember, int index, bool isPursuit);
    void CounterLog(const Member& actionMember, const Member& targetMember, const Members& targetList);
    void ReflectLog(const Member& actionMember, const Member& targetMember, int damage);
    void SleepUpdate(const Member& member);
    void SkillAttackLog(const Member& actionMember, const Ref<ActiveSkill>& skillData, int num, bool isReserve);
    void ItemUseLog(const Member& actionMember, const Ref<MultiPlay_InventoryInfo>& useItem, bool interrupt, bool wdraw,
                    bool shinshiki);
    bool InterruptSkillAttack(const Member& actionMember);
    bool InterruptItemUse(const Member& actionMember);

    // --- Log registers
    void AddActionMember(int idx, const MultiPlay_BattleMemberData& member);
    void AddTargetMember(int idx, const MultiPlay_BattleMemberData& member, int damage = 0, bool isCritical = false);
    void AddCoverMember(int idx, const MultiPlay_BattleMemberData& member, int damage = 0, bool isCritical = false);
    void AddResultDamage(int idx, int damage, int result, int hpabsorb);
    void AddResultRevive(int idx, bool revive);
    static Ref<ActiveSkill> ParentCharaSkill(const MultiPlay_BattleMemberData& member, const ActiveSkillBase& skill);

    // --- States over turns
    void AbnormalStateLog(const Member& actionMember, const Member& targetMember, const ActiveSkillBase& skill,
                          bool isPursmit);
    void StateAddMemberRegister(int state, const Member& member);
    void plusState(int state, const Member& member);
    void StateUpdateAdd();
    void StateUpdate(const Member& member);
    void RegeneLog(const Member& actionMember);
    void ReactLog(const Member& member, const ActiveSkill& skill);
    int ElementRecoveryCheack(const Member& actionMember, const ActiveSkillBase& skill, int damage,
                              const Ref<ActiveSkill>& activeSkill);
    static bool ParamChangeCheck(const MultiPlay_BattleMemberData& member, const ActiveSkillBase& skill,
                                 EBattleEffectKind kind, EBattleEffectTarget target);

    // --- Amounts
    int DamageCalculateNormalAttack(const Member& actionMember, const Member& targetMember, bool isCritical,
                                    bool isCover);
    int DamageCalculateSkill(const Member& actionMember, const Member& targetMember, const ActiveSkill& skill);
    int DamageCalculateItem(const Member& actionMember, const Member& targetMember, const Skills& item, int category,
                            bool wdraw);
    static int AttackElement(const MultiPlay_BattleMemberData& actionMember, const Skills* item);
    static int GetElementAdj(MultiPlay_BattleMemberData& member, int elementID);
    bool CriticalCheack(const Member& member);
    void setSP(const Member& member, bool isAttack);
    static void ReduceHP(MultiPlay_BattleMemberData& target, int damage);

    // --- State and passive modifiers
    static float GetStateRate(EAbnormalStateTarget target, MultiPlay_BattleMemberData& member);
    static int GetStateAdd(EAbnormalStateTarget target, const List<Ref<AbnormalState>>& list);
    static float ParamChange(const MultiPlay_BattleMemberData& member, EBattleEffectKind kind,
                             EBattleEffectTarget target);

    // --- Attack and defence passives
    float AttackPassiveSkill(const Member& actionMember, const Member& targetMember, int elementID, bool isCritical,
                             bool isSkill, bool recovery);
    float AttackPassiveSkill(const Member& actionMember, const Member& targetMember, int elementID, const Skills& item,
                             int category, bool wdraw);
    float RecoverPassiveSkill(const Member& actionMember);
    float AttackPassiveSkillBase(const Member& actionMember, const Skills& item);
    void AttackPassiveSkillStatus(const Member& actionMember);
    float DefensePassiveSkill(const Member& actionMember, const Member& targetMember, int elementID,
                              EBattleAttribute attribute, bool isCover, bool isItem);
    bool InvalidJudge(const Member& targetMember, bool isPhysics) const;
    int EndureJudge(const Member& targetMember, int damage);

    // The turn's text; emptied by each entry point.
    const std::string& BattleLog() const { return m_battleLog; }
    void SetBattleData(const Ref<MultiPlay_BattleData>& battle) { m_battleData = battle; }

private:
    struct AddEffectState {
        int state = 0;
        Members memberList = Members::Empty();
    };

    void BeginLog(const Ref<MultiPlay_BattleData>& battleData, bool resetChain, bool takeItemNum);
    bool RunPrologue();
    void Append(std::string_view text) { m_battleLog += text; }
    template <class... Args>
    void Write(std::string_view pattern, const Args&... args) {
        m_battleLog += Format::Composite(pattern, args...);
    }
    void RemovePassiveReserve();
    bool AttackPassiveSkillCheck(const Member& actionMember, const Member& targetMember, int elementID, bool isCritical,
                                 bool isSkill, const ActiveSkillBase& skill);
    float AttackPassiveSkillShare(const Member& actionMember, const Member& targetMember, int elementID,
                                  const List<Ref<ActiveSkillBase>>& item, float rate, bool isSkill, bool recovery);
    bool AttackPassiveSkillShareCheck(const Member& actionMember, const Member& targetMember, bool isSkill,
                                      const ActiveSkillBase& skill) const;
    bool AttackPassiveSkillItemCheck(const Member& actionMember, const Member& targetMember, int category,
                                     const ActiveSkillBase& skill) const;
    bool AttackPassiveSkillItemAttackerCheck(const Member& actionMember, const Member& targetMember, int category,
                                             const ActiveSkillBase& skill, bool isWdraw);
    float DefensePassiveSkillCheck(const Member& actionMember, const Member& targetMember, int elementID,
                                   EBattleAttribute attribute, float rate, bool isCover, bool isItem,
                                   const ActiveSkillBase& skill);
    bool Chance(float value);
    void CopyStatesToRecord(const Member& member);
    Members PartyMembersOf(int charaID) const;
    Member PickItemUser(int charaID) const;
    void ChangeZone(int zoneID);

    uint64_t m_seed;
    RandomSource m_random;
    Ref<MultiPlay_BattleData> m_battleData;
    std::string m_battleLog;
    std::string m_strategyBattleLog;
    std::string m_effectBattleLog;
    List<bool> m_wakeList = List<bool>::Empty();
    List<AddEffectState> m_stateAddMemberList = List<AddEffectState>::Empty();
    List<int> m_joinMemberList = List<int>::Empty();
    List<int> m_passiveSkillMemberList = List<int>::Empty();
    OrderedMap<int, Skills> m_passiveSkillDic;
    Member m_actionMemberBefore;
    bool m_isCoverFlag = false, m_isCritical = false, m_isAbsorbFlag = false, m_isHPRegeneFlag = false,
         m_isSPRegeneFlag = false, m_isBuffDeleteFlag = false;
    List<int> m_isQuickFlagList = List<int>::Empty();
    List<int> m_isAddStateList = List<int>::Empty();
    std::optional<bool> CriticalFlag;
    bool m_wakeFlag = false;
    int m_reflectDamage = 0;
    // Reactive grants may chain; this bounds how deep one gain can go.
    int m_plusStateDepth = 0;
};
