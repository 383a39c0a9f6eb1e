/*
 * Turns a target written as text into a point on the screen, then feeds touches, keys and typed
 * text to the input device while frames run. Sights lists what the widget tree shows from front to
 * back, Aim picks the first match that a touch would reach, AwaitRest repeats that until the point
 * holds still, and Stroke presses, moves and lifts there. All frames run through StepFrame, which
 * keeps the pace and calls the frame watch; both live in function-local statics, so a setting
 * holds for later calls until it is changed. Waits are counted in frames, and running out of them
 * throws PlayError.
 */
#include "play/ui_driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <ranges>
#include <thread>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/ui_tree.h"
#include "engine/widgets/web_view.h"
#include "play/script.h"

namespace {

constexpr int kFinger = 0;
// Repeats of the same point, not looks: the first look counts as 0, so a still target is touched
// on the fourth look.
constexpr int kFramesAtRest = 3;
// Something that bobs for ever is tapped all the same.
constexpr int kLongestUnrest = 60;
constexpr int kFramesBeforeLifting = 8;

using Object = Handle<SceneObject>;

struct Pace {
    bool on = false;
    // Begins at the clock's epoch, so the first paced frame does not sleep.
    std::chrono::steady_clock::time_point nextFrame;
    // When the last frame began, which the next one's length runs from.
    std::optional<std::chrono::steady_clock::time_point> lastFrame;
};

Pace& RealTime() {
    static Pace pace;
    return pace;
}

std::function<void()>& FrameWatch() {
    static std::function<void()> watch;
    return watch;
}

// At least one frame, even for 0 seconds: Gone with 0 looks, runs one frame, looks again and only
// then fails. The count assumes frames of the default length, so on the real clock, where frames
// may last longer, a wait can take more seconds than were asked for.
int FramesIn(float seconds) {
    return std::max(Math::RoundToInt(seconds / Frame::kDefaultLength), 1);
}

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) UiDriver::StepFrame();
}

[[noreturn]] void Fail(const std::string& what) {
    throw PlayError(what);
}

// Taken from the heights alone and used for both axes. A screen 1280 pixels high over a root 640
// units high gives 2.
float PixelsPerUnit() {
    return Screen::Height() / UiRoot::ScreenSize().y;
}

// Without a star the whole text must be equal. With one, the part before it must begin the text,
// and the rest of the pattern is tried on each possible tail: "a*c" on "abbc" tries "bbc", "bc"
// and then "c", which matches.
bool MatchesPattern(std::string_view text, std::string_view pattern) {
    const size_t star = pattern.find('*');
    if (star == pattern.npos) return text == pattern;
    if (!text.starts_with(pattern.substr(0, star))) return false;
    // Starts at star because the prefix just matched is that long, and includes text.size() so
    // that a star can stand for nothing: "abc*" matches "abc" through the empty tail.
    for (size_t rest = star; rest <= text.size(); ++rest)
        if (MatchesPattern(text.substr(rest), pattern.substr(star + 1))) return true;
    return false;
}

// Line breaks vanish without leaving a space, so a label broken as "ab" and "cd" is written "abcd"
// in a script.
std::string OnOneLine(std::string_view text) {
    return Strings::Trim(Strings::Replace(Strings::Replace(text, "\r", ""), "\n", ""));
}

std::optional<Vec2> ParsePoint(std::string_view target) {
    const std::vector<std::string> numbers = Strings::Split(target, ',');
    if (numbers.size() != 2) return std::nullopt;
    const std::optional<float> x = Parse::Float(numbers[0]), y = Parse::Float(numbers[1]);
    if (!x || !y) return std::nullopt;
    // With 2 pixels to the unit on a 720 by 1280 screen, "120,-80" becomes (360 + 240, 640 - 160)
    // = (600, 480). Nothing checks that the point lies on the screen.
    return Screen::Size() / 2.0f + Vec2(*x, *y) * PixelsPerUnit();
}

// The middle of what can be seen of a rectangle in the item's space, in screen pixels.
std::optional<Vec2> ScreenPointOf(const UiTree::Item& item, const Camera& camera, const Rect& local) {
    // Cut twice, by the item's clip in world space and by the screen in pixels, so that the touch
    // lands on a part that shows: a box from -100 to 300 pixels across is aimed at 150, not 100.
    // An item without a clip is cut by the screen only, and an empty remainder gives no point.
    const Rect box = BoxAround(local, item.object->LocalToWorld());
    const Rect clip = item.clip.value_or(box);
    const float z = item.object->Position().z;
    const Vec2 min = glm::max(Vec2(camera.WorldToScreen({glm::max(box.Min(), clip.Min()), z})), Vec2(0));
    const Vec2 max = glm::min(Vec2(camera.WorldToScreen({glm::min(box.Max(), clip.Max()), z})), Screen::Size());
    return min.x < max.x && min.y < max.y ? std::optional((min + max) / 2.0f) : std::nullopt;
}

