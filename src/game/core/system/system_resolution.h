// The screen's shape, sorted once into a ratio kind, and the elements that place themselves by that kind.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class System_Resolution_Manager : public Component {
public:
    enum class eDisplayRatioKind { Ratio_3_2, Ratio_4_3, Ratio_16_9, Ratio_2_1, EnumMax };

    // EnumMax until the manager exists.
    static eDisplayRatioKind GetRatioKind() { return m_eRatioKind; }
    static void CheckDisplayRatio();

protected:
    void OnWake() override { CheckDisplayRatio(); }

private:
    static inline eDisplayRatioKind m_eRatioKind = eDisplayRatioKind::EnumMax;
};
ENUM_NAMES(System_Resolution_Manager::eDisplayRatioKind, Ratio_3_2, Ratio_4_3, Ratio_16_9, Ratio_2_1, EnumMax)

class System_Resolution_Base : public Component {
public:
    static System_Resolution_Manager::eDisplayRatioKind GetRatioKindID() {
        return System_Resolution_Manager::GetRatioKind();
    }

protected:
    void OnStart() override { SetRelocation(); }
    virtual void SetRelocation() {}
};

struct stButtonRelocateData {
    Vec2 vecPos{0};
    Vec2 vecScale{0};
    FIELDS(vecPos, vecScale)
};

// Moves and scales its object on its first frame, by the entry of the screen's ratio kind.
class System_Resolution_Button : public System_Resolution_Base {
public:
    enum class eUpdatePosKind { Override_World, Override_Local, Additive_World, Additive_Local };
    enum class eUpdateScaleKind { Override, Additive };

    eUpdatePosKind m_eUpdatePosKind = eUpdatePosKind::Additive_Local;
    eUpdateScaleKind m_eUpdateScaleKind = eUpdateScaleKind::Additive;
    List<stButtonRelocateData> m_stRelocateData;

protected:
    void SetRelocation() override;
};
ENUM_NAMES(System_Resolution_Button::eUpdatePosKind, Override_World, Override_Local, Additive_World, Additive_Local)
ENUM_NAMES(System_Resolution_Button::eUpdateScaleKind, Override, Additive)
