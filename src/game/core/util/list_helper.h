// Queue and stack operations on a plain list, and the removal of gaps. Taking from an empty list gives T().
#pragma once

#include <type_traits>
#include <utility>

#include "engine/base/list.h"

namespace ListHelper {

template <class T>
bool IsEmpty(const List<T>& list) {
    return list.empty();
}

template <class T>
void Enqueue(List<T>& list, std::type_identity_t<T> obj) {
    list.Add(std::move(obj));
}

template <class T>
T Dequeue(List<T>& list) {
    T first = list.At(0);
    if (!list.empty()) list.RemoveAt(0);
    return first;
}

template <class T>
void Push(List<T>& list, std::type_identity_t<T> obj) {
    list.Add(std::move(obj));
}

template <class T>
T Last(const List<T>& list) {
    return list.At(list.Count() - 1);
}

template <class T>
T Pop(List<T>& list) {
    T last = Last(list);
    if (!list.empty()) list.pop_back();
    return last;
}

// The wire allows nil wherever a record may stand; the player state holds no such gaps. A null list stays null.
template <class T>
List<T> WithoutGaps(const List<T>& records) {
    return records.IsNull() ? records : records.FindAll([](const T& record) { return static_cast<bool>(record); });
}

}  // namespace ListHelper
