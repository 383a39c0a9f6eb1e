// The face's key records and the player of a key sequence, and the tables that tie the field's special motions to
// the animation parameters and to faces.
#pragma once

#include <array>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

// The preset faces, by the names of CharaDefine::saFADCIAL_NAME.
enum class eFaceKind { Normal, Angry1, Smile1, Close1, Wink, Damage, EnumMax };
// The looping field motions, each a bool parameter of the animation.
enum class eFlagMotion { Alchemy, Climb, Row, RideWind, EnumMax };

namespace CharaMotion {

enum class ePartsKind { Eye, Mouth, EnumMax };
enum class eExpKind_Eye { Open, Close, Angry, Wink, Damage, DummyR2, DummyR3, DummyR4, EnumMax };
enum class eExpKind_Mouth { Close, Open, Angry, Wink, Damage, DummyR2, DummyR3, DummyR4, EnumMax };
// The special field motions, each a trigger and a state of the animation.
enum class eMotionKind { Boring, PickUp, Bomb, Surprise, Carriage, EnumMax };

struct FaceMotionData {
    static constexpr int waitFrame_Per = 60;
    // The cell of each expression in the two-column, four-row atlas; the eye and mouth tables are the same.
    static constexpr std::array<Vec2, 8> m_faceExpUVDataArray_Eye{
        {{0, 1}, {0, 0.75f}, {0, 0.5f}, {0, 0.25f}, {0.5f, 1}, {0.5f, 0.75f}, {0.5f, 0.5f}, {0.5f, 0.25f}}};
    static constexpr std::array<Vec2, 8> m_faceExpUVDataArray_Mouth = m_faceExpUVDataArray_Eye;
    static constexpr std::array<const std::array<Vec2, 8>*, 2> m_faceExpUVDataArray_All{&m_faceExpUVDataArray_Eye,
                                                                                        &m_faceExpUVDataArray_Mouth};

    FaceMotionData(int frame, eExpKind_Eye eye, eExpKind_Mouth mouth)
        : expKind{static_cast<int>(eye), static_cast<int>(mouth)}, waitFrame(frame) {}

    // The offset of this key for one part, from `data` or else from the shared tables.
    Vec2 GetExpKind(ePartsKind parts, const std::array<const std::array<Vec2, 8>*, 2>* data = nullptr) const;
    float GetWaitSec() const { return static_cast<float>(waitFrame) / waitFrame_Per; }

    std::array<int, 2> expKind;  // eye, mouth
    int waitFrame;               // how long it holds, in sixtieths of a second
};

using FaceMotionList = List<Ref<FaceMotionData>>;

// Plays one sequence of keys.
class FaceMotionDataManager {
public:
    FaceMotionDataManager(FaceMotionList dataArray, bool loop) : faceDataArray(std::move(dataArray)), loopFlag(loop) {}

    // True once the sequence is over; a looping one starts again instead.
    bool UpdateMotion(float deltaTime);
    Ref<FaceMotionData> GetCurrentData() const { return faceDataArray.At(currentDataID); }

    FaceMotionList faceDataArray;
    int currentDataID = 0;
    float currentSec = 0;
    bool loopFlag = false;
};

struct FaceMotionInfo {
    static constexpr std::array<std::string_view, 5> m_animatorTriggerNameArray{"SP_Boring", "SP_PickUp", "SP_Bomb",
                                                                                "SP_Surprise", "SP_Carriage"};
    // The face of each special motion of the field's body; empty where the motion keeps the blinking.
    static const std::array<FaceMotionList, 5> m_motionDataArray_Chara00_Face;
};

struct Motion {
    static constexpr std::array<std::string_view, 4> m_animatorFlagNameArray{"IsAlchemy", "IsClimb", "IsRow", "IsWind"};
};

}  // namespace CharaMotion
