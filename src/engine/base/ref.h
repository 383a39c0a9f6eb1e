// Ref<T>: a shared record or plain object. Copies of a Ref alias one object; `->` on an empty one throws.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/errors.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> shared) : m_shared(std::move(shared)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_shared(other.Shared()) {}

    T* Get() const { return m_shared.get(); }
    T* operator->() const {
        if (!m_shared) ThrowEmptyAccess(typeid(Ref));
        return m_shared.get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return m_shared != nullptr; }
    const std::shared_ptr<T>& Shared() const { return m_shared; }

    // Empty when the object is no U. T must have a virtual function.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(m_shared));
    }

    // Identity, not contents.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<T> m_shared;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// MakeRef(Reward{.DF = 1}), or MakeRef(*other) for a shallow copy.
template <class T>
Ref<T> MakeRef(T value) {
    return Ref<T>(std::make_shared<T>(std::move(value)));
}
