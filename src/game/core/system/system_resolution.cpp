/*
 * Sorts the screen's width over height into a ratio kind and lets objects place themselves by the
 * list entry of that kind. The manager stores the kind in a static when it wakes, and a button
 * reads it when it starts, so the sorting has to come first.
 */
#include "game/core/system/system_resolution.h"

#include <array>

#include "engine/device/screen.h"
#include "engine/scene/component_type.h"

COMPONENT(System_Resolution_Manager, Component)
COMPONENT(System_Resolution_Base, Component)
COMPONENT(System_Resolution_Button, System_Resolution_Base,
          FIELDS(m_eUpdatePosKind, m_eUpdateScaleKind, m_stRelocateData))

namespace {

// Width over height, by ratio kind.
constexpr std::array sc_fRatioValue{1.5f, 1.3333f, 1.7777f, 2.0f};
// A kind may be this much wider than the screen.
constexpr double kRatioTolerance = 0.01;

}  // namespace

void System_Resolution_Manager::CheckDisplayRatio() {
    const float ratio = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    int kind = 0;
    float best = ratio - sc_fRatioValue[0];
    for (int i = 1; i < std::ssize(sc_fRatioValue); ++i) {
        const float difference = ratio - sc_fRatioValue[i];
        // The closest kind below the ratio wins, give or take the tolerance. At 1920x1080 the
        // ratio is 1.7778: the gap to 1.5 is 0.2778, 1.7777 cuts it to 0.0001, and 2.0 is refused
        // at -0.2222.
        if (difference < best && difference > -kRatioTolerance) {
            kind = i;
            best = difference;
        }
    }
    m_eRatioKind = static_cast<eDisplayRatioKind>(kind);
    Log::Info("[DISP RATIO] {}({})", EnumName(m_eRatioKind), ratio);
}

void System_Resolution_Button::SetRelocation() {
    const int kind = static_cast<int>(GetRatioKindID());
    // Without an entry for this kind the object keeps its own place and size.
    if (!m_stRelocateData.HasIndex(kind)) return;
    const Vec3 position(m_stRelocateData[kind].vecPos, 0);
    const Vec3 scale(m_stRelocateData[kind].vecScale, 0);
    SceneObject& object = *Object();

    // The additive kinds build on the current value, so a second run would shift the object again.
    switch (m_eUpdatePosKind) {
        case eUpdatePosKind::Override_World: object.SetPosition(position); break;
        case eUpdatePosKind::Override_Local: object.SetLocalPosition(position); break;
        case eUpdatePosKind::Additive_World: object.SetPosition(object.Position() + position); break;
        case eUpdatePosKind::Additive_Local: object.SetLocalPosition(object.LocalPosition() + position); break;
    }
    switch (m_eUpdateScaleKind) {
        case eUpdateScaleKind::Override: object.SetLocalScale(scale); break;
        case eUpdateScaleKind::Additive: object.SetLocalScale(object.LocalScale() + scale); break;
    }
}
