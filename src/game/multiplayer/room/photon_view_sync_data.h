// PhotonView_SyncData: the base of every synced record, a bag of values under short keys.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/value.h"

class PhotonView_SyncData {
public:
    virtual ~PhotonView_SyncData() = default;

    void SetData(const std::string& key, Value value);

    // An absent key gives `num`, zero or the empty text.
    int GetInt(const std::string& key, int num = 0) const;
    int64_t GetLong(const std::string& key) const;
    Text GetString(const std::string& key) const;

private:
    // Notes a change for the next export.
    void MarkChanged(const std::string& key);

    ValueMap SyncData;
};
