/*
 * Keeps a choice in the preferences as three integers, each under sKey plus a suffix: the key
 * FRIEND gives FRIENDSORT, FRIENDFILTER and FRIENDORDER. Changing a suffix would orphan the
 * choices already stored.
 */
#include "game/items/sort/sort_param.h"

#include "engine/device/preferences.h"

namespace {

constexpr const char* kSortKey = "SORT";
constexpr const char* kFilterKey = "FILTER";
constexpr const char* kOrderKey = "ORDER";

// An index check is enough because a kind's value is its place in the table. ORDER has two
// entries, so a stored 2 gives the fallback.
template <class Kind>
Kind Stored(const std::string& key, const List<SortItemInfo>& table, Kind fallback) {
    const int value = Preferences::GetInt(key, static_cast<int>(fallback));
    return table.HasIndex(value) ? static_cast<Kind>(value) : fallback;
}

}  // namespace

void SortParam::ChangeKey(std::string key, ESortKind sort, EOrder order, EFilterKind filter) {
    *this = {std::move(key), sort, order, filter};
    Load();
}

void SortParam::Load(EOrder orderDefault) {
    eSort = Stored(sKey + kSortKey, SortDefine::SORT, eSort);
    eFilter = Stored(sKey + kFilterKey, SortDefine::FILTER, eFilter);
    eOrder = Stored(sKey + kOrderKey, SortDefine::ORDER, orderDefault);
}

void SortParam::Save(ESortKind sort, EFilterKind filter, EOrder order) {
    eSort = sort;
    eFilter = filter;
    eOrder = order;
    Save();
}

void SortParam::Save() const {
    Preferences::SetInt(sKey + kSortKey, static_cast<int>(eSort));
    Preferences::SetInt(sKey + kFilterKey, static_cast<int>(eFilter));
    Preferences::SetInt(sKey + kOrderKey, static_cast<int>(eOrder));
    // Comes last, so that one call covers all three values.
    Preferences::Save();
}
