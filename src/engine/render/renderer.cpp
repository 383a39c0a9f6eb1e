/*
 * Keeps the enabled renderers in one list and hands a draw list those that pass the camera's layer
 * mask, the view test and the fade. OnEnable and OnDisable maintain that list and DrawAll walks
 * it, calling Fade before Look because Look gives out the faded copies while `fade` is below 1.
 * Slot 0 is `material` and slot n is `moreMaterials[n - 1]`; a null one draws with PlainMaterial.
 */
#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(Renderer, Component, FIELDS(material, moreMaterials))

namespace {

List<Handle<Renderer>> g_renderers;

// Below this fade nothing is drawn.
constexpr float kFadedOut = 0.002f;

}  // namespace

// The planes of the view are linear in clip space, so the box is outside when all eight corners lie beyond one of
// them, also behind a perspective camera.
bool IsOutsideView(const Mat4& toClip, Vec3 min, Vec3 max) {
    // One bit for each plane, which survives only while all corners so far lie beyond that plane.
    // With w at 1, a box from x = 2 to 3 leaves bit 2 set and is outside; one from -2 to 2 gives 1
    // on its left and 2 on its right, so nothing survives and it is drawn.
    unsigned beyondAll = 0x3f;
    for (int corner = 0; corner < 8 && beyondAll; ++corner) {
        const Vec4 clip =
            toClip * Vec4(corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z, 1);
        const unsigned beyond = (clip.x < -clip.w ? 1u : 0u) | (clip.x > clip.w ? 2u : 0u) |
                                (clip.y < -clip.w ? 4u : 0u) | (clip.y > clip.w ? 8u : 0u) |
                                (clip.z < -clip.w ? 16u : 0u) | (clip.z > clip.w ? 32u : 0u);
        beyondAll &= beyond;
    }
    return beyondAll != 0;
}

void Renderer::OnEnable() {
    g_renderers.Add(this);
}
void Renderer::OnDisable() {
    g_renderers.Remove(this);
}

void Renderer::DrawAll(DrawList& list) {
    const int mask = list.GetCamera().CullingMask();
    for (const Handle<Renderer>& renderer : g_renderers) {
        if (!(mask & LayerBit(renderer->Object()->Layer()))) continue;
        // What lies outside the camera's view is left out; a renderer that cannot say where it draws never is.
        const Bounds bounds = renderer->WorldBounds();
        if (!bounds.isEmpty && IsOutsideView(list.WorldToClip(), bounds.min, bounds.max)) continue;
        if (renderer->fade < 1) {
            if (!(renderer->fade > kFadedOut)) continue;
            // Must come before Look, which would otherwise find the copies of an earlier list, or
            // none and so the unfaded material.
            renderer->Fade();
        }
        renderer->Draw(list, renderer->Look(0));
    }
}

void Renderer::Fade() const {
    // Look returns references into this vector, so the next Fade overwrites what they refer to.
    m_faded.resize(MaterialCount());
    for (int slot = 0; slot < MaterialCount(); ++slot) {
        const Ref<Material>& chosen = slot == 0 ? material : moreMaterials[slot - 1];
        Material& faded = m_faded[slot];
        faded = chosen ? *chosen : PlainMaterial();
        // A solid look ignores its alpha; blended it keeps the queue it was drawn in.
        faded.renderQueue = faded.Queue();
        // At fade 0.5, a solid material with alpha 0.3 ends at 0.5 and a blended one at 0.15.
        if (faded.IsSolid()) {
            faded.blend = Material::Blend::Transparent;
            faded.color.a = 1;
        }
        faded.color.a *= fade;
    }
}

const Ref<Material>& Renderer::OwnMaterial() {
    // Once SetMaterial has put another material here, it no longer matches the copy, and the next
    // call makes a new one.
    if (!material || material != m_ownCopy)
        material = m_ownCopy = MakeRef<Material>(material ? *material : PlainMaterial());
    return material;
}

Ref<Material> Renderer::SharedMaterial(int slot) const {
    if (slot == 0) return material;
    // Not clamped as in Look: with two further materials, slot 3 gives null, just as an unset slot
    // does.
    return slot > 0 && slot <= moreMaterials.Count() ? moreMaterials[slot - 1] : nullptr;
}

const Ref<Material>& Renderer::OwnMaterial(int slot) {
    if (slot <= 0 || slot > moreMaterials.Count()) return OwnMaterial();
    Ref<Material>& shown = moreMaterials[slot - 1];
    while (m_ownMore.Count() < moreMaterials.Count()) m_ownMore.Add(nullptr);
    Ref<Material>& own = m_ownMore[slot - 1];
    // Both the slot and the record of its copy are set, so a second call finds them equal and
    // copies nothing.
    if (!shown || shown != own) shown = own = MakeRef<Material>(shown ? *shown : PlainMaterial());
    return shown;
}

List<Ref<Material>> Renderer::SharedMaterials() const {
    auto all = List<Ref<Material>>::Empty();
    for (int slot = 0; slot < MaterialCount(); ++slot) all.Add(SharedMaterial(slot));
    return all;
}

List<Ref<Material>> Renderer::OwnMaterials() {
    auto all = List<Ref<Material>>::Empty();
    for (int slot = 0; slot < MaterialCount(); ++slot) all.Add(OwnMaterial(slot));
    return all;
}

void Renderer::SetMaterials(List<Ref<Material>> shared) {
    // An empty list leaves one null slot, so there is always a slot 0.
    material = shared.empty() ? nullptr : shared[0];
    moreMaterials = List<Ref<Material>>::Empty();
    for (int slot = 1; slot < shared.Count(); ++slot) moreMaterials.Add(shared[slot]);
}

const Material& Renderer::Look(int slot) const {
    // MaterialCount is at least 1, so the upper bound is never below 0. With three slots, slot 7
    // becomes 2.
    const int shown = std::clamp(slot, 0, MaterialCount() - 1);
    if (fade < 1 && shown < static_cast<int>(m_faded.size())) return m_faded[shown];
    const Ref<Material>& chosen = shown == 0 ? material : moreMaterials[shown - 1];
    return chosen ? *chosen : PlainMaterial();
}

bool Bounds::Contains(Vec3 point) const {
    return !isEmpty && glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

void Bounds::Encapsulate(Vec3 point) {
    // The first point replaces the zeros of an empty box; otherwise a box around (5, 5, 5) would
    // reach back to the origin.
    min = isEmpty ? point : glm::min(min, point);
    max = isEmpty ? point : glm::max(max, point);
    isEmpty = false;
}

void Bounds::Encapsulate(const Bounds& other) {
    if (other.isEmpty) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
}

const Material& Renderer::PlainMaterial() const {
    static const Material plain;
    return plain;
}
