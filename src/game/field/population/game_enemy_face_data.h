// Game_Enemy_FaceData: an enemy model's face. A sequence of expression keys moves the eye and mouth cells of the face
// material by the model's own offset tables; without a face material the enemy keeps its authored face.
#pragma once

#include <optional>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "game/field/player/face_motion_data.h"

class Game_Enemy_FaceData : public Component {
public:
    static constexpr int kExpressions = 8;

    // Replaces what runs.
    void SetFaceData(CharaMotion::FaceMotionList dataArray, bool loopFlag);
    bool IsPlaying() const { return m_faceMotionData.has_value(); }

    Ref<Material> m_targetMaterial;
    List<Vec2> m_UVOffset_Eye = List<Vec2>::Filled(kExpressions, Vec2(0));
    List<Vec2> m_UVOffset_Mouth = List<Vec2>::Filled(kExpressions, Vec2(0));

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void Apply(Vec2 eye, Vec2 mouth);

    std::optional<CharaMotion::FaceMotionDataManager> m_faceMotionData;
};
