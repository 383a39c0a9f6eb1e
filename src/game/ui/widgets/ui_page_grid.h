// UIPageGrid: a row of markers under a paged view, with that of the current page highlighted.
#pragma once

#include "engine/scene/component.h"

class Grid;

class UIPageGrid : public Component {
public:
    // Makes that many markers and highlights the first.
    void Init(int page);
    // A negative index changes nothing; otherwise it must be below PageNum.
    void Change(int pageIndex);
    int PageNum() const { return m_vgoPageList.Count(); }

private:
    Handle<Grid> m_sGrid;
    Handle<SceneObject> m_goGridObject;
    Color m_sNormalColor;
    Color m_sEnableColor;

    List<Handle<SceneObject>> m_vgoPageList;
    Handle<SceneObject> m_goCurrent;
};
