/*
 * Moves a few rows among numbered slots so that they seem to be a long list. Arrange puts the rows
 * into slots 0, 1, 2 and so on; Wrap then works out at each late update which slots lie around the
 * view and moves just the rows whose slot has changed. A slot's remainder by the row count names
 * its row, so a row moves by whole multiples of that count.
 */
#include "engine/widgets/wrap_content.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_view.h"

COMPONENT(WrapContent, Component, FIELDS(itemSize, minIndex, maxIndex, hideInactive))

Handle<ScrollView> WrapContent::View() const {
    return GetInParents<ScrollView>(Inactive::Include);
}

bool WrapContent::IsHorizontal() const {
    return View() && View()->movement == ScrollMovement::Horizontal;
}

glm::ivec2 WrapContent::SlotRange() const {
    // Vertical indices run downwards from 0, so the bounds swap and change sign: -9..0 becomes
    // slots 0..9.
    return IsHorizontal() ? glm::ivec2(minIndex, maxIndex) : glm::ivec2(-maxIndex, -minIndex);
}

void WrapContent::OnStart() {
    // Rows laid out by a caller before the start keep their order.
    if (!m_arranged) LayOut();
}

void WrapContent::LayOut() {
    Arrange(Object()->Children());
}

void WrapContent::LayOutByName() {
    List<Handle<SceneObject>> rows = Object()->Children();
    rows.Sort([](const Handle<SceneObject>& a, const Handle<SceneObject>& b) { return a->Name() < b->Name(); });
    Arrange(std::move(rows));
}

void WrapContent::Arrange(List<Handle<SceneObject>> rows) {
    if (hideInactive) rows.RemoveAll([](const Handle<SceneObject>& row) { return !row->IsActive(); });
    m_arranged = true;
    m_rows = std::move(rows);
    m_slots = List<int>::Filled(m_rows.Count());

    if (const Handle<ScrollView> view = View()) {
        // The frame is read next, so the panel must be laid out first.
        view->GetPanel()->UpdateLayout();
        const Rect frame = view->GetPanel()->FrameRect();
        Vec3 position = Object()->LocalPosition();
        // Slot 0 is centred half an item inside the frame's start: a top edge at 300 and items of
        // 100 give y 250.
        if (IsHorizontal())
            position.x = frame.Min().x + itemSize / 2.0f;
        else
            position.y = frame.Max().y - itemSize / 2.0f;
        Object()->SetLocalPosition(position);
    }
    for (int row = 0; row < m_rows.Count(); ++row) Put(row, row);
}

void WrapContent::Put(int row, int slot) {
    // Recorded even for a row that no longer exists, so that Wrap does not try it again at each
    // update.
    m_slots[row] = slot;
    const Handle<SceneObject> object = m_rows[row];
    if (!object) return;
    const bool horizontal = IsHorizontal();
    const int realIndex = horizontal ? slot : -slot;
    const float along = static_cast<float>(realIndex) * itemSize;
    object->SetLocalPosition(horizontal ? Vec3(along, 0, 0) : Vec3(0, along, 0));
    onInitializeItem(object, row, realIndex);
}

void WrapContent::Wrap() {
    const Handle<ScrollView> view = View();
    const int count = m_rows.Count();
    if (!view || count == 0 || itemSize <= 0) return;

    // The rows fill the slots around the middle of the view, as far as the list reaches.
    const Vec2 middle = view->GetPanel()->ViewRect().Center() - Vec2(Object()->LocalPosition());
    // With 5 rows of 100 and the middle 420 along, floor(4.2 - 2.5 + 1) is 2: slots 2 to 6, with
    // slot 4 under the middle.
    int first = Math::FloorToInt((IsHorizontal() ? middle.x : -middle.y) / itemSize - count / 2.0f + 1);
    // For slots 0..9 and 5 rows the first slot stays within 0..5.
    if (!IsEndless()) {
        const glm::ivec2 range = SlotRange();
        // With no more items than rows, every row stays where it is.
        if (ItemCount() <= count)
            first = 0;
        else
            first = Math::Clamp(first, range.x, range.y - count + 1);
    }

    // In the order they come into view, so that the last one reported is the one farthest ahead.
    const bool backwards = first < *std::ranges::min_element(m_slots);
    // The callback in Put may arrange other rows; the loop ends when their number changes.
    for (int i = 0; i < count && m_rows.Count() == count; ++i) {
        const int slot = first + (backwards ? count - 1 - i : i);
        // The second remainder serves negative slots: with 5 rows, slot -1 is row 4.
        const int row = (slot % count + count) % count;
        if (m_slots[row] != slot) Put(row, slot);
    }
}

int WrapContent::ItemCount() const {
    const int indices = std::max(maxIndex - minIndex + 1, 0);
    return indices == 2 && m_rows.Count() == 1 ? 1 : indices;
}

std::optional<Vec2> WrapContent::Extent() const {
    if (IsEndless()) return std::nullopt;
    // Slots are centred on their positions, hence the half. Slots 0..9 of 100 from y 250 give -700
    // to 300.
    const float first = (ItemCount() == 1 ? 0 : SlotRange().x) - 0.5f;
    const float last = first + ItemCount();
    const Vec3 origin = Object()->LocalPosition();
    return IsHorizontal() ? origin.x + Vec2(first, last) * float(itemSize)
                          : origin.y - Vec2(last, first) * float(itemSize);
}
