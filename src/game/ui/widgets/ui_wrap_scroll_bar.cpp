/*
 * Moves, sizes and fades a scroll bar by the length of the whole list, which is the item count
 * times the item size. Init takes the count, works out where the view ends and puts the bar at the
 * start. Afterwards the view's momentum moves lead to UpdateScrollbar, which eases the bar, and a
 * drag or release on the bar's background leads to OnScrollBarChanged, which springs the view.
 * Init also decides m_bDisp, by which OnLateUpdate fades the bar in or out.
 */
#include "game/ui/widgets/ui_wrap_scroll_bar.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/wrap_content.h"

COMPONENT(UIWrapScrollBar, Component, FIELDS(m_iDispItemNum, m_sScrollBar, m_sWrapContent, m_sScroll, m_sPanel))

namespace {

constexpr float kFollowShare = 0.1f;
constexpr float kMaxTarget = 100;
constexpr float kSpringStrength = 8;
constexpr float kFadeInRate = 6;
constexpr float kFadeOutRate = 3;
constexpr float kLeastPadding = 0.001f;

}  // namespace

void UIWrapScrollBar::FindParts() {
    // Both OnWake and Init come here, and whichever runs first does the search.
    if (m_sScroll) return;
    m_sScroll = GetInChildren<ScrollView>(Inactive::Include);
    m_sWrapContent = GetInChildren<WrapContent>(Inactive::Include);
    m_sPanel = m_sScroll->GetPanel();
    // Taken from the view, so that only this component drives it.
    const Handle<ScrollBar> viewsBar = std::exchange(m_sScroll->verticalBar, nullptr);
    m_sScrollBar = viewsBar ? viewsBar : GetInChildren<ScrollBar>(Inactive::Include);
}

void UIWrapScrollBar::OnWake() {
    FindParts();
    m_sScroll->onMomentumMove.Set({this, &UIWrapScrollBar::UpdateScrollbar});
    if (!m_sScrollBar || !m_sScrollBar->background) return;
    const Handle<EventTrigger> trigger = m_sScrollBar->background->Object()->GetOrAdd<EventTrigger>();
    trigger->onRelease.Add({this, &UIWrapScrollBar::OnScrollBarChanged});
    trigger->onDrag.Add({this, &UIWrapScrollBar::OnScrollBarChanged});
}

// Worked out afresh, since docking moves the view when the window changes its shape.
Vec2 UIWrapScrollBar::StartPos() const {
    return m_sScroll->Position() + m_sScroll->GetPanel()->clipOffset;
}

Vec2 UIWrapScrollBar::Overflow() const {
    // 20 items of 100 in a view of 500 overflow by 1500. The result is negative when the list is
    // shorter than the view, and it has a meaning only along the axis of movement.
    return static_cast<float>(m_sWrapContent->itemSize) * m_iItemNum - m_sScroll->GetPanel()->ViewRect().Size();
}

void UIWrapScrollBar::Init(int dispNum) {
    m_iDispItemNum = dispNum;
    Init();
}

void UIWrapScrollBar::Init() {
    FindParts();
    m_iItemNum = m_sWrapContent->ItemCount();
    m_bDisp = m_iDispItemNum < m_iItemNum;
    // Start x -50 and an overflow of 1500 give the end 1450, so the divisor in UpdateScrollbar,
    // start minus end, is -1500. A view moved by -750 is then halfway.
    if (m_sScroll->movement == ScrollMovement::Horizontal) m_fEndPos = Overflow().x - std::abs(StartPos().x);
    if (m_sScroll->movement == ScrollMovement::Vertical) m_fEndPos = StartPos().y + Overflow().y;
    if (!m_sScrollBar) return;
    UpdateScrollBarSize();
    // Comes after the sizing, which sets a value of its own from the present scroll position.
    m_sScrollBar->SetValue(0);
    m_sScrollBar->SetAlpha(m_bDisp ? 1 : 0);
}

