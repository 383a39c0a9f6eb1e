// MultiPlay_BattleData: the synced record of one battle. Every client of the room keeps a copy under the chara id of
// the player who started the battle; the room's master writes each turn's log into it. It answers who acts next,
// whether the next turn may be built, how the battle stands, and whom an action aims at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/battle/engine/battle_kinds.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_BattleCharaData;
class MultiPlay_BattleMemberData;
class MultiPlay_CharaData;
class MultiPlay_EnemyData;
class MultiPlay_EnemyMemberData;
class AssetLoader;
class SceneObject;
class Sound_Loop;
class RandomSource;
struct AIItemInfo;
struct AdventBattleScore;
struct ActiveSkill;
struct ManualItemInfo;

class MultiPlay_BattleData : public PhotonView_SyncData {
public:
    using Member = Ref<MultiPlay_BattleMemberData>;
    using Members = List<Member>;

    // A skill a player reserved for one of its members.
    struct InterruptSkill {
        int skillNO = 0;
        int member = 0;  // the member's UniqueID
        int turn = 0;
        bool cancel = false;
    };
    // An item a player reserved.
    struct InterruptItem {
        int chara = 0;
        int itemNO = 0;
        int df = 0;
        int turn = 0;
        bool cancel = false;
    };
    // One future action in the acting order.
    struct MultiPlay_BattleActionTurnData {
        Member BattleMember;
        float ActionWait = 0;
    };

    explicit MultiPlay_BattleData(int index);
    explicit MultiPlay_BattleData(const ValueMap& obj);

    // --- Synced keys
    int BattleLogTurn() const { return GetInt("BLT"); }
    void SetBattleLogTurn(int value) { SetData("BLT", value); }
    int Index() const { return GetInt("IDX"); }
    void SetIndex(int value) { SetData("IDX", value); }
    bool IsLocal() const { return GetBool("IL"); }
    void SetIsLocal(bool value) { SetData("IL", value); }
    int64_t EnemyID() const { return GetLong("EI"); }
    void SetEnemyID(int64_t value) { SetData("EI", value); }
    int EnemyNO() const { return GetInt("ENO"); }
    void SetEnemyNO(int value) { SetData("ENO", value); }
    int SkillChainCount() const { return GetInt("SCC"); }
    void SetSkillChainCount(int value) { SetData("SCC", value); }
    int SkillCount() const { return GetInt("SC"); }
    void SetSkillCount(int value) { SetData("SC", value); }
    int ItemCount() const { return GetInt("IC"); }
    void SetItemCount(int value) { SetData("IC", value); }
    int InterruptItemNum() const { return GetInt("IIN"); }
    void SetInterruptItemNum(int value) { SetData("IIN", value); }
    bool IsStrike() const { return GetBool("IST"); }
    void SetIsStrike(bool value) { SetData("IST", value); }
    std::string BattleLogData() const { return GetString("BLD"); }
    void SetBattleLogData(std::string value) { SetData("BLD", std::move(value)); }
    bool IsFinish() const { return GetBool("IF"); }
    void SetIsFinish(bool value) { SetData("IF", value); }
    bool IsBoss() const { return GetBool("IB"); }
    void SetIsBoss(bool value) { SetData("IB", value); }
    int ContinueLeft() const { return GetInt("COL"); }
    void SetContinueLeft(int value) { SetData("COL", value); }
    // The master holds the next turn for a friend on its way in: the wait is meant, and no fault of the link.
    bool IsFriendWait() const { return GetBool("FW"); }
    void SetIsFriendWait(bool value) { SetData("FW", value); }
    bool IsEscapeOrJoin() const { return GetBool("IEJ"); }
    void SetIsEscapeOrJoin(bool value) { SetData("IEJ", value); }
    int LastAttackID() const { return GetInt("LAI"); }
    void SetLastAttackID(int value) { SetData("LAI", value); }
    int MasterClientID() const { return GetInt("MAS"); }
    void SetMasterClientID(int value) { SetData("MAS", value); }
    bool StartSkillFlag() const { return GetBool("SSF"); }
    void SetStartSkillFlag(bool value) { SetData("SSF", value); }
    int Zone() const { return GetInt("ZNE"); }
    void SetZone(int value) { SetData("ZNE", value); }
    int AdventBattleTurn() const { return GetInt("ABT"); }
    void SetAdventBattleTurn(int value) { SetData("ABT", value); }
    bool IsResultNow() const { return GetBool("IRN"); }
    void SetIsResultNow(bool value) { SetData("IRN", value); }
    std::string GetEscapeLog(int index) const { return GetString("BLE" + std::to_string(index)); }
    void SetEscapeLog(int index, std::string log) { SetData("BLE" + std::to_string(index), std::move(log)); }
    bool GetLoaded(int index) const { return GetBool("IL" + std::to_string(index)); }
    void SetLoaded(int index, bool value) { SetData("IL" + std::to_string(index), value); }
    // The seed that every master of this battle draws its turns from.
    int64_t RandomSeed() const { return GetLong("RS"); }
    void SetRandomSeed(int64_t value) { SetData("RS", value); }

