/*
 * Lists the held titles and sends the chosen one to the server. Init keeps the titles that have a
 * master row, loads the stored sort and filter, and builds the list through Arrange. A decision in
 * the sort dialog stores the new choice and rebuilds from the same held titles. A selection
 * changes the worn title only after the server accepts it, then closes the window, and the closing
 * callback receives the title worn at that point.
 */
#include "game/quests/missions/set_degree_window.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/util.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/quests/missions/degree_icon.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(SetDegreeItem, Component, FIELDS(m_goSetMark, m_trMarkRoot))
COMPONENT(SetDegreeWindow, UIListView,
          FIELDS(m_sAnim, m_sHave, m_sArrow, m_trDegreeRoot, m_trSortWindowRoot, m_sSortState, m_sFilterName),
          METHODS(OnSelect, OnSort, OnFilter, OnClose, OnCloseEnd))

namespace {

Ref<MasterDegreeInfo> RowOf(const Ref<DegreeInfo>& degree) {
    // Null for an empty degree, a table that isn't loaded or an unknown title, so callers have one
    // check to make.
    return degree && MasterData::Degree ? MasterData::Degree->Find(degree) : nullptr;
}

std::string Key(const char* what) {
    // The prefix and the part are joined without a separator: "SORT" gives "SET_DEGREESORT".
    // Changing either one loses the stored choice.
    return std::string(SetDegreeWindow::SORT_PREFIX) + what;
}

// The title kind that a filter keeps; 0 for every kind.
int KindOf(EFilterKind filter) {
    switch (filter) {
        case EFilterKind::eDEG_ALTER: return 2;
        case EFilterKind::eDEG_BATTLE: return 1;
        case EFilterKind::eDEG_FIELD: return 4;
        case EFilterKind::eDEG_OTHER: return 5;
        default: return 0;
    }
}

}  // namespace

void SetDegreeItem::Init(Ref<DegreeInfo> deg, bool set) {
    m_sDegree = std::move(deg);
    // Created once per item; later calls reuse the icon and only change its content.
    if (!m_sIcon) m_sIcon = DegreeIcon::Create(m_trMarkRoot);
    // A null title or a number of 0 hides the icon, while the item itself stays in the list.
    const bool shown = m_sDegree && m_sDegree->DF > 0;
    m_sIcon->Object()->SetActive(shown);
    if (shown) m_sIcon->Init(RowOf(m_sDegree));
    m_goSetMark->SetActive(set);
}

void SetDegreeWindow::Init(Ref<DegreeInfo> now, List<Ref<DegreeInfo>> enableTTL,
                           Callback<Ref<DegreeInfo>> onCloseEvent) {
    Object()->SetActive(true);
    // Titles without a master row can't be drawn or sorted, so they are left out of the held list
    // from the start.
    m_vList = enableTTL.FindAll([](const Ref<DegreeInfo>& degree) { return RowOf(degree) != nullptr; });
    // InitDegree and LoadSort come before CreateList, which reads the worn title for the mark and
    // the stored choice for the order.
    InitDegree(std::move(now));
    LoadSort();
    CreateList();
    const int rows = MasterData::Degree ? MasterData::Degree->List.Count() : 0;
    // The first number counts the titles passed in, before those without a row are dropped; the
    // second is the size of the master table.
    m_sHave->text = fmt::format("{}/{}", enableTTL.Count(), rows);
    m_sOnCloseEvent = std::move(onCloseEvent);
    Bringin();
}

void SetDegreeWindow::InitDegree(Ref<DegreeInfo> now) {
    m_sNow = std::move(now);
    if (!m_sDegreeIcon) m_sDegreeIcon = DegreeIcon::Create(m_trDegreeRoot);
    // No title, or a number below 1, means that nothing is worn, and the plate is hidden.
    const bool worn = m_sNow && m_sNow->DF >= 1;
    m_sDegreeIcon->Object()->SetActive(worn);
    if (worn) m_sDegreeIcon->Init(RowOf(m_sNow));
}

void SetDegreeWindow::LoadSort() {
    m_eSortKind = static_cast<ESortKind>(Preferences::GetInt(Key("SORT")));
    m_eFilterKind = static_cast<EFilterKind>(Preferences::GetInt(Key("FILTER")));
    m_eOrderKind = static_cast<EOrder>(Preferences::GetInt(Key("ORDER")));
    ShowSortState();
}

void SetDegreeWindow::ShowSortState() {
    if (m_sSortState) m_sSortState->Init(m_eOrderKind, m_eSortKind);
    if (m_sFilterName) m_sFilterName->text = SortDefine::GetFilterName(m_eFilterKind);
}

List<Ref<DegreeInfo>> SetDegreeWindow::Arrange(const List<Ref<DegreeInfo>>& held, EFilterKind filter, ESortKind sort,
                                               EOrder order) {
    // Works only on its arguments and the master data, so it can be called without a window. The
    // held list is not changed.
    const int kind = KindOf(filter);
    List<Ref<DegreeInfo>> shown = held.FindAll([kind](const Ref<DegreeInfo>& degree) {
        const Ref<MasterDegreeInfo> row = RowOf(degree);
        return row && (kind == 0 || row->GetKind() == kind);
    });
    const auto key = [sort](const Ref<DegreeInfo>& degree) {
        // Dereferenced without a check, because the filter above has already dropped every title
        // without a row.
        const MasterDegreeInfo& row = *RowOf(degree);
        // Rarity leads the key only when sorting by rarity. Otherwise it is 0 for every title, and
        // PRIO decides, then DF, then STP. With rarities 2 and 1 and PRIO 5 and 9, the second
        // title comes first by rarity, the first one by number.
        const int rarity = sort == ESortKind::eRARITY ? row.GetRarity() : 0;
        return std::tuple(rarity, row.PRIO, degree->DF, degree->STP);
    };
    // Any other sort kind leaves the titles in the order held.
    if (sort == ESortKind::eNO || sort == ESortKind::eRARITY)
        shown.Sort([&](const Ref<DegreeInfo>& a, const Ref<DegreeInfo>& b) { return key(a) < key(b); });
    // Reverses the finished list, so ties are reversed too, and so is an order that was not
    // sorted.
    if (order == EOrder::eDESC) std::reverse(shown.begin(), shown.end());
    return shown;
}

