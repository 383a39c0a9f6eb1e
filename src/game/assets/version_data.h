// What the asset server says about its files: a header list names the version lists, which name the files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"

// When a file is needed.
NAMED_ENUM(EAssetDownloadTiming, eNONE, eBATTLE, eADV, eOPENING, eFIRST, eLAUNCH)

struct VersionData {
    static constexpr bool kKeyedByName = true;

    bool download = false;  // the local file was found correct, or fetched, in this run
    bool raw = false;       // a plain file, not a bundle
    EAssetDownloadTiming timing{};
    Text path;
    Text hash;         // the MD5 of the file
    int required = 0;  // above 0: online play needs it
    int split_num = 0;
    int64_t size = 0;
    bool update = false;
    FIELDS(download, raw, timing, path, hash, required, split_num, size, update)

    bool Compare(const VersionData& target) const;
    // Its name on the server, which is also its logical name in the cache.
    std::string FileName() const;
};

struct VersionList {
    static constexpr bool kKeyedByName = true;

    bool update = false;  // downloaded in this run
    Text lastupdate;
    int count = 0;
    List<Ref<VersionData>> list;
    FIELDS(update, lastupdate, count, list)

    // Null when the text is no usable list. No entry of the result counts as downloaded, whatever the text says.
    static Ref<VersionList> Parse(std::string_view json);

    // The first `count` entries; readers ignore the others.
    List<Ref<VersionData>> Entries() const;
    Ref<VersionData> Find(std::string_view path) const;
    List<Ref<VersionData>> GetTimingList(EAssetDownloadTiming timing) const;
    bool Compare(const VersionList& target) const;
};

struct VersionHeader {
    static constexpr bool kKeyedByName = true;

    Text lastupdate;
    Text path;
    Text hash;
    int size = 0;
    FIELDS(lastupdate, path, hash, size)
};

struct VersionHeaderList {
    static constexpr bool kKeyedByName = true;
    static constexpr std::string_view kFileName = "assetHeader.dat";

    int count = 0;
    List<Ref<VersionHeader>> list;
    FIELDS(count, list)

    // Null when the text is no usable header list.
    static Ref<VersionHeaderList> Parse(std::string_view json);

    // The first `count` entries; readers ignore the others.
    List<Ref<VersionHeader>> Entries() const;
};

// The sum of the files' sizes.
int64_t TotalSize(const List<Ref<VersionData>>& files);
