// Records and master tables written in the test, as YAML.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/scene/content_source.h"

template <class T>
Ref<T> Record(std::string yaml) {
    return MemorySource({{"record.yaml", std::move(yaml)}}).Load<T>("record");
}

// `rows` is a YAML list.
template <class Table>
void SetTable(Ref<Table>& table, const std::string& rows) {
    table = Record<Table>("{m_vList: " + rows + "}");
    table->MakeMap();
}

// The ids of a list of records.
template <class Row>
List<int> DFs(const List<Ref<Row>>& rows) {
    return rows.Map([](const Ref<Row>& row) { return row->DF; });
}
