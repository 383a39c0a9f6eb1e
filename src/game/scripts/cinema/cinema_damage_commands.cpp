// Damage and recovery: the lines that make a hit, a heal, a revival or a gauge change visible, and record who acted,
// who was hit and who fell.
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/game_manager.h"
#include "game/scripts/cinema/cinema_battle.h"
#include "game/scripts/cinema/cinema_commands.h"

namespace CinemaDamage {

// The hits add up to the total whatever the rates were, provided the caller passes the sum dealt
// so far and counts left down to 1. For 100 over 3 hits with rates 1.05 and 0.95, the share is 33,
// the first hit is 34, the second 31, and the last takes the remaining 35.
int SplitHit(int total, int hits, int dealt, int left, float rate) {
    // No hits at all would divide by zero, and fewer would heal.
    hits = std::max(1, hits);
    // The whole-number division and the cast both round down; the last hit makes up what they
    // lose.
    int per = static_cast<int>(static_cast<float>(total / hits) * rate);
    const int rest = total - dealt;
    // The cap keeps early hits from overshooting. With a total of 10, 8 already dealt and a share
    // of 5, this hit is 2.
    if (per > rest || left == 1) per = rest;
    return per;
}

}  // namespace CinemaDamage

namespace CinemaCommands {
namespace {

using namespace CinemaArgs;
using CinemaBattle::Member;

// Makes a numbered register name: "@Damage" and 2 give "@Damage2". Gauge stems already end in the
// gauge's digit, so "@TargetSP0" and 1 give "@TargetSP01", gauge 0 of target 1.
std::string Indexed(std::string_view stem, int n) {
    return fmt::format("{}{}", stem, n);
}

// Only the number appears here; callers move the life themselves through SetRecov.
void ShowRecovery(const Member& member, int amount) {
    if (const Handle<Game_UI_DamageNumber_Spawner> numbers = Game_UI_DamageNumber_Spawner::GetInst())
        numbers->CreateRecov(CinemaBattle::BodyPosition(member), amount);
}

// The registers hold the resulting gauge values, not changes, so showing them twice does no harm.
// A member without a presentation is passed over.
void ShowGauges(const CinemaManager& self, const Member& member, const std::string& first, const std::string& second) {
    if (BattleCharaData* shown = CinemaBattle::Shown(member)) {
        shown->skill0_Now = self.GetRegisterFloat(first);
        shown->skill1_Now = self.GetRegisterFloat(second);
    }
}

// Shows one hit on the target. Callers run it before their death check, because that check reads
// life_Now.
void Hit(const Member& target, int damage, int element, int result) {
    BattleCharaData* shown = CinemaBattle::Shown(target);
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    if (!shown) return;
    // A negative element value marks a weakness: -20 is weak, 0 is not.
    const bool weak = CinemaBattle::ElementValue(target, element) < 0;
    // Without a stage the shown life is lowered directly and stops at 0, so 30 life and 50 damage
    // leave 0.
    if (stage)
        stage->SetDamage(*shown, damage, element, weak, result);
    else
        shown->life_Now = std::max(0, shown->life_Now - damage);
}

// The steps that every damage line ends with.
void Close(CinemaManager& self, const Member& actor, const Member& target, int n, bool covered) {
    // Absorbed life goes back to the attacker; 0 or less means there was none.
    const int absorbed = self.GetRegisterInt("@HpAbsorb");
    if (absorbed >= 1) {
        ShowRecovery(actor, absorbed);
        if (BattleCharaData* shown = CinemaBattle::Shown(actor)) shown->SetRecov(absorbed);
    }
    ShowGauges(self, actor, "@ActionSP00", "@ActionSP10");
    // When a member covers, the target is the one who stepped in, so its gauges come from the
    // cover registers and not from those of target n.
    if (covered)
        ShowGauges(self, target, "@CoverSP00", "@CoverSP10");
    else
        ShowGauges(self, target, Indexed("@TargetSP0", n), Indexed("@TargetSP1", n));
    self.RecordAction(actor);
    self.RecordTarget(target);
    const BattleCharaData* shown = CinemaBattle::Shown(target);
    // Death is judged by the shown life after the hit, so a target without a presentation is not
    // recorded as fallen here.
    if (shown && shown->life_Now <= 0) self.RecordDeath(target);
}

// Takes argument i whenever the line is long enough, however many follow, unlike IndexWhen, which
// wants an exact count.
int Optional(const CinemaManager& self, const CinemaRun* run, int i, int fallback) {
    return Count(run) > i ? Int(self, run, i) : fallback;
}

}  // namespace

// Has two forms when @CoverMember0 is set. With fewer than two arguments the covering member
// replaces the target and takes @Damage0. With two, the target stays, and only if it is itself the
// covering member does it take the damage of m on top of its own.
CINEMA_HANDLER(BattleDamageProcess) {
    const int n = Optional(self, run, 0, 0);
    const int m = Optional(self, run, 1, 0);
    // Comes before the members are looked up, so an equal pair ends without a logged skip.
    if (Count(run) >= 2 && n == m) co_return;
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember0");
    Member target = CinemaBattle::NeedMemberOf(self, run, Indexed("@TargetMember", n));
    if (!actor || !target) co_return;
    // 0 means that nobody covers. The value later decides both which damage applies and whose
    // gauges are shown.
    int cover = 0;
    int extra = 0;
    if (const std::optional<int> id = self.TryRegisterInt("@CoverMember0")) {
        cover = *id;
        if (Count(run) < 2) {
            target = CinemaBattle::NeedMemberOf(self, run, "@CoverMember0");
            if (!target) co_return;
            extra = self.GetRegisterInt(Indexed("@Damage", m));
        } else if (CinemaBattle::UniqueID(target) == cover) {
            extra = self.GetRegisterInt(Indexed("@Damage", m));
        } else {
            // Someone else covers, so this target keeps its own damage and its own gauge
            // registers.
            cover = 0;
        }
    }
    int damage = self.GetRegisterInt(Indexed("@Damage", n));
    // With arguments 1 and 0, @Damage1 = 40 and @Damage0 = 70, a target 1 that covers takes 110.
    // In the short form the covering member takes extra alone.
    if (cover >= 1) damage = Count(run) >= 2 ? damage + extra : extra;
    Hit(target, damage, self.GetRegisterInt("@ElementID0"), self.GetRegisterInt(Indexed("@Result", n)));
    Close(self, actor, target, n, cover != 0);
}

// Deals one hit of a series per run. @CalculatedDamage holds the sum dealt and @DamageCount the
// hits left, each numbered by target.
CINEMA_HANDLER(BattleMultiDamageProcess) {
    const int hits = Optional(self, run, 0, 2);
    const int n = Optional(self, run, 1, 0);
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember0");
    Member target = CinemaBattle::NeedMemberOf(self, run, Indexed("@TargetMember", n));
    const std::optional<int> cover = self.TryRegisterInt("@CoverMember0");
    // The covering member takes each hit in the target's place, while damage and result are still
    // read under the target's number n.
    if (cover) target = CinemaBattle::NeedMemberOf(self, run, "@CoverMember0");
    if (!actor || !target) co_return;

    const int total = self.GetRegisterInt(Indexed("@Damage", n));
    // On the first run neither register is set, so nothing counts as dealt and the full number of
    // hits is left. A new series on the same number relies on both being unset again, since this
    // handler does not clear them.
    const int dealt = self.TryRegisterInt(Indexed("@CalculatedDamage", n)).value_or(0);
    const int left = self.TryRegisterInt(Indexed("@DamageCount", n)).value_or(hits);
    const int per = CinemaDamage::SplitHit(total, hits, dealt, left, Random::Range(0.95f, 1.05f));
    // Must be stored for the next run to continue from. For 100 over 2 hits, a first rate of 1.03
    // stores 51 dealt and 1 left; the second run then deals the remaining 49.
    self.SetRegister(Indexed("@CalculatedDamage", n), dealt + per);
    self.SetRegister(Indexed("@DamageCount", n), left - 1);
    Hit(target, per, self.GetRegisterInt("@ElementID0"), self.GetRegisterInt(Indexed("@Result", n)));
    Close(self, actor, target, n, cover.value_or(0) != 0);
}

// Shows a follow-up attack by a second attacker on target 0. It does its own closing steps instead
// of calling Close, because the attacker's gauges have other numbers and the action and target are
// not recorded.
CINEMA_HANDLER(BattleDamageProcessPursuit) {
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember1");
    const Member target = CinemaBattle::NeedMemberOf(self, run, "@TargetMember0");
    if (!actor || !target) co_return;
    Hit(target, self.GetRegisterInt("@Damage1"), self.GetRegisterInt("@ElementID1"), self.GetRegisterInt("@Result1"));
    const int absorbed = self.GetRegisterInt("@HpAbsorb");
    if (absorbed >= 1) {
        ShowRecovery(actor, absorbed);
        if (BattleCharaData* shown = CinemaBattle::Shown(actor)) shown->SetRecov(absorbed);
    }
    ShowGauges(self, actor, "@ActionSP01", "@ActionSP11");
    if (BattleCharaData* shown = CinemaBattle::Shown(target)) {
        // Replaces whatever life the hit left with the value from the register, so the death check
        // below rests on that value.
        shown->life_Now = self.GetRegisterInt("@TargetHpNow0");
        if (shown->life_Now <= 0) self.RecordDeath(target);
    }
    ShowGauges(self, target, "@TargetSP00", "@TargetSP10");
}

CINEMA_HANDLER(BattleStateDamageProcess) {
    const int n = Optional(self, run, 0, 0);
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember0");
    const Member target = CinemaBattle::NeedMemberOf(self, run, Indexed("@TargetMember", n));
    if (!actor || !target) co_return;
    // Goes to the stage directly rather than through Hit, so no element value is looked up:
    // element 0, not weak, result 0.
    if (BattleCharaData* shown = CinemaBattle::Shown(target)) {
        const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
        const int damage = self.GetRegisterInt(Indexed("@Damage", n));
        if (stage)
            stage->SetDamage(*shown, damage, 0, false, 0);
        else
            shown->life_Now = std::max(0, shown->life_Now - damage);
    }
    self.RecordAction(actor);
    self.RecordTarget(target);
    const BattleCharaData* shown = CinemaBattle::Shown(target);
    // Has to follow the damage above, as it reads the life that is left.
    if (shown && shown->life_Now <= 0) self.RecordDeath(target);
}

CINEMA_HANDLER(BattleRecoveryProcess) {
    const int n = IndexWhen(self, run, 0, 1);
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember0");
    const Member target = CinemaBattle::NeedMemberOf(self, run, Indexed("@TargetMember", n));
    if (!actor || !target) co_return;
    // Healing an enemy also hides the chest that belongs to it, matched by the enemy's index. The
    // search stops at the first match, even if that chest has no object.
    if (!CinemaBattle::IsChara(target))
        if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
            for (const Ref<BattleChestData>& chest : stage->GetChestList())
                if (chest->enemyNo == CinemaBattle::Index(target)) {
                    if (chest->chestObj) chest->chestObj->SetActive(false);
                    break;
                }
    const int amount = self.GetRegisterInt(Indexed("@Damage", n));
    // The number and the life are separate steps, so a target without a presentation still gets
    // its number.
    ShowRecovery(target, amount);
    if (BattleCharaData* shown = CinemaBattle::Shown(target)) shown->SetRecov(amount);
    ShowGauges(self, actor, "@ActionSP00", "@ActionSP10");
    ShowGauges(self, target, Indexed("@TargetSP0", n), Indexed("@TargetSP1", n));
    self.RecordAction(actor);
    self.RecordTarget(target);
}

CINEMA_HANDLER(BattleReviveProcess) {
    if (Count(run) < 2) co_return;
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    if (!member) co_return;
    const int amount = Int(self, run, 1);
    ShowRecovery(member, amount);
    if (BattleCharaData* shown = CinemaBattle::Shown(member)) shown->SetRecov(amount);
    // These two may be missing without a logged skip, since the revival itself is already shown;
    // the steps below accept null.
    const Member actor = CinemaBattle::MemberOf(self, "@ActionMember0");
    const Member target = CinemaBattle::MemberOf(self, "@TargetMember0");
    if (BattleCharaData* shown = CinemaBattle::Shown(actor)) shown->life_Now = self.GetRegisterInt("@ActionHpNow0");
    ShowGauges(self, actor, "@ActionSP00", "@ActionSP10");
    // Sets the life outright. If the revived member is also target 0, this register value replaces
    // what SetRecov left in life_Now.
    if (BattleCharaData* shown = CinemaBattle::Shown(target)) shown->life_Now = self.GetRegisterInt("@TargetHpNow0");
    ShowGauges(self, target, "@TargetSP00", "@TargetSP10");
}

// Shared by the two gauge commands, which differ in the register read, the sign and the SPChange
// call.
Routine GaugeChange(CinemaManager& self, CinemaRun* run, bool recovery) {
    const int n = IndexWhen(self, run, 0, 1);
    const Member actor = CinemaBattle::NeedMemberOf(self, run, "@ActionMember0");
    const Member target = CinemaBattle::NeedMemberOf(self, run, Indexed("@TargetMember", n));
    if (!actor || !target) co_return;
    const int amount = self.GetRegisterInt(recovery ? "@SPRecover" : "@SPDamage");
    // Changes the record itself; the shown gauges are set from registers further down. An
    // @SPDamage of 15 goes in as -15 for both gauges.
    CinemaBattle::AddSP(target, recovery ? amount : -amount);
    // Called for a drain only, and with the id of the attacker, not of the target.
    if (!recovery) BattleSkillGaugeManager::SPChange(CinemaBattle::ID(actor));
    if (const Handle<Game_UI_DamageNumber_Spawner> numbers = Game_UI_DamageNumber_Spawner::GetInst())
        numbers->CreateSPRecov(CinemaBattle::BodyPosition(target), recovery ? amount : -amount);
    ShowGauges(self, actor, "@ActionSP00", "@ActionSP10");
    ShowGauges(self, target, Indexed("@TargetSP0", n), Indexed("@TargetSP1", n));
    self.RecordAction(actor);
    self.RecordTarget(target);
}

CINEMA_HANDLER(BattleSPRecoveryProcess) {
    // Waiting on the shared routine keeps this command from finishing before it does.
    co_await GaugeChange(self, run, true);
}

CINEMA_HANDLER(BattleSPDamageProcess) {
    co_await GaugeChange(self, run, false);
}

CINEMA_HANDLER(EscapeEnemyProcess) {
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    if (!member || !CinemaBattle::IsActive(member)) co_return;
    // Record and shown life are both set to 0, so that they agree. No death is recorded here.
    CinemaBattle::SetHP(member, 0);
    if (BattleCharaData* shown = CinemaBattle::Shown(member)) shown->life_Now = 0;
}

CINEMA_HANDLER(NormalAttack_DamageDelete) {
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst()) stage->ClearDamage();
    // With nothing to wait for, this statement is what makes the function a coroutine; without it,
    // it would have to return a Routine itself.
    co_return;
}

}  // namespace CinemaCommands
