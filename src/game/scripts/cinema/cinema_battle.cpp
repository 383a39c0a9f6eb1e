#include "game/scripts/cinema/cinema_battle.h"

#include "engine/base/log.h"
#include "game/field/game_manager.h"

namespace CinemaBattle {

Member MemberOf(const CinemaManager& self, const std::string& reg) {
    NOT_BUILT();
    return nullptr;
}

Member MemberByUniqueID(int uniqueID) {
    NOT_BUILT();
    return nullptr;
}

Member NeedMemberOf(const CinemaManager& self, const CinemaRun* run, const std::string& reg) {
    NOT_BUILT();
    return nullptr;
}

Member NeedMember(const CinemaManager& self, const CinemaRun* run, int i) {
    NOT_BUILT();
    return nullptr;
}

List<Member> Members() {
    NOT_BUILT();
    return List<Member>::Empty();
}

List<Handle<SceneObject>> MemberObjects() {
    NOT_BUILT();
    return List<Handle<SceneObject>>::Empty();
}

Member Boss() {
    NOT_BUILT();
    return nullptr;
}

Handle<SceneObject> BattleObjectOf(const Member& member) {
    NOT_BUILT();
    return nullptr;
}

Vec3 HitPosition(const Member& member) {
    NOT_BUILT();
    return {};
}

BattleCharaData* Shown(const Member& member) {
    NOT_BUILT();
    return nullptr;
}

Handle<Game_UI_LifeGauge_Base> LifeGaugeOf(const Member& member) {
    NOT_BUILT();
    return nullptr;
}

Vec3 BodyPosition(const Member& member) {
    NOT_BUILT();
    return {};
}

bool IsActive(const Member& member) {
    NOT_BUILT();
    return false;
}

bool IsChara(const Member& member) {
    NOT_BUILT();
    return false;
}

int UniqueID(const Member& member) {
    NOT_BUILT();
    return 0;
}

int ID(const Member& member) {
    NOT_BUILT();
    return 0;
}

int Index(const Member& member) {
    NOT_BUILT();
    return 0;
}

int WeaponKind(const Member& member) {
    NOT_BUILT();
    return 0;
}

std::string Name(const Member& member) {
    NOT_BUILT();
    return {};
}

int ElementValue(const Member& member, int elementID) {
    NOT_BUILT();
    return 0;
}

int PlayerID(const Member& member) {
    NOT_BUILT();
    return 0;
}

std::string PlayerDispName(const Member& member) {
    NOT_BUILT();
    return {};
}

bool PlayerIsOwner(const Member& member) {
    NOT_BUILT();
    return false;
}

int CharaID(const Member& member) {
    NOT_BUILT();
    return 0;
}

bool ShieldShown(const Member& member) {
    NOT_BUILT();
    return false;
}

int EnemyKind(const Member& member) {
    NOT_BUILT();
    return 0;
}

int EnemyDF(const Member& member) {
    NOT_BUILT();
    return 0;
}

int StrategyOf(const Member& member) {
    NOT_BUILT();
    return 0;
}

void ShowLightFilter(bool show) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->FilterRoot) field->FilterRoot->SetActive(show);
}

void AddSP(const Member& member, int amount) {
    NOT_BUILT();
}

void SetHP(const Member& member, int hp) {
    NOT_BUILT();
}

}  // namespace CinemaBattle
