/*
 * Fills a record's field table in declaration order and searches it by name.
 */
#include "engine/base/type_info.h"

#include <algorithm>

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // A linear search; the pointer leads into `fields` itself.
    const auto found = std::ranges::find(fields, name, &FieldInfo::name);
    return found == fields.end() ? nullptr : &*found;
}

void type_info_detail::FieldCollector::Add(std::string_view names, std::initializer_list<FieldInfo> unnamed) {
    const FieldInfo* field = unnamed.begin();
    // Names and members pair up by position, so both lists need the same order and length.
    for (const std::string_view name : SplitNameList(names)) {
        fields.push_back({name, field->offset, field->type});
        ++field;
    }
}
