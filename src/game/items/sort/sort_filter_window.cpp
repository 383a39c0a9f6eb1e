/*
 * Fills up to three columns from the SortDefine tables and tracks the entry tapped in each. Setup
 * decides which columns appear and must come before Init, which marks the current entries and
 * opens the dialog. Taps change only the m_i members, beside which Init has kept the starting
 * values. Once closed, OnCloseEnd compares the two sets and tells the caller, who then reads the
 * choice through the getters.
 */
#include "game/items/sort/sort_filter_window.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/ui/system_sound.h"

COMPONENT(SortWindowItem, Component, FIELDS(m_sName, m_sIcon, m_sToggle))
COMPONENT(SortWindow, UIListView)
COMPONENT(SortFilterWindow, UIWindowBase, FIELDS(m_sGrid, m_sSort, m_sFilter, m_sOrder, m_asBackGround),
          METHODS(OnSelectSort, OnSelectFilter, OnSelectOrder))

namespace {

struct Widths {
    float frame;
    float body;
    float column;
};
// The order column always shows, so narrow holds two columns (2 × 234 = 468 within 500) and wide
// holds three (3 × 300 = 900 within 979).
constexpr Widths kNarrow{520, 500, 234};
constexpr Widths kWide{998, 979, 300};

// Walks the table rather than `kinds`: {eLOGIN, eLEVEL}, values 14 and 3, lists eLEVEL first. A
// kind given twice still appears once.
template <class Kind>
List<SortItemInfo> Offered(const List<SortItemInfo>& table, const List<Kind>& kinds) {
    return table.FindAll([&](const SortItemInfo& entry) { return kinds.Contains(static_cast<Kind>(entry.iID)); });
}

template <class Kind>
void Choose(Kind& choice, Handle<SortWindowItem> item) {
    choice = static_cast<Kind>(item->ID());
    SystemSound::Play(SystemSound::kPress);
}

}  // namespace

void SortWindowItem::Init(int id, const std::string& name, int icon, bool select) {
    m_iID = id;
    m_sName->text = name;
    // Entries from the SortDefine tables carry icon 0, so theirs stays hidden.
    m_sIcon->Object()->SetActive(icon > 0);
    if (icon > 0) m_sIcon->sprite = UIDefine::GetCategoryIconName(icon);
    SetSelect(select);
}

bool SortWindowItem::Select() const {
    return m_sToggle->Value();
}

void SortWindowItem::SetSelect(bool select) {
    m_sToggle->SetValue(select, Notify::No);
}

void SortWindow::Setup(const List<SortItemInfo>& info) {
    Object()->SetActive(true);
    Clear();
    for (const SortItemInfo& entry : info) GetObject()->Init(entry, false);
    Reposition();
    m_sScroll->ResetPosition();
}

// Clears every other mark as well. If `select` is not on offer, no entry is marked, yet the dialog
// still holds that value as its choice.
void SortWindow::Init(int select) {
    for (int i = 0; i < UseCount(); ++i) Get(i)->SetSelect(Get(i)->ID() == select);
}

Handle<SortFilterWindow> SortFilterWindow::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<SortFilterWindow>(Resources::LoadTemplate("UI/UI_Sort_Wid"), root);
}

void SortFilterWindow::Setup(const List<EFilterKind>& filter) {
    m_sSort->Object()->SetActive(false);
    m_sFilter->Setup(Offered(SortDefine::FILTER, filter));
    LayOut(false);
}

void SortFilterWindow::Setup(const List<ESortKind>& sort, const List<EFilterKind>& filter) {
    m_sSort->Setup(Offered(SortDefine::SORT, sort));
    // Must follow the column's Setup, which switches the column on whatever the list holds. The
    // same goes for the filter below.
    m_sSort->Object()->SetActive(!sort.IsNull());
    m_sFilter->Setup(Offered(SortDefine::FILTER, filter));
    m_sFilter->Object()->SetActive(!filter.empty());
    LayOut(!filter.empty());
}

void SortFilterWindow::LayOut(bool wide) {
    const Widths& widths = wide ? kWide : kNarrow;
    m_asBackGround[0]->SetWidth(widths.frame);
    m_asBackGround[1]->SetWidth(widths.body);
    m_sOrder->Setup(SortDefine::ORDER);
    m_sGrid->cellSize.x = widths.column;
    m_sGrid->LayOut();
}

void SortFilterWindow::Init(ESortKind sort, EOrder order, EFilterKind filter, Callback<bool> onClose) {
    // Both copies start equal, so closing without a tap reports no change.
    m_iSort = m_iPrevSort = sort;
    m_iOrder = m_iPrevOrder = order;
    m_iFilter = m_iPrevFilter = filter;
    m_sOnClose = std::move(onClose);
    m_sSort->Init(static_cast<int>(sort));
    m_sFilter->Init(static_cast<int>(filter));
    m_sOrder->Init(static_cast<int>(order));
    Bringin();
}

void SortFilterWindow::OnSelectSort(Handle<SortWindowItem> item) {
    Choose(m_iSort, item);
}

void SortFilterWindow::OnSelectFilter(Handle<SortWindowItem> item) {
    Choose(m_iFilter, item);
}

void SortFilterWindow::OnSelectOrder(Handle<SortWindowItem> item) {
    Choose(m_iOrder, item);
}

void SortFilterWindow::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    // Compares end values, not taps: going from eDESC to eASC and back reports false.
    m_sOnClose(m_iSort != m_iPrevSort || m_iFilter != m_iPrevFilter || m_iOrder != m_iPrevOrder);
}
