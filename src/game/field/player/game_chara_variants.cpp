/*
 * Adapts the common character model to the selection screen and to map figures, and puts a quality
 * aura on equipment. The two model classes hook into the base's build: they let
 * Game_Chara_Base::InstantiateModel finish, then start a clip or tell the caller that the model is
 * there. The aura component is separate and removes itself after one use.
 */
#include "game/field/player/game_chara_variants.h"

#include "engine/animation/clip_player.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/state/game_state_manager.h"

COMPONENT(Game_Chara_Select_Base, Game_Chara_Base, FIELDS(stay, decideList))
COMPONENT(Game_Chara_TM_Base, Game_Chara_Base)
COMPONENT(Game_Chara_QualityEffect, Game_Mover_Base,
          FIELDS(targetQuality_Max, targetQuality_Min, localPosition, localRotation))

// ---- Selection

void Game_Chara_Select_Base::SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetAnimSystem_Legacy(data, bodyObj);
    if (stay) m_targetLegacyAnim->AddClip(stay, stay->name);
    // Each decide clip is registered under its name plus its index, so two entries with the same
    // clip name stay apart: "pose" at index 1 becomes "pose1". SetDecideAnim builds the same key
    // from the gender, so both must change together.
    for (int i = 0; i < decideList.Count(); ++i)
        if (decideList[i]) m_targetLegacyAnim->AddClip(decideList[i], decideList[i]->name + std::to_string(i));
}

void Game_Chara_Select_Base::InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) {
    Game_Chara_Base::InstantiateModel(mk, springFlag, ignoreOptionParts);
    if (m_targetLegacyAnim && stay) m_targetLegacyAnim->Play(stay->name);
    BlendMacho();
    // The parts just built take the layer of the root object, so this has to follow the base call.
    Object()->SetLayerRecursively(Object()->Layer());
}

void Game_Chara_Select_Base::SetDecideAnim(int gender) {
    const Ref<Clip> clip = decideList.At(gender);
    if (m_targetLegacyAnim && clip) m_targetLegacyAnim->Play(clip->name + std::to_string(gender));
    BlendMacho();
}

// ---- Map figures

void Game_Chara_TM_Base::Init(int iNPCId, Callback<> acCallback) {
    // The callback is stored before the build starts, since InstantiateModel is what calls it. It
    // is kept afterwards, so a later rebuild of the model calls it again.
    m_acMakeCallback = std::move(acCallback);
    if (const Ref<MakeCharaData> party = GameStateManager::GetPartyCharaMakeData(iNPCId))
        MakeCharaObject(party, false, true, eAnimator::EnumMax);
    else
        MakeCharaObject(iNPCId);
}

void Game_Chara_TM_Base::InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) {
    Game_Chara_Base::InstantiateModel(mk, springFlag, ignoreOptionParts);
    if (m_acMakeCallback) m_acMakeCallback();
}

void Game_Chara_TM_Base::Initialize() {
    Game_Chara_Base::Initialize();
    if (!m_shadowObject) return;
    if (const Handle<Renderer> renderer = m_shadowObject->Get<Renderer>())
        renderer->OwnMaterial()->renderQueue = kShadowQueue;
}

// ---- Quality aura

void Game_Chara_QualityEffect::SetEffect(EQuality qua) {
    // Both ends of the range count. With the defaults, where both are eS, only eS gets an aura.
    if (targetQuality_Min <= qua && qua <= targetQuality_Max)
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
            if (const Handle<SceneObject> aura =
                    effects->MakeEffect(Object(), eEffectKind::Aura_0000, localPosition, kAuraLayer)) {
                aura->SetLocalPosition(localPosition);
                aura->SetLocalEuler(localRotation);
            }
    // The component goes even when the quality is out of range or no effect could be made, so
    // SetEffect is good for one call.
    Destroy(this);
}
