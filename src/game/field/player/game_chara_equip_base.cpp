/*
 * Fills the model's legacy clip player with the clips of one race set under numbered names, then
 * plays poses and motions by those names. SetAnime and SetExAnime build the same names that
 * SetAnimSystem registered, and both go through PlayAnim. PlayAnim keeps the last requested name
 * in animClipName, from which InitAnim starts, and the last looping one in m_defaultClipName, to
 * which one-shots return.
 */
#include "game/field/player/game_chara_equip_base.h"

#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/core/util/util.h"

COMPONENT(Game_Chara_Equip_Base, Game_Chara_Direction, FIELDS(anim, animClipName))

namespace {
constexpr float kFadeSeconds = 0.2f;
constexpr int kNoWeaponPose = 10;
}  // namespace

Handle<Game_Chara_Equip_Base> Game_Chara_Equip_Base::Create(Handle<SceneObject> root, bool changeLayer, bool orgSize,
                                                            bool orgPosition) {
    return Util::InstantiateInChildren<Game_Chara_Equip_Base>(Resources::LoadTemplate(kTemplate), root, orgSize,
                                                              orgPosition, changeLayer);
}

void Game_Chara_Equip_Base::SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetAnimSystem_Legacy(data, bodyObj);
    // A description of no race has no clips of its own: it takes the first set.
    const int race = Math::Clamp(static_cast<int>(data->raceKind) - 1, 0, anim.Count() - 1);
    if (const Ref<AnimList> set = anim.At(race)) {
        // Equip names count from 1 and extra names from 0: equip[0] becomes "equip_001", extra[0]
        // "extra_000", which is eWAIT. An empty slot is skipped but keeps its number, so the later
        // names do not shift.
        for (int i = 0; i < set->equip.Count(); ++i)
            if (set->equip[i]) m_targetLegacyAnim->AddClip(set->equip[i], Format::Composite("equip_{0:D3}", i + 1));
        for (int i = 0; i < set->extra.Count(); ++i)
            if (set->extra[i]) m_targetLegacyAnim->AddClip(set->extra[i], Format::Composite("extra_{0:D3}", i));
    }
    // Only fills in a name when none was requested; a pose chosen earlier stays.
    if (animClipName.empty() && m_targetLegacyAnim->States().Count() > 0)
        animClipName = m_targetLegacyAnim->States()[m_targetLegacyAnim->States().Count() - 1]->name;
}

void Game_Chara_Equip_Base::InitAnim() {
    PlayAnim(animClipName, false);
}

void Game_Chara_Equip_Base::PlayAnim(const std::string& clipName, bool oneShot) {
    // Stored even without a clip player, so that InitAnim can still play a pose requested too
    // early.
    animClipName = clipName;
    if (m_targetLegacyAnim) {
        if (oneShot) {
            m_targetLegacyAnim->CrossFade(clipName, kFadeSeconds);
            // A one-shot leaves m_defaultClipName alone, so the model returns to its last looping
            // pose.
            if (!m_defaultClipName.empty()) m_targetLegacyAnim->PlayQueued(m_defaultClipName, kFadeSeconds);
        } else {
            m_targetLegacyAnim->Stop();
            if (const Ref<ClipState> state = m_targetLegacyAnim->State(clipName)) {
                m_targetLegacyAnim->clip = state->clip;
                state->wrap = ClipWrap::Loop;
            }
            m_defaultClipName = clipName;
            m_targetLegacyAnim->Play(clipName);
        }
    }
    BlendMacho();
}

void Game_Chara_Equip_Base::SetAnime(EWeaponKind kind) {
    SetAnime(static_cast<int>(kind));
}

void Game_Chara_Equip_Base::SetAnime(int id) {
    // Id 3 plays "equip_003"; id 0, no weapon, plays "equip_010".
    PlayAnim(Format::Composite("equip_{0:D3}", id == 0 ? kNoWeaponPose : id), false);
}

void Game_Chara_Equip_Base::SetExAnime(EExMotionKind kind, bool oneshot) {
    PlayAnim(Format::Composite("extra_{0:D3}", static_cast<int>(kind)), oneshot);
}

// A greeting still playing makes the model ignore the next one.
void Game_Chara_Equip_Base::PlayGreeting(ESystemVoiceID voice) {
    Play(voice, true);
}