    // --- Loading: every present participant's client has its side of the battle ready
    bool IsLoaded();
    // Per frame on every client: drops the flags when a new master takes charge, and sets the local one once the
    // local models and voices are ready.
    void UpdateLoad();
    // As someone joins: the flags that the others take from this client are dropped, for everyone to confirm again.
    // The room's master and the battle's owner write the whole record, any other participant only its own flag.
    void ClearLoaded();
    // The master's direction bundles; asking starts their load, and a load that has ended is asked again.
    bool IsCinemaLoaded();
    // The direction bundles that the turns may play and that are not loaded yet. Worked out again only when a record,
    // the records' places, the bundles or the master tables have changed since the last time.
    List<std::string> MissingCinemaPaths(bool forStage) const;
    // Which record stands under which key, in every list that the battle's members are read through: the battle's
    // members (without a battle, none), the players with their parties, and the battles with their enemies. What is
    // worked out from records holds while these places and `PhotonView_SyncData::Changes()` stay as they were.
    static void RecordPlaces(const MultiPlay_BattleData* battle, std::vector<intptr_t>& places);
    // The automatic items (DF) and the party items (DFM) of a participant, slot by slot up to the first empty one.
    void SetItemDF(int index, const List<Ref<AIItemInfo>>& list);
    List<int> GetItemDF(int index) const;
    void SetManualItemDF(int index, const List<Ref<ManualItemInfo>>& list);
    List<int> GetManualItemDF(int index) const;

    // --- Nested lists, walked in the order their entries were added
    OrderedMap<int, Ref<MultiPlay_BattleCharaData>> CharaList;
    OrderedMap<int, Member> MemberList;
    OrderedMap<int, Ref<MultiPlay_EnemyMemberData>> EnemyMemberList;
    void AddMember(Member member);

    // --- Local state, never exported
    // This client has accepted to join it; the notice that it cannot be joined was shown.
    bool IsJoined = false;
    bool IsCreatePopup = false;
    // How long the master has held the battle's turns for each friend that stands near it, for each on its way in, for
    // each beside its dust, for each that reads the offer to join it and for each whose join is on its way; which way
    // each friend near it heads (towards the battle 1, away -1, neither yet 0), and how far from the battle it stood
    // where it last set out or, since, came nearest on its way in or went furthest on its way off.
    OrderedMap<int, float> FriendWaitTime;
    OrderedMap<int, float> FriendWalkTime;
    OrderedMap<int, float> FriendBesideTime;
    OrderedMap<int, float> FriendAskedTime;
    OrderedMap<int, float> FriendJoinTime;
    OrderedMap<int, int> FriendHeading;
    OrderedMap<int, float> FriendTurnDistance;
    // When this client first saw the battle over, on the unscaled clock; negative until then.
    float EndSeenTime = -1;
    // The battle has ended within `seconds` and its owner's victory still shows: a friend who comes up now came for it.
    bool IsJustWon(float seconds) const;
    OrderedMap<int, InterruptSkill> InterruptSkillList;
    OrderedMap<int, InterruptItem> InterruptItemList;
    List<int> StartSkillList = List<int>::Empty();
    // Per-action display flags of the passives that took effect.
    bool m_isTargetAbnormalStateFlag = false, m_isRecoverUpFlag = false, m_isAttackItemFlag = false,
         m_isRecoverItemFlag = false, m_isLevelAttackFlag = false, m_isLevelItemAttackFlag = false,
         m_isLevelDamagedFlag = false, m_isDesignUpFlag = false, m_isTurnPhysicalAttackUpFlag = false,
         m_isTurnMagicAttackUpFlag = false, m_isChainSkillFlag = false, m_isSkillFlag = false;
    void ClearActionFlags();

