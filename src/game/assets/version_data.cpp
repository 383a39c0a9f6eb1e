/*
 * Reads the server's lists from JSON and answers questions about their entries. Parsing goes
 * through one check that rejects unusable records, so the queries can follow each entry without a
 * null test. The queries share one view limited to the first `count` entries, and the lists they
 * return refer to the same VersionData objects as the source.
 */
#include "game/assets/version_data.h"

#include <algorithm>
#include <span>
#include <tuple>

#include "engine/base/json.h"
#include "game/assets/file_manager.h"

namespace {

// The file's record, unless it has a hole in its list or counts more entries than it holds.
template <class File>
Ref<File> ParseCounted(std::string_view json) {
    const Ref<File> file = Json::Read<File>(json);
    // A count below the list's length is accepted: 2 with three entries passes and the third is
    // ignored, while 3 with two entries gives null.
    if (!file || file->count < 0 || file->count > file->list.Count() || file->list.Contains(nullptr)) return nullptr;
    return file;
}

// The first `count` entries, where they lie.
template <class Entry>
std::span<const Entry> Counted(const List<Entry>& list, int count) {
    // The clamp keeps the view inside the list even if count was set by other means than Parse: -1
    // gives no entries, 5 on a list of three gives three. The view copies nothing, so the list
    // must outlive it.
    return {list.data(), static_cast<std::size_t>(std::clamp(count, 0, list.Count()))};
}

template <class Entry>
List<Entry> FirstOf(const List<Entry>& list, int count) {
    const std::span<const Entry> counted = Counted(list, count);
    return ListStorage<Entry>(counted.begin(), counted.end());
}

}  // namespace

bool VersionData::Compare(const VersionData& target) const {
    const auto compared = [](const VersionData& v) {
        // download and update are left out, as they record what happened in a run and not what the
        // file is.
        return std::tie(v.hash, v.path, v.required, v.timing, v.split_num, v.size, v.raw);
    };
    return compared(*this) == compared(target);
}

std::string VersionData::FileName() const {
    return path + std::string(raw ? "" : FileManager::c_sFILE_EXT);
}

Ref<VersionList> VersionList::Parse(std::string_view json) {
    const Ref<VersionList> versions = ParseCounted<VersionList>(json);
    // The flag spares a file its MD5 check, so only this run may set it.
    if (versions)
        for (const Ref<VersionData>& data : versions->list) data->download = false;
    return versions;
}

List<Ref<VersionData>> VersionList::Entries() const {
    return FirstOf(list, count);
}

Ref<VersionData> VersionList::Find(std::string_view path) const {
    const auto counted = Counted(list, count);
    const auto found = std::ranges::find_if(counted, [&](const Ref<VersionData>& data) { return data->path == path; });
    return found == counted.end() ? nullptr : *found;
}

List<Ref<VersionData>> VersionList::GetTimingList(EAssetDownloadTiming timing) const {
    auto found = List<Ref<VersionData>>::Empty();
    for (const Ref<VersionData>& data : Counted(list, count))
        if (data->timing == timing) found.Add(data);
    return found;
}

bool VersionList::Compare(const VersionList& target) const {
    // Order matters, and a different number of counted entries makes the lists unequal.
    return std::ranges::equal(Counted(list, count), Counted(target.list, target.count),
                              [](const Ref<VersionData>& a, const Ref<VersionData>& b) { return a->Compare(*b); });
}

Ref<VersionHeaderList> VersionHeaderList::Parse(std::string_view json) {
    return ParseCounted<VersionHeaderList>(json);
}

List<Ref<VersionHeader>> VersionHeaderList::Entries() const {
    return FirstOf(list, count);
}

int64_t TotalSize(const List<Ref<VersionData>>& files) {
    // The sum is 64 bits wide, so it can pass the 2 GiB limit of an int.
    int64_t total = 0;
    for (const Ref<VersionData>& file : files) total += file->size;
    return total;
}
