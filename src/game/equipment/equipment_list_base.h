// EquipmentListBase<T>: a list of rows with a cursor that sits on one of a few row places on screen. Taps, the up and
// down buttons and scrolling move the selection, and every change of it calls ChangeItem, which shows the selected row.
//
//   PreInit();
//   for (const auto& set : sets) GetObject()->Init(set);
//   InitEnd(false);
#pragma once

#include "engine/widgets/center_on_child.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_list_view_base.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

// Three values describe the position: m_sCenterObj is the row aligned with the first row place,
// m_iCursorIndex is the place the cursor sits on, and the selected index is their sum. With row 4
// aligned and the cursor on place 2, row 6 is selected. SetCursor keeps the three in step.
template <class T>
class EquipmentListBase : public UIListViewBase<T> {
public:
    Handle<T> SelectObj() const { return m_sSelectObject; }
    int SelectObjIndex() const { return m_iSelectObjIndex; }
    int CursorIndex() const { return m_iCursorIndex; }

    // Before the rows are handed out again.
    void PreInit() {
        InitData();
        // Unhooked while the rows change, so that scrolling caused by the refill cannot select a
        // half-filled row. InitEnd hooks it up again.
        if (m_sCenter) m_sCenter->onCenter = nullptr;
        this->Clear();
    }

    // After they have been.
    void InitEnd(bool reset) {
        // The rows need their positions before anything is centred on them.
        if (m_sGrid) m_sGrid->LayOut();
        if (m_sArrow) m_sArrow->Reset();
        const int count = this->UseCount();
        if (count > 0) {
            if (m_sCenter) m_sCenter->Recenter();
            // The aligned row is kept across a refill if it is still in use. On that path neither
            // SetCursor nor ChangeItem runs here, although the row may now show other data.
            if (reset || !m_sCenterObj || IndexOf(m_sCenterObj) < 0) {
                m_sCenterObj = this->Get(0);
                SetCursor(this->Get(0), false);
            }
            if (m_sCenter) m_sCenter->CenterOn(m_sCenterObj->Object(), true);
            if (m_sScrollView) m_sScrollView->StopSpring();
            m_goCursor->SetActive(true);
        } else {
            m_goCursor->SetActive(false);
        }
        if (m_goNone) m_goNone->SetActive(count == 0);
        // Set last, so that the centring above does not report back as if the player had scrolled.
        if (m_sCenter) m_sCenter->onCenter = {this, &EquipmentListBase::OnCenter};
    }

    virtual void OnSelect(Handle<T> target) { SetCursor(target, true); }
    virtual void OnUp() { SetCursor(GetNextTarget(true), true); }
    virtual void OnDown() { SetCursor(GetNextTarget(false), true); }

    virtual void OnCenter(Handle<SceneObject> obj) {
        if (!obj) return;
        const Handle<T> row = obj->Get<T>();
        if (row == m_sCenterObj) return;
        m_sCenterObj = row;
        // Null means that the cursor stays on its place and selects whichever row has moved under
        // it.
        SetCursor(nullptr, true);
    }