void UIWrapScrollBar::UpdateScrollBarSize() {
    if (!m_sPanel) return;
    const int axis = m_sScroll->movement == ScrollMovement::Horizontal ? 0 : 1;
    const float view = m_sPanel->ViewRect().Size()[axis];
    const float hidden = std::max(Overflow()[axis], 0.0f);
    // Clamped, so that a view pulled beyond either end counts as standing at that end.
    const float passed = Math::Clamp(std::abs((m_sScroll->Position() - StartPos())[axis]), 0.0f, hidden);
    UpdateScrollBarSize(hidden - passed, passed, view + hidden, view);
}

// With 1000 still to come, 500 passed, a content of 2000 and a view of 500, the shares are 0.5 and
// 0.25. The value becomes 1 - 0.5 / 0.75, a third, and the bar size 1 - 0.75 = 0.25, the view's
// share of the content.
void UIWrapScrollBar::UpdateScrollBarSize(float contentMin, float contentMax, float contentSize, float viewSize) {
    if (!m_sScrollBar) return;
    const bool overflows = contentSize > viewSize;
    const float sign = overflows ? 1 : -1;
    const float below = Math::Clamp01(sign * contentMin / contentSize);
    const float above = Math::Clamp01(sign * contentMax / contentSize);
    float padding = below + above;
    // Without the threshold, a list with nothing hidden would divide by zero.
    m_sScrollBar->SetValue(padding > kLeastPadding ? 1 - below / padding : 0);
    if (!overflows && contentSize > 0)
        padding = Math::Clamp01(below / contentSize) + Math::Clamp01(above / contentSize);
    m_sScrollBar->barSize = 1 - padding;
}

void UIWrapScrollBar::UpdateScrollbar() {
    if (!m_sScrollBar) return;
    const Vec2 start = StartPos();
    const Vec2 moved = m_sScroll->Position() - start;
    float target = 0;
    if (m_sScroll->movement == ScrollMovement::Horizontal) target = moved.x / (start.x - m_fEndPos);
    if (m_sScroll->movement == ScrollMovement::Vertical) target = moved.y / (m_fEndPos - start.y);
    // A list that just fits has a divisor of 0. The NaN of 0 / 0 fails the comparison and becomes
    // 0, and an infinite result is cut to kMaxTarget.
    target = target > 0 ? std::min(target, kMaxTarget) : 0;
    // Goes a tenth of the gap on each call: from 0 towards 0.5 it sets 0.05.
    m_sScrollBar->SetValue(Math::Lerp(m_sScrollBar->Value(), target, kFollowShare));
}

void UIWrapScrollBar::OnScrollBarChanged() {
    if (!m_bDisp) return;
    const Vec2 along = m_sScrollBar->Value() * Overflow();
    Vec2 position = m_sScroll->Position();
    // The view's position falls as a horizontal list advances and rises as a vertical one does,
    // hence the opposite signs.
    if (m_sScroll->movement == ScrollMovement::Horizontal) position.x = StartPos().x - along.x;
    if (m_sScroll->movement == ScrollMovement::Vertical) position.y = StartPos().y + along.y;
    m_sScroll->SpringTo(position, kSpringStrength, {this, &UIWrapScrollBar::OnSpringPanelFinished});
}

void UIWrapScrollBar::OnSpringPanelFinished() {
    m_sScroll->RestrictWithinBounds(false);
}

void UIWrapScrollBar::OnLateUpdate() {
    if (!m_sScrollBar) return;
    // Unscaled time keeps the fade going while the game's time is slowed or stopped. Fading in
    // takes a sixth of a second, fading out a third.
    const float change = Time::UnscaledDelta() * (m_bDisp ? kFadeInRate : -kFadeOutRate);
    m_sScrollBar->SetAlpha(Math::Clamp01(m_sScrollBar->Alpha() + change));
}
