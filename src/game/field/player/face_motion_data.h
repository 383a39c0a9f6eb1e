// FaceMotionData: one key of a facial animation.
#pragma once

#include <array>

namespace CharaMotion {

enum class eExpKind_Eye { Open, Close, Angry, Wink, Damage, DummyR2, DummyR3, DummyR4, EnumMax };
enum class eExpKind_Mouth { Close, Open, Angry, Wink, Damage, DummyR2, DummyR3, DummyR4, EnumMax };

struct FaceMotionData {
    FaceMotionData(int frame, eExpKind_Eye eye, eExpKind_Mouth mouth)
        : expKind{static_cast<int>(eye), static_cast<int>(mouth)}, waitFrame(frame) {}

    std::array<int, 2> expKind;  // eye, mouth
    int waitFrame;               // how long it holds, in sixtieths of a second
};

}  // namespace CharaMotion
