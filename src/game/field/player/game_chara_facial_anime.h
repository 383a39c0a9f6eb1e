// Game_Chara_FacialAnime: the face of a head part. It blinks at random intervals and, when given a sequence of
// expression keys, shows those instead until the sequence ends; both move the eye and mouth cells of the face's atlas.
#pragma once

#include <optional>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "game/field/player/face_motion_data.h"

class Game_Chara_FacialAnime : public Component {
public:
    // The material of the first direct child of `target` that has a renderer.
    static Ref<Material> GetMaterial(Handle<SceneObject> target);
    // Replaces what runs; an empty sequence ends at the next frame.
    void SetFaceData(CharaMotion::FaceMotionList dataArray, bool loopFlag);
    bool IsPlayingSequence() const { return m_faceMotionData.has_value(); }
    bool IsEyeOpen() const { return m_waitSec_Blink_Open; }

    Ref<Material> m_targetMaterial_Face;
    bool m_waitSec_Blink_Open = true;
    float m_waitSec_Blink_Now = 0;
    float m_waitSec_Blink_Close_Min = 0.1f;
    float m_waitSec_Blink_Close_Max = 0.1f;
    float m_waitSec_Blink_Open_Min = 0.1f;
    float m_waitSec_Blink_Open_Max = 3.0f;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    std::optional<CharaMotion::FaceMotionDataManager> m_faceMotionData;
};
