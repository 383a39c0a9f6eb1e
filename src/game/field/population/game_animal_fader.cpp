/*
 * Fades an object by its materials instead of switching its children. A walk over the object
 * records each renderer with its full colour, outline and blend, and every fade step scales from
 * those records, so the list must exist before anything is drawn or hidden. The enemy kind adds an
 * effect and a sound when it changes direction, and the gimmick kind switches children, colliders
 * and linked objects once a fade has ended.
 */
#include "game/field/population/game_animal_fader.h"

#include <glm/gtx/norm.hpp>

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_base.h"
#include "game/scripts/adv_manager.h"

COMPONENT(Game_Animal_BaseFader, Game_Animal_Base)
COMPONENT(Game_Animal_EnemyFader, Game_Animal_BaseFader)
COMPONENT(Game_Animal_GimmickFader, Game_Animal_BaseFader)

namespace {

constexpr const char* kOutline = "_OutlineSize";
constexpr const char* kColor = "_Color";

}  // namespace

// --- The base fader --------------------------------------------------------------------------------------------

void Game_Animal_BaseFader::InitializeAnimal() {
    Game_Animal_Base::InitializeAnimal();
    // Must be known before the list is built, since AddColorDataLog uses it to leave the shadow
    // out.
    if (m_shadowObject) m_shadowRenderer = m_shadowObject->GetInChildren<Renderer>(Inactive::Include);
    RebuildMaterialList();
    // Hidden until the first fade step says otherwise. This comes after the list is built, because
    // hiding works on the recorded renderers.
    SetAnimalDrawOK(eDrawFlagKind::Fade, false);
}

void Game_Animal_BaseFader::RebuildMaterialList() {
    m_changeMaterialList.clear();
    SetChangeMaterialList(Object());
}

void Game_Animal_BaseFader::SetChangeMaterialList(Handle<SceneObject> tempObj) {
    // The object comes before its children, and the walk goes down to every depth.
    if (const Handle<Renderer> renderer = tempObj->Get<Renderer>()) AddColorDataLog(renderer);
    for (const Handle<SceneObject>& child : tempObj->Children()) SetChangeMaterialList(child);
}

void Game_Animal_BaseFader::AddColorDataLog(Handle<Renderer> renderer) {
    if (!renderer || renderer == m_shadowRenderer) return;
    // A renderer without a material is recorded as well, so it is still switched on and off with
    // the rest.
    AnimalColorDataLog record{.m_renderer = renderer};
    if (const Ref<Material>& material = renderer->SharedMaterial()) {
        if (material->HasProperty(kColor)) record.m_colorLog = material->GetColor(kColor);
        if (material->HasProperty(kOutline)) record.m_outlineSize = material->GetFloat(kOutline);
        record.m_blendLog = material->blend;
    }
    m_changeMaterialList.push_back(record);
}

void Game_Animal_BaseFader::AnimalUpdate_Fade(bool, float percentNow) {
    // Below the threshold the renderers go off and the materials keep their last values; the next
    // visible step writes them anew.
    if (percentNow < kHidden) {
        SetAnimalDrawOK(eDrawFlagKind::Fade, false);
        return;
    }
    SetAnimalDrawOK(eDrawFlagKind::Fade, true);
    for (const AnimalColorDataLog& record : m_changeMaterialList) {
        if (!record.m_renderer) continue;
        record.m_renderer->SetEnabled(true);
        const Ref<Material>& material = record.m_renderer->OwnMaterial();
        Color color = record.m_colorLog;
        // Scaled from the record, not from the current colour, so steps do not add up: a recorded
        // alpha of 0.8 gives 0.4 at half and 0.8 again at the end.
        color.a *= percentNow;
        material->SetColor(kColor, color);
        // The engine draws an opaque material whole: it blends only while it is see-through.
        material->blend = color.a < 1 && record.m_blendLog == Material::Blend::Opaque ? Material::Blend::Transparent
                                                                                      : record.m_blendLog;
        if (material->HasProperty(kOutline)) material->SetFloat(kOutline, record.m_outlineSize * percentNow);
    }
    // The shadow is not in the list, so it fades here from a fixed colour of its own.
    if (m_shadowRenderer) {
        const Ref<Material>& shadow = m_shadowRenderer->OwnMaterial();
        shadow->SetColor(kColor, Color(kShadowColor.r, kShadowColor.g, kShadowColor.b, kShadowColor.a * percentNow));
    }
}

void Game_Animal_BaseFader::AnimalUpdate_FadeInit(bool forward) {
    // Does not call the inherited version, so colliders are left as they are. The list is rebuilt
    // only when leaving, to take in renderers added since the last walk.
    if (forward)
        m_enableDrawFlag_Fade = true;
    else if (m_isEveryRefreshMat)
        RebuildMaterialList();
    // The shadow object goes as soon as disappearing begins and is back from the start of
    // appearing.
    if (m_shadowObject) m_shadowObject->SetActive(forward);
}

void Game_Animal_BaseFader::AnimalUpdate_FadeLast(bool forward) {
    if (!forward) m_enableDrawFlag_Fade = false;
}

