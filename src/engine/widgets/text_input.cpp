/*
 * Turns keystrokes into edits of a UTF-8 value and shows it in a label with a caret or a
 * selection. An edit decodes the value to code points, changes it at the caret index, which counts
 * code points and not bytes, and hands it to Store, which encodes it, redraws and tells the
 * listeners. OnSelect opens and closes the typing; OnUpdate feeds Type only while the focus is
 * held. Show rebuilds the label from the value, the focus and the input method's composition,
 * after a change and in every late update, so text written to the label from elsewhere does not
 * last.
 */
#include "engine/widgets/text_input.h"

#include "engine/base/time.h"
#include "engine/base/unicode.h"
#include "engine/device/clipboard.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_camera.h"

COMPONENT(TextInput, Component,
          FIELDS(value, label, caret, selection, placeholder, textColor, placeholderColor, characterLimit, digitsOnly,
                 multiline, onChange, onSubmit),
          METHODS(Focus, RemoveFocus, Submit))

namespace {

// The caret is lit for the first half of this period and dark for the second.
constexpr float kBlinkSeconds = 1;

// Where the input method opens its candidate list.
Rect ScreenRectOf(Handle<Label> label) {
    const Handle<Camera> camera = label ? Camera::ForLayer(label->Object()->Layer()) : nullptr;
    if (!camera) return {};
    const std::array<Vec3, 4> corners = label->WorldCorners();
    return Rect::FromCorners(camera->WorldToScreen(corners[0]), camera->WorldToScreen(corners[2]));
}

}  // namespace

// The text replaces the old one whole, so the character limit counts from 0. The caret is set
// before Store, which draws it. A value set during the focus counts as an edit when the focus is
// lost.
void TextInput::SetValue(std::string_view text, Notify notify) {
    m_allSelected = false;
    const std::u32string accepted = Acceptable(text, 0);
    m_caretIndex = static_cast<int>(accepted.size());
    Store(accepted, notify);
}

void TextInput::Focus() {
    UiCamera::Select(Object());
}

void TextInput::RemoveFocus() {
    // Another object's focus is left alone.
    if (UiCamera::Selected() == Object()) UiCamera::Select(nullptr);
}

void TextInput::Submit() {
    // Noted before the handlers run: OnSelect(false) then finds no edit and does not fire
    // `onSubmit` again, as long as they leave the value as it is.
    m_valueWhenFocused = value;
    onSubmit.Fire();
    RemoveFocus();
}

void TextInput::OnSelect(bool selected) {
    // OnDisable calls this directly and then gives up the focus, which may report the same loss a
    // second time.
    if (m_focused == selected) return;
    m_focused = selected;
    m_allSelected = false;
    if (selected) {
        m_focusedInFrame = Time::FrameCount();
        m_valueWhenFocused = value;
        m_caretIndex = static_cast<int>(Unicode::Decode(value).size());
        m_caretMovedAt = Time::Unscaled();
        Input::BeginTextEntry(ScreenRectOf(label));
    } else {
        Input::EndTextEntry();
        // A tap elsewhere ends the typing as the return key does, so a dialog decided with the text still in the
        // field gets it. A field that is switched off keeps what it had.
        if (value != m_valueWhenFocused && !m_switchingOff) {
            m_valueWhenFocused = value;
            onSubmit.Fire();
        }
    }
    Show();
}

void TextInput::OnDisable() {
    // Raised around both calls, so that neither way into OnSelect submits a half-typed value.
    m_switchingOff = true;
    OnSelect(false);
    RemoveFocus();
    m_switchingOff = false;
}

void TextInput::OnClick() {
    m_allSelected = false;
    // Without the focus an empty value shows the placeholder, whose letters are no places for the
    // caret.
    if (!label || value.empty()) return;
    const Vec2 point = UiCamera::CurrentTouch().LocalPosition(label->Object());
    // The nearest line first, then the nearest place on it.
    const auto distanceTo = [&](int index) {
        // Pairs compare the height first: a place on the touched line but 30 to the side, (0, 30),
        // beats one straight below by 20, (20, 0).
        const Vec2 offset = glm::abs(label->CaretRect(index).Center() - point);
        return std::pair(offset.y, offset.x);
    };
    m_caretIndex = 0;
    // Runs up to LetterCount itself, the place behind the last letter. On a tie the earlier index
    // stays.
    for (int index = 1; index <= label->LetterCount(); ++index)
        if (distanceTo(index) < distanceTo(m_caretIndex)) m_caretIndex = index;
}

void TextInput::OnUpdate() {
    // What was typed in the frame that brought the focus was meant for the field that had it before.
    if (m_focusedInFrame == Time::FrameCount()) return;
    // The focus is asked for at each stroke, since one of them, such as Enter, can give it up with
    // more to follow.
    for (const Keystroke& stroke : Input::Keystrokes())
        if (m_focused) Type(stroke);
}