// Something on the screen: a widget, a collider or a phrase of a web page.
struct Sight {
    Object object;
    // On one line. Empty for colliders and for widgets that are neither labels nor page phrases,
    // which can then be found by name only.
    std::string text;
    bool isCollider;
    Vec2 point;
};

// From the front to the back.
std::vector<Sight> Sights() {
    std::vector<Sight> sights;
    for (const UiTree::Item& item : std::views::reverse(UiTree::Items())) {
        // Without a camera for its layer an object has no place in pixels, so it is left out.
        const Handle<Camera> camera = Camera::ForLayer(item.object->Layer());
        if (!camera) continue;
        const auto see = [&](const Rect& rect, std::string_view text) {
            if (const std::optional<Vec2> point = ScreenPointOf(item, *camera, rect))
                sights.push_back({item.object, OnOneLine(text), item.collider != nullptr, *point});
        };
        // A collider is a sight of its own, apart from the label drawn over it, and carries no
        // text. The widget code below is for the other items.
        if (const BoxCollider* box = item.collider) {
            see(Rect::FromCorners(box->center - box->size / 2.0f, box->center + box->size / 2.0f), "");
            continue;
        }
        const auto* label = dynamic_cast<const Label*>(item.widget);
        see(item.widget->LocalRect(), label ? label->PlainText() : "");
        // Phrase boxes count y downwards and the widget's space upwards, hence the sign: a phrase
        // at y 10 with height 20 runs from -30 to -10.
        if (const auto* sheet = dynamic_cast<const WebPageWidget*>(item.widget); sheet && sheet->page)
            for (const auto& [text, box] : sheet->page->Phrases())
                see({box.x, -box.Max().y, box.width, box.height}, text);
    }
    return sights;
}

// Empty text must not match, or the target "*" would find each collider and plain widget.
bool HasText(const Sight& sight, std::string_view target) {
    return !sight.text.empty() && MatchesPattern(sight.text, OnOneLine(target));
}

// The slash put before both sides keeps the match to whole names: "Frame/Close" fits
// "Window/Frame/Close" but not "Window/MyFrame/Close".
bool HasName(const SceneObject& object, std::string_view target) {
    return object.Name() == target ||
           (target.ends_with("/" + object.Name()) && ("/" + object.Path()).ends_with("/" + std::string(target)));
}

// An inactive object ends the walk for its whole subtree.
void CollectNamed(SceneObject& object, std::string_view target, List<Object>& found) {
    if (!object.IsActiveInHierarchy()) return;
    if (HasName(object, target)) found.Add(&object);
    for (SceneObject* child : object.ChildPointers()) CollectNamed(*child, target, found);
}

List<Object> ObjectsNamed(std::string_view target) {
    List<Object> found;
    for (const Object root : SceneObject::Roots()) CollectNamed(*root, target, found);
    return found;
}

bool Listens(Object object) {
    return object->Get<BoxCollider>() && object->GetAll<Component>().Exists([](Handle<Component> c) {
        return dynamic_cast<TouchListener*>(c.Get()) != nullptr;
    });
}

// Objects with neither a button nor a toggle pass, so other touch listeners count as taking taps.
bool TakesTaps(Object object) {
    const Handle<Button> button = object->Get<Button>();
    const Handle<Toggle> toggle = object->Get<Toggle>();
    return (!button || button->AcceptsClicks()) && (!toggle || toggle->IsEnabled());
}

enum class Need { Tappable, Uncovered };

// The sight must be an element of sights itself, not a copy, because its address begins the search
// at the end.
bool IsReachable(const std::vector<Sight>& sights, const Sight& sight, Need need) {
    const Object hit = UiCamera::HitTest(sight.point).object;
    // Climbs from a label to the nearest ancestor that listens, such as the button it captions. It
    // ends null for plain text, which is then judged by the looser rule below.
    Object owner = sight.object;
    while (owner && !Listens(owner)) owner = owner->Parent();
    // A tile takes taps through a child that covers it.
    if (hit && hit->IsWithin(sight.object) && Listens(hit)) owner = hit;
    if (owner && need == Need::Tappable) return hit == owner && TakesTaps(owner);

    // Whatever is there may take the touch, unless it belongs to something that has opened on top.
    if (!hit || hit->IsWithin(sight.object) || hit->GetInParents<Panel>() == sight.object->GetInParents<Panel>())
        return true;
    // Sights run from front to back, so a hit found from here onwards lies behind the target and
    // does not cover it.
    return std::ranges::any_of(&sight, sights.data() + sights.size(),
                               [&](const Sight& behind) { return behind.object == hit; });
}

