/*
 * Looks up preloaded character materials by body part, with a bounds check in place of an error.
 */
#include "game/field/player/game_preload_data.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_PreloadData, Component,
          FIELDS(m_charaMatArray_Body, m_charaMatArray_Face, m_useAnotherWorldMaterial, m_matArray_AnotherWorld))

Ref<Material> Game_PreloadData::GetMaterial(int, PartKind partKind) const {
    const List<Ref<Material>>& list = partKind == PartKind::Body ? m_charaMatArray_Body : m_charaMatArray_Face;
    // Body reads entry 0 of its list, Face entry 1 of its own.
    const int index = static_cast<int>(partKind);
    return index < list.Count() ? list[index] : nullptr;
}
