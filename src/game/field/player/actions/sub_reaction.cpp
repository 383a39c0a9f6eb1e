/*
 * Plays three reactions of the avatar, each a small state machine that Update advances by at most
 * one step per call. The surprise and the carriage turn the avatar to the gimmick, trigger a
 * motion, hold it for a fixed time and then allow a pause for the return to idle. The tide plays a
 * story scene, fades to black, moves the avatar and fades back in. The wait timer of the base
 * class is shared by the steps, so a step sets it just before handing over to the one that waits.
 */
#include "game/field/player/actions/sub_reaction.h"

#include "game/audiofx/sound_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/scripts/adv_manager.h"
#include "game/ui/loading_manager.h"

// ---- A bomb going off

void Game_Chara_MA_Player::SubSurprise::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    switch (m_eSubStep) {
        case eSubStep_Surprise::First: m_eSubStep = eSubStep_Surprise::Rotation; break;
        case eSubStep_Surprise::Rotation:
            // Nothing in this class sets the timer before this point, so a value left by the base
            // delays the turn.
            if (m_fWaitSec_Now >= 0) break;
            // The gimmick may be gone by now; the motion then plays without a turn.
            if (m_scrGimmick) player.SetRotationY(m_scrGimmick->Object()->Position(), false);
            m_eSubStep = eSubStep_Surprise::Surprise;
            break;
        case eSubStep_Surprise::Surprise:
            if (m_fWaitSec_Now >= 0) break;
            player.SetAnimeTrigger(CharaMotion::eMotionKind::Surprise);
            // Started together with the trigger, so the motion gets 1.25 seconds before Last
            // resets it.
            m_fWaitSec_Now = m_fWaitSec_Surprise1;
            m_eSubStep = eSubStep_Surprise::Surprise_Wait;
            break;
        case eSubStep_Surprise::Surprise_Wait:
            if (m_fWaitSec_Now < 0) m_eSubStep = eSubStep_Surprise::Last;
            break;
        case eSubStep_Surprise::Last:
            player.SetAnimeMotionStep(-1);
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep_Surprise::End;
            break;
        case eSubStep_Surprise::End:
            if (m_fWaitSec_Now < 0) Finish();
            break;
    }
}

// ---- A carriage

void Game_Chara_MA_Player::SubCarriage::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    switch (m_eSubStep) {
        // Turn, motion and sound happen in the same call, with no wait before them as in the
        // surprise.
        case eSubStep_Carriage::Rotation:
            if (m_scrGimmick) player.SetRotationY(m_scrGimmick->Object()->Position(), false);
            player.SetAnimeTrigger(CharaMotion::eMotionKind::Carriage);
            if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::menu_029);
            m_eSubStep = eSubStep_Carriage::Surprise;
            break;
        case eSubStep_Carriage::Surprise:
            m_fWaitSec_Now = m_fWaitSec_Surprise1;
            m_eSubStep = eSubStep_Carriage::Surprise_Wait;
            break;
        case eSubStep_Carriage::Surprise_Wait:
            if (m_fWaitSec_Now < 0) m_eSubStep = eSubStep_Carriage::Last;
            break;
        case eSubStep_Carriage::Last:
            player.SetAnimeMotionStep(-1);
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep_Carriage::End;
            break;
        case eSubStep_Carriage::End:
            if (m_fWaitSec_Now < 0) Finish();
            break;
    }
}

// ---- The tide

Handle<Game_Gimmick_Tide> Game_Chara_MA_Player::SubTide::Tide() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_Tide>() : nullptr;
}

void Game_Chara_MA_Player::SubTide::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_Tide> tide = Tide();
    const Handle<ADVManager> adv = ADVManager::Instance();
    switch (m_eSubStep) {
        case eSubStep::First:
            // Navigation stays off through the scene and the fade, and comes back after the jump
            // in Return_Init.
            player.SetEnableAgent(false);
            m_eSubStep = eSubStep::ADV_Init;
            break;
        case eSubStep::ADV_Init:
            // Without a tide, a scene name or a manager nothing is loaded, and the next step has
            // no new scene to wait for.
            if (tide && !tide->GetADVFileName().empty() && adv) adv->Load(tide->GetADVFileName());
            m_eSubStep = eSubStep::ADV_Wait;
            break;
        case eSubStep::ADV_Wait:
            if (!adv || adv->IsEnd()) m_eSubStep = eSubStep::FadeOut_Init;
            break;
        case eSubStep::FadeOut_Init:
            LoadingManager::Enable(kFade);
            m_eSubStep = eSubStep::FadeOut_Wait;
            break;
        case eSubStep::FadeOut_Wait:
            // The jump waits for full black, so the player does not see the avatar change place.
            if (LoadingManager::IsBlackOut()) m_eSubStep = eSubStep::Return_Init;
            break;
        case eSubStep::Return_Init:
            player.SetWarp_Pos(tide ? tide->GetReturnPos() : Vec3(0));
            player.SetEnableAgent(true);
            m_eSubStep = eSubStep::Return_Wait;
            break;
        // Leaves one more update under the black screen between the jump and the start of the
        // fade-in.
        case eSubStep::Return_Wait: m_eSubStep = eSubStep::FadeIn_Init; break;
        case eSubStep::FadeIn_Init:
            LoadingManager::Disable(kFade);
            m_eSubStep = eSubStep::FadeIn_Wait;
            break;
        case eSubStep::FadeIn_Wait:
            if (LoadingManager::IsEnd()) m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Last:
            if (m_fWaitSec_Now < 0) m_eSubStep = eSubStep::End;
            break;
        case eSubStep::End: Finish(); break;
    }
}
