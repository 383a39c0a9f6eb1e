// The battle HUD: its root, the damage numbers, the members' life gauges, the skill gauges and the tactics.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class MultiPlay_BattleMemberData;
class Toggle;
class ColorTween;
class Grid;
class Game_UI_DamageNumber_Spawner;
class Game_UI_LifeGauge_Manager;
class Game_UI_SkillName;
class Game_UI_Pursuit;
class Game_UI_Strategy_Manager;
class BattleResultManager;
class BattleSkillGaugeManager;
class BattleSkillReserveManager;
class BattleSkillChainGaugeManager;
class BattleTargetManager;
class BattleItemManager;
class BattleHaveItemManager;
class BattleReactionManager;
class BattleTurnIconManger;
class BattleEscapeManager;
struct AbnormalState;

class Game_UI_BA_Manager : public Component {
public:
    static constexpr const char* kDamageNum = "Game/UI/BattleArea/UI_BA_Damage_Num";
    static constexpr const char* kDamageCritical = "Game/UI/BattleArea/UI_BA_Damage_Critical_Num";
    static constexpr const char* kDamageMiss = "Game/UI/BattleArea/UI_BA_Damage_Miss";
    static constexpr const char* kTemplate = "Game/UI/BattleArea/UI_BA_Root";
    static constexpr const char* kStrategy = "Game/UI/BattleArea/UI_BA_Strategy";
    static constexpr const char* kAttackMark = "Game/UI/BattleArea/UI_BA_AttackMark_Enemy";
    static constexpr const char* kChain = "Game/UI/BattleArea/UI_BA_Chain";
    static constexpr const char* kGaugeRow = "Game/UI/BattleArea/UI_BA_Skill_Gauge_ListItem";
    static constexpr const char* kResultScreen = "Game/UI/BattleArea/UI_BA_Result_Screen";

    // Empty outside a battle.
    static Handle<Game_UI_BA_Manager> GetInst() { return g_scrInst; }

    // The speed-up toggle, whose value the stage applies as the main time scale.
    bool TimeScaleToggle() const;
    void SetTimeScaleToggle(bool on);
    void ShowTimeScaleToggle(bool show);
    void SetSkillName(bool activeFlag, const std::string& skillName);
    void SetSkillNameEnemy(bool activeFlag, const std::string& skillName);
    void DispPursuitText(bool sw);
    void DispDuplicatetText(bool sw);
    void DispWdrawText(bool sw);
    void DispShinshikiText(bool sw);

    // One damage display over `root`: result 1 is critical, 2 a miss, anything else normal.
    Handle<SceneObject> DamageCreate(Handle<SceneObject> root, int value, int elementID, bool weak, int result);
    // Element 0 keeps the template's colours; 1 to 6 take the element's; others are transparent black.
    static void DamageColorChange(Handle<ColorTween> tweencolor, int elementID);
    Handle<SceneObject> MakeAttackMark(Vec3 targetPos);
    // The zone in force on the zone panel, with its effect over the stage; a zone without a row, as 0, hides it.
    void ShowZone(int zoneID);
    Handle<SceneObject> SkillChainCount(int chain);
    void AddSkillGauge();
    // The HUD point over a world point of the battle, z 0.
    static Vec3 HudPosition(Vec3 worldPos);
    // Where a number whose labels reach over `reach` about `at` stands clear of the gauges: below or above the gauges
    // it would be drawn on, whichever is the shorter way, so that one moved off its own gauge is not carried down past
    // a neighbour's onto that one.
    static float HeightOffGauges(Vec2 at, const Rect& reach, const List<Rect>& gauges);
    // The same, or beside the gauges at its own height where that is the shorter way, or where going up or down would
    // carry it past more than the gauge it rises through, as onto the combatants in front. A way that would take it
    // out of `screen`, even in part, gives way to one that does not, and it is drawn whole inside the screen.
    static Vec2 PlaceOffGauges(Vec2 at, const Rect& reach, const List<Rect>& gauges, const Rect& screen = kNoBounds);
    static constexpr Rect kNoBounds{-1e9f, -1e9f, 2e9f, 2e9f};
    // From under the tactics, at the top left, up to where they stand.
    static constexpr float kPartyBannerLift = 56;

