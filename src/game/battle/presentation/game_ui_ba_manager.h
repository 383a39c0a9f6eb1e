// The battle HUD: its root, the damage numbers, the members' life gauges, the skill gauges and the tactics.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class MultiPlay_BattleMemberData;
struct AbnormalState;

class Game_UI_BA_Manager : public Component {
public:
    // Empty outside a battle.
    static Handle<Game_UI_BA_Manager> GetInst();

    // The speed-up toggle, whose value the stage applies as the main time scale.
    bool TimeScaleToggle() const;
    void SetTimeScaleToggle(bool on);
    void SetSkillName(bool activeFlag, const std::string& skillName);
    void SetSkillNameEnemy(bool activeFlag, const std::string& skillName);
    void DispPursuitText(bool show);
};

class Game_UI_DamageNumber_Spawner : public Component {
public:
    static Handle<Game_UI_DamageNumber_Spawner> GetInst();
    void CreateRecov(Vec3 pos, int num);
    // Negative numbers too.
    void CreateSPRecov(Vec3 pos, int num);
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
