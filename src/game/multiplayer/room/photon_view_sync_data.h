// PhotonView_SyncData: the base of every synced record, a bag of values under short keys. A key whose value changes is
// marked dirty and counted, so that only what changed travels to the other clients.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/base/value.h"

class PhotonView_SyncData {
public:
    // Holds the marker "@N", dirty, so that a new record's first export announces it.
    PhotonView_SyncData();
    virtual ~PhotonView_SyncData() = default;

    // Marks the key when it is new or its value differs.
    void SetData(const std::string& key, Value value);
    // Marks the key when it is new or the value differs from the stored one by more than `threshold`.
    void SetData(const std::string& key, float value, float threshold);

    // An absent key gives `num`, zero, false or the empty text.
    int GetInt(const std::string& key, int num = 0) const;
    int64_t GetLong(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    Text GetString(const std::string& key) const;
    bool HasKey(const std::string& key) const { return SyncData.Contains(key); }

    // Every key, or only the dirty ones, whose marks are cleared as they are taken; the change count stays.
    virtual ValueMap ToDictionary(bool isUpdate);
    std::string ToJson(bool isUpdate);
    // Stores every key of `obj` and clears its mark.
    virtual void UpdateFromDictionary(const ValueMap& obj);
    // Nothing unless the text is a JSON object.
    void UpdateFromJson(const std::string& json);
    virtual bool IsUpdateSyncData() const { return GetUpdateCount() > 0; }
    virtual int GetUpdateCount() const { return m_updateCount; }
    virtual void ClearUpdateSyncData();
    // Some key is marked.
    bool HasDirtyKey() const { return !SyncFlag.empty(); }

protected:
    void RemoveKey(const std::string& key);

private:
    // Notes a change for the next export.
    void MarkChanged(const std::string& key);

    ValueMap SyncData;
    std::unordered_set<std::string> SyncFlag;
    int m_updateCount = 0;
};
