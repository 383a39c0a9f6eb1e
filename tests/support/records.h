// Records and master tables written in the test, as YAML.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/base/type_info.h"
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

// The names of a record's fields in their order, a space between each: what the wire writes as its keys.
template <class T>
std::string Keys() {
    std::string keys;
    for (const FieldInfo& field : TypeOf<T>().fields) (keys += keys.empty() ? "" : " ") += field.name;
    return keys;
}