void SetDegreeWindow::CreateList() {
    m_vDispList = Arrange(m_vList, m_eFilterKind, m_eSortKind, m_eOrderKind);
    // Scrolling is switched on while the rows are rebuilt and the position is reset; the row count
    // decides below whether it stays on.
    SetEnableScroll(true);
    Clear();
    for (const Ref<DegreeInfo>& degree : m_vDispList) {
        // Compared by number and step, not by reference, since the worn title and the held one may
        // be separate objects. Another step of the same title is not marked.
        const bool worn = m_sNow && m_sNow->DF == degree->DF && m_sNow->STP == degree->STP;
        GetObject()->Init(degree, worn);
    }
    Reposition();
    if (Scroll()) {
        Scroll()->ResetPosition();
        Scroll()->elastic = false;
    }
    // Ten titles stay fixed; the eleventh turns scrolling on.
    SetEnableScroll(m_vDispList.Count() > kScrollFrom);
    if (m_sArrow) m_sArrow->Reset();
}

void SetDegreeWindow::OpenSortWindow(const List<ESortKind>& sorts, const List<EFilterKind>& filters) {
    if (!m_sSortWindow) m_sSortWindow = SortFilterWindow::Create(m_trSortWindowRoot ? m_trSortWindowRoot : Object());
    // An empty sort list selects the Setup that takes filters only, which is how OnFilter and
    // OnSort share this method. Init passes all three current choices either way, so the part not
    // on offer has a value too.
    if (sorts.empty())
        m_sSortWindow->Setup(filters);
    else
        m_sSortWindow->Setup(sorts, filters);
    m_sSortWindow->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &SetDegreeWindow::OnSortDecide});
}

void SetDegreeWindow::OnFilter() {
    OpenSortWindow({}, {EFilterKind::eALL, EFilterKind::eDEG_ALTER, EFilterKind::eDEG_BATTLE, EFilterKind::eDEG_FIELD,
                        EFilterKind::eDEG_OTHER});
}

void SetDegreeWindow::OnSort() {
    OpenSortWindow({ESortKind::eNO, ESortKind::eRARITY}, List<EFilterKind>::Empty());
}

void SetDegreeWindow::OnSortDecide(bool update) {
    // Without a change, neither the stored choice nor the list is touched.
    if (!update) return;
    Preferences::SetInt(Key("SORT"), static_cast<int>(m_sSortWindow->Sort()));
    Preferences::SetInt(Key("FILTER"), static_cast<int>(m_sSortWindow->Filter()));
    Preferences::SetInt(Key("ORDER"), static_cast<int>(m_sSortWindow->Order()));
    Preferences::Save();
    m_eSortKind = m_sSortWindow->Sort();
    m_eFilterKind = m_sSortWindow->Filter();
    m_eOrderKind = m_sSortWindow->Order();
    // The labels and the list both read the members set above, so these two calls come last.
    ShowSortState();
    CreateList();
}

void SetDegreeWindow::OnSelect(Handle<SetDegreeItem> item) {
    // Taken from the item now and captured by value, because a rebuild of the list can give the
    // item another title before the reply arrives.
    const Ref<DegreeInfo> chosen = item->Degree();
    NetworkManager::SetProfileTitle(chosen, {this, [this, chosen](Ref<ResponseDataCommon> res) {
                                                 // On an error the worn title stays as it was and the
                                                 // window remains open for another choice.
                                                 if (res->ERR != 0) return;
                                                 m_sNow = chosen;
                                                 SystemSound::Play(SystemSound::kSwitch);
                                                 OnClose();
                                             }});
}

void SetDegreeWindow::Bringin() {
    Object()->SetActive(true);
    // Reset on opening, which also turns a late OnCloseEnd from an earlier closing into a no-op.
    m_bClosing = false;
    if (m_sAnim) {
        m_sAnim->ClearOutEndMethod();
        m_sAnim->PlayForceInAnimation();
    }
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void SetDegreeWindow::OnClose() {
    if (m_bClosing) return;
    // Set before OnCloseEnd can run, as that method returns at once unless the flag is up. It also
    // makes a second tap during the animation do nothing.
    m_bClosing = true;
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
    // Without an animation nothing would report an end, so the closing is finished directly.
    if (!m_sAnim) return OnCloseEnd();
    // The method is passed by name, so renaming OnCloseEnd means changing this string and the
    // METHODS list as well.
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
}

void SetDegreeWindow::OnCloseEnd() {
    // Reads and clears the flag in one step, so the callback runs once for each closing even if
    // the end is reported twice.
    if (!std::exchange(m_bClosing, false)) return;
    // Gives the title chosen in this session, or the one passed to Init if none was accepted.
    if (m_sOnCloseEvent) m_sOnCloseEvent(m_sNow);
    Object()->SetActive(false);
}
