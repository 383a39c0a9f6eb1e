// The handlers of the cinema's command words, by command number, and what they share to read their arguments.
#pragma once

#include <optional>
#include <string>

#include "game/scripts/cinema/cinema_manager.h"

namespace CinemaCommands {

using Handler = Routine (*)(CinemaManager& self, CinemaRun* run);

// The handler of a command number, 1 to 121; null for any other.
Handler HandlerOf(int number);

// --- The handlers of each group, in table order within it.
#define CINEMA_HANDLER(name) Routine name(CinemaManager& self, CinemaRun* run)

// Flow and timing.
CINEMA_HANDLER(Nothing);
CINEMA_HANDLER(If);
CINEMA_HANDLER(Loop);
CINEMA_HANDLER(Call);
CINEMA_HANDLER(CinemaPlay);
CINEMA_HANDLER(Finish);
CINEMA_HANDLER(Task);
CINEMA_HANDLER(TimeScale);
CINEMA_HANDLER(TimeScaleOff);
CINEMA_HANDLER(TimeScaleOn);
CINEMA_HANDLER(WaitTime);

// The others, by name.
CINEMA_HANDLER(AnimeCameraEnd);
CINEMA_HANDLER(AnimeCameraStart);
CINEMA_HANDLER(BattleActionMember);
CINEMA_HANDLER(BattleActionMemberWeapon);
CINEMA_HANDLER(BattleBG);
CINEMA_HANDLER(BattleBossMember);
CINEMA_HANDLER(BattleCameraFOV);
CINEMA_HANDLER(BattleCameraRepositionNow);
CINEMA_HANDLER(BattleCameraShake);
CINEMA_HANDLER(BattleCameraUpdateOff);
CINEMA_HANDLER(BattleCameraUpdateOn);
CINEMA_HANDLER(BattleCoverMember);
CINEMA_HANDLER(BattleCoveredMember);
CINEMA_HANDLER(BattleCoveredNum);
// The first argument n picks @TargetMember, @Damage and @Result by number. The second, m, names
// the other hit, whose damage a covering member takes on as well. Both default to 0, but two equal
// arguments make the line do nothing.
CINEMA_HANDLER(BattleDamageProcess);
// Reads no arguments. The attacker, damage, element and result come from the registers numbered 1,
// the target from @TargetMember0.
CINEMA_HANDLER(BattleDamageProcessPursuit);
CINEMA_HANDLER(BattleDamageResult);
CINEMA_HANDLER(BattleMemberDispOff);
CINEMA_HANDLER(BattleMemberDispOffAll);
CINEMA_HANDLER(BattleMemberDispOn);
CINEMA_HANDLER(BattleMemberDispOnAll);
CINEMA_HANDLER(BattleMemberFace);
CINEMA_HANDLER(BattleMemberHUDOff);
CINEMA_HANDLER(BattleMemberHUDOffAll);
CINEMA_HANDLER(BattleMemberHUDOn);
CINEMA_HANDLER(BattleMemberHUDOnAll);
CINEMA_HANDLER(BattleMemberIdle);
CINEMA_HANDLER(BattleMemberIdleQueued);
CINEMA_HANDLER(BattleMemberLockOff);
CINEMA_HANDLER(BattleMemberLockOffAll);
CINEMA_HANDLER(BattleMemberLockOn);
CINEMA_HANDLER(BattleMemberShieldOff);
CINEMA_HANDLER(BattleMemberShieldOn);
CINEMA_HANDLER(BattleMemberWeaponOff);
CINEMA_HANDLER(BattleMemberWeaponOn);
// Arguments are the number of hits, 2 if left out, and the target's index, 0 if left out. One run
// of the line deals one hit; the progress between runs is kept in registers.
CINEMA_HANDLER(BattleMultiDamageProcess);
// The target's index counts only when it is the sole argument; otherwise target 0 is healed.
CINEMA_HANDLER(BattleRecoveryProcess);
// Needs two arguments, the register that holds the member and the amount shown as healed. With
// fewer it ends without a log entry.
CINEMA_HANDLER(BattleReviveProcess);
// Takes @SPDamage off both gauges of the target. Its index is read as in BattleRecoveryProcess.
CINEMA_HANDLER(BattleSPDamageProcess);
// The same path as the drain, with @SPRecover added instead.
CINEMA_HANDLER(BattleSPRecoveryProcess);
// Takes an optional target index. Covering and absorption play no part, and the damage carries no
// weakness.
CINEMA_HANDLER(BattleStateDamageProcess);
CINEMA_HANDLER(BattleTargetCount);
CINEMA_HANDLER(BattleTargetDamage);
CINEMA_HANDLER(BattleTargetMember);
CINEMA_HANDLER(BattleUIDispOff);
CINEMA_HANDLER(BattleUIDispOn);
CINEMA_HANDLER(BossName);
CINEMA_HANDLER(CameraMotionBlurOff);
CINEMA_HANDLER(CameraMotionBlurOn);
CINEMA_HANDLER(CinemaTelop);
CINEMA_HANDLER(DisplayOff);
CINEMA_HANDLER(DisplayOn);
CINEMA_HANDLER(EffectPlay);
CINEMA_HANDLER(EffectSerif);
CINEMA_HANDLER(EscapeEnemy);
// The argument is the register of a member. An inactive member is left as it is.
CINEMA_HANDLER(EscapeEnemyProcess);
CINEMA_HANDLER(EscapeGuest);
CINEMA_HANDLER(IsRevive);
CINEMA_HANDLER(ItemEffect);
CINEMA_HANDLER(ItemEffectCount);
CINEMA_HANDLER(JoinEnemy);
// Reads no arguments and does nothing without a stage.
CINEMA_HANDLER(NormalAttack_DamageDelete);
CINEMA_HANDLER(ObjectAddPosition);
CINEMA_HANDLER(ObjectAnimationLoad);
CINEMA_HANDLER(ObjectAnimationPlay);
CINEMA_HANDLER(ObjectAnimationWait);
CINEMA_HANDLER(ObjectAnimationWaitPlay);
CINEMA_HANDLER(ObjectAnimationWaitTime);
CINEMA_HANDLER(ObjectAnimeCameraLock);
CINEMA_HANDLER(ObjectBusyOff);
CINEMA_HANDLER(ObjectBusyOn);
CINEMA_HANDLER(ObjectBusyWait);
CINEMA_HANDLER(ObjectChildrenDispOff);
CINEMA_HANDLER(ObjectChildrenDispOn);
CINEMA_HANDLER(ObjectCreate);
CINEMA_HANDLER(ObjectDispOff);
CINEMA_HANDLER(ObjectDispOffScale);
CINEMA_HANDLER(ObjectDispOn);
CINEMA_HANDLER(ObjectDispOnScale);
CINEMA_HANDLER(ObjectFree);
CINEMA_HANDLER(ObjectLink);
CINEMA_HANDLER(ObjectLoad);
CINEMA_HANDLER(ObjectLookAt);
CINEMA_HANDLER(ObjectLookAtLink);
CINEMA_HANDLER(ObjectLookAtLock);
CINEMA_HANDLER(ObjectMoveTo);
CINEMA_HANDLER(ObjectMoveToCover);
CINEMA_HANDLER(ObjectMoveToZero);
CINEMA_HANDLER(ObjectMoveWait);
CINEMA_HANDLER(ObjectParallelMoveTo);
CINEMA_HANDLER(ObjectPositionLock);
CINEMA_HANDLER(ObjectPositionRemove);
CINEMA_HANDLER(ObjectRotationRemove);
CINEMA_HANDLER(ObjectRotationTo);
CINEMA_HANDLER(Pursuit);
CINEMA_HANDLER(SEPlay);
CINEMA_HANDLER(SkillStart);
CINEMA_HANDLER(StateIcon);
CINEMA_HANDLER(Steal);
CINEMA_HANDLER(StrategyChange);
CINEMA_HANDLER(UIInformation);
CINEMA_HANDLER(UISkillNameEnemyOff);
CINEMA_HANDLER(UISkillNameEnemyOn);
CINEMA_HANDLER(UISkillNameOff);
CINEMA_HANDLER(UISkillNameOn);
CINEMA_HANDLER(VoicePlay);

}  // namespace CinemaCommands