std::optional<Vec2> Aim(std::string_view target, Need need) {
    const std::vector<Sight> sights = Sights();
    const List<Object> named = ObjectsNamed(target);
    const auto firstReachable = [&](auto matches) -> std::optional<Vec2> {
        for (const Sight& sight : sights)
            if (matches(sight) && IsReachable(sights, sight, need)) return sight.point;
        return std::nullopt;
    };
    const auto isItself = [&](const Sight& sight) { return HasText(sight, target) || named.Contains(sight.object); };
    // Once something matches by its own text or name, the looser readings below are not tried,
    // even if none of the matches can be reached. A covered target therefore gives nothing, and
    // AwaitRest goes on waiting instead of touching something else.
    if (std::ranges::any_of(sights, isItself)) {
        // A word that is on a button and in a heading too means the button.
        const auto isOnControl = [&](const Sight& sight) {
            return isItself(sight) && (sight.object->GetInParents<Button>() || Listens(sight.object));
        };
        return std::ranges::any_of(sights, isOnControl) ? firstReachable(isOnControl) : firstReachable(isItself);
    }
    // A named group stands for what it holds.
    const auto isInside = [&](const Sight& sight) {
        return named.Exists([&](Object group) { return sight.object->IsWithin(group); });
    };
    const auto isControlInside = [&](const Sight& sight) {
        return sight.isCollider && isInside(sight) && Listens(sight.object);
    };
    if (std::ranges::any_of(sights, isControlInside)) return firstReachable(isControlInside);
    // Only a target that names no object is read as a point, and a point is returned without a hit
    // test, whatever covers it.
    return named.empty() ? ParsePoint(target) : firstReachable(isInside);
}

Vec2 AwaitRest(std::string_view target, Need need, float patience) {
    std::optional<Vec2> last;
    int resting = 0, reachable = 0;
    // The extra frames let a target that appears late still prove its rest. With a patience of one
    // frame there are five looks: one that first shows on the second look has repeated its point
    // three times by the fifth.
    for (int frame = 0; frame <= FramesIn(patience) + kFramesAtRest; ++frame) {
        const std::optional<Vec2> point = Aim(target, need);
        // A moved or lost point starts the count again, while reachable goes on counting through
        // movement and resets only when there is no point.
        resting = point && point == last ? resting + 1 : 0;
        reachable = point ? reachable + 1 : 0;
        if (resting >= kFramesAtRest || reachable >= kLongestUnrest) return *point;
        last = point;
        UiDriver::StepFrame();
    }
    Fail(fmt::format("\"{}\" {}", target,
                     UiDriver::IsShown(target) ? "is shown, but covered or switched off" : "did not appear"));
}

// The finger is down for 1 + movingFrames + restingFrames frames, and one more runs after it lifts
// so that the game sees the release before the caller goes on.
void Stroke(Vec2 from, Vec2 by, int movingFrames, int restingFrames) {
    Input::FeedTouchDown(kFinger, from);
    UiDriver::StepFrame();
    for (int frame = 1; frame <= movingFrames; ++frame) {
        // Measured from the start each time, so rounding does not add up and the last move lands
        // on the end point: 100 pixels in 4 frames go 25, 50, 75, 100. With no moving frames the
        // loop, and its division, is skipped.
        Input::FeedTouchMove(kFinger, from + by * (static_cast<float>(frame) / movingFrames));
        UiDriver::StepFrame();
    }
    RunFrames(restingFrames);
    Input::FeedTouchUp(kFinger, from + by);
    UiDriver::StepFrame();
}

// Press and release get a frame each, so repeated keys stay separate presses: "\b\b\b" takes six
// frames.
void PressKey(Key key) {
    Input::FeedKeyDown(key);
    UiDriver::StepFrame();
    Input::FeedKeyUp(key);
    UiDriver::StepFrame();
}

