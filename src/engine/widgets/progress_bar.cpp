/*
 * Turns a value into the look of a bar, and a touch into a value. SetValue clamps and snaps, then
 * calls Show, which also runs on every late update while the bar is enabled and so follows changed
 * sizes. A press or drag takes the other way, from TouchFraction through ValueAtTouch to SetValue.
 * ScrollBar replaces Show, Grab and ValueAtTouch but keeps that path.
 */
#include "engine/widgets/progress_bar.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/ui_camera.h"

COMPONENT(ProgressBar, Component, FIELDS(background, foreground, thumb, direction, steps, onChange, value))
COMPONENT(Slider, ProgressBar, FIELDS(onDragFinished))
COMPONENT(ScrollBar, Slider, FIELDS(barSize, minLength))

void ProgressBar::SetValue(float newValue, Notify notify) {
    newValue = Math::Clamp01(newValue);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. Snapping precedes the comparison, so a drag
    // within one step fires nothing.
    if (steps > 1) newValue = std::round(newValue * (steps - 1)) / (steps - 1);
    if (newValue == value) return;
    value = newValue;
    Show();
    if (notify == Notify::Yes) onChange.Fire();
}

float ProgressBar::Alpha() const {
    const Handle<Widget> outer = background ? background : foreground;
    return outer ? outer->Alpha() : 1;
}

void ProgressBar::SetAlpha(float alpha) {
    if (background) background->SetAlpha(alpha);
    // A foreground inside the background already fades with it; setting both to 0.5 would show it
    // at 0.25.
    if (foreground && !(background && foreground->Object()->IsWithin(background->Object())))
        foreground->SetAlpha(alpha);
}

int ProgressBar::AxisIndex() const {
    return direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft ? 0 : 1;
}

bool ProgressBar::IsInverted() const {
    return direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom;
}

void ProgressBar::Show() {
    if (const Handle<ImageWidget> image = foreground.As<ImageWidget>()) {
        image->fillAmount = Math::Clamp01(value);
        if (image->fill != Fill::Radial) {
            image->fill = AxisIndex() == 0 ? Fill::Horizontal : Fill::Vertical;
            image->fillInverted = IsInverted();
        }
    }
    // The thumb is placed from the left or bottom, so right to left a value of 0.3 puts it at 0.7.
    if (thumb && Travel()) PlaceAlong(*thumb, *Travel(), Oriented(Math::Clamp01(value)));
}

void ProgressBar::PlaceAlong(SceneObject& object, const Widget& track, float fraction) const {
    const int axis = AxisIndex();
    const Rect rect = track.LocalRect();
    Vec3 point(rect.Center(), 0);
    point[axis] = rect.Min()[axis] + rect.Size()[axis] * fraction;
    // The point is in the track's space; unless the object is a direct child of the track, it has
    // to go through world space.
    if (object.Parent() != track.Object()) {
        point = track.Object()->ToWorld(point);
        if (object.Parent()) point = object.Parent()->ToLocal(point);
    }
    Vec3 position = object.LocalPosition();
    // Only the bar's axis is changed, and an object that is already there is not set again, since
    // this runs every frame.
    if (std::exchange(position[axis], point[axis]) != point[axis]) object.SetLocalPosition(position);
}

void Slider::OnPress(bool pressed) {
    const bool wasHeld = std::exchange(m_held, pressed);
    if (pressed) {
        // Must precede ValueAtTouch, which in a ScrollBar subtracts the grip noted here.
        Grab();
        SetValue(ValueAtTouch());
    } else if (wasHeld) {
        onDragFinished.Fire();
    }
}

float Slider::TouchFraction(const Widget& along) const {
    const int axis = AxisIndex();
    const Rect rect = along.LocalRect();
    const float length = rect.Size()[axis];
    return length > 0 ? (UiCamera::CurrentTouch().LocalPosition(along.Object())[axis] - rect.Min()[axis]) / length : 0;
}

float Slider::ValueAtTouch() const {
    return Travel() ? Oriented(TouchFraction(*Travel())) : Value();
}

// Needs a background, which the callers check. On a track of 200 a minLength of 32 keeps the share
// at 0.16 or more; a track without length gives 1.
float ScrollBar::HandleShare() const {
    const float length = background->Size()[AxisIndex()];
    return Math::Clamp01(std::max(barSize, length > 0 ? minLength / length : 1));
}

// The centre stays half a handle away from both ends. With a share of 0.2, the values 0, 0.5 and 1
// put it at 0.1, 0.5 and 0.9.
float ScrollBar::HandleCenter() const {
    const float share = HandleShare();
    return share / 2 + Oriented(Value()) * (1 - share);
}

void ScrollBar::Show() {
    if (!background || !foreground) return;
    const int axis = AxisIndex();
    foreground->size[axis] = background->Size()[axis] * HandleShare();
    PlaceAlong(*foreground->Object(), *background, HandleCenter());
}

// On the handle the finger keeps its grip; beside it, the handle jumps to the finger.
void ScrollBar::Grab() {
    if (!background) return;
    const float offset = TouchFraction(*background) - HandleCenter();
    m_grabbedAt = std::abs(offset) <= HandleShare() / 2 ? offset : 0;
}

float ScrollBar::ValueAtTouch() const {
    const float share = background ? HandleShare() : 1;
    // The reverse of HandleCenter. Gripped at 0.55 with the centre at 0.5 and a share of 0.2, it
    // gives (0.55 - 0.05 - 0.1) / 0.8 = 0.5, so a press alone moves nothing. A handle that fills
    // the track has no way to go, and dividing by 1 - share would fail.
    return share < 1 ? Oriented((TouchFraction(*background) - m_grabbedAt - share / 2) / (1 - share)) : Value();
}