    // --- Sync
    ValueMap ToDictionary(bool isUpdate) override;
    void UpdateFromDictionary(const ValueMap& obj) override;
    bool IsUpdateSyncData() const override;
    int GetUpdateCount() const override;
    void ClearUpdateSyncData() override;

    // The battle speed-up: the owner's own setting, which the others read from "TS". Only the owner sets it.
    bool IsTimeScale() const;
    void SetIsTimeScale(bool value);

    // --- Participants
    bool IsOwner() const;
    Ref<MultiPlay_CharaData> OwnerCharaData() const;
    // Where the battle is fought: where its owner stands.
    Vec3 GetBattlePosition() const;
    // The field enemy that the battle was started on, from the local or the shared list; null when it is gone.
    Ref<MultiPlay_EnemyData> EnemyData() const;
    Ref<MultiPlay_BattleCharaData> GetBattleCharaDataFromID(int id) const;
    // Some participant is present and has not escaped.
    bool IsChara() const;
    bool IsActive() const { return !IsFinish() && IsChara(); }

    // --- Turn order and lookups
    // The combatants still in the fight: all but the members of a guest who has escaped.
    Members FightingMembers() const;
    const List<MultiPlay_BattleActionTurnData>& GetBattleActionTurnMemberList(bool iconUpdate);
    Member GetNextActionMemberData();
    bool IsNextTurn() const;
    bool IsResult() const;
    bool IsGameOver() const;
    Member GetMemberData(int team, int id, int index) const;
    Member GetMemberDataFromUniqueID(int id) const;
    Member GetMemberDataFromBurst() const;
    int GetBattleLogTurn(int playerID) const;
    // The normal-attack target; null when there is none.
    Members GetMemberListFromTeam(const Member& actionMember, RandomSource& random);

    // --- Target selection. Null: nothing to act on.
    Members GetTargetListSkill(const Member& actionMember, const Ref<ActiveSkill>& skillData, bool decide,
                               RandomSource& random);
    Members GetTargetListItem(const Member& actionMember, const List<Ref<ActiveSkill>>& effectList, bool decide,
                              RandomSource& random);
    Members GetTargetListAttack(const Member& actionMember, EBattleTargetAreaDefine area, RandomSource& random);
    Members GetTargetListRecoverHP(const Member& actionMember, EBattleTargetAreaDefine area, bool decide);
    Members GetTargetListRecoverSP(const Member& actionMember, EBattleTargetAreaDefine area, bool decide);
    Members GetTargetListRecoverState(const Member& actionMember, EBattleTargetAreaDefine area,
                                      const List<Ref<ActiveSkill>>& effectList, bool decide);
    Members GetTargetListBuff(const Member& actionMember, EBattleTargetAreaDefine area,
                              const List<Ref<ActiveSkill>>& effectList, bool decide);
    Members GetTargetListDebuff(const Member& actionMember, EBattleTargetAreaDefine area,
                                const List<Ref<ActiveSkill>>& effectList, RandomSource& random);
    Members GetTargetListRevive(const Member& actionMember, EBattleTargetAreaDefine area, bool decide);
    Members GetTargetListBuffDelete(const Member& actionMember, EBattleTargetAreaDefine area, bool decide);
    Members GetTargetMemberHate(const Members& list, RandomSource& random);

