/*
 * Counts letters up by unscaled time and writes the count to the label on the same object until
 * all are shown.
 */
#include "engine/widgets/typewriter.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"

COMPONENT(Typewriter, Component, FIELDS(lettersPerSecond, onFinished), METHODS(Restart, Finish))

void Typewriter::Restart() {
    m_revealing = true;
    m_revealed = 0;
    if (IsEnabled()) Show(0);
}

void Typewriter::Finish() {
    Show(Label::kAllLetters);
    // Cleared before the handlers run, so one of them can call Restart, and a second Finish fires
    // nothing.
    if (std::exchange(m_revealing, false)) onFinished.Fire();
}

void Typewriter::OnUpdate() {
    if (!m_revealing) return;
    // The fraction is kept between frames: 30 letters a second at 60 frames add 0.5 a frame.
    m_revealed += lettersPerSecond * Time::UnscaledDelta();
    const Handle<Label> label = Get<Label>();
    if (!label || m_revealed >= label->LetterCount())
        Finish();
    else
        Show(Math::ToInt(m_revealed));
}

void Typewriter::OnDisable() {
    m_revealing = false;
    Show(Label::kAllLetters);
}

void Typewriter::Show(int letters) {
    if (const Handle<Label> label = Get<Label>()) label->visibleLetters = letters;
}
