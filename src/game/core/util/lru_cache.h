// LRUCache<K, V>: holds at most `capacity` entries and forgets the least recently used one to make room. V is a
// nullable reference. A derived cache releases what leaves in DisposeItem, and calls Clear() in its own destructor.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"

template <class K, class V>
class LRUCache {
public:
    struct CacheItem {
        K Key;
        V Value;
    };

    // A cache of capacity 0 holds one entry.
    explicit LRUCache(uint32_t capacity = 0) : capacity(capacity) {}
    LRUCache(const LRUCache&) = delete;
    LRUCache& operator=(const LRUCache&) = delete;
    virtual ~LRUCache() = default;

    int Count() const { return static_cast<int>(lruList.size()); }

    // A hit makes the entry the most recently used; a miss gives V().
    V Get(const K& key) {
        const Position* position = cacheMap.Find(key);
        if (!position) return V();
        lruList.splice(lruList.end(), lruList, *position);
        return (*position)->Value;
    }
    // Counts as a use. An entry without a value is absent.
    bool Exist(const K& key) { return static_cast<bool>(Get(key)); }

    // An entry of the same key is disposed of, even if it holds the same value.
    void Add(K key, V val) {
        Remove(key, true);
        if (lruList.size() >= capacity) RemoveFirstItem();
        cacheMap[key] = lruList.insert(lruList.end(), CacheItem{key, std::move(val)});
    }

    void Remove(const K& key, bool bDestroy) {
        const Position* found = cacheMap.Find(key);
        if (!found) return;
        const Position position = *found;
        cacheMap.Remove(key);
        CacheItem item = std::move(*position);
        lruList.erase(position);
        if (bDestroy) DisposeItem(item);
    }

    void RemoveFirstItem() {
        if (lruList.empty()) return;
        Log::Warning("Capacity over remove first item");
        Remove(lruList.front().Key, true);
    }

    void Clear() {
        cacheMap.Clear();
        for (CacheItem& item : std::exchange(lruList, {})) DisposeItem(item);
    }
    void Dispose() { Clear(); }

    // In the order of insertion, not of use.
    List<K> Keys() const { return cacheMap.Keys(); }
    List<V> Values() const {
        return cacheMap.Values().Map([](Position position) { return position->Value; });
    }

    // From the least to the most recently used.
    std::string Dump() const {
        std::string text = fmt::format("now/capacity = {}/{}\n", cacheMap.Count(), capacity);
        for (const CacheItem& item : lruList) text += fmt::format("\t{} : {}\n", item.Key, Describe(item.Value));
        return text;
    }

protected:
    virtual void DisposeItem(CacheItem& item) {}

private:
    using Position = typename std::list<CacheItem>::iterator;

    static std::string Describe(const V& value) {
        if constexpr (fmt::is_formattable<V>::value)
            return fmt::to_string(value);
        else
            return value ? ReadableTypeName(typeid(V)) : "";
    }

    uint32_t capacity;
    OrderedMap<K, Position> cacheMap;
    std::list<CacheItem> lruList;  // least recently used first
};
