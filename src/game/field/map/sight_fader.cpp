/*
 * Each late update asks Hiders() what is in the way, adds newcomers to m_faded with their original
 * colour and blend, and moves every entry's alpha towards its goal. An entry stays listed until it
 * is whole again, so a renderer that has stopped hiding still fades back.
 */
#include "game/field/map/sight_fader.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"

COMPONENT(SightFader, Component)

namespace {

constexpr const char* kColor = "_Color";

}  // namespace

bool SightFader::IsFaded(const Handle<Renderer>& renderer) const {
    return std::ranges::any_of(m_faded, [&](const Faded& faded) { return faded.renderer == renderer; });
}

void SightFader::Apply(const Faded& faded) {
    const Ref<Material>& material = faded.renderer->OwnMaterial();
    if (!material) return;
    Color color = faded.color;
    // The factor applies to the saved colour, so repeated calls do not compound: an original alpha
    // of 0.8 at 0.3 gives 0.24.
    color.a *= faded.alpha;
    material->SetColor(kColor, color);
    // The engine draws an opaque material whole: it blends only while it is see-through.
    material->blend =
        faded.alpha < 1 && faded.blend == Material::Blend::Opaque ? Material::Blend::Transparent : faded.blend;
}

void SightFader::OnLateUpdate() {
    const std::vector<Handle<Renderer>> hiders = Hiders();
    for (const Handle<Renderer>& renderer : hiders) {
        if (IsFaded(renderer)) continue;
        Faded faded{.renderer = renderer};
        if (const Ref<Material>& material = renderer->SharedMaterial()) {
            faded.color = material->GetColor(kColor);
            faded.blend = material->blend;
        }
        m_faded.push_back(faded);
    }
    // At 5 per second, going from 1 to 0.3 takes 0.14 seconds.
    const float step = kFadePerSecond * Time::Delta();
    for (Faded& faded : m_faded) {
        if (!faded.renderer) continue;
        const bool hiding = std::ranges::find(hiders, faded.renderer) != hiders.end();
        faded.alpha = hiding ? std::max(kSeeThroughAlpha, faded.alpha - step) : std::min(1.0f, faded.alpha + step);
        Apply(faded);
    }
    // Apply has already written the original look back at alpha 1, so the entry can go.
    std::erase_if(m_faded, [](const Faded& faded) { return !faded.renderer || faded.alpha >= 1; });
}

void SightFader::OnDestroy() {
    for (Faded& faded : m_faded) {
        if (!faded.renderer) continue;
        faded.alpha = 1;
        Apply(faded);
    }
    m_faded.clear();
}
