// OrderedMap<K, V>: a map walked in insertion order. A freed slot is reused by the next insertion, and entries may
// be added and removed during a walk. Like Text and List it starts null, which reads as empty.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/list.h"

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<const K, V>;

    // Holds its entry, so `for (auto& [key, value] : map)` stays good when the body removes that entry.
    template <class Shown>
    class Iterator {
    public:
        Iterator(const OrderedMap* map) : m_map(map) { ++*this; }
        Shown& operator*() const { return *m_entry; }
        Shown* operator->() const { return m_entry.get(); }
        Iterator& operator++() {
            m_entry = nullptr;
            while (!m_entry && m_next < m_map->m_slots.size()) m_entry = m_map->m_slots[m_next++];
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return !m_entry; }

    private:
        const OrderedMap* m_map;
        std::size_t m_next = 0;
        std::shared_ptr<Entry> m_entry;
    };

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) : m_startedNull(false) {
        for (const Entry& entry : entries) (*this)[entry.first] = entry.second;
    }
    OrderedMap(const OrderedMap& other) : m_startedNull(other.m_startedNull) {
        for (const Entry& entry : other) (*this)[entry.first] = entry.second;
    }
    OrderedMap(OrderedMap&&) = default;
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) = default;

    static OrderedMap Empty() {
        OrderedMap map;
        map.m_startedNull = false;
        return map;
    }

    bool IsNull() const { return m_startedNull; }
    int Count() const { return static_cast<int>(m_index.size()); }
    bool empty() const { return m_index.empty(); }
    bool Contains(const K& key) const { return m_index.contains(key); }

    // Null when the key is absent.
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(const K& key) const {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_slots[found->second]->second;
    }
    V At(const K& key, V fallback = V()) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    // Inserts V() when the key is absent.
    V& operator[](const K& key) {
        if (V* value = Find(key)) return *value;
        m_startedNull = false;
        if (m_free.empty()) {
            m_free.push_back(m_slots.size());
            m_slots.emplace_back();
        }
        const std::size_t slot = m_free.back();
        m_free.pop_back();
        m_slots[slot] = std::make_shared<Entry>(key, V());
        m_index.emplace(key, slot);
        return m_slots[slot]->second;
    }
    // False, and nothing changes, when the key is already there.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        (*this)[key] = std::move(value);
        return true;
    }
    bool Remove(const K& key) {
        const auto found = m_index.find(key);
        if (found == m_index.end()) return false;
        const std::size_t slot = found->second;
        m_index.erase(found);
        m_free.push_back(slot);
        m_slots[slot] = nullptr;
        return true;
    }
    void Clear() { *this = Empty(); }

    List<K> Keys() const {
        auto keys = List<K>::Empty();
        for (const Entry& entry : *this) keys.Add(entry.first);
        return keys;
    }
    List<V> Values() const {
        auto values = List<V>::Empty();
        for (const Entry& entry : *this) values.Add(entry.second);
        return values;
    }

    Iterator<Entry> begin() { return this; }
    Iterator<const Entry> begin() const { return this; }
    std::default_sentinel_t end() const { return {}; }

private:
    std::vector<std::shared_ptr<Entry>> m_slots;
    std::vector<std::size_t> m_free;
    std::unordered_map<K, std::size_t> m_index;
    bool m_startedNull = true;
};