void Game_Animal_BaseFader::SetAnimalDrawSub(bool enableDrawNow) {
    // Switches renderers where the base class switches child objects, so the children stay active
    // while hidden.
    for (const AnimalColorDataLog& record : m_changeMaterialList)
        if (record.m_renderer) record.m_renderer->SetEnabled(enableDrawNow);
    if (m_shadowRenderer) m_shadowRenderer->SetEnabled(enableDrawNow);
}

void Game_Animal_BaseFader::AnimalUpdate_Culling() {
    if (m_bEnableCulling) Game_Animal_Base::AnimalUpdate_Culling();
}

void Game_Animal_BaseFader::SetCulling(bool bEnable) {
    m_bEnableCulling = bEnable;
    if (bEnable) return;
    // Both the remembered result and the flag are set, so an object that was out of range shows at
    // once and the change test still agrees with the flag when culling is turned on again.
    m_enableDrawFlag_Main = true;
    SetAnimalDrawOK(eDrawFlagKind::Culling, true);
}

// --- The enemy's fader -----------------------------------------------------------------------------------------

void Game_Animal_EnemyFader::SetChangeMaterialList(Handle<SceneObject> tempObj) {
    // Only the object on that layer is passed over; its children are still searched, each judged
    // by its own layer.
    if (tempObj->Layer() != kUnfadedLayer)
        if (const Handle<Renderer> renderer = tempObj->Get<Renderer>()) AddColorDataLog(renderer);
    for (const Handle<SceneObject>& child : tempObj->Children()) SetChangeMaterialList(child);
}

void Game_Animal_EnemyFader::AnimalUpdate_FadeInit(bool forward) {
    Game_Animal_BaseFader::AnimalUpdate_FadeInit(forward);
    // The first call only notes the direction, so an enemy that is put in place makes no effect or
    // sound. Later calls act only when the direction has changed.
    if (m_bFirstEnable) {
        m_bFirstEnable = false;
    } else if (forward != m_bFadeForward_Log) {
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
            effects->MakeEffect(Object(), eEffectKind::Enemy_DispChange, Vec3(0), Object()->Layer());
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        const Handle<Game_Manager> field = Game_Manager::GetInst();
        // The manager is asked for only if one exists; without one, sounds are allowed.
        const bool quiet = ADVManager::IsExist() && !ADVManager::Instance()->IsSEOK();
        // The effect above is made in any case, but the sound needs the map area and a player near
        // enough. While the object of the last sound lives, no other is started. Squared lengths
        // are compared, which saves the root.
        if (!quiet && !s_goFadeSound && player && field && field->GetNowAreaKind() == eAreaKind::MapArea &&
            glm::length2(Object()->Position() - player->Object()->Position()) < kSoundDistanceSq)
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
                if (const Handle<Sound_OneShot> played = sound->PlaySound(eSoundID::field_044))
                    s_goFadeSound = played->Object();
    }
    // Noted on the first call too, so the second has a direction to compare with.
    m_bFadeForward_Log = forward;
}

// --- The gimmick's fader ---------------------------------------------------------------------------------------

void Game_Animal_GimmickFader::InitializeAnimal() {
    Game_Animal_BaseFader::InitializeAnimal();
    // Follows the inherited setup, which fills the flags and the list this call works on. From
    // here on distance does not hide a gimmick.
    SetCulling(false);
    m_appearSec_Max = kFadeSec;
}

void Game_Animal_GimmickFader::AnimalUpdate_FadeInit(bool forward) {
    Game_Animal_BaseFader::AnimalUpdate_FadeInit(forward);
    // What is active is noted only when leaving. Of two children with one already off, only the
    // other is listed, so the return does not switch on what was off before. The inherited call
    // has put the shadow off by now, so it is not listed.
    if (forward) return;
    m_goChildList = List<Handle<SceneObject>>::Empty();
    m_scrCollList = List<Handle<Collider>>::Empty();
    for (const Handle<SceneObject>& child : Object()->Children())
        if (child->IsActive()) m_goChildList.Add(child);
    for (const Handle<Collider>& collider : Object()->GetAll<Collider>())
        if (collider->IsEnabled()) m_scrCollList.Add(collider);
}

void Game_Animal_GimmickFader::AnimalUpdate_FadeLast(bool forward) {
    Game_Animal_BaseFader::AnimalUpdate_FadeLast(forward);
    for (const Handle<SceneObject>& child : m_goChildList)
        if (child) child->SetActive(forward);
    // Runs after the fade, so colliders stay on while the gimmick fades out and return only when
    // it has fully appeared.
    for (const Handle<Collider>& collider : m_scrCollList)
        if (collider) collider->SetEnabled(forward);
    // Linked objects simply follow the fade; unlike the children, their earlier state is not kept.
    for (const Handle<SceneObject>& link : m_goLinkObjList)
        if (link) link->SetActive(forward);
    // On the way out the player is also told to drop the gimmick; appearing does not put it back
    // here.
    if (!forward && m_scrGimmick)
        if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst())
            player->RemoveExecutableGimmickReq(m_scrGimmick);
}
