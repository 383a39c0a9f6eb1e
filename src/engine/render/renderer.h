// Renderer: the base of the components that draw with a material while they are enabled.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

class DrawList;

// A box along the world's axes. An empty one has nothing in it and a centre.
struct Bounds {
    Vec3 min{0}, max{0};
    bool isEmpty = true;

    Vec3 Center() const { return (min + max) / 2.0f; }
    Vec3 Size() const { return max - min; }
    bool Contains(Vec3 point) const;
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
};

// Whether the box from `min` to `max`, carried into clip space by `toClip`, lies wholly outside the view.
bool IsOutsideView(const Mat4& toClip, Vec3 min, Vec3 max);

class Renderer : public Component {
public:
    // Adds every renderer that the list's camera sees.
    static void DrawAll(DrawList& list);

    // The first material slot as it is, perhaps shared with other renderers; null draws with a plain one.
    const Ref<Material>& SharedMaterial() const { return material; }
    // This renderer's own copy, made on the first call, so that a change shows nowhere else.
    const Ref<Material>& OwnMaterial();
    void SetMaterial(Ref<Material> shared) { material = std::move(shared); }

    // Every slot: `material`, then `moreMaterials`. A mesh part draws with the slot it names, or with the last one
    // there is.
    int MaterialCount() const { return 1 + moreMaterials.Count(); }
    Ref<Material> SharedMaterial(int slot) const;
    const Ref<Material>& OwnMaterial(int slot);
    List<Ref<Material>> SharedMaterials() const;
    // Each slot's own copy, as OwnMaterial(slot) makes it.
    List<Ref<Material>> OwnMaterials();
    void SetMaterials(List<Ref<Material>> shared);

    // Around what it draws, in world space; empty when it draws nothing.
    virtual Bounds WorldBounds() const { return {}; }

    // The material slots after the first.
    List<Ref<Material>> moreMaterials;

    // Below 1 every slot is drawn blended in its own queue, its alpha times this, and the materials stay as they are.
    // A model among widgets takes its panels' alpha so (FadeWithPanels).
    float fade = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Draw(DrawList& list, const Material& look) const = 0;
    virtual const Material& PlainMaterial() const;
    // The material of a slot to draw with: the last slot stands in for those beyond it.
    const Material& Look(int slot) const;

private:
    // The faded copies of the slots, made again for each list it is drawn into.
    void Fade() const;

    Ref<Material> material;
    Ref<Material> m_ownCopy;
    List<Ref<Material>> m_ownMore;
    mutable std::vector<Material> m_faded;
};
