// AnimeKeyAndValue: one entry of the battle animation sets, a key (a weapon kind or a character id) and what it lists.
// The sets are lists of these, searched in order for the first entry of a key.
#pragma once

#include <utility>

#include "engine/base/fields.h"
#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"

struct Clip;
class ClipPlayer;

template <class K, class V>
struct AnimeKeyAndValue {
    K Key{};
    V Value{};

    AnimeKeyAndValue() = default;
    AnimeKeyAndValue(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}
    explicit AnimeKeyAndValue(std::pair<K, V> pair) : Key(std::move(pair.first)), Value(std::move(pair.second)) {}

    // The entry's own value, whichever key is asked for: the caller has already picked the entry by its key.
    const V& GetValue(const K&) const { return Value; }

    FIELDS(Key, Value)
};

// A weapon kind and its clips; 0 is the list of every weapon kind.
using Base_Anime_Dictionary = AnimeKeyAndValue<int, List<Ref<Clip>>>;
using Chara_Anime_Dictionary = Base_Anime_Dictionary;
// A character id and its clips by weapon kind.
using Chara_Dictionary = AnimeKeyAndValue<int, List<Chara_Anime_Dictionary>>;

// The first entry of the key; null when there is none.
template <class Entry, class K>
const Entry* FirstAnimeEntry(const List<Entry>& entries, const K& key) {
    for (const Entry& entry : entries)
        if (entry.Key == key) return &entry;
    return nullptr;
}

// Adds each clip of the list that is there to the player, under the clip's own name.
void AddAnimeClips(Handle<ClipPlayer> targetAnim, const List<Ref<Clip>>& clips);
