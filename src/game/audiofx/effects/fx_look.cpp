/*
 * Alters materials, visibility, layers and particle scaling of effect objects. The texture movers
 * take their material once as they wake and write its offset every frame; blink and fade share
 * AdvanceCycle, which runs a clock round a fixed length. The remaining components do their work
 * once, and two of them then remove themselves but leave the object.
 */
#include "game/audiofx/effects/fx_look.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"

COMPONENT(FX_AddUV, Component, FIELDS(addUvPerSecond))
COMPONENT(FX_RandomUV, Component)
COMPONENT(FX_Blink, Component, FIELDS(waitSec_All, waitSec_Invisible, waitSec_Now, visibleFlag))
COMPONENT(FX_FadeIO, Component,
          FIELDS(waitSec_All, waitSec_Full, waitSec_Now, alphaPercent_Fade, alphaPercent_Max, alphaPercent_Min,
                 alphaPercent_Now))
COMPONENT(FX_SetEffectScale, Component)
COMPONENT(FX_LayerChanger, Component, FIELDS(layerKind))
COMPONENT(FX_MaterialChanger, Component, FIELDS(m_changeMaterial))

namespace {

Ref<Material> TakeMaterialOrRemove(Handle<SceneObject> object) {
    Handle<Renderer> renderer = object->Get<Renderer>();
    // The object's own renderer wins; otherwise the first direct child that has one. Deeper
    // descendants are not searched.
    for (int i = 0; !renderer && i < object->ChildCount(); ++i) renderer = object->Child(i)->Get<Renderer>();
    if (renderer) return renderer->OwnMaterial();
    Destroy(object);
    return nullptr;
}

void AdvanceCycle(float& now, float length) {
    now += Time::Delta();
    // With a length of 0.5, a clock that reaches 0.52 goes on at 0.02, so the surplus is not lost.
    // The remainder also copes with a frame longer than a whole cycle. A length of 0 or less holds
    // the clock at 0.
    if (now > length) now = length > 0 ? std::fmod(now, length) : 0;
}

}  // namespace

void FX_AddUV::OnWake() {
    targetMaterial = TakeMaterialOrRemove(Object());
    // Scrolling goes on from the offset the material already has.
    if (targetMaterial) uvOffsetNow = targetMaterial->textureOffset;
}

void FX_AddUV::OnUpdate() {
    uvOffsetNow += addUvPerSecond * Time::Delta();
    targetMaterial->textureOffset = uvOffsetNow;
}

void FX_RandomUV::OnWake() {
    targetMaterial = TakeMaterialOrRemove(Object());
}

void FX_RandomUV::OnUpdate() {
    targetMaterial->textureOffset = {Random::Value(), Random::Value()};
}

void FX_Blink::OnUpdate() {
    AdvanceCycle(waitSec_Now, waitSec_All);
    // With the defaults it is hidden for the first 0.1 of every 0.5 seconds. The object itself
    // stays active, or this update would not run to show it again.
    const bool visible = waitSec_Now > waitSec_Invisible;
    if (visible == visibleFlag) return;
    visibleFlag = visible;
    if (const Handle<Renderer> renderer = Get<Renderer>()) renderer->SetEnabled(visible);
    // All children are switched alike, so one that was inactive for its own reasons comes on with
    // the rest.
    for (const Handle<SceneObject>& child : Object()->Children()) child->SetActive(visible);
}

void FX_FadeIO::OnWake() {
    targetRenderer = Get<Renderer>();
}

void FX_FadeIO::OnUpdate() {
    AdvanceCycle(waitSec_Now, waitSec_All);
    const float target = waitSec_Now > waitSec_Full ? alphaPercent_Max : alphaPercent_Min;
    // At a fade of 0.95, alpha 0 heading for 1 goes to 0.05 and then to 0.0975. The step is per
    // frame, while the cycle runs in seconds.
    alphaPercent_Now = Math::Clamp(alphaPercent_Now * alphaPercent_Fade + target * (1 - alphaPercent_Fade),
                                   alphaPercent_Min, alphaPercent_Max);
    if (targetRenderer) targetRenderer->OwnMaterial()->color = Color::White().WithAlpha(alphaPercent_Now);
}

void FX_SetEffectScale::OnUpdate() {
    const List<Handle<ParticleSystem>> systems = GetAllInChildren<ParticleSystem>();
    for (const Handle<ParticleSystem>& system : systems) system->scaling = ParticleScaling::Hierarchy;
    // Until a system turns up it looks again every frame. Systems added after this are not
    // changed.
    if (!systems.empty()) Destroy(this);
}

void FX_LayerChanger::SetLayer(eLayerKind kind) {
    Object()->SetLayerRecursively(static_cast<int>(kind));
    Destroy(this);
}

void FX_LayerChanger::OnStart() {
    SetLayer(layerKind);
}

void FX_MaterialChanger::OnWake() {
    for (const Handle<Renderer>& renderer : GetAllInChildren<Renderer>(Inactive::Include)) {
        if (m_changeMaterial) renderer->SetMaterial(m_changeMaterial);
        // With a material set, renderers that were switched off come on too.
        renderer->SetEnabled(static_cast<bool>(m_changeMaterial));
    }
}
