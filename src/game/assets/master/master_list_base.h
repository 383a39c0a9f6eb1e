// The bases of the keyed master tables and their rows. Rows are shared: a lookup gives the table's own row, which
// callers must not change.
#pragma once

#include <unordered_map>

#include "engine/base/asset.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"

struct MasterRecordBase {
    virtual ~MasterRecordBase() = default;
    virtual int GetMapKey() const = 0;
};

struct MasterRecordDFBase : MasterRecordBase {
    int DF = 0;
    FIELDS(DF)

    int GetMapKey() const override { return DF; }
};

struct MasterRecordIdBase : MasterRecordBase {
    int id = 0;
    FIELDS(id)

    int GetMapKey() const override { return id; }
};

template <class Row>
using Rows = List<Ref<Row>>;

template <class T>
struct MasterListBase : Asset {
    Rows<T> m_vList = Rows<T>::Empty();
    FIELDS(m_vList)

    const Rows<T>& List() const { return m_vList; }

    // False when a row is missing or two rows share a key.
    bool MakeMap() {
        m_map.clear();
        for (const Ref<T>& row : m_vList)
            if (!row || !m_map.emplace(row->GetMapKey(), row).second) return false;
        return true;
    }

    // Null when no row has the key.
    Ref<T> Find(int key) const {
        const auto found = m_map.find(key);
        return found == m_map.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<int, Ref<T>> m_map;
};

// A table that is one plain list, walked from the start by every lookup.
template <class T>
struct MasterPlainList : Asset {
    Rows<T> List = Rows<T>::Empty();
    FIELDS(List)

protected:
    Ref<T> FindBy(int T::* field, int value) const {
        return List.Find([&](const Ref<T>& row) { return (*row).*field == value; });
    }
};
