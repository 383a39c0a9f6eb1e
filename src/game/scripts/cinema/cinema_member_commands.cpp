// Battle members: the cast of a cinema from the battle's registers, and what the stage shows of each member.
#include <fmt/format.h>

#include "engine/base/log.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/population/game_enemy_base.h"
#include "game/scripts/cinema/cinema_battle.h"
#include "game/scripts/cinema/cinema_commands.h"

namespace CinemaCommands {
namespace {

using namespace CinemaArgs;
using CinemaBattle::Member;

// A member in the register `key`, or nothing there when the battle has no such member.
void Store(CinemaManager& self, const std::string& key, const Member& member) {
    // The empty value is written on purpose. Without it, a member stored under this key by an
    // earlier command would still be there when the battle has none to give.
    if (member)
        self.SetRegister(key, member);
    else
        self.SetRegister(key, CinemaValue());
}

// The target a script should see as number `n`: the one who covers, if `n` is the covered number.
// With @CoveredMemberNum at 2, n = 2 gives @CoverMember0 and n = 1 gives @TargetMember1. The Try
// form tells a missing register apart from a covered number of 0.
Member TargetOrCover(const CinemaManager& self, int n) {
    const std::optional<int> covered = self.TryRegisterInt("@CoveredMemberNum");
    if (covered && *covered == n) return CinemaBattle::MemberOf(self, "@CoverMember0");
    return CinemaBattle::MemberOf(self, fmt::format("@TargetMember{}", n));
}

// Turns the member's object on first and then asks the stage for an unqueued idle. Without a stage
// the object is still shown; a member with no battle object is left alone.
void ShowIdle(const Member& member) {
    const Handle<SceneObject> object = CinemaBattle::BattleObjectOf(member);
    if (!object) return;
    object->SetActive(true);
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->BattleMemberSetIdle(member, false);
}

// The shared body of the weapon and shield commands. Object, model and part are looked up in turn,
// and a gap at any of these steps ends the command without a log entry.
Routine SetPart(CinemaManager& self, CinemaRun* run, Game_Chara_BA_Base::eModelKind kind, bool show,
                bool settingWithOne) {
    const Handle<SceneObject> object = Object(self, run, 0);
    const Handle<Game_Chara_BA_Base> model = object ? object->Get<Game_Chara_BA_Base>() : nullptr;
    const Handle<SceneObject> part = model ? model->GetPartsObject(kind) : nullptr;
    if (!part) co_return;
    // With the object as the sole argument, `show` is not used: the part follows what ShieldShown
    // says of @ActionMember0, and is hidden when there is no such member. Both shield commands
    // therefore do the same in that form.
    if (settingWithOne && Count(run) == 1) {
        const Member actor = CinemaBattle::MemberOf(self, "@ActionMember0");
        part->SetActive(actor && CinemaBattle::ShieldShown(actor));
        co_return;
    }
    part->SetActive(show);
}

}  // namespace

// --- Queries

CINEMA_HANDLER(BattleActionMember) {
    // The first argument is the name of the register to fill, hence Raw; the index completes the
    // name of the register that is read, so 1 reads @ActionMember1.
    if (Count(run) < 1) co_return;
    Store(self, Raw(run, 0), CinemaBattle::MemberOf(self, fmt::format("@ActionMember{}", IndexWhen(self, run, 1, 2))));
}

CINEMA_HANDLER(BattleActionMemberWeapon) {
    if (Count(run) < 1) co_return;
    const Member member = CinemaBattle::MemberOf(self, fmt::format("@ActionMember{}", IndexWhen(self, run, 1, 2)));
    if (!member) {
        // Unlike BattleActionMember, a missing member is logged and the output register keeps its
        // former value.
        self.Skip(*run, "finds no acting member");
        co_return;
    }
    self.SetRegister(Raw(run, 0), CinemaBattle::WeaponKind(member));
}

CINEMA_HANDLER(BattleBossMember) {
    if (Count(run) >= 1) Store(self, Raw(run, 0), CinemaBattle::Boss());
    co_return;
}

// Goes through TargetOrCover, so asking for a covered target yields the member who covers it.
// BattleCoveredMember is the way to reach the covered one.
CINEMA_HANDLER(BattleTargetMember) {
    if (Count(run) >= 1) Store(self, Raw(run, 0), TargetOrCover(self, IndexWhen(self, run, 1, 2)));
    co_return;
}

CINEMA_HANDLER(BattleCoveredMember) {
    if (Count(run) < 1) co_return;
    // Reads the target register directly, past the swap in TargetOrCover: a covered number of 2
    // gives the member in @TargetMember2.
    const int covered = self.GetRegisterInt("@CoveredMemberNum");
    Store(self, Raw(run, 0), CinemaBattle::MemberOf(self, fmt::format("@TargetMember{}", covered)));
}

// Gives the position among the targets, where BattleCoveredMember gives the member at that
// position.
CINEMA_HANDLER(BattleCoveredNum) {
    if (Count(run) >= 1) self.SetRegister(Raw(run, 0), self.GetRegisterInt("@CoveredMemberNum"));
    co_return;
}

CINEMA_HANDLER(BattleCoverMember) {
    if (Count(run) >= 1) Store(self, Raw(run, 0), CinemaBattle::MemberOf(self, "@CoverMember0"));
    co_return;
}

CINEMA_HANDLER(BattleTargetCount) {
    if (Count(run) >= 1) self.SetRegister(Raw(run, 0), self.GetRegisterInt("@TargetCount"));
    co_return;
}

// The target number is required here: the arguments "dmg, 1" copy @Damage1 into the register dmg.
// With fewer than two arguments nothing is written.
CINEMA_HANDLER(BattleTargetDamage) {
    if (Count(run) >= 2)
        self.SetRegister(Raw(run, 0), self.GetRegisterInt(fmt::format("@Damage{}", Int(self, run, 1))));
    co_return;
}

// One argument is enough, since the number goes through IndexWhen; BattleTargetDamage and IsRevive
// insist on a second one.
CINEMA_HANDLER(BattleDamageResult) {
    if (Count(run) >= 1)
        self.SetRegister(Raw(run, 0), self.GetRegisterInt(fmt::format("@Result{}", IndexWhen(self, run, 1, 2))));
    co_return;
}

CINEMA_HANDLER(IsRevive) {
    if (Count(run) >= 2)
        self.SetRegister(Raw(run, 0), self.GetRegisterInt(fmt::format("@Revive{}", Int(self, run, 1))));
    co_return;
}

CINEMA_HANDLER(ItemEffect) {
    if (Count(run) >= 1)
        self.SetRegister(Raw(run, 0), self.GetRegisterInt(fmt::format("@ItemEffect{}", IndexWhen(self, run, 1, 2))));
    co_return;
}

CINEMA_HANDLER(ItemEffectCount) {
    if (Count(run) >= 1) self.SetRegister(Raw(run, 0), self.GetRegisterInt("@ItemEffectCount"));
    co_return;
}

// --- Showing members

CINEMA_HANDLER(BattleMemberDispOff) {
    // Switches off the object alone; the life gauge has its own commands, BattleMemberHUDOff and
    // BattleMemberHUDOn.
    if (const Member member = CinemaBattle::NeedMember(self, run, 0))
        if (const Handle<SceneObject> object = CinemaBattle::BattleObjectOf(member)) object->SetActive(false);
    co_return;
}

CINEMA_HANDLER(BattleMemberDispOffAll) {
    // Works on the scene objects, not the members, so neither life nor activity is looked at. The
    // list may hold empty handles.
    for (const Handle<SceneObject>& object : CinemaBattle::MemberObjects())
        if (object) object->SetActive(false);
    co_return;
}

CINEMA_HANDLER(BattleMemberDispOn) {
    // Showing a member also puts it back to idle. Life is not checked, so this form can show a
    // fallen member that BattleMemberDispOnAll leaves out.
    if (const Member member = CinemaBattle::NeedMember(self, run, 0)) ShowIdle(member);
    co_return;
}

CINEMA_HANDLER(BattleMemberDispOnAll) {
    for (const Member& member : CinemaBattle::Members()) {
        // Life comes from the data CinemaBattle::Shown returns. A member with life 0, or with no
        // such data, stays as it was.
        const BattleCharaData* shown = CinemaBattle::Shown(member);
        if (CinemaBattle::BattleObjectOf(member) && shown && shown->life_Now >= 1) ShowIdle(member);
    }
    co_return;
}

// Toggles the scene object that carries the gauge, so the gauge component and its settings stay in
// place. A member without a gauge is passed over.
Routine ShowGauge(CinemaManager& self, CinemaRun* run, bool show) {
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    if (!member) co_return;
    if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(member))
        gauge->Object()->SetActive(show);
}

