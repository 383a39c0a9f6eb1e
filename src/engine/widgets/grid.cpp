/*
 * Places children in lines of cells, either of a fixed size or measured from their widgets. LayOut
 * collects the items, lets the subclass place them and then tells the listeners. Requests are
 * carried out from the inside out, because a table's cells depend on the size of what its items
 * have laid out themselves.
 */
#include "engine/widgets/grid.h"

#include "engine/scene/component_type.h"

COMPONENT(ChildLayout, Component, FIELDS(axis, maxPerLine, pivot, skipInactive, sortByName, onLaidOut), METHODS(LayOut))
COMPONENT(Grid, ChildLayout, FIELDS(cellSize))
COMPONENT(TableLayout, ChildLayout, FIELDS(spacing, align))

namespace {

// Where the top left corner of a whole of that size lies when its pivot is at the origin.
Vec2 TopLeftOf(Vec2 size, Pivot pivot) {
    // For a size of 200 by 100 and a fraction of (0.5, 0.5) this gives (-100, 50), as y grows
    // upwards.
    return size * (Vec2(0, 1) - PivotFraction(pivot));
}

void PlaceAt(SceneObject& item, Vec2 position) {
    item.SetLocalPosition({position, item.LocalPosition().z});
}

}  // namespace

List<Handle<SceneObject>> ChildLayout::Items() const {
    List<Handle<SceneObject>> items = Object()->Children();
    if (skipInactive) items.RemoveAll([](const Handle<SceneObject>& item) { return !item->IsActive(); });
    if (comparer)
        items.Sort(comparer);
    else if (sortByName)
        items.Sort([](const Handle<SceneObject>& a, const Handle<SceneObject>& b) { return a->Name() < b->Name(); });
    return items;
}

void ChildLayout::LayOut() {
    // Cleared first, so that a request made while placing or by a listener stays open.
    m_requested = false;
    Place(Items());
    onLaidOut.Fire();
}

void ChildLayout::FlushBelow(Handle<SceneObject> root) {
    const List<Handle<ChildLayout>> layouts = root->GetAllInChildren<ChildLayout>();
    // Each handle and its state are checked at its turn, since listeners of an earlier layout may
    // have changed them.
    for (auto layout = layouts.rbegin(); layout != layouts.rend(); ++layout)
        if (*layout && (*layout)->m_requested && (*layout)->IsEnabled()) (*layout)->LayOut();
}

glm::ivec2 ChildLayout::CellOf(int index) const {
    const int inLine = maxPerLine > 0 ? index % maxPerLine : index;
    const int line = maxPerLine > 0 ? index / maxPerLine : 0;
    return axis == Axis::Horizontal ? glm::ivec2(inLine, line) : glm::ivec2(line, inLine);
}

void ChildLayout::OnLateUpdate() {
    if (m_requested) FlushBelow(Object());
}

void Grid::Place(const List<Handle<SceneObject>>& items) {
    glm::ivec2 last(0);
    for (int i = 0; i < items.Count(); ++i) last = glm::max(last, CellOf(i));
    // The size runs from the first cell's centre to the last one's: three columns of 100 span 200.
    const Vec2 origin = TopLeftOf(Vec2(last) * cellSize, pivot);
    for (int i = 0; i < items.Count(); ++i) PlaceAt(*items[i], origin + Vec2(CellOf(i)) * cellSize * Vec2(1, -1));
}

void TableLayout::Place(const List<Handle<SceneObject>>& items) {
    List<Rect> boxes;
    List<float> lengths[2];  // of the columns and of the rows
    for (int i = 0; i < items.Count(); ++i) {
        // Inner layouts and widget rectangles must be settled before the box is measured.
        FlushBelow(items[i]);
        UpdateLayoutBelow(items[i]);
        boxes.Add(WidgetBounds(Object(), items[i]));
        for (const int side : {0, 1}) {
            const int cell = CellOf(i)[side];
            // Cells come in order without gaps, so one new entry is enough.
            if (!lengths[side].HasIndex(cell)) lengths[side].Add(0);
            lengths[side][cell] = std::max(lengths[side][cell], boxes[i].Size()[side]);
        }
    }

    List<float> starts[2];
    Vec2 whole(0);
    for (const int side : {0, 1}) {
        for (const float length : lengths[side]) {
            // Spacing goes only between cells: lengths 30 and 50 with spacing 10 start at 0 and 40
            // and make 90.
            if (!starts[side].empty()) whole[side] += spacing[side];
            starts[side].Add(whole[side]);
            whole[side] += length;
        }
    }

    const Vec2 origin = TopLeftOf(whole, pivot);
    for (int i = 0; i < items.Count(); ++i) {
        const glm::ivec2 cell = CellOf(i);
        const Vec2 cellSize(lengths[0][cell.x], lengths[1][cell.y]);
        // Starts count downwards while y grows upwards, so the cell's lower edge is its start plus
        // its height below the origin.
        const Vec2 cellMin = origin + Vec2(starts[0][cell.x], -starts[1][cell.y] - cellSize.y);
        const Vec2 boxMin = cellMin + (cellSize - boxes[i].Size()) * PivotFraction(align);
        // Moves the item by the distance from its present box to the wanted one, as its origin may
        // lie anywhere in the box.
        PlaceAt(*items[i], Vec2(items[i]->LocalPosition()) + boxMin - boxes[i].Min());
    }
}
