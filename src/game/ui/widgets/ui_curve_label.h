// UICurveLabel: lays a text out along an arch, one label for each character.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

class Label;

class UICurveLabel : public Component {
public:
    const std::string& GetText() const { return m_sText; }
    void SetText(std::string_view text);
    void Calc();

private:
    // Cloned for each character, and itself hidden.
    Handle<Label> m_sOrgFont;
    // Degrees between neighbours, and the arch's radius.
    float m_fAngle = 20;
    float m_fDistance = 100;
    std::string m_sText = "あいうえお";
    List<Handle<Label>> m_vsLabel;
};
