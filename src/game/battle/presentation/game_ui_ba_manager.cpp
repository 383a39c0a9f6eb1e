#include "game/battle/presentation/game_ui_ba_manager.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_UI_BA_Manager, Component)
COMPONENT(Game_UI_DamageNumber_Spawner, Component)
COMPONENT(Game_UI_LifeGauge_Base, Component)

Handle<Game_UI_BA_Manager> Game_UI_BA_Manager::GetInst() {
    NOT_BUILT();
    return nullptr;
}

bool Game_UI_BA_Manager::TimeScaleToggle() const {
    NOT_BUILT();
    return false;
}

void Game_UI_BA_Manager::SetTimeScaleToggle(bool on) {
    NOT_BUILT();
}

void Game_UI_BA_Manager::SetSkillName(bool activeFlag, const std::string& skillName) {
    NOT_BUILT();
}

void Game_UI_BA_Manager::SetSkillNameEnemy(bool activeFlag, const std::string& skillName) {
    NOT_BUILT();
}

void Game_UI_BA_Manager::DispPursuitText(bool show) {
    NOT_BUILT();
}

Handle<Game_UI_DamageNumber_Spawner> Game_UI_DamageNumber_Spawner::GetInst() {
    NOT_BUILT();
    return nullptr;
}

void Game_UI_DamageNumber_Spawner::CreateRecov(Vec3 pos, int num) {
    NOT_BUILT();
}

void Game_UI_DamageNumber_Spawner::CreateSPRecov(Vec3 pos, int num) {
    NOT_BUILT();
}

void Game_UI_LifeGauge_Base::SetSerif(const std::string& line) {
    NOT_BUILT();
}

void Game_UI_LifeGauge_Base::SetSerif(const List<std::string>& lines) {
    NOT_BUILT();
}

void Game_UI_LifeGauge_Base::SetSerifOff() {
    NOT_BUILT();
}

void Game_UI_LifeGauge_Base::SetLockOnMark(bool drawFlag) {
    NOT_BUILT();
}

void Game_UI_LifeGauge_Base::SetAbnormalStateIcon(Ref<MultiPlay_BattleMemberData> member,
                                                  List<Ref<AbnormalState>> stateList) {
    NOT_BUILT();
}

namespace BattleSkillGaugeManager {

void SPChange(int memberID) {
    NOT_BUILT();
}

}  // namespace BattleSkillGaugeManager

namespace Game_UI_Strategy_Manager {

std::string GetStrategyName(int kind) {
    NOT_BUILT();
    return {};
}

}  // namespace Game_UI_Strategy_Manager
