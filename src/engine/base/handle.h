// Handle<T>: a weak reference that turns false when its target is destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/base/errors.h"

// The base of whatever a Handle can point at, a Callback can be owned by, or a member Routine can stop with:
// scene objects, components, and any plain class that derives from it.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    // True from Destroy on. Handles stay good until the end of that frame.
    bool IsBeingDestroyed() const { return m_beingDestroyed; }

protected:
    void MarkBeingDestroyed() { m_beingDestroyed = true; }
    // Empties every handle now, although the memory lives on until the frame ends.
    void Untrack();

private:
    friend class HandleBase;

    struct Slot {
        Tracked* target;
        uint32_t generation;
    };
    struct Table;
    static Table& TheTable();
    static Slot* s_slots;

    uint32_t m_slot = 0;  // slot 0 is never given out
    bool m_beingDestroyed = false;
};

class HandleBase {
public:
    HandleBase() = default;
    HandleBase(const Tracked* target) {
        if (!target || !target->m_slot) return;
        m_slot = target->m_slot;
        m_generation = Tracked::s_slots[m_slot].generation;
    }

    Tracked* Target() const {
        return m_slot && Tracked::s_slots[m_slot].generation == m_generation ? Tracked::s_slots[m_slot].target
                                                                             : nullptr;
    }
    explicit operator bool() const { return Target() != nullptr; }
    // True also after the target is gone.
    bool WasSet() const { return m_slot != 0; }

    // A handle whose target is gone equals nullptr.
    friend bool operator==(const HandleBase& a, const HandleBase& b) { return a.Target() == b.Target(); }

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

// T may be incomplete where the handle is only stored, copied or tested.
template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : HandleBase(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : HandleBase(other) {}

    // Null when empty. Do not keep the pointer beyond the frame.
    T* Get() const { return static_cast<T*>(Target()); }
    T* operator->() const {
        T* target = Get();
        if (!target) ThrowEmptyAccess(typeid(Handle));
        return target;
    }
    T& operator*() const { return *operator->(); }

    // Empty when the target is no U.
    template <class U>
    Handle<U> As() const {
        return dynamic_cast<U*>(Target());
    }
};
