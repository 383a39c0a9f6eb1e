/*
 * Chooses an eye and a mouth offset each frame and writes both to the face material. A sequence
 * given to SetFaceData takes precedence, and the blink timer stands still while it runs. Once the
 * sequence reports its end it is dropped, and blinking goes on from the next frame with the time
 * it had left.
 */
#include "game/field/player/game_chara_facial_anime.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/core/boot/system_mover_base.h"

COMPONENT(Game_Chara_FacialAnime, Component,
          FIELDS(m_waitSec_Blink_Close_Min, m_waitSec_Blink_Close_Max, m_waitSec_Blink_Open_Min,
                 m_waitSec_Blink_Open_Max))

namespace CharaMotion {

// Without `data` the shared tables are used. The expression number is held within 0 to 7, the size
// of each table, so a number such as 9 shows the last cell instead of reading past the array.
Vec2 FaceMotionData::GetExpKind(ePartsKind parts, const std::array<const std::array<Vec2, 8>*, 2>* data) const {
    const auto& tables = data ? *data : m_faceExpUVDataArray_All;
    const int part = static_cast<int>(parts);
    return (*tables[part])[Math::Clamp(expKind[part], 0, 7)];
}

// Returns true once the sequence is over, which tells the caller to drop it; a null list is over
// at once.
bool FaceMotionDataManager::UpdateMotion(float deltaTime) {
    if (faceDataArray.IsNull()) return true;
    while (currentDataID < faceDataArray.Count()) {
        currentSec += deltaTime;
        const float wait = faceDataArray[currentDataID]->GetWaitSec();
        if (currentSec < wait) return false;
        currentSec -= wait;
        ++currentDataID;
    }
    // Unless it loops, the index stays past the last key. A looping sequence restarts at key 0
    // with its clock at zero and never reports an end.
    if (!loopFlag) return true;
    currentDataID = 0;
    currentSec = 0;
    return false;
}

const std::array<FaceMotionList, 5> FaceMotionInfo::m_motionDataArray_Chara00_Face{
    FaceMotionList{MakeRef<FaceMotionData>(180, eExpKind_Eye::Close, eExpKind_Mouth::Open)},
    FaceMotionList{MakeRef<FaceMotionData>(120, eExpKind_Eye::Open, eExpKind_Mouth::Open)},
    FaceMotionList::Empty(),
    FaceMotionList::Empty(),
    FaceMotionList::Empty(),
};

}  // namespace CharaMotion

using namespace CharaMotion;

Ref<Material> Game_Chara_FacialAnime::GetMaterial(Handle<SceneObject> target) {
    if (!target) return nullptr;
    for (const Handle<SceneObject>& child : target->Children())
        if (const Handle<Renderer> renderer = child->Get<Renderer>()) return renderer->OwnMaterial();
    return nullptr;
}

void Game_Chara_FacialAnime::OnWake() {
    m_waitSec_Blink_Open = true;
    // A random first wait, up to 3 seconds by default, keeps faces that wake together from
    // blinking in step.
    m_waitSec_Blink_Now = Random::Range(0.0f, 1.0f) * m_waitSec_Blink_Open_Max;
    m_targetMaterial_Face = GetMaterial(Object());
}

void Game_Chara_FacialAnime::SetFaceData(FaceMotionList dataArray, bool loopFlag) {
    m_faceMotionData.emplace(std::move(dataArray), loopFlag);
}

void Game_Chara_FacialAnime::OnUpdate() {
    const float dt = System_Mover_Base::GetDeltaTime();
    // Zero offsets are the resting face; whatever is not set below falls back to it, also in the
    // frame in which a sequence ends.
    Vec2 eye{0};
    Vec2 mouth{0};
    if (m_faceMotionData) {
        if (m_faceMotionData->UpdateMotion(dt)) {
            m_faceMotionData.reset();
        } else if (const Ref<FaceMotionData> key = m_faceMotionData->GetCurrentData()) {
            eye = key->GetExpKind(ePartsKind::Eye);
            mouth = key->GetExpKind(ePartsKind::Mouth);
        }
    } else {
        if (m_waitSec_Blink_Now > 0) {
            m_waitSec_Blink_Now -= dt;
        } else {
            // The state flips first, so the new wait is drawn from the range of the state just
            // entered: by default 0.1 to 3 seconds open, then 0.1 closed.
            m_waitSec_Blink_Open = !m_waitSec_Blink_Open;
            m_waitSec_Blink_Now = m_waitSec_Blink_Open
                                      ? Random::Range(m_waitSec_Blink_Open_Min, m_waitSec_Blink_Open_Max)
                                      : Random::Range(m_waitSec_Blink_Close_Min, m_waitSec_Blink_Close_Max);
        }
        if (!m_waitSec_Blink_Open)
            eye = FaceMotionData::m_faceExpUVDataArray_Eye[static_cast<int>(eExpKind_Eye::Close)];
    }
    // Checked only after the timers have advanced, so a sequence still ends on time on a face
    // without a material.
    if (!m_targetMaterial_Face) {
        Log::Warning("Materialがない\n{}", Object()->Name());
        return;
    }
    m_targetMaterial_Face->SetFloat(Material::kEyeOffsetX, eye.x);
    m_targetMaterial_Face->SetFloat(Material::kEyeOffsetY, eye.y);
    m_targetMaterial_Face->SetFloat(Material::kMouthOffsetX, mouth.x);
    m_targetMaterial_Face->SetFloat(Material::kMouthOffsetY, mouth.y);
}
