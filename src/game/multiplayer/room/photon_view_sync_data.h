// PhotonView_SyncData: the base of every synced record, a bag of values under short keys. A key whose value changes is
// marked dirty and counted, so that only what changed travels to the other clients.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"

class PhotonView_SyncData {
public:
    // Holds the marker "@N", dirty, so that a new record's first export announces it.
    PhotonView_SyncData();
    virtual ~PhotonView_SyncData() = default;

    // Stores the value always, and marks the key when it is new or the stored value, read as the new one's kind (a
    // boolean, a number, a text), differs.
    void SetData(const std::string& key, Value value);
    // The same; a 32-bit or 64-bit integer keeps its width on the wire, as peers expect.
    template <class T>
        requires std::same_as<T, int> || std::same_as<T, int64_t>
    void SetData(const std::string& key, T value) {
        SetData(key, Value(value).WithWireCode(std::same_as<T, int> ? kInt32Form : kInt64Form));
    }
    // Stored always; marked when the key is new or the value differs from the stored one by more than `threshold`.
    void SetData(const std::string& key, float value, float threshold);
    // A position within 0.002 (squared distance) of the last one marked is not stored at all.
    void SetData(const std::string& key, Vec3 value);
    // Stored always; marked when it turns by 0.1 degrees or more from the stored one (a missing one counts as none).
    void SetData(const std::string& key, Quat value);

    // The smallest positive float: any difference counts.
    static constexpr float FLT_TH = 1.4e-45f;
    static constexpr float VEC3_TH = 0.002f;
    static constexpr float QUA_TH = 0.1f;

    // The difference is at most `th`; never for NaN.
    static bool Equals(float val1, float val2, float th);

    // An absent key gives `num`, zero, false or the empty text.
    int GetInt(const std::string& key, int num = 0) const;
    int64_t GetLong(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    Text GetString(const std::string& key) const;
    // The zero vector or no rotation when absent or not a list of numbers.
    Vec3 GetVector3(const std::string& key) const;
    Quat GetQuaternion(const std::string& key) const;
    // The key has a change that has not been exported.
    bool IsUpdateSyncData(const std::string& key) const { return SyncFlag.contains(key); }
    bool HasKey(const std::string& key) const { return SyncData.Contains(key); }
    // Every key as stored, marks untouched.
    const ValueMap& Values() const { return SyncData; }

    // Every key, or only the dirty ones, whose marks are cleared as they are taken; the change count stays.
    virtual ValueMap ToDictionary(bool isUpdate);
    std::string ToJson(bool isUpdate);
    // Stores every key of `obj` and clears its mark. Throws VORN::ConvertError, before anything is stored, when a key
    // that holds a vector or rotation would receive something else.
    virtual void UpdateFromDictionary(const ValueMap& obj);
    // Throws as UpdateFromDictionary would, and changes nothing.
    void CheckDictionary(const ValueMap& obj) const;
    // Nothing unless the text is a JSON object that fits.
    void UpdateFromJson(const std::string& json);
    virtual bool IsUpdateSyncData() const { return GetUpdateCount() > 0; }
    virtual int GetUpdateCount() const { return m_updateCount; }
    virtual void ClearUpdateSyncData();
    // Unmarks the key; the change count stays.
    void ClearUpdateSyncData(const std::string& key) { SyncFlag.erase(key); }
    // Some key is marked.
    bool HasDirtyKey() const { return !SyncFlag.empty(); }

    // The records of a nested map as their JSON texts under their keys in decimal; with isUpdate only those that
    // changed, whose marks are cleared as they are taken.
    template <class K, class R>
    static ValueMap ExportRecords(OrderedMap<K, Ref<R>>& records, bool isUpdate) {
        ValueMap map = ValueMap::Empty();
        for (const auto& [key, record] : records) {
            if (!record || (isUpdate && !record->IsUpdateSyncData())) continue;
            map[std::to_string(key)] = record->ToJson(isUpdate);
        }
        return map;
    }

    // Grows with every change to any record's values, so that what is worked out from records can be kept until it
    // moves: a new record or key, a removed key, a value stored that differs from the one before, a received
    // dictionary that differs. Floats set with a threshold, vectors and rotations count only when their key is new or
    // held another kind of value; what is kept this way must not read them.
    static int64_t Changes() { return s_changes; }

protected:
    void RemoveKey(const std::string& key);

private:
    static constexpr uint8_t kInt32Form = 0xd2;
    static constexpr uint8_t kInt64Form = 0xd3;

    // Notes a change for the next export.
    void MarkChanged(const std::string& key);

    static inline int64_t s_changes = 0;

    ValueMap SyncData;
    std::unordered_set<std::string> SyncFlag;
    std::unordered_map<std::string, Vec3> VectorLog;
    int m_updateCount = 0;
};
