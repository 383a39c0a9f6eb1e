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
class Game_UI_DamageNumber_Spawner;
class BattleResultManager;
struct AbnormalState;

class Game_UI_BA_Manager : public Component {
public:
    static constexpr const char* kDamageNum = "Game/UI/BattleArea/UI_BA_Damage_Num";
    static constexpr const char* kDamageCritical = "Game/UI/BattleArea/UI_BA_Damage_Critical_Num";
    static constexpr const char* kDamageMiss = "Game/UI/BattleArea/UI_BA_Damage_Miss";
    static constexpr const char* kTemplate = "Game/UI/BattleArea/UI_BA_Root";

    // Empty outside a battle.
    static Handle<Game_UI_BA_Manager> GetInst() { return g_scrInst; }

    // The speed-up toggle, whose value the stage applies as the main time scale.
    bool TimeScaleToggle() const;
    void SetTimeScaleToggle(bool on);
    void SetSkillName(bool activeFlag, const std::string& skillName);
    void SetSkillNameEnemy(bool activeFlag, const std::string& skillName);
    void DispPursuitText(bool show);

    // One damage display over `root`: result 1 is critical, 2 a miss, anything else normal.
    Handle<SceneObject> DamageCreate(Handle<SceneObject> root, int value, int elementID, bool weak, int result);
    // Element 0 keeps the template's colours; 1 to 6 take the element's; others are transparent black.
    static void DamageColorChange(Handle<ColorTween> tweencolor, int elementID);
    // The HUD point over a world point of the battle, z 0.
    static Vec3 HudPosition(Vec3 worldPos);

    Handle<Game_UI_DamageNumber_Spawner> m_damageNumSpawner;
    Handle<Toggle> m_timeScaleToggle;
    Handle<BattleResultManager> m_resultManager;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline Handle<Game_UI_BA_Manager> g_scrInst;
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

class Game_UI_LifeGauge_Base : public Component {
public:
    void SetSerif(const std::string& line);
    void SetSerif(const List<std::string>& lines);
    void SetSerifOff();
    void SetLockOnMark(bool drawFlag);
    // The list may be absent.
    void SetAbnormalStateIcon(Ref<MultiPlay_BattleMemberData> member, List<Ref<AbnormalState>> stateList);
};

namespace BattleSkillGaugeManager {
// Each skill gauge of that member refreshes.
void SPChange(int memberID);
}  // namespace BattleSkillGaugeManager

namespace Game_UI_Strategy_Manager {
// The display name of a tactics kind.
std::string GetStrategyName(int kind);
}  // namespace Game_UI_Strategy_Manager
