// Grid and TableLayout: place the children of their object. They do so once at first, and then when asked.
#pragma once

#include <functional>

#include "engine/base/handler_list.h"
#include "engine/widgets/ui_rect.h"

NAMED_ENUM(Axis, Horizontal, Vertical)

class ChildLayout : public Component {
public:
    // The direction in which a line fills; lines follow each other downwards or rightwards.
    Axis axis = Axis::Vertical;
    int maxPerLine = 0;  // 0 for a single line
    // The point of the whole that lies at the object's origin.
    Pivot pivot = Pivot::TopLeft;
    bool skipInactive = true;
    // The order is that of the hierarchy, unless one of these is set.
    bool sortByName = false;
    std::function<bool(Handle<SceneObject>, Handle<SceneObject>)> comparer;

    HandlerList<> onLaidOut;

    void LayOut();
    // Before the next frame is drawn.
    void RequestLayOut() { m_requested = true; }
    // Carries out the open requests at or below `root`, inner ones first.
    static void FlushBelow(Handle<SceneObject> root);

    // The children that it places, in order.
    List<Handle<SceneObject>> Items() const;

protected:
    virtual void Place(const List<Handle<SceneObject>>& items) = 0;
    // Column and row of an item.
    glm::ivec2 CellOf(int index) const;

    void OnLateUpdate() override;

private:
    bool m_requested = true;
};

// Cells of one size. The pivot counts from the cells' centres: with TopLeft the first item lies at the origin.
class Grid : public ChildLayout {
public:
    Vec2 cellSize{100};

protected:
    void Place(const List<Handle<SceneObject>>& items) override;
};

// Each column is as wide, and each row as high, as the widgets in it.
class TableLayout : public ChildLayout {
public:
    Vec2 spacing{0};
    // Where an item lies in a cell that is larger than it.
    Pivot align = Pivot::TopLeft;

protected:
    void Place(const List<Handle<SceneObject>>& items) override;
};