void TextInput::Type(const Keystroke& stroke) {
    const int length = static_cast<int>(Unicode::Decode(value).size());
    // A click measures the label, which may hold a composition too, so the caret can lie beyond
    // the value; `insert` throws past the end.
    m_caretIndex = std::min(m_caretIndex, length);
    m_caretMovedAt = Time::Unscaled();
    switch (stroke.key) {
        case Key::SelectAll: m_allSelected = length > 0; return;
        // What is selected goes first, so that it no longer counts towards the limit. Typing "x"
        // over a selected "abc" fires `onChange` twice, with "" and with "x".
        case Key::None: ClearSelected(); return Insert(stroke.text);
        case Key::Paste: ClearSelected(); return Insert(Clipboard::GetText());
        case Key::Enter: m_allSelected = false; return multiline ? Insert("\n") : Submit();
        case Key::Backspace:
            if (ClearSelected()) return;
            // At the start of the text this is -1, which Erase ignores, as it ignores the index
            // behind the last letter for Delete.
            return Erase(m_caretIndex - 1);
        case Key::Delete:
            if (ClearSelected()) return;
            return Erase(m_caretIndex);
        case Key::Left: m_caretIndex = std::max(m_caretIndex - 1, 0); break;
        case Key::Right: m_caretIndex = std::min(m_caretIndex + 1, length); break;
        case Key::Home: m_caretIndex = 0; break;
        case Key::End: m_caretIndex = length; break;
        default: break;
    }
    // Reached by the keys that only move the caret and by unknown ones; the cases above that
    // return have settled the selection themselves.
    m_allSelected = false;
}

bool TextInput::ClearSelected() {
    // The flag falls before Store, or its Show would lay the selection over an empty text.
    if (!std::exchange(m_allSelected, false)) return false;
    m_caretIndex = 0;
    Store({}, Notify::Yes);
    return true;
}

void TextInput::Insert(std::string_view typed) {
    std::u32string text = Unicode::Decode(value);
    const std::u32string accepted = Acceptable(typed, static_cast<int>(text.size()));
    text.insert(m_caretIndex, accepted);
    // Moves by what was accepted, not by what was typed: "1a2" in a field for digits moves it by
    // 2.
    m_caretIndex += static_cast<int>(accepted.size());
    Store(text, Notify::Yes);
}

void TextInput::Erase(int index) {
    std::u32string text = Unicode::Decode(value);
    if (index < 0 || index >= std::ssize(text)) return;
    m_caretIndex = index;
    Store(text.erase(index, 1), Notify::Yes);
}

void TextInput::Store(const std::u32string& text, Notify notify) {
    const std::string before = std::exchange(value, Unicode::Encode(text));
    // The label is up to date before the handlers run.
    Show();
    // Input that was refused whole leaves the value equal and stays silent.
    if (value != before && notify == Notify::Yes) onChange.Fire();
}

// From the first letter to the last of the first line; a field of one line is all of it.
void TextInput::ShowSelection(const std::u32string& text) {
    if (!selection) return;
    const Rect first = label->CaretRect(0);
    Rect last = first;
    // The label must hold `text` already. In "ab" and "cd" on two lines, the places 0 to 2 share
    // the first line's y, so the one behind the "b" ends the selection.
    for (int index = 1; index <= static_cast<int>(text.size()); ++index)
        if (const Rect place = label->CaretRect(index); place.y == first.y) last = place;
    const float left = first.Center().x;
    const float right = last.Center().x;
    selection->Object()->SetPosition(label->Object()->ToWorld({(left + right) / 2, first.Center().y, 0}));
    selection->SetWidth(right - left);
    selection->SetHeight(first.height);
}

std::u32string TextInput::Acceptable(std::string_view text, int present) const {
    std::u32string accepted;
    for (char32_t character : Unicode::Decode(text)) {
        // `present` is the number of characters that stay in the field. Refused ones use up no
        // room: with a limit of 5, 4 present and digits only, "a12" yields "1".
        if (characterLimit > 0 && present + std::ssize(accepted) >= characterLimit) break;
        // A Japanese input method types full-width digits.
        if (digitsOnly && character >= U'０' && character <= U'９') character = character - U'０' + U'0';
        // Drops control characters, so a pasted "\r\n" leaves "\n" in a field of several lines and
        // nothing in one of a single line.
        const bool printable = (character >= U' ' && character != 0x7f) || (multiline && character == U'\n');
        if (digitsOnly ? character >= U'0' && character <= U'9' : printable) accepted += character;
    }
    return accepted;
}

void TextInput::Show() {
    if (!label) return;
    const bool showsPlaceholder = value.empty() && !m_focused;
    // A typed "[b]" must stay three letters, or the caret's index would not match the label's.
    label->markup = false;
    // Keeps the label's own alpha, which would otherwise be reset in every frame.
    label->color = (showsPlaceholder ? placeholderColor : textColor).WithAlpha(label->Alpha());
    label->text = showsPlaceholder ? placeholder : value;
    if (caret) caret->Object()->SetActive(m_focused && !m_allSelected);
    if (selection) selection->Object()->SetActive(m_focused && m_allSelected);
    if (!m_focused) return;

    std::u32string text = Unicode::Decode(value);
    const std::u32string composition = Unicode::Decode(Input::Composition());
    const size_t index = std::min<size_t>(m_caretIndex, text.size());
    // `insert` changes `text` itself, so from here it holds the composition, which the value does
    // not.
    label->text = Unicode::Encode(text.insert(index, composition));
    if (m_allSelected) return ShowSelection(text);
    if (!caret) return;
    // Behind the composition: with "ab", the caret at 1 and "xyz" being composed, the label reads
    // "axyzb" and the caret stands at 4.
    const Rect place = label->CaretRect(static_cast<int>(index + composition.size()));
    caret->Object()->SetPosition(label->Object()->ToWorld({place.Center(), 0}));
    caret->SetHeight(place.height);
    // Counted from the last key, so the caret stays lit during typing: lit at 0.3 s, dark at 0.7
    // s, lit again at 1.2 s.
    caret->SetAlpha(Math::Repeat(Time::Unscaled() - m_caretMovedAt, kBlinkSeconds) < kBlinkSeconds / 2);
}
