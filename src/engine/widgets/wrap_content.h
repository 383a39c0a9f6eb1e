// WrapContent: lets a few rows stand for a long list, by moving those that scroll out of view to the other end.
// A row's real index runs 0, -1, -2... down a vertical list and 0, 1, 2... along a horizontal one.
// Its object is a child of the scroll view's.
#pragma once

#include <optional>

#include "engine/scene/component.h"

class ScrollView;

class WrapContent : public Component {
public:
    int itemSize = 100;
    // The real indices that exist. Equal bounds make the list endless.
    int minIndex = 0;
    int maxIndex = 0;
    // Leaves inactive children out.
    bool hideInactive = false;

    // A row was put in a new place: the row, its number among the rows, and its real index.
    Callback<Handle<SceneObject>, int, int> onInitializeItem;

    // Take the children as the rows and lay them out from real index 0, at the start of the unscrolled view.
    void LayOut();
    void LayOutByName();
    // Moves rows now, rather than before the frame is drawn.
    void Wrap();

    bool IsEndless() const { return minIndex == maxIndex; }
    // Of a list that is not endless. One item needs an index to spare, or the bounds would be equal; that does not
    // count.
    int ItemCount() const;
    // The lower and the upper end of the whole list along its axis, in the scroll view's space; none when endless.
    std::optional<Vec2> Extent() const;

protected:
    void OnStart() override;
    void OnLateUpdate() override { Wrap(); }

private:
    void Arrange(List<Handle<SceneObject>> rows);
    void Put(int row, int slot);
    // The first and the last slot; slots count 0, 1, 2... along either axis.
    glm::ivec2 SlotRange() const;
    bool IsHorizontal() const;
    Handle<ScrollView> View() const;

    List<Handle<SceneObject>> m_rows;
    List<int> m_slots;
    bool m_arranged = false;
};
