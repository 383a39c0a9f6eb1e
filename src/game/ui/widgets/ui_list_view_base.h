// UIListViewBase<T>: a list whose rows, each with a component T, are cloned from a template once and then reused.
//
//   class ShopList : public UIListViewBase<ShopRow> { ... };
//   COMPONENT(ShopList, UIListView)
//
//   Clear();
//   for (const auto& product : products) GetObject()->Init(product);
//   Reposition();
#pragma once

#include "engine/scene/component.h"

class ScrollView;

// What does not depend on the row's type.
class UIListView : public Component {
public:
    void Init(Handle<SceneObject> prefab, Handle<SceneObject> root);
    // Rows handed out since the last Clear or Reset.
    int UseCount() const { return m_iUseCount; }
    bool EnableScroll() const;
    void SetEnableScroll(bool enable);
    Handle<ScrollView> Scroll() const { return m_sScroll; }
    // Lays out the grid or the table of the rows.
    void Reposition();

protected:
    Handle<SceneObject> CloneRow() const;
    // Shows the row and names it by its place.
    void HandOut(Handle<SceneObject> row);
    void StartOver();

    Handle<SceneObject> m_goObjectPrefab;
    Handle<SceneObject> m_trRoot;
    Handle<ScrollView> m_sScroll;
    int m_iUseCount = 0;
};

template <class T>
class UIListViewBase : public UIListView {
public:
    using Component::Get;

    // Destroys every row.
    virtual void Reset() {
        Clear();
        for (const Handle<T>& row : m_vObjectList) Destroy(row->Object());
        m_vObjectList.Clear();
    }

    // The next row.
    virtual Handle<T> GetObject() {
        if (!m_vObjectList.HasIndex(m_iUseCount)) m_vObjectList.Add(CloneRow()->template Get<T>());
        const Handle<T> row = m_vObjectList[m_iUseCount];
        HandOut(row->Object());
        return row;
    }

    // Hides every row for reuse.
    void Clear() {
        StartOver();
        m_vObjectList.RemoveAll([](const Handle<T>& row) { return !row || row->Object()->IsBeingDestroyed(); });
        for (const Handle<T>& row : m_vObjectList) row->Object()->SetActive(false);
    }

    Handle<T> Get(int index) const { return m_vObjectList[index]; }
    // -1 for a row that is not in the pool.
    int GetIndex(Handle<T> tgt) const { return m_vObjectList.IndexOf(tgt); }

protected:
    List<Handle<T>> m_vObjectList;
};
