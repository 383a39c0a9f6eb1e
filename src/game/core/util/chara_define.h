// What all character models share: the facial expressions, and the paths of a character's battle assets.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/ref.h"

namespace CharaMotion {
struct FaceMotionData;
}

namespace CharaDefine {

inline constexpr const char* csTEXTURE_ROOT = "Game/Chara/Texture/";

// By expression kind.
inline constexpr std::array<std::string_view, 6> saFADCIAL_NAME{"normal", "angry1", "smile1",
                                                                "close1", "wink",   "damage"};
// A sequence of one key for each kind. The keys are shared: a model sets the wait before it shows one.
extern const List<List<Ref<CharaMotion::FaceMotionData>>> saFACIAL_DATA;

std::string GetVictoryDirectionPath(int df);
std::string GetBattleAnimPath(int df);

}  // namespace CharaDefine