    virtual void SetCursor(Handle<T> target, bool se) {
        const int places = m_atrCursorRoot.Count();
        const int count = this->UseCount();
        if (!target) {
            const int aligned = std::max(IndexOf(m_sCenterObj), 0);
            // Pulls the cursor back when it would point past the last row. With 5 rows, row 3
            // aligned and the cursor on place 3, it moves to place 1, which is row 4.
            if (aligned + m_iCursorIndex >= count) m_iCursorIndex = Math::Clamp(count - 1 - aligned, 0, places - 1);
            m_iSelectObjIndex = Math::Clamp(aligned + m_iCursorIndex, 0, std::max(count - 1, 0));
            m_sSelectObject = count > 0 ? this->Get(m_iSelectObjIndex) : nullptr;
        } else {
            // Choosing the selected row again changes nothing, plays no sound and does not call
            // ChangeItem.
            if (target == m_sSelectObject) return;
            m_sSelectObject = target;
            const int index = std::max(IndexOf(target), 0);
            const int aligned = std::max(IndexOf(m_sCenterObj), 0);
            m_iSelectObjIndex = index;
            // The list scrolls just far enough to bring the target onto a place. With 4 places and
            // row 2 aligned, row 7 puts the cursor on place 3 and aligns row 4, while row 1 puts
            // it on place 0 and aligns row 1.
            m_iCursorIndex = Math::Clamp(index - aligned, 0, places - 1);
            if (index - aligned < 0) AlignOn(index);
            if (index - aligned >= places) AlignOn(index - places + 1);
        }
        if (m_atrCursorRoot.HasIndex(m_iCursorIndex))
            m_goCursor->SetParent(m_atrCursorRoot[m_iCursorIndex], Keep::Local);
        if (se) SystemSound::Play(SystemSound::kPress);
        ChangeItem();
    }

    // Neighbours are found by height on screen and not by index, with a larger y lying higher.
    // With rows at 0, -80 and -160 and the middle one selected, down finds a gap of 80 to the
    // last. At either end the selected row itself is returned, which SetCursor ignores.
    virtual Handle<T> GetNextTarget(bool up) {
        if (!m_sSelectObject) return this->UseCount() > 0 ? this->Get(0) : nullptr;
        const float from = m_sSelectObject->Object()->LocalPosition().y;
        Handle<T> nearest = m_sSelectObject;
        float distance = 99999;
        for (int i = 0; i < this->UseCount(); ++i) {
            const Handle<T> row = this->Get(i);
            if (row == m_sSelectObject) continue;
            const float y = row->Object()->LocalPosition().y;
            const float gap = up ? y - from : from - y;
            if (gap > 0 && gap < distance) {
                distance = gap;
                nearest = row;
            }
        }
        return nearest;
    }

protected:
    virtual void ChangeItem() = 0;

    void OnDisable() override {
        // A disabled list no longer reacts to centring until the next InitEnd sets the callback
        // again.
        if (m_sCenter) m_sCenter->onCenter = nullptr;
    }

    Handle<SceneObject> m_goNone;
    Handle<SceneObject> m_goCursor;
    List<Handle<SceneObject>> m_atrCursorRoot;
    Handle<UIScrollListArrow> m_sArrow;

private:
    // Searches the rows in use. A row that has been given back yields -1, which InitEnd takes as a
    // lost alignment and SetCursor treats as row 0.
    int IndexOf(const Handle<T>& row) const {
        for (int i = 0; i < this->UseCount(); ++i)
            if (this->Get(i) == row) return i;
        return -1;
    }

    void InitData() {
        if (m_bInit) return;
        m_bInit = true;
        // The widgets are looked up once, inactive ones included. A list without a scroll view
        // leaves all three null, hence the null checks elsewhere.
        m_sScrollView = this->template GetInChildren<ScrollView>(Inactive::Include);
        if (m_sScrollView) {
            m_sCenter = m_sScrollView->template GetInChildren<CenterOnChild>(Inactive::Include);
            m_sGrid = m_sScrollView->template GetInChildren<Grid>(Inactive::Include);
        }
    }

    void AlignOn(int index) {
        // Stored before the scroll starts, so that OnCenter finds this row already aligned and
        // does not move the selection again.
        m_sCenterObj = this->Get(index);
        if (m_sCenter) m_sCenter->CenterOn(m_sCenterObj->Object());
    }

    int m_iCursorIndex = 0;
    Handle<T> m_sCenterObj;
    Handle<T> m_sSelectObject;
    Handle<CenterOnChild> m_sCenter;
    Handle<ScrollView> m_sScrollView;
    Handle<Grid> m_sGrid;
    int m_iSelectObjIndex = 0;
    bool m_bInit = false;
};
