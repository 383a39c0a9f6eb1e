// Deep copies, driven by the field lists: nested records are copied, assets stay shared.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/type_info.h"

// Handles and handlers go through `remap`, when there is one.
void CopyValue(const TypeInfo& type, void* to, const void* from, const Remap& remap = {});

// A copy of a record, list or Ref that shares no listed record with its source.
template <class T>
T DeepCopy(const T& source) {
    T copy{};
    CopyValue(TypeOf<T>(), &copy, &source);
    return copy;
}