CINEMA_HANDLER(BattleMemberHUDOff) {
    co_await ShowGauge(self, run, false);
}

CINEMA_HANDLER(BattleMemberHUDOn) {
    co_await ShowGauge(self, run, true);
}

CINEMA_HANDLER(BattleMemberHUDOffAll) {
    for (const Member& member : CinemaBattle::Members()) {
        // Members that are inactive or have no object on the stage are skipped before their gauge
        // is asked for. The other HUD and lock loops use the same test.
        if (!CinemaBattle::IsActive(member) || !CinemaBattle::BattleObjectOf(member)) continue;
        if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(member)) {
            // The speech is switched off while the gauge object is still active. The command for a
            // single member does not make this call.
            gauge->SetSerifOff();
            gauge->Object()->SetActive(false);
        }
    }
    co_return;
}

CINEMA_HANDLER(BattleMemberHUDOnAll) {
    for (const Member& member : CinemaBattle::Members()) {
        if (!CinemaBattle::IsActive(member) || !CinemaBattle::BattleObjectOf(member)) continue;
        if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(member))
            gauge->Object()->SetActive(true);
    }
    co_return;
}

// Changes the mark on the gauge and leaves the gauge's own visibility as it is.
Routine LockMark(CinemaManager& self, CinemaRun* run, bool show) {
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    if (!member) co_return;
    if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(member)) gauge->SetLockOnMark(show);
}

