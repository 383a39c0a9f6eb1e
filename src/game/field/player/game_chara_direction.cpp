#include "game/field/player/game_chara_direction.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_Direction, Game_Chara_Base)

namespace {
constexpr float kFadeSeconds = 0.2f;
}

void Game_Chara_Direction::MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts,
                                           eAnimator anim) {
    StopAllRoutines();
    // A new model ends the performance, so that the model takes the next one.
    m_bPlayDirection = false;
    m_animKind = anim;
    LoadRequestModel(data, springFlag, ignoreOptionParts);
}

void Game_Chara_Direction::Play(const Ref<Clip>& clip) {
    if (!clip || !m_targetLegacyAnim) return;
    m_targetLegacyAnim->AddClip(clip, clip->name);
    m_targetLegacyAnim->clip = clip;
    m_defaultClipName = clip->name;
    m_targetLegacyAnim->CrossFade(clip->name, kFadeSeconds);
    BlendMacho();
}
