#include "game/shop/gacha/gacha_popy_model.h"

#include "engine/animation/clip_player.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"

COMPONENT(GachaPopyModel, Component, FIELDS(m_sAnim, m_sRenderer), METHODS(SetEmotion, SetSE))

namespace {

// The face is the mesh's second material.
constexpr int kFaceSlot = 1;

}  // namespace

Vec2 GachaPopyModel::EmotionOffset(int id) {
    switch (id) {
        case 1: return {0.5f, 0};
        case 2: return {0, 0.5f};
        case 3: return {0.5f, 0.5f};
        default: return {0, 0};
    }
}

void GachaPopyModel::OnWake() {
    if (m_sRenderer) m_sFaceMaterial = m_sRenderer->SharedMaterial(kFaceSlot);
    SetEmotion(0);
}

// Drawing among the widgets gives the renderer copies of its materials, so the face is looked up again each time.
void GachaPopyModel::SetEmotion(int id) {
    if (m_sRenderer) m_sFaceMaterial = m_sRenderer->SharedMaterial(kFaceSlot);
    if (m_sFaceMaterial) m_sFaceMaterial->textureOffset = EmotionOffset(id);
}

void GachaPopyModel::SetSE(int id) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(static_cast<eSoundID>(id));
}