CINEMA_HANDLER(BattleMemberLockOff) {
    co_await LockMark(self, run, false);
}

CINEMA_HANDLER(BattleMemberLockOn) {
    co_await LockMark(self, run, true);
}

CINEMA_HANDLER(BattleMemberLockOffAll) {
    for (const Member& member : CinemaBattle::Members()) {
        if (!CinemaBattle::IsActive(member) || !CinemaBattle::BattleObjectOf(member)) continue;
        if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(member)) gauge->SetLockOnMark(false);
    }
    co_return;
}

// Asks the stage for idle without touching visibility, unlike ShowIdle. `queued` is handed on to
// the stage and is the one difference between the two commands.
Routine Idle(CinemaManager& self, CinemaRun* run, bool queued) {
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    if (member && stage) stage->BattleMemberSetIdle(member, queued);
    co_return;
}

CINEMA_HANDLER(BattleMemberIdle) {
    co_await Idle(self, run, false);
}

CINEMA_HANDLER(BattleMemberIdleQueued) {
    co_await Idle(self, run, true);
}

CINEMA_HANDLER(BattleMemberWeaponOff) {
    co_await SetPart(self, run, Game_Chara_BA_Base::eModelKind::eWEAPON, false, false);
}

CINEMA_HANDLER(BattleMemberWeaponOn) {
    co_await SetPart(self, run, Game_Chara_BA_Base::eModelKind::eWEAPON, true, false);
}

CINEMA_HANDLER(BattleMemberShieldOff) {
    co_await SetPart(self, run, Game_Chara_BA_Base::eModelKind::eSHIELD, false, true);
}

