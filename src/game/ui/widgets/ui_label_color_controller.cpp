/*
 * Wraps text in inline colour markup and replaces or extends the label's text with it. Each
 * coloured piece closes its own colour, so text added later does not inherit it.
 */
#include "game/ui/widgets/ui_label_color_controller.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"

COMPONENT(UILabelColorController, Component)

namespace {

std::string Colored(std::string_view text, Color color) {
    return fmt::format("[c]{}{}[-][/c]", UILabelColorController::GetColorCommand(color), text);
}

}  // namespace

std::string UILabelColorController::GetColorCommand(Color color) {
    // Clamping keeps each component at two digits: 1.5, 0 and 1 give [FF00FF].
    const auto byte = [](float component) { return Math::ToInt(Math::Clamp01(component) * 255); };
    return fmt::format("[{:02X}{:02X}{:02X}]", byte(color.r), byte(color.g), byte(color.b));
}

void UILabelColorController::Init() {
    m_sLabel = GetInChildren<Label>(Inactive::Include);
}

std::string& UILabelColorController::LabelText() {
    // Lets the text be set before the component has woken.
    if (!m_sLabel) Init();
    return m_sLabel->text;
}

void UILabelColorController::SetText(std::string_view text) {
    LabelText() = text;
}

void UILabelColorController::SetText(std::string_view text, Color color) {
    SetText(Colored(text, color));
}

void UILabelColorController::AddText(std::string_view text) {
    LabelText() += text;
}

void UILabelColorController::AddText(std::string_view text, Color color) {
    AddText(Colored(text, color));
}
