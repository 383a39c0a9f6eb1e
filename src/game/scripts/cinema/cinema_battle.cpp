/*
 * Finds the members of the battle on the current stage and reads or changes their records and what
 * is shown of them, on behalf of the cinema commands. A command first turns a register or an
 * argument into a Member and then hands it to the small accessors. Battle lookups start again from
 * the stage instance, so no battle is cached here and without one they give null, an empty list,
 * false or 0. Some accessors accept a null member and others dereference it at once, so a handler
 * tests its member before using the latter.
 */
#include "game/scripts/cinema/cinema_battle.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/game_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/scripts/cinema/cinema_commands.h"

namespace CinemaBattle {
namespace {

// Null without a stage, so callers test the result before they touch the battle.
Ref<MultiPlay_BattleData> Battle() {
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    return stage ? stage->BattleData() : nullptr;
}

}  // namespace

Member MemberByUniqueID(int uniqueID) {
    const Ref<MultiPlay_BattleData> battle = Battle();
    return battle ? battle->GetMemberDataFromUniqueID(uniqueID) : nullptr;
}

// A register that yields no integer gives null without a lookup, so a missing value is not
// mistaken for unique id 0.
Member MemberOf(const CinemaManager& self, const std::string& reg) {
    const std::optional<int> id = self.TryRegisterInt(reg);
    return id ? MemberByUniqueID(*id) : nullptr;
}

// The skip does not end the handler: null still comes back, and the caller has to test it and
// leave by itself.
Member NeedMemberOf(const CinemaManager& self, const CinemaRun* run, const std::string& reg) {
    const Member member = MemberOf(self, reg);
    if (!member) self.Skip(*run, fmt::format("{} names no member of the battle", reg));
    return member;
}

// Reads a member stored in the register, where NeedMemberOf reads a unique id. The index is
// checked first, so a line with one argument asked for i = 1 logs "(nothing) holds no member" and
// does not read past the list.
Member NeedMember(const CinemaManager& self, const CinemaRun* run, int i) {
    const Member member = i < run->args.Count() ? self.GetRegisterBattleMember(run->args[i]) : nullptr;
    if (!member) self.Skip(*run, fmt::format("{} holds no member", i < run->args.Count() ? run->args[i] : "(nothing)"));
    return member;
}

// Empty table entries are left out, so callers may dereference each element. The list is built
// anew on each call.
List<Member> Members() {
    auto members = List<Member>::Empty();
    if (const Ref<MultiPlay_BattleData> battle = Battle())
        for (const auto& [key, member] : battle->MemberList)
            if (member) members.Add(member);
    return members;
}

// Members without an object are left out, so positions here need not match those in Members().
List<Handle<SceneObject>> MemberObjects() {
    auto objects = List<Handle<SceneObject>>::Empty();
    for (const Member& member : Members())
        if (member->BattleObject) objects.Add(member->BattleObject);
    return objects;
}

// The first boss in table order wins; null when there is none.
Member Boss() {
    for (const Member& member : Members())
        if (member->IsBoss()) return member;
    return nullptr;
}

Handle<SceneObject> BattleObjectOf(const Member& member) {
    return member ? member->BattleObject : nullptr;
}

Vec3 HitPosition(const Member& member) {
    return member->HitPosition();
}

// The pointer is borrowed from the member's record and must not outlive it. A null member is
// accepted, so an unresolved one can be passed straight in.
BattleCharaData* Shown(const Member& member) {
    return member && member->BattleCharaData ? member->BattleCharaData.Get() : nullptr;
}

Handle<Game_UI_LifeGauge_Base> LifeGaugeOf(const Member& member) {
    const BattleCharaData* shown = Shown(member);
    return shown ? shown->lifeGaugeBase : nullptr;
}

// Falls back in steps: the body node, then the battle object, then the origin, so a number can be
// placed even for a null member.
Vec3 BodyPosition(const Member& member) {
    const BattleCharaData* shown = Shown(member);
    const Handle<SceneObject> body = shown ? shown->GetNode_Body() : nullptr;
    if (body) return body->Position();
    return member && member->BattleObject ? member->BattleObject->Position() : Vec3(0);
}

bool IsActive(const Member& member) {
    return member && member->IsActive();
}

// False for a null member too, so false alone does not prove an enemy.
bool IsChara(const Member& member) {
    return member && member->IsChara();
}

// Needs a member that is not null, as do the plain record readers that follow.
int UniqueID(const Member& member) {
    return member->UniqueID();
}

int ID(const Member& member) {
    return member->ID();
}

int Index(const Member& member) {
    return member->Index();
}

int WeaponKind(const Member& member) {
    return member->WeaponKind();
}

std::string Name(const Member& member) {
    return member->Name();
}

int ElementValue(const Member& member, int elementID) {
    return member->ElementValue(elementID);
}

// 0 stands for a member without a player record.
int PlayerID(const Member& member) {
    const Ref<MultiPlay_CharaData> player = member->CharaData();
    return player ? player->ID() : 0;
}

// A member without a player record, such as an enemy, goes by its own name.
std::string PlayerDispName(const Member& member) {
    const Ref<MultiPlay_CharaData> player = member->CharaData();
    return player ? std::string(player->DispName()) : member->Name();
}

// Goes from the member to its player's id, and from that to the battle's own record of the player;
// a null at either the battle or that record means false.
bool PlayerIsOwner(const Member& member) {
    const Ref<MultiPlay_BattleData> battle = Battle();
    const Ref<MultiPlay_BattleCharaData> player = battle ? battle->GetBattleCharaDataFromID(PlayerID(member)) : nullptr;
    return player && player->IsOwner();
}

int CharaID(const Member& member) {
    const Ref<MultiPlay_CharaMemberData> chara = member->CharaMemberData();
    return chara ? chara->CharaID() : 0;
}

// Only the setting value 1 counts as shown.
bool ShieldShown(const Member& member) {
    const Ref<MultiPlay_CharaMemberData> chara = member->CharaMemberData();
    return chara && chara->ShieldV() == 1;
}

// 0 also when the member has no enemy record.
int EnemyKind(const Member& member) {
    const Ref<MultiPlay_EnemyMemberData> enemy = member->EnemyMemberData();
    return enemy ? enemy->EnemyKind() : 0;
}

int EnemyDF(const Member& member) {
    const Ref<MultiPlay_EnemyMemberData> enemy = member->EnemyMemberData();
    return enemy ? enemy->DF() : 0;
}

int StrategyOf(const Member& member) {
    const Ref<MultiPlay_BattleData> battle = Battle();
    const Ref<MultiPlay_BattleCharaData> player = battle ? battle->GetBattleCharaDataFromID(PlayerID(member)) : nullptr;
    return player ? player->NowStrategy() : 0;
}

void ShowLightFilter(bool show) {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (field && field->FilterRoot) field->FilterRoot->SetActive(show);
}

// Both gauges move by the same amount, and a negative amount drains them. With gauges at 30 and
// 55, an amount of 20 passes on 50 and 75.
void AddSP(const Member& member, int amount) {
    member->SetSPFloat(0, member->SP0() + static_cast<float>(amount));
    member->SetSPFloat(1, member->SP1() + static_cast<float>(amount));
}

// Changes the record only; the life on screen is life_Now of the presentation and has to be set
// separately.
void SetHP(const Member& member, int hp) {
    member->SetHP(hp);
}

}  // namespace CinemaBattle