CINEMA_HANDLER(BattleMemberShieldOn) {
    co_await SetPart(self, run, Game_Chara_BA_Base::eModelKind::eSHIELD, true, true);
}

CINEMA_HANDLER(BattleMemberFace) {
    const Handle<SceneObject> object = Object(self, run, 0);
    // The count includes the object: three arguments are object, text and number, four are object
    // and three numbers. Another count ends the command.
    if (!object || (Count(run) != 3 && Count(run) != 4)) co_return;
    // The face is set on whichever of the two components the object carries, the character's being
    // tried first. Both branches must accept the same two argument forms.
    if (const Handle<Game_Chara_BA_Base> chara = object->Get<Game_Chara_BA_Base>()) {
        if (Count(run) == 4)
            chara->SetFace(Int(self, run, 1), Int(self, run, 2), Int(self, run, 3), false);
        else
            chara->SetFace(Txt(self, run, 1), Int(self, run, 2));
    } else if (const Handle<Game_Enemy_Base> enemy = object->Get<Game_Enemy_Base>()) {
        if (Count(run) == 4)
            enemy->SetFace(Int(self, run, 1), Int(self, run, 2), Int(self, run, 3), false);
        else
            enemy->SetFace(Txt(self, run, 1), Int(self, run, 2));
    }
}

CINEMA_HANDLER(SkillStart) {
    // The acting member comes from its register and not from an argument.
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember0");
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    if (actor && stage) stage->SkillStart(actor);
    co_return;
}

// Sets the state icons on a member's gauge. The second argument names a set of registers: for set
// "A" with @StateIndexCountA at 2, the ids are read from @StateIndexA0 and @StateIndexA1.
CINEMA_HANDLER(StateIcon) {
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    const Handle<Game_UI_LifeGauge_Base> gauge = member ? CinemaBattle::LifeGaugeOf(member) : nullptr;
    if (!gauge) co_return;
    if (Count(run) < 2) {
        // Without a set name the gauge is given a null list, which is distinct from the empty list
        // that a set with count 0 produces.
        gauge->SetAbnormalStateIcon(member, nullptr);
        co_return;
    }
    const std::string& set = Raw(run, 1);
    const int count = self.GetRegisterInt("@StateIndexCount" + set);
    auto states = List<Ref<AbnormalState>>::Empty();
    for (int i = 0; i < count; ++i) {
        const int id = self.GetRegisterInt(fmt::format("@StateIndex{}{}", set, i));
        // Ids without a row are dropped, so the list can be shorter than the count. If the table
        // itself is absent, the list stays empty.
        if (const Ref<AbnormalState> row = MasterData::AbnormalState ? MasterData::AbnormalState->Find(id) : nullptr)
            states.Add(row);
    }
    gauge->SetAbnormalStateIcon(member, states);
}

// Shows the name of the leader's strategy as speech on a gauge. The text is the leader's even when
// another member speaks it.
CINEMA_HANDLER(StrategyChange) {
    const Member leader = CinemaBattle::NeedMemberOf(self, run, "@LeaderMember");
    if (!leader) co_return;
    const std::string text = Game_UI_Strategy_Manager::GetStrategyName(CinemaBattle::StrategyOf(leader));
    Member speaker = CinemaBattle::IsActive(leader) ? leader : nullptr;
    if (!speaker) {
        // An inactive leader is replaced by the first active character with the same player id, in
        // the order of Members(). Enemies are ruled out by IsChara before ids are compared.
        for (const Member& member : CinemaBattle::Members())
            if (CinemaBattle::IsChara(member) && CinemaBattle::PlayerID(member) == CinemaBattle::PlayerID(leader) &&
                CinemaBattle::IsActive(member)) {
                speaker = member;
                break;
            }
    }
    // With nobody active on the leader's side there is no gauge to speak from, and the change
    // passes without a word.
    if (!speaker) co_return;
    if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(speaker)) gauge->SetSerif(text);
}

}  // namespace CinemaCommands