// Keeps the listening colliders whose own middle is hit first. Switched-off ones stay in, which is
// why Dump marks them.
std::vector<Sight> Controls() {
    std::vector<Sight> candidates = Sights();
    std::erase_if(candidates, [](const Sight& sight) { return !sight.isCollider || !Listens(sight.object); });
    // One hit test for all of them: the monkey asks before every touch, and each test on its own gathers the tree.
    std::vector<Vec2> points;
    for (const Sight& candidate : candidates) points.push_back(candidate.point);
    const std::vector<UiHit> hits = UiCamera::HitTest(points);
    std::vector<Sight> controls;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (hits[i].object == candidates[i].object) controls.push_back(candidates[i]);
    return controls;
}

}  // namespace

// A named object counts as soon as it is active, even off the screen or covered, whereas a text
// must have a part in view.
bool UiDriver::IsShown(std::string_view target) {
    return !ObjectsNamed(target).empty() ||
           std::ranges::any_of(Sights(), [&](const Sight& sight) { return HasText(sight, target); });
}

void UiDriver::Wait(std::string_view target, float seconds) {
    for (int frames = FramesIn(seconds); !IsShown(target); UiDriver::StepFrame())
        if (frames-- == 0) Fail(fmt::format("\"{}\" did not appear", target));
}

void UiDriver::Gone(std::string_view target, float seconds) {
    for (int frames = FramesIn(seconds); IsShown(target); UiDriver::StepFrame())
        if (frames-- == 0) Fail(fmt::format("\"{}\" did not go away", target));
}

// One and the same sight has to carry the text and lie within a named object; the two found apart
// are not enough.
bool UiDriver::Reads(std::string_view name, std::string_view text) {
    const List<Object> named = ObjectsNamed(name);
    return std::ranges::any_of(Sights(), [&](const Sight& sight) {
        return HasText(sight, text) && named.Exists([&](Object group) { return sight.object->IsWithin(group); });
    });
}

void UiDriver::WaitReads(std::string_view name, std::string_view text, float seconds) {
    for (int frames = FramesIn(seconds); !Reads(name, text); UiDriver::StepFrame())
        if (frames-- == 0)
            Fail(fmt::format("\"{}\" did not read \"{}\"{}", name, text,
                             ObjectsNamed(name).empty() ? ", nor was it there" : ""));
}

bool UiDriver::CanTap(std::string_view target) {
    return Aim(target, Need::Tappable).has_value();
}

// Looks once and runs no frame when it fails, so a caller that retries has to step frames itself.
bool UiDriver::TryTap(std::string_view target) {
    const std::optional<Vec2> point = Aim(target, Need::Tappable);
    if (point) Stroke(*point, Vec2(0), 0, 1);
    return point.has_value();
}

void UiDriver::Tap(std::string_view target, float patience) {
    Stroke(AwaitRest(target, Need::Tappable, patience), Vec2(0), 0, 1);
}

void UiDriver::TapPixels(Vec2 pixels) {
    Stroke(pixels, Vec2(0), 0, 1);
}

void UiDriver::ClickPixels(Vec2 pixels) {
    Input::FeedTouchDown(kFinger, pixels);
    Input::FeedTouchUp(kFinger, pixels);
    RunFrames(2);
}

void UiDriver::Hold(std::string_view target, float seconds) {
    Stroke(AwaitRest(target, Need::Tappable, kPatience), Vec2(0), 0, FramesIn(seconds));
}

void UiDriver::Drag(std::string_view target, Vec2 by, float seconds) {
    Stroke(AwaitRest(target, Need::Uncovered, kPatience), by * PixelsPerUnit(), FramesIn(seconds),
           kFramesBeforeLifting);
}

// The finger lifts straight after its last move, still at speed, where Drag rests first.
void UiDriver::Fling(std::string_view target, Vec2 by) {
    constexpr int kFlingFrames = 4;
    Stroke(AwaitRest(target, Need::Uncovered, kPatience), by * PixelsPerUnit(), kFlingFrames, 0);
}

void UiDriver::Type(std::string_view text) {
    if (!Input::IsTextEntryActive()) Fail("no field has the focus");
    while (!text.empty()) {
        // Splits the text at control characters: "ab\ncd" is fed as "ab", then the return key,
        // then "cd". A length of 0 means that a control character comes first, and the max below
        // still removes it.
        const size_t length = std::min(text.find_first_of("\n\b"), text.size());
        if (length == 0) {
            PressKey(text.front() == '\n' ? Key::Enter : Key::Backspace);
        } else {
            Input::FeedText(text.substr(0, length));
            UiDriver::StepFrame();
        }
        text.remove_prefix(std::max<size_t>(length, 1));
    }
}

void UiDriver::Back() {
    PressKey(Key::Back);
}