    Handle<Game_UI_LifeGauge_Manager> m_lifeGaugeManager;
    Handle<Game_UI_DamageNumber_Spawner> m_damageNumSpawner;
    Handle<Game_UI_SkillName> m_skillNameScr;
    Handle<Game_UI_SkillName> m_skillNameEnemyScr;
    Handle<Game_UI_Pursuit> m_pursuitScr;
    Handle<Game_UI_Pursuit> m_duplicateScr;
    Handle<Game_UI_Pursuit> m_wdrawScr;
    Handle<Game_UI_Pursuit> m_shinshikiScr;
    Handle<Game_UI_Strategy_Manager> m_strategyManager;
    Handle<BattleResultManager> m_resultManager;
    Handle<BattleSkillGaugeManager> m_skillGaugeManager;
    Handle<BattleSkillReserveManager> m_skillReserveManager;
    Handle<BattleSkillChainGaugeManager> m_skillChainGaugeManager;
    Handle<BattleTargetManager> m_targetManager;
    Handle<BattleItemManager> m_itemManager;
    Handle<BattleHaveItemManager> m_haveItemManager;
    Handle<BattleReactionManager> m_reactionManager;
    Handle<BattleTurnIconManger> m_turnManager;
    Handle<BattleEscapeManager> m_escapeManager;
    Handle<SceneObject> m_overHeadRoot;
    Handle<Grid> SkillGaugeRoot;
    Handle<SceneObject> m_zoneRoot;
    Handle<Toggle> m_timeScaleToggle;
    // How far the party's skill banner stands above its place under the tactics.
    float m_partyBannerLift = 0;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

public:
    // The pieces found among the children, once they have all woken; once.
    void FindPieces();

private:
    static inline Handle<Game_UI_BA_Manager> g_scrInst;
    Handle<SceneObject> m_resultScreen;
    bool m_found = false;
};

// The damage, critical and miss numbers: each floats over the world point it was given until its tween ends.
class DamageNumber : public Component {
public:
    void Init(Vec3 position);
    // `critical` 1 writes the critical labels, anything else the normal ones.
    void SetDamage(int damage, int critical);
    void WorldToScreen(Vec3 position);
    void OnFinished();

    Vec3 m_position{0};

protected:
    void OnLateUpdate() override;
};

// The HP and SP numbers; hidden, not removed, when their animation ends.
class Game_UI_DamageNumber : public Component {
public:
    Handle<class Label> m_sNumber;
    Handle<class Label> m_sShadow;
    Vec3 m_vTarget{0};
    Vec3 m_vOffset{0};

    void Init(Vec3 pos, int num, bool rotRandom);
    void ChangePos(Vec3 pos);
    virtual void OnFinished();

protected:
    void OnLateUpdate() override;
};

// A recovery number that removes itself when its animation ends.
class Game_UI_RecoveryNumber : public Game_UI_DamageNumber {
public:
    void OnFinished() override;
};

class Game_UI_DamageNumber_Spawner : public Component {
public:
    static constexpr Color kSPColor = Color::FromRgb(0x1D7AF9);

    // The battle HUD's spawner; empty outside a battle.
    static Handle<Game_UI_DamageNumber_Spawner> GetInst();
    Handle<Game_UI_DamageNumber> CreateRecov(Vec3 pos, int num);
    // Negative numbers too.
    Handle<Game_UI_DamageNumber> CreateSPRecov(Vec3 pos, int num);

    Handle<SceneObject> m_goPrefab;
    Handle<SceneObject> m_goPrefabRecov;
};