namespace CinemaDamage {

// One hit of a damage split over `hits`: an equal share scaled by `rate`, or the rest on the last hit.
int SplitHit(int total, int hits, int dealt, int left, float rate);

}  // namespace CinemaDamage

// Reading a line's arguments by their kind.
namespace CinemaArgs {

// The typed readers below do not check their index, Object and IndexWhen apart, so compare with
// this before reading an optional argument.
inline int Count(const CinemaRun* run) {
    return run->args.Count();
}
// The word as it stands in the line, without a register lookup. The reference points into the
// run's own list and is good only as long as that list is unchanged.
inline const std::string& Raw(const CinemaRun* run, int i) {
    return run->args[i];
}
// Passes the word through the register lookup; use Raw where the word itself is wanted, such as
// the name of a register to write.
inline std::string Txt(const CinemaManager& self, const CinemaRun* run, int i) {
    return self.GetRegisterString(run->args[i]);
}
// The index must be below Count.
inline int Int(const CinemaManager& self, const CinemaRun* run, int i) {
    return self.GetRegisterInt(run->args[i]);
}
inline float Float(const CinemaManager& self, const CinemaRun* run, int i) {
    return self.GetRegisterFloat(run->args[i]);
}
inline bool Bool(const CinemaManager& self, const CinemaRun* run, int i) {
    return self.GetRegisterBool(run->args[i]);
}
// A missing argument gives null, so a handler needs just one test for both a short line and an
// object that was not found.
inline Handle<SceneObject> Object(const CinemaManager& self, const CinemaRun* run, int i) {
    return i < Count(run) ? self.GetRegisterGameObject(run->args[i]) : nullptr;
}
// Leaves the type open, where the readers above ask the registers for a fixed one. The index must
// be below Count.
inline CinemaValue Any(const CinemaManager& self, const CinemaRun* run, int i) {
    return self.GetRegister(run->args[i]);
}
// The index argument `n` that a command reads only when exactly `count` arguments are given; 0 otherwise.
inline int IndexWhen(const CinemaManager& self, const CinemaRun* run, int i, int count) {
    // With count 1, a sole argument that reads as 3 gives 3, while the same argument followed by
    // another gives 0.
    return Count(run) == count ? Int(self, run, i) : 0;
}

}  // namespace CinemaArgs