void UiDriver::Monkey(int frames, unsigned seed) {
    static constexpr const char* kTexts[] = {"あア亜", "abc", "42", "[ff0000][b]", "\b\b\b", "\n"};
    std::mt19937 random(seed);
    // The limit must be above 0, so the number of controls is used only after the check that there
    // are some.
    const auto below = [&](size_t limit) { return static_cast<int>(random() % limit); };
    // Braces draw x before y, as the language orders them, so a seed gives the same points each
    // time.
    const auto anywhere = [&] { return Vec2{below(Screen::Width()), below(Screen::Height())}; };

    const int64_t end = Time::FrameCount() + frames;
    // Checked between actions only, so the last one may run past the frame count.
    while (Time::FrameCount() < end && !Frame::IsQuitRequested() && Log::FaultCount() == 0) {
        // Mostly aimed, or it would hardly ever get past a dialog.
        const std::vector<Sight> controls = Controls();
        const Vec2 point = controls.empty() || below(5) == 0 ? anywhere() : controls[below(controls.size())].point;
        // Taps take 75 in 100, one-second holds 5, drags 15 and the back key 5. While a field has
        // the focus, typing takes the first 50 and leaves 25 to taps.
        const int roll = below(100);
        if (Input::IsTextEntryActive() && roll < 50) {
            Type(kTexts[below(std::size(kTexts))]);
        } else if (roll < 75) {
            Stroke(point, Vec2(0), 0, 0);
        } else if (roll < 80) {
            Stroke(point, Vec2(0), 0, FramesIn(1));
        } else if (roll < 95) {
            const Vec2 to = anywhere();
            Stroke(point, to - point, 1 + below(10), 0);
        } else {
            Back();
        }
        // Often none, to catch taps during a screen's opening and closing.
        if (below(2) == 0) RunFrames(below(15));
    }
}

std::string UiDriver::Dump() {
    // The reverse of ParsePoint, rounded to whole units, so a printed place can be used as a
    // target.
    const auto place = [](Vec2 point) {
        const Vec2 units = (point - Screen::Size() / 2.0f) / PixelsPerUnit();
        return fmt::format("{},{}", Math::RoundToInt(units.x), Math::RoundToInt(units.y));
    };
    std::string dump = "labels:\n";
    for (const Sight& sight : Sights())
        if (!sight.text.empty())
            dump += fmt::format("  \"{}\"  {}  {}\n", sight.text, sight.object->Name(), place(sight.point));
    dump += "can be tapped:\n";
    const std::vector<Sight> controls = Controls();
    if (const Object cover = UiCamera::HitTest(Screen::Size() / 2.0f).object; cover && controls.empty())
        dump += fmt::format("  nothing: {} covers the screen\n", cover->Path());
    for (const Sight& control : controls) {
        const Handle<Label> caption = control.object->GetInChildren<Label>();
        dump += fmt::format("  {}{}  {}{}\n", control.object->Path(),
                            caption ? "  \"" + OnOneLine(caption->PlainText()) + "\"" : "", place(control.point),
                            TakesTaps(control.object) ? "" : "  (switched off)");
    }
    return dump;
}

void UiDriver::StepFrame() {
    float elapsed = Frame::kDefaultLength;
    if (Pace& pace = RealTime(); pace.on) {
        if (pace.nextFrame > std::chrono::steady_clock::now()) std::this_thread::sleep_until(pace.nextFrame);
        // A frame lasts as long as it took in real time, as the window's loop has it: a client that makes fewer frames
        // than it aims for, as a sanitized one on a busy machine does, keeps its clock with the room's and the others'
        // rather than falling behind them by the frames it missed.
        const auto now = std::chrono::steady_clock::now();
        // The first frame after pacing is switched on has nothing to measure from and keeps the
        // default length.
        if (pace.lastFrame) elapsed = std::chrono::duration<float>(now - *pace.lastFrame).count();
        pace.lastFrame = now;
        // Counted from this frame's actual start, so a late frame is not made up for by a run of
        // short ones.
        pace.nextFrame = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(Frame::kDefaultLength));
    }
    Frame::Step(elapsed);
    if (FrameWatch()) FrameWatch()();
}

bool UiDriver::IsRealTime() {
    return RealTime().on;
}

void UiDriver::SetRealTime(bool realTime) {
    RealTime().on = realTime;
    // Otherwise the first frame after switching back on would count all the time since as its own
    // length.
    if (!realTime) RealTime().lastFrame.reset();
}

// An empty function ends the watching.
void UiDriver::SetFrameWatch(std::function<void()> watch) {
    FrameWatch() = std::move(watch);
}
