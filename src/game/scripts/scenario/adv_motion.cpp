/*
 * Runs while a scenario motion state is active in an animator. Entering the state copies the loop
 * parameter and picks a face from the kind parameter, updates wait until that many rounds have
 * played and then clear the scenario motion, and leaving puts the normal face back. The character
 * is looked up among the parents on each call, so nothing is held between frames but the flag and
 * the loop count.
 */
#include "game/scripts/scenario/adv_motion.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/type_info.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/player/game_chara_ma_base.h"

STATE_BEHAVIOUR(ADVMotion)

void ADVMotion::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
    m_bChecked = false;
    m_fLoopNum = animator.GetFloat(kLoopParameter);
    const Handle<Game_Chara_MA_Base> chara = animator.Object()->GetInParents<Game_Chara_MA_Base>();
    if (!chara) return;
    // The face holds for as long as the motion can last.
    constexpr int kFaceFrames = 10000;
    switch (animator.GetInteger(kKindParameter)) {
        case 4:
        case 5:
        case 101: chara->SetFace(eFaceKind::Close1, kFaceFrames); break;
        case 7: chara->SetFace(eFaceKind::Smile1, kFaceFrames); break;
        case 11: chara->SetFace(eFaceKind::Angry1, kFaceFrames); break;
        case 9:
            chara->SetFace(CharaMotion::eExpKind_Eye::Open, CharaMotion::eExpKind_Mouth::Open, kFaceFrames, false);
            break;
        default: break;
    }
}

void ADVMotion::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    // A loop count of 0 or less means the motion does not end itself. With a count of 2, the
    // motion is ended on the first update where normalizedTime has reached 2.
    if (m_bChecked || m_fLoopNum <= 0 || state.normalizedTime < m_fLoopNum) return;
    const Handle<Game_Chara_MA_Base> chara = animator.Object()->GetInParents<Game_Chara_MA_Base>();
    if (!chara) {
        Log::Warning("scrCharaMA == null");
        return;
    }
    // Set only once a character was found, so a failed lookup is tried again on the next update.
    m_bChecked = true;
    // The motion is over: the character goes back to no scenario motion.
    chara->SetAnimeTrigger_Adventure(0, 0);
}

void ADVMotion::OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
    m_bChecked = false;
    if (const Handle<Game_Chara_MA_Base> chara = animator.Object()->GetInParents<Game_Chara_MA_Base>())
        chara->SetFace(eFaceKind::Normal, 10000);
}