    // --- Advent battles: score counters by EBattleScoreKind
    bool IsAdventBattle = false;
    bool IsAdventBattleStop = false;
    bool IsAdventBattleGiveup = false;
    int AdventRankingID = 0;
    int AdventEnemyDF = 0;
    List<int> AdventSelectMemberList = List<int>::Empty();
    // The counters travel with the record ("ABS" + kind), since the master raises most of them while it builds the
    // turns and the owner's client reports the total.
    int AdventBattleCounter(EBattleScoreKind kind) const {
        return GetInt("ABS" + std::to_string(static_cast<int>(kind)));
    }
    // The ranking that the owner's stage fetched travels with the record too: the room's master may be a friend who
    // stands outside the battle, with no stage to mark it, and counts its turns all the same.
    int AdventRankingOfOwner() const { return GetInt("ARI"); }
    void SetAdventRankingOfOwner(int value) { SetData("ARI", value); }
    void AdventBattleInit();
    void AdventBattleSelectChara();
    void AdventBattleAddTurn();
    void AdventBattleAddDamage(const MultiPlay_BattleMemberData& actionMember,
                               const MultiPlay_BattleMemberData& targetMember, int damage);
    void AdventBattleOneDamage(const MultiPlay_BattleMemberData& actionMember,
                               const MultiPlay_BattleMemberData& targetMember, int damage);
    void AdventBattleCritical(const MultiPlay_BattleMemberData& actionMember, bool isCritical);
    void AdventBattleWeak(const MultiPlay_BattleMemberData& actionMember, int eleDef);
    void AdventBattleUseItem(const MultiPlay_BattleMemberData& actionMember);
    void AdventBattleSkillChain(const MultiPlay_BattleMemberData& actionMember);
    void AdventBattleBreak(EBattleScoreKind score);
    void AdventBattleSlip(EBattleScoreKind score, const MultiPlay_BattleMemberData& targetMember, int damage);
    void AdventBattleDeadChara(const MultiPlay_BattleMemberData& actionMember);
    void AdventBattleAllSurvival();
    void AdventBattleAnnihilation();
    // What the finish report scores, in its order: the closing counts, then the total.
    int AdventBattleFinish();
    int AdventBattleCalculate() const;
    // The texts of the result and pause screens: a rule's points, its counter, and the name of a kind.
    std::string AdventBattleScore(const ::AdventBattleScore& masterScore) const;
    std::string AdventBattleScoreNumStr(const ::AdventBattleScore& score) const;
    std::string AdventBattleScoreName(int kind) const;

    // The smoke and the fight sound that show the battle in the field to the players outside it.
    Handle<SceneObject> SmokeEffect;
    Handle<Sound_Loop> SoundEffect;

    // How long this client has waited for its own side of the battle; past a limit it goes on without what is missing.
    static constexpr float kLongestLoadWait = 30.0f;
    // A friend this near to the battle's owner, in its dust, is offered to join it.
    static constexpr float kJoinReach = 1.0f;
    // A friend within this reach of the battle's owner, on its floor, may be on its way in: the master holds the
    // battle for one who stands a while at first, as a person takes a moment to see the dust, and for one who heads
    // for the battle up to the longest wait of walking, however long it stood first. One beside the dust who steps
    // about there and has been offered nothing yet is held for a wait of its own, and one offered the battle for
    // another while it reads the offer; one who only stands beside the dust is given the moment of one who stands. A
    // friend heads one way once it has gone the approach that way from where it last turned.
    static constexpr float kFriendReach = 20.0f;
    static constexpr float kFriendApproach = 0.5f;
    static constexpr float kFriendBesideReach = 4.0f;
    static constexpr float kFriendNoticeWait = 6.0f;
    static constexpr float kLongestFriendWait = 10.0f;
    static constexpr float kFriendBesideWait = 10.0f;
    // A friend who reads the offer to join is held for this long at most: a weak enemy would otherwise fall while a
    // person reads the question, and one who then says yes finds the battle over.
    static constexpr float kLongestAnswerWait = 10.0f;
    // A friend who has said yes, and whose join is on its way, is held for this long at most, wherever it stands: the
    // offer can come after a lost claim, away from the dust.
    static constexpr float kLongestJoinWait = 30.0f;
    // For this long after a battle has ended, while its owner's victory shows, a friend's own enemy of that spot still
    // stands aside: a friend who walks up to the owner then would meet it at the owner's side.
    static constexpr float kJustWonFor = 10.0f;

private:
    // What the missing directions were last worked out from: the records' and the bundles' change counts, the master
    // tables, and which record stands under which key in the lists that are read.
    struct CinemaPathsSource {
        int64_t records = -1;
        int64_t bundles = -1;
        std::shared_ptr<void> skills, enemies;
        std::vector<intptr_t> places;
        List<std::string> missing;
    };
    List<std::string> WorkOutMissingCinemaPaths(bool forStage) const;

    Handle<AssetLoader> m_abLoader;
    float m_loadWaitTime = 0;
    // For the master (0) and the stage (1), and the places of this frame.
    mutable CinemaPathsSource m_cinemaPaths[2];
    mutable std::vector<intptr_t> m_cinemaPathPlaces;
    void AddCounter(EBattleScoreKind kind, int amount);
    void SetCounter(EBattleScoreKind kind, int value);
    // An advent battle as the counters see it: marked by this client's stage, or holding an advent enemy.
    bool IsAdventCounted() const;
    bool IsSkippedOnOwner(const MultiPlay_BattleMemberData& member) const;

    List<MultiPlay_BattleActionTurnData> m_ActionTurnList = List<MultiPlay_BattleActionTurnData>::Empty();
};
