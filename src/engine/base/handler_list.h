// HandlerList<Args...>: the callbacks of one event. It ignores duplicates, skips handlers whose owner is gone, and
// may be edited while it fires. Templates can fill a HandlerList<> field with bindings.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/callback.h"

template <class... Args>
class HandlerList {
public:
    using Handler = Callback<Args...>;

    HandlerList() = default;
    HandlerList(const HandlerList& other) : HandlerList(other.ForCopy([](Tracked* same) { return same; })) {}
    HandlerList(HandlerList&&) = default;
    HandlerList& operator=(const HandlerList& other) { return *this = HandlerList(other); }
    HandlerList& operator=(HandlerList&& other) {
        Clear();
        m_entries = std::move(other.m_entries);
        return *this;
    }

    void Add(Handler handler) { Add(std::move(handler), false); }
    // Removed as it fires.
    void AddOnce(Handler handler) { Add(std::move(handler), true); }
    // Makes it the only handler.
    void Set(Handler handler) {
        Clear();
        Add(std::move(handler));
    }
    void Remove(const Handler& handler) {
        for (const auto& entry : m_entries)
            if (entry->handler == handler) entry->handler = nullptr;
    }
    void Clear() {
        for (const auto& entry : std::exchange(m_entries, {})) entry->handler = nullptr;
    }

    bool Contains(const Handler& handler) const {
        return handler && std::ranges::any_of(m_entries, [&](const auto& entry) { return entry->handler == handler; });
    }
    int Count() const {
        return static_cast<int>(std::ranges::count_if(m_entries, [](const auto& entry) { return !!entry->handler; }));
    }
    bool IsEmpty() const { return Count() == 0; }

    // Handlers added meanwhile wait for the next firing; those removed meanwhile do not run.
    void Fire(Args... args) {
        const auto entries = m_entries;
        for (const auto& entry : entries) {
            const Handler handler = entry->once ? std::exchange(entry->handler, nullptr) : entry->handler;
            handler(args...);
        }
    }

    // This list as it belongs in a cloned object.
    HandlerList ForCopy(const Remap& remap) const {
        HandlerList copy;
        for (const auto& entry : m_entries) copy.Add(entry->handler.ForCopy(remap), entry->once);
        return copy;
    }

private:
    struct Entry {
        Handler handler;
        bool once;
    };

    void Add(Handler handler, bool once) {
        std::erase_if(m_entries, [](const auto& entry) { return !entry->handler; });
        if (handler && !Contains(handler)) m_entries.push_back(std::make_shared<Entry>(std::move(handler), once));
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
};
