/*
 * Keeps all error texts in a single label: Init replaces its text, Add puts a new one above the
 * rest, and copying takes the whole.
 */
#include "game/ui/dialog_error.h"

#include "engine/device/clipboard.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"

COMPONENT(DialogError, Component, FIELDS(m_sContent), METHODS(OnCopyText, OnClose))

Handle<DialogError> DialogError::Create() {
    return Resources::Instantiate<DialogError>("UI/Dialog/Dialog_Error");
}

void DialogError::Init(std::string content) {
    m_sContent->text = std::move(content);
}

void DialogError::Add(std::string content) {
    // Adding B to A gives B, the dashed rule, then A.
    m_sContent->text = std::move(content) + "\r\n-----------------------------------------\r\n" + m_sContent->text;
}

void DialogError::OnCopyText() {
    Clipboard::SetText(m_sContent->text);
}

void DialogError::OnClose() {
    Destroy(Object());
}
