/*
 * Builds the shared table of facial expressions and formats the paths of battle assets from a
 * character number.
 */
#include "game/core/util/chara_define.h"

#include "engine/base/format.h"
#include "game/field/player/face_motion_data.h"

namespace CharaDefine {
namespace {

using Eye = CharaMotion::eExpKind_Eye;
using Mouth = CharaMotion::eExpKind_Mouth;

List<Ref<CharaMotion::FaceMotionData>> Expression(Eye eye, Mouth mouth) {
    return {MakeRef<CharaMotion::FaceMotionData>(0, eye, mouth)};
}

}  // namespace

// The rows must keep the order of saFADCIAL_NAME: index 2, "smile1", is open eyes with an open
// mouth.
const List<List<Ref<CharaMotion::FaceMotionData>>> saFACIAL_DATA{
    Expression(Eye::Open, Mouth::Close),  Expression(Eye::Angry, Mouth::Angry), Expression(Eye::Open, Mouth::Open),
    Expression(Eye::Close, Mouth::Close), Expression(Eye::Wink, Mouth::Wink),   Expression(Eye::Damage, Mouth::Damage),
};

std::string GetVictoryDirectionPath(int df) {
    // D4 pads with zeros to four digits, so 12 gives "Victory_0012".
    return Format::Composite("Direction/Others/Victory_{0:D4}", df);
}

std::string GetBattleAnimPath(int df) {
    return Format::Composite("Game/Chara/BattleAnim/ba_ch{0:D4}", df);
}

}  // namespace CharaDefine
