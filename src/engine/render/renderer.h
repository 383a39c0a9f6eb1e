// Renderer: the base of the components that draw with a material while they are enabled.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

class DrawList;

class Renderer : public Component {
public:
    // Adds every renderer that the list's camera sees.
    static void DrawAll(DrawList& list);

    // The material as it is, perhaps shared with other renderers; null draws with a plain one.
    const Ref<Material>& SharedMaterial() const { return material; }
    // This renderer's own copy, made on the first call, so that a change shows nowhere else.
    const Ref<Material>& OwnMaterial();
    void SetMaterial(Ref<Material> shared) { material = std::move(shared); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Draw(DrawList& list, const Material& look) const = 0;
    virtual const Material& PlainMaterial() const;

private:
    Ref<Material> material;
    Ref<Material> m_ownCopy;
};
