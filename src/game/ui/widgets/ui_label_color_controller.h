// UILabelColorController: writes text in colours of its own into the first label at or below its object.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

class Label;

class UILabelColorController : public Component {
public:
    // "[RRGGBB]"
    static std::string GetColorCommand(Color color);

    void Init();
    void SetText(std::string_view text);
    void SetText(std::string_view text, Color color);
    void AddText(std::string_view text);
    void AddText(std::string_view text, Color color);

protected:
    void OnWake() override { Init(); }

private:
    std::string& LabelText();

    Handle<Label> m_sLabel;
};
