// List<T>: a vector that can also be null, with checked indexing. Null reads as empty; only IsNull() tells them
// apart. It is a value: copying a list copies its elements (which, for Refs, still alias the same records).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/errors.h"

// std::vector<bool> has no addressable elements.
template <class T>
using ListStorage = std::conditional_t<std::is_same_v<T, bool>, std::deque<bool>, std::vector<T>>;

namespace list_detail {
// The elements that searches have looked at on this thread, so that a test can hold a loop over a list to linear work.
inline thread_local std::uint64_t t_searched = 0;
}  // namespace list_detail

template <class T>
class List : public ListStorage<T> {
    using Storage = ListStorage<T>;

public:
    List() = default;  // null, and nil on the wire; an empty array is List::Empty()
    List(std::nullptr_t) {}
    List(std::initializer_list<T> items) : Storage(items), m_startedNull(false) {}
    List(Storage items) : Storage(std::move(items)), m_startedNull(false) {}

    static List Empty() { return List(Storage()); }
    static List Filled(int count, const T& value = T()) { return List(Storage(std::max(count, 0), value)); }

    bool IsNull() const { return m_startedNull && this->empty(); }
    int Count() const { return static_cast<int>(this->size()); }
    bool HasIndex(long long index) const { return index >= 0 && index < static_cast<long long>(this->size()); }

    T& operator[](long long index) { return Storage::operator[](Checked(index)); }
    const T& operator[](long long index) const { return Storage::operator[](Checked(index)); }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[Count() - 1]; }
    const T& back() const { return (*this)[Count() - 1]; }
    // The element, or `fallback` when the index is out of range.
    T At(long long index, T fallback = T()) const { return HasIndex(index) ? (*this)[index] : fallback; }

    void Add(T item) {
        m_startedNull = false;
        this->push_back(std::move(item));
    }
    void AddRange(List items) {
        m_startedNull = false;
        for (T& item : items) this->push_back(std::move(item));
    }
    void Insert(int index, T item) {
        if (index != Count()) Checked(index);
        m_startedNull = false;
        this->insert(this->begin() + index, std::move(item));
    }
    void RemoveAt(int index) { this->erase(this->begin() + Checked(index)); }
    // Removes the first equal element.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }
    template <class Predicate>
    int RemoveAll(Predicate matches) {
        return static_cast<int>(std::erase_if(static_cast<Storage&>(*this), matches));
    }
    // Leaves an empty list, not a null one.
    void Clear() { *this = Empty(); }

    int IndexOf(const T& item) const {
        return FindIndex([&](const T& other) { return other == item; });
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    template <class Predicate>
    int FindIndex(Predicate matches) const {
        int i = 0;
        while (i < Count() && !matches(Storage::operator[](i))) ++i;
        list_detail::t_searched += i < Count() ? i + 1 : i;
        return i < Count() ? i : -1;
    }
    template <class Predicate>
    bool Exists(Predicate matches) const {
        return FindIndex(matches) >= 0;
    }
    // The first match, or T() (an empty Ref or Handle) when there is none.
    template <class Predicate>
    T Find(Predicate matches) const {
        return At(FindIndex(matches));
    }
    template <class Predicate>
    List FindAll(Predicate matches) const {
        List found = Empty();
        for (const T& item : *this)
            if (matches(item)) found.Add(item);
        list_detail::t_searched += Storage::size();
        return found;
    }
    template <class Convert>
    auto Map(Convert convert) const {
        auto converted = List<std::decay_t<std::invoke_result_t<Convert, const T&>>>::Empty();
        for (const T& item : *this) converted.Add(std::invoke(convert, item));
        return converted;
    }
    // Stable. `less` must be a strict weak order.
    template <class Less = std::less<>>
    void Sort(Less less = {}) {
        std::stable_sort(this->begin(), this->end(), less);
    }

private:
    std::size_t Checked(long long index) const {
        if (!HasIndex(index)) ThrowIndexOutOfRange(index, this->size());
        return static_cast<std::size_t>(index);
    }

    bool m_startedNull = true;
};
