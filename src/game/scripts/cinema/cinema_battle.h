// What the cinema commands read and write of the battle that the stage shows: its members by unique id, and each
// member's record and presentation.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/scripts/cinema/cinema_manager.h"

struct BattleCharaData;
class Game_UI_LifeGauge_Base;

namespace CinemaBattle {

using Member = Ref<MultiPlay_BattleMemberData>;

// The member whose unique id a register holds; null when there is none in the battle.
Member MemberOf(const CinemaManager& self, const std::string& reg);
Member MemberByUniqueID(int uniqueID);
// The same, or a logged skip of the line.
Member NeedMemberOf(const CinemaManager& self, const CinemaRun* run, const std::string& reg);
// A member argument: the member stored in the register of that name, or a logged skip.
Member NeedMember(const CinemaManager& self, const CinemaRun* run, int i);

// Every member of the battle, both teams, in the table's order; empty outside a battle.
List<Member> Members();
List<Handle<SceneObject>> MemberObjects();
Member Boss();

Handle<SceneObject> BattleObjectOf(const Member& member);
Vec3 HitPosition(const Member& member);
// The member's presentation; null when it has none.
BattleCharaData* Shown(const Member& member);
Handle<Game_UI_LifeGauge_Base> LifeGaugeOf(const Member& member);
// Where numbers over the member appear.
Vec3 BodyPosition(const Member& member);

bool IsActive(const Member& member);
bool IsChara(const Member& member);
int UniqueID(const Member& member);
int ID(const Member& member);
int Index(const Member& member);
int WeaponKind(const Member& member);
std::string Name(const Member& member);
int ElementValue(const Member& member, int elementID);
// The player's room id, of a party member.
int PlayerID(const Member& member);
// The player's name as others see it.
std::string PlayerDispName(const Member& member);
// Whether the member's player owns the battle.
bool PlayerIsOwner(const Member& member);
// The party member's character, the player's shield setting.
int CharaID(const Member& member);
bool ShieldShown(const Member& member);
// The enemy's kind and its row in the enemy table.
int EnemyKind(const Member& member);
int EnemyDF(const Member& member);
// The tactics that the member's player has chosen.
int StrategyOf(const Member& member);

// The field's light filter, which shows on the plain background.
void ShowLightFilter(bool show);

// The record itself: skill gauges and life.
void AddSP(const Member& member, int amount);
void SetHP(const Member& member, int hp);

}  // namespace CinemaBattle
