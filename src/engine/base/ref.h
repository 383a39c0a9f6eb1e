// Ref<T>: a shared record or plain object. Copies of a Ref alias one object; `->` on an empty one throws.
//
// Ownership is kept untyped: a std::shared_ptr<T> for each of the hundreds of records costs some fifty functions
// in every file that makes one.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/base/errors.h"

namespace ref_detail {

// Room for one object, in the same allocation as its counts. `*destroy` is set once the object stands.
struct Cell {
    std::shared_ptr<void> room;
    void (**destroy)(void*);
};
Cell NewCell(std::size_t size);

// Points at `part` of what `owner` owns; empty when that is null.
std::shared_ptr<void> Share(const std::shared_ptr<void>& owner, const void* part);

template <class T, class... Args>
std::shared_ptr<void> New(Args&&... args) {
    // Only a typed owner enables shared_from_this.
    if constexpr (requires(T& object) { object.weak_from_this(); }) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    } else {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        Cell cell = NewCell(sizeof(T));
        new (cell.room.get()) T(std::forward<Args>(args)...);
        *cell.destroy = [](void* object) { static_cast<T*>(object)->~T(); };
        return std::move(cell.room);
    }
}

}  // namespace ref_detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_shared(ref_detail::Share(other.Shared(), static_cast<T*>(other.Get()))) {}

    // `shared` is empty or points at a T.
    static Ref FromShared(std::shared_ptr<void> shared) {
        Ref ref;
        ref.m_shared.swap(shared);
        return ref;
    }

    T* Get() const { return static_cast<T*>(m_shared.get()); }
    T* operator->() const {
        if (!m_shared) ThrowEmptyAccess(typeid(Ref));
        return Get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return m_shared != nullptr; }
    const std::shared_ptr<void>& Shared() const { return m_shared; }

    // Empty when the object is no U. T must have a virtual function.
    template <class U>
    Ref<U> As() const {
        return Ref<U>::FromShared(ref_detail::Share(m_shared, dynamic_cast<U*>(Get())));
    }

    // Identity, not contents.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<void> m_shared;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>::FromShared(ref_detail::New<std::remove_const_t<T>>(std::forward<Args>(args)...));
}

// MakeRef(Reward{.DF = 1}), or MakeRef(*other) for a shallow copy.
template <class T>
Ref<T> MakeRef(T value) {
    return Ref<T>::FromShared(ref_detail::New<std::remove_const_t<T>>(std::move(value)));
}
