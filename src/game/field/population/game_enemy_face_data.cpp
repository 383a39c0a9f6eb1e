/*
 * Plays an enemy's facial expressions by shifting the eye and mouth texture offsets of one
 * material. OnWake finds the material, SetFaceData hands over a key sequence, and OnUpdate
 * advances it and writes the current key's offsets through Apply. When a sequence ends, the
 * offsets return to zero.
 */
#include "game/field/population/game_enemy_face_data.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/core/boot/system_mover_base.h"

COMPONENT(Game_Enemy_FaceData, Component, FIELDS(m_targetMaterial, m_UVOffset_Eye, m_UVOffset_Mouth))

void Game_Enemy_FaceData::OnWake() {
    // A material assigned beforehand wins over the search.
    if (m_targetMaterial) return;
    for (const Handle<Renderer>& renderer : GetAllInChildren<Renderer>(Inactive::Include))
        if (renderer->SharedMaterial() && renderer->SharedMaterial()->shader == Material::kFaceShader) {
            m_targetMaterial = renderer->SharedMaterial();
            return;
        }
}

void Game_Enemy_FaceData::SetFaceData(CharaMotion::FaceMotionList dataArray, bool loopFlag) {
    // Without a material nothing is stored, so IsPlaying stays false.
    if (!m_targetMaterial) return;
    m_faceMotionData.emplace(std::move(dataArray), loopFlag);
}

void Game_Enemy_FaceData::OnUpdate() {
    if (!m_faceMotionData) return;
    // True means the sequence has run out; it is dropped, so later frames leave the material
    // alone.
    if (m_faceMotionData->UpdateMotion(System_Mover_Base::GetDeltaTime())) {
        m_faceMotionData.reset();
        Apply(Vec2(0), Vec2(0));
        return;
    }
    const Ref<CharaMotion::FaceMotionData> key = m_faceMotionData->GetCurrentData();
    // With no current key the last written offsets stay.
    if (!key) return;
    // The tables can be of another length than the key expects, so an index outside them gives the
    // zero offset.
    const auto offset = [](const List<Vec2>& table, int index) {
        return index >= 0 && index < table.Count() ? table[index] : Vec2(0);
    };
    Apply(offset(m_UVOffset_Eye, key->expKind[0]), offset(m_UVOffset_Mouth, key->expKind[1]));
}

void Game_Enemy_FaceData::Apply(Vec2 eye, Vec2 mouth) {
    if (!m_targetMaterial) {
        Log::Warning("Materialがない\n{}", Object()->Name());
        return;
    }
    m_targetMaterial->SetFloat(Material::kEyeOffsetX, eye.x);
    m_targetMaterial->SetFloat(Material::kEyeOffsetY, eye.y);
    m_targetMaterial->SetFloat(Material::kMouthOffsetX, mouth.x);
    m_targetMaterial->SetFloat(Material::kMouthOffsetY, mouth.y);
}
