// UIWrapListBase: a list for long data. It has only the visible rows and two more, and refills a row through InitItem
// whenever it scrolls into a new place. Set m_iItemNum, then call CreateList.
#pragma once

#include "engine/scene/component.h"

class ScrollDragArea;
class ScrollView;
class UIWrapScrollBar;
class WrapContent;

class UIWrapListBase : public Component {
public:
    // Makes the rows; true only on the call that made them, when a derived list wires them up.
    virtual bool CreatePrefab();
    void CreateList();
    // The same, always with the index range of a vertical list.
    void UpdateList();
    virtual void OnLoopItem(Handle<SceneObject> target, int wrapIndex, int realIndex);
    virtual void InitItem(int index, Handle<SceneObject> target) = 0;

protected:
    void OnLateUpdate() override;
    // True for a list whose rows are costly to fill: those that lie wholly outside the view as the list is built are
    // filled in the frames after it, one a frame, so that a long list opens within a frame's budget. A row that
    // scrolls into view is filled before that frame is drawn.
    virtual bool FillsHiddenRowsLater() const { return false; }

    Handle<SceneObject> m_goPrefab;
    // The template object itself becomes the first row.
    bool m_bUseOrginalPrefab = false;
    // Rows that are fully visible at once. Left at 0 it follows the size of the view, for a list that stretches.
    int m_iDispPrefabNum = 0;

    // While m_sWrapContent is unset, these four are those of the first wrap content below the object.
    Handle<WrapContent> m_sWrapContent;
    Handle<ScrollView> m_sScroll;
    Handle<ScrollDragArea> m_sDragScroll;
    Handle<UIWrapScrollBar> m_sScrollBar;

    // Optional: more rows lie above or below, and the list is empty.
    Handle<SceneObject> m_goUpArrow;
    Handle<SceneObject> m_goDownArrow;
    Handle<SceneObject> m_goNoneText;

    List<Handle<SceneObject>> m_vPrefabList;
    int m_iItemNum = 0;

private:
    void FindParts();
    float ViewLength() const;
    int RowsInView() const;
    void Build(bool horizontal);
    void FillRows();
    void SetIndexRange(bool horizontal);
    void FillWaitingRows();
    // Whether the row reaches into what is seen of the list.
    bool IsSeen(Handle<SceneObject> row) const;
    void ShowMarks(bool up, bool down);

    bool m_bFollowView = false;
    // Rows still to fill, with the index of the item each was built for.
    List<std::pair<int, Handle<SceneObject>>> m_vRowsToFill;
    int64_t m_iBuiltInFrame = 0;
};
