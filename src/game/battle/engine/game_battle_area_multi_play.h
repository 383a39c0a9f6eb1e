// Game_BattleArea_MultiPlay: the stage on which every client of a battle shows it. It never computes a turn: it
// reports each turn it has played, waits for the room's master to write the next one into the battle record, and
// plays that turn's battle-log script line by line through cinemas.
#pragma once

#include <set>
#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/hud/game_ui_over_head_icon.h"

class BattleContinue;
class CinemaManager;
class Game_Chara_BA_Base;
class Game_UI_BA_Manager;
struct BattleFinish;
struct BattleUseSkill;
struct InventoryList;
class MultiPlay_BattleCharaData;
class MultiPlay_BattleData;
class MultiPlay_BattleMemberData;

class Game_BattleArea_MultiPlay : public Game_BattleArea_Base {
public:
    // Empty outside a battle.
    static Handle<Game_BattleArea_MultiPlay> GetInst();

    // The battle's cinema bundles are loaded; asking starts their load.
    bool IsLoadCinemaAssets();
    // The combatant's body, if there is such a combatant.
    Handle<SceneObject> CharaModel(int charaID) const;
    Handle<SceneObject> EnemyModel(int index) const;
    // Shows (drawFlag) or hides a scenario's emoticon over the combatant, at its life gauge's anchor.
    void CharaAdvIcon(int charaID, bool drawFlag, ADV::EEmoticon emote, Game_UI_OverHeadIcon::eParent parent) const;
    void EnemyAdvIcon(int index, bool drawFlag, ADV::EEmoticon emote, Game_UI_OverHeadIcon::eParent parent) const;

    // The battle that the stage shows; null before it is set up.
    Ref<MultiPlay_BattleData> BattleData() const { return m_battleData; }
    void SetBattleData(Ref<MultiPlay_BattleData> battle) { m_battleData = std::move(battle); }
    // Hides and shows the stage's objects.
    void DisplayOff();
    void DisplayOn();
    // Idle at once, or after the current motion.
    void BattleMemberSetIdle(Ref<MultiPlay_BattleMemberData> member, bool bQueued);
    void SkillStart(Ref<MultiPlay_BattleMemberData> member);
    // Where the stage places that member.
    Vec3 GetBattlePosition(Ref<MultiPlay_BattleMemberData> member) const;
    // Which way it faces there: an enemy back towards the party, a party member towards the enemies' front place, so
    // that each member of the formation, which stands aslant to them, looks at them.
    Vec3 GetBattleEuler(Ref<MultiPlay_BattleMemberData> member) const;
    // The party's formation points.
    List<Vec3> PositionListPlayer() const;
    // Some enemy of the battle is large.
    bool IsLargeBattle() const;
    // The party stands in three lines, one a party, rather than in the formation's one or two.
    bool IsInLines() const;
    // The character's own victory cinema when its bundle is loaded, else the default one.
    static std::string VictoryCinemaName(int charaID);
    static constexpr const char* kDefaultVictoryCinema = "Victory_0001";
    static constexpr float kVictoryFov = 18.0f;

    // --- Set-up and the step machine
    void Battle_Initialize() override;
    void Battle_Update() override;
    void MoverUpdate_Normal() override;
    // Makes a combatant's object and gives it a formation slot.
    void SetCharacterObj() override;
    static bool ComesWithItsJoin(const MultiPlay_BattleMemberData& member);
    bool StandsFromTheStart(const MultiPlay_BattleMemberData& member) const;
    void CreateMembersBroughtInMeanwhile();
    void CreateMember(Ref<MultiPlay_BattleMemberData> data, bool isJoin);
    Routine MakeCharaObject(Ref<MultiPlay_BattleMemberData> data, Handle<Game_Chara_BA_Base> model);
    int SearchFreeIndex(Ref<MultiPlay_BattleMemberData> member, bool isJoin) const;
    void RemoveMemberIndex(int index);
    void PlayBGM();

    // --- Playing a turn
    Routine PlayBattleLog(std::string script);
    bool IsBattleLog() const { return m_isBattleLog; }
    // Puts the stage back after a cinema.
    void CinemaFinish();
    void CommandJoinMember0(int uniqueID);
    // `announced` holds the players of the join's line already named.
    void CommandJoinMember1(int uniqueID, std::set<int>& announced);
    bool CommandJoinEnemy0();
    void CommandJoinEnemy1(int uniqueID);
    void CommandJoinNPC0(int uniqueID);
    void CommandJoinNPC1(int uniqueID, int value);

