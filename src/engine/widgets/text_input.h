// TextInput: a field that is typed into while its object has the focus. It writes the value, or the placeholder, into
// its label. Losing the focus reaches the object's listeners as OnSelect(false); when it is lost to a tap elsewhere
// after an edit, `onSubmit` fires first.
#pragma once

#include <string_view>

#include "engine/widgets/toggle.h"
#include "engine/widgets/widget.h"

class Label;

class TextInput : public Component, public TouchListener {
public:
    Handle<Label> label;
    // A thin widget below the label's object, which is moved to where the typing goes.
    Handle<Widget> caret;
    // Laid over the whole text while all of it is selected (Ctrl+A), which what is typed next replaces.
    Handle<Widget> selection;
    std::string placeholder;
    Color textColor = Color::Black();
    Color placeholderColor = Color::Gray();

    int characterLimit = 0;  // 0 for none
    bool digitsOnly = false;
    // The return key starts a new line instead of submitting.
    bool multiline = false;

    HandlerList<> onChange;
    HandlerList<> onSubmit;

    const std::string& Value() const { return value; }
    // Keeps only what could have been typed.
    void SetValue(std::string_view text, Notify notify = Notify::Yes);

    bool HasFocus() const { return m_focused; }
    bool IsAllSelected() const { return m_allSelected; }
    void Focus();
    void RemoveFocus();
    // As the return key does: fires `onSubmit`, then gives up the focus.
    void Submit();

protected:
    void OnEnable() override { Show(); }
    void OnUpdate() override;
    void OnLateUpdate() override { Show(); }
    void OnDisable() override;

private:
    void OnSelect(bool selected) override;
    void OnClick() override;

    void Type(const struct Keystroke& stroke);
    void Insert(std::string_view text);
    void Erase(int index);
    // Takes away what is selected before an edit; true when there was something.
    bool ClearSelected();
    void ShowSelection(const std::u32string& text);
    void Store(const std::u32string& text, Notify notify);
    std::u32string Acceptable(std::string_view text, int present) const;
    void Show();

    std::string value;
    int m_caretIndex = 0;
    float m_caretMovedAt = 0;
    bool m_focused = false;
    bool m_allSelected = false;
    int64_t m_focusedInFrame = 0;
    std::string m_valueWhenFocused;
    bool m_switchingOff = false;
};
