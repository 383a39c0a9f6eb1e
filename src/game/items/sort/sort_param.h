// SortParam: a list's sort, filter and order, with the key under which the preferences keep them.
#pragma once

#include <string>

#include "game/items/sort/sort_define.h"

struct SortParam {
    std::string sKey;
    ESortKind eSort = ESortKind::eGET;
    EOrder eOrder = EOrder::eASC;
    EFilterKind eFilter = EFilterKind::eALL;

    // Takes the values as defaults and loads.
    void ChangeKey(std::string key, ESortKind sort, EOrder order, EFilterKind filter);
    // Where nothing is stored, or a value outside the tables, the sort and the filter stay as they are.
    void Load(EOrder orderDefault = EOrder::eASC);
    void Save(ESortKind sort, EFilterKind filter, EOrder order);
    void Save() const;
};