    // --- Combatants during the battle
    void BattleMemberSteal(Ref<MultiPlay_BattleMemberData> action, Ref<MultiPlay_BattleMemberData> target);
    void BattleMemberDead(Ref<MultiPlay_BattleMemberData> target);
    Routine EnemyDead(Ref<MultiPlay_BattleMemberData> target);
    // Adds to the local player's kills each enemy that has fallen since the stage came in without its fall played here.
    void CountUnplayedFalls(MultiPlay_BattleCharaData& chara) const;
    // The local player's skills of this battle, and its longest chain over consecutive turns.
    int GetMySkillCount() const;
    int GetMySkillChainCount() const;
    // Marks an advent battle and finds its ranking; the opening waits for it.
    Routine GetRankingCoroutine();

    // The owner's decision after a wipe-out, and a guest who leaves the wiped-out battle.
    void Continue(bool flag, int df);
    void WithdrawalJoin(int charaID);

    // The finish, escape and continue exchanges with the game server.
    Routine ReqBattleFinish();
    void FinishTutorialBattle(int num);
    Routine SkillLesson();
    bool SkillButtonHook(bool clicked);
    // Waits while a tutorial runs, pressing the skill lesson's button for the player once its step is up.
    Routine WaitTutorial();
    Routine ReqBattleEscape();
    Routine ContinueScene();
    // Without its room nobody computes the battle's next turn: the local player leaves it where it waits for one, by
    // an escape that closes it on the game server. True while that escape is under way.
    bool LeaveLostRoom();
    Routine EscapeLostRoom();
    // A guest whose members are still on their way in when the battle ends never fought it: it gives its place back,
    // as a join to a battle already over is given back, sees no result and is told in the field that the battle is
    // over.
    bool IsLateJoin() const;
    Routine GiveBackLateJoin();

    // What the game server gave for a victory, for the result screen; never null after a finish.
    Ref<BattleFinish> m_resultInfo;
    Ref<InventoryList> m_getInventoryInfo;
    List<Ref<BattleUseSkill>> m_useSkillList = List<Ref<BattleUseSkill>>::Empty();
    // The result is one of the practice wood's canned ones.
    bool m_isPracticeResult = false;

    // The cinema that lines address, and the cinemas started and not ended yet.
    Handle<CinemaManager> m_cinema;
    int m_cinemaCount = 0;
    bool m_isContinue = false;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    Ref<MultiPlay_BattleMemberData> CharaMember(int charaID) const;
    Ref<MultiPlay_BattleMemberData> EnemyMember(int index) const;
    void Step_FirstInit();
    void Step_BattleInit();
    void Step_BattleSync();
    void Step_BattleWait();
    void Step_CinemaWait();
    void Step_ResultInit();
    void Step_ResultWait();
    void OpenResult();
    void Step_LastInit();
    void Step_LastWait();
    // The party member whose victory the cinema shows; null when none qualifies.
    Ref<MultiPlay_BattleMemberData> VictoryHero() const;
    void PlayVictory(const Ref<MultiPlay_BattleMemberData>& hero);
    void PlayStartVoice();
    void ResetCinemaCamera();
    void ApplyStartPassives();
    void Prologue();
    Handle<BattleContinue> MakeContinue();
    void RefreshShown(const Ref<MultiPlay_BattleMemberData>& member, int slot) const;
    std::string ShownName(const Ref<MultiPlay_BattleMemberData>& member) const;
    void SetUpItems(Game_UI_BA_Manager& hud);
    void SetUpItemLists(Game_UI_BA_Manager& hud);
    static void ShowItemPanel(const Game_UI_BA_Manager& hud);
    Handle<SceneObject> MakeGauge(const Ref<MultiPlay_BattleMemberData>& data);
    void MakeEnemyBody(Handle<SceneObject> root, Ref<MultiPlay_BattleMemberData> data);
    void OnEnemyMade(Ref<MultiPlay_BattleMemberData> member, Handle<SceneObject> model);
    void OnCinemaEnd(Handle<CinemaManager> cinema);

    Ref<MultiPlay_BattleData> m_battleData;
    Handle<BattleContinue> m_continue;
    // Chests and lasting effects that cinemas hide and show again.
    List<Handle<SceneObject>> m_objectList = List<Handle<SceneObject>>::Empty();
    OrderedMap<int, Ref<MultiPlay_BattleMemberData>> m_charaPosList;
    OrderedMap<int, Ref<MultiPlay_BattleMemberData>> m_enemyPosList;
    bool m_isBattleLog = false;
    int m_localBattleTurn = 0;
    float m_turnWaitTime = 0;
    // The local player's own escape is carried out once, whichever line names it.
    bool m_isEscaped = false;
    bool m_isLeavingLostRoom = false;
    bool m_gettingRanking = false;
    float m_modelWaitTime = 0;
};
