// OrderedMap<K, V>: a map walked in insertion order. A freed slot is reused by the next insertion, and entries may
// be added and removed during a walk. Like Text and List it starts null, which reads as empty.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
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
    // What is moved from is empty.
    OrderedMap(OrderedMap&& other) noexcept { Take(other); }
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }

    static OrderedMap Empty() {
        OrderedMap map;
        map.m_startedNull = false;
        return map;
    }

    // An empty map that makes its entries many at a time, for readers of long maps of plain values such as a text's
    // members: an entry then costs no allocation of its own, but the memory of a removed one goes only once every
    // entry made beside it has gone too. A copy makes its entries one by one again.
    static OrderedMap Packed() {
        OrderedMap map = Empty();
        map.m_packed = true;
        return map;
    }

    // Makes a long map from a reader's entries, which come one after another, and indexes them once at the end:
    // indexing each key as it came cost a miss of the caches a key, one after the other. A key that comes again
    // sets the value in its first place, as operator[] does. The entries are made many at a time, as a packed map's.
    class Builder {
    public:
        // The new entry's value, good until the next Add.
        V& Add(K key) {
            ++m_map.m_count;
            return m_map.m_slots.emplace_back(m_map.MakeEntry(std::move(key)))->second;
        }
        OrderedMap Build() && {
            m_map.IndexAll();
            return std::move(m_map);
        }

    private:
        OrderedMap m_map = Packed();
    };

    bool IsNull() const { return m_startedNull; }
    int Count() const { return static_cast<int>(m_count); }
    bool empty() const { return m_count == 0; }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // Null when the key is absent.
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(const K& key) const {
        const std::size_t cell = CellOf(key, HashOf(key));
        return m_cells.empty() || m_cells[cell].slot == kNoSlot ? nullptr : &m_slots[m_cells[cell].slot]->second;
    }
    V At(const K& key, V fallback = V()) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    // Inserts V() when the key is absent.
    V& operator[](const K& key) {
        const uint64_t hash = HashOf(key);
        std::size_t cell = CellOf(key, hash);
        if (!m_cells.empty() && m_cells[cell].slot != kNoSlot) return m_slots[m_cells[cell].slot]->second;
        m_startedNull = false;
        if (2 * (m_count + 1) > m_cells.size()) {
            Grow();
            cell = CellOf(key, hash);
        }
        if (m_free.empty()) {
            m_free.push_back(static_cast<uint32_t>(m_slots.size()));
            m_slots.emplace_back();
        }
        const uint32_t slot = m_free.back();
        m_free.pop_back();
        m_slots[slot] = MakeEntry(key);
        m_cells[cell] = {slot, PartOf(hash)};
        ++m_count;
        return m_slots[slot]->second;
    }
    // False, and nothing changes, when the key is already there.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        (*this)[key] = std::move(value);
        return true;
    }
    bool Remove(const K& key) {
        if (m_cells.empty()) return false;
        std::size_t cell = CellOf(key, HashOf(key));
        if (m_cells[cell].slot == kNoSlot) return false;
        const uint32_t slot = m_cells[cell].slot;
        m_free.push_back(slot);
        m_slots[slot] = nullptr;
        --m_count;
        // Moves back the cells after it that would no longer be found past the gap, so that no cell marks a removal.
        const std::size_t mask = m_cells.size() - 1;
        for (std::size_t next = (cell + 1) & mask; m_cells[next].slot != kNoSlot; next = (next + 1) & mask) {
            const std::size_t home = HomeOf(m_cells[next].hash);
            if (((next - home) & mask) >= ((next - cell) & mask)) {
                m_cells[cell] = m_cells[next];
                cell = next;
            }
        }
        m_cells[cell] = {kNoSlot, 0};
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
    // The index is a table of slots found by their keys' hashes, each cell also holding a part of its hash, so that
    // a search touches the entries only of keys that very likely match: one allocation for all keys, where a node
    // for each key made reading a long map mostly cache misses.
    struct Cell {
        uint32_t slot;
        uint32_t hash;
    };
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // Entries made at once by a packed map, at most.
    static constexpr std::size_t kMostPacked = 256;

    struct Pack {
        explicit Pack(std::size_t capacity) : storage(new Storage[capacity]) {}
        Pack(const Pack&) = delete;
        Pack& operator=(const Pack&) = delete;
        ~Pack() {
            for (std::size_t i = 0; i < made; ++i) std::launder(reinterpret_cast<Entry*>(&storage[i]))->~Entry();
        }
        struct Storage {
            alignas(Entry) std::byte bytes[sizeof(Entry)];
        };
        std::unique_ptr<Storage[]> storage;
        std::size_t made = 0;
    };

    void Take(OrderedMap& other) {
        m_slots = std::move(other.m_slots);
        m_free = std::move(other.m_free);
        m_cells = std::move(other.m_cells);
        m_shift = std::exchange(other.m_shift, 64);
        m_count = std::exchange(other.m_count, 0);
        m_startedNull = other.m_startedNull;
        m_packed = other.m_packed;
        m_pack = std::move(other.m_pack);
        m_packCapacity = std::exchange(other.m_packCapacity, 0);
        other.m_slots.clear();
        other.m_free.clear();
        other.m_cells.clear();
    }

    static uint64_t HashOf(const K& key) {
        // Spread, since the standard hash of a number is the number itself.
        return static_cast<uint64_t>(std::hash<K>{}(key)) * 0x9E3779B97F4A7C15ull;
    }
    // The cell is chosen by the hash's top bits, and a cell keeps its top half, so that growing the index needs no key.
    static uint32_t PartOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
    std::size_t HomeOf(uint32_t part) const { return static_cast<std::size_t>(part >> (m_shift - 32)); }

    // The key's cell, or the empty one where it would go.
    std::size_t CellOf(const K& key, uint64_t hash) const {
        if (m_cells.empty()) return 0;
        const std::size_t mask = m_cells.size() - 1;
        const uint32_t part = PartOf(hash);
        for (std::size_t cell = HomeOf(part);; cell = (cell + 1) & mask) {
            const Cell& at = m_cells[cell];
            if (at.slot == kNoSlot || (at.hash == part && m_slots[at.slot]->first == key)) return cell;
        }
    }

    // Indexes every slot in a table made to its size at once. The cells of the next keys are fetched ahead, so that
    // their misses of the caches overlap rather than follow each other.
    void IndexAll() {
        const std::size_t slots = m_slots.size();
        m_cells.assign(std::max<std::size_t>(8, std::bit_ceil(2 * slots)), Cell{kNoSlot, 0});
        m_shift = 64 - std::countr_zero(m_cells.size());
        const std::size_t mask = m_cells.size() - 1;
        std::vector<uint32_t> parts(slots);
        for (std::size_t slot = 0; slot < slots; ++slot) parts[slot] = PartOf(HashOf(m_slots[slot]->first));
        constexpr std::size_t kAhead = 16;
        for (std::size_t slot = 0; slot < slots; ++slot) {
            if (slot + kAhead < slots) __builtin_prefetch(&m_cells[HomeOf(parts[slot + kAhead])]);
            const uint32_t part = parts[slot];
            for (std::size_t cell = HomeOf(part);; cell = (cell + 1) & mask) {
                Cell& at = m_cells[cell];
                if (at.slot == kNoSlot) {
                    at = {static_cast<uint32_t>(slot), part};
                    break;
                }
                if (at.hash == part && m_slots[at.slot]->first == m_slots[slot]->first) {
                    m_slots[at.slot]->second = std::move(m_slots[slot]->second);
                    m_slots[slot] = nullptr;
                    m_free.push_back(static_cast<uint32_t>(slot));
                    --m_count;
                    break;
                }
            }
        }
        m_startedNull = false;
    }

    void Grow() {
        std::vector<Cell> old(std::max<std::size_t>(8, 2 * m_cells.size()), Cell{kNoSlot, 0});
        std::swap(old, m_cells);
        m_shift = 64 - std::countr_zero(m_cells.size());
        const std::size_t mask = m_cells.size() - 1;
        for (const Cell& moved : old) {
            if (moved.slot == kNoSlot) continue;
            std::size_t cell = HomeOf(moved.hash);
            while (m_cells[cell].slot != kNoSlot) cell = (cell + 1) & mask;
            m_cells[cell] = moved;
        }
    }

    std::shared_ptr<Entry> MakeEntry(K key) {
        if (!m_packed) return std::make_shared<Entry>(std::move(key), V());
        if (!m_pack || m_pack->made == m_packCapacity) {
            m_packCapacity = std::clamp<std::size_t>(m_count, 1, kMostPacked);
            m_pack = std::make_shared<Pack>(m_packCapacity);
        }
        Entry* entry = new (&m_pack->storage[m_pack->made]) Entry(std::move(key), V());
        ++m_pack->made;
        return std::shared_ptr<Entry>(m_pack, entry);
    }

    std::vector<std::shared_ptr<Entry>> m_slots;
    std::vector<uint32_t> m_free;
    std::vector<Cell> m_cells;
    int m_shift = 64;
    std::size_t m_count = 0;
    bool m_startedNull = true;
    bool m_packed = false;
    std::shared_ptr<Pack> m_pack;
    std::size_t m_packCapacity = 0;
};
