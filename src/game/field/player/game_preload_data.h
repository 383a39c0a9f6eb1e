// Game_PreloadData: materials that a scene loads ahead, chiefly those that give the map the look of the other world.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

class Game_PreloadData : public Component {
public:
    enum class PartKind { Body, Face };

    // Null outside the scenes that carry one.
    static Handle<Game_PreloadData> GetInst() { return m_inst; }
    // A character material by part: the body list for bodies, the face list otherwise; null when it has none.
    Ref<Material> GetMaterial(int groupKind, PartKind partKind) const;

    List<Ref<Material>> m_charaMatArray_Body = List<Ref<Material>>::Empty();
    List<Ref<Material>> m_charaMatArray_Face = List<Ref<Material>>::Empty();
    bool m_useAnotherWorldMaterial = false;
    // Entry 0 stands in for opaque materials, entry 1 for cut-out and transparent ones.
    List<Ref<Material>> m_matArray_AnotherWorld = List<Ref<Material>>::Empty();

protected:
    void OnWake() override { m_inst = this; }
    void OnDestroy() override {
        if (m_inst == this) m_inst = nullptr;
    }

private:
    static inline Handle<Game_PreloadData> m_inst;
};
