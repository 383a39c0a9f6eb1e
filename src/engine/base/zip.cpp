/*
 * Packs a map of paths and bytes into a zip archive held in memory, and unpacks one again, through
 * libzip. Pack opens an archive over a growable memory source, adds each entry, closes the
 * archive, which is when it is written, and then reads the source back. Unpack walks the entries
 * by index and gives all of them or nothing. Failures in packing throw, while an archive that
 * can't be unpacked gives an empty optional.
 */
#include "engine/base/zip.h"

#include <zip.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "engine/base/files.h"

namespace Zip {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// The library writes no file for an archive without entries; this is its end record alone.
const std::string kEmptyArchive = std::string("PK\5\6") + std::string(18, '\0');

void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("packing a zip archive failed");
}

Source SourceOf(std::string_view bytes) {
    // The zero leaves the bytes with the caller: libzip neither copies nor frees them, so they
    // must outlive the source.
    return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free};
}

Archive Open(const Source& source, int flags) {
    Archive archive(source ? zip_open_from_source(source.get(), flags, nullptr) : nullptr, zip_discard);
    // The caller's Source still frees its own reference, so without this one the source would be
    // released twice.
    if (archive) zip_source_keep(source.get());  // The archive took over one reference.
    return archive;
}

// Entries carry local time, so the instant to give is the one that reads the same in every zone.
time_t FixedTime() {
    tm noon{.tm_hour = 12, .tm_mday = 1, .tm_year = 100, .tm_isdst = -1};
    return mktime(&noon);
}

void Add(zip_t* archive, const std::string& path, std::string_view bytes) {
    Source source = SourceOf(bytes);
    const zip_int64_t index = zip_file_add(archive, path.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    Require(index >= 0);
    // A successful add hands the source to the archive; after a failed one it is still ours, and
    // the Require above throws while the pointer can free it.
    source.release();
    Require(zip_file_set_mtime(archive, index, FixedTime(), 0) == 0);
}

std::string ReadBack(zip_source_t* source) {
    zip_stat_t status;
    Require(zip_source_stat(source, &status) == 0 && zip_source_open(source) == 0);
    std::string bytes(status.size, '\0');
    const zip_int64_t count = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    Require(count == std::ssize(bytes));
    return bytes;
}

// Counts what really comes out: the size that an entry declares may be a lie.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, size_t limit) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!file) return std::nullopt;
    std::string bytes;
    for (;;) {
        char chunk[32 * 1024];
        const zip_int64_t count = zip_fread(file.get(), chunk, sizeof chunk);
        // The negative count is tested first, as the sum is unsigned. With a limit of 40000,
        // chunks of 32768 and 7232 bytes pass, and one byte more fails.
        if (count < 0 || bytes.size() + count > limit) return std::nullopt;
        if (count == 0) return bytes;
        bytes.append(chunk, count);
    }
}

}  // namespace

std::string Pack(const Entries& entries) {
    if (entries.empty()) return kEmptyArchive;
    const Source target = SourceOf({});
    Archive archive = Open(target, ZIP_TRUNCATE);
    Require(archive != nullptr);
    for (const auto& [path, bytes] : entries) Add(archive.get(), path, bytes);
    Require(zip_close(archive.get()) == 0);
    // A successful close has freed the archive; after a failed one it still has to be discarded.
    archive.release();
    return ReadBack(target.get());
}

std::optional<Entries> Unpack(std::string_view bytes, size_t limit) {
    if (bytes.empty()) return std::nullopt;
    const Source source = SourceOf(bytes);
    const Archive archive = Open(source, ZIP_RDONLY);
    if (!archive) return std::nullopt;

    Entries entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* path = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!path || !Files::IsSafeRelativePath(path)) return std::nullopt;
        if (std::string_view(path).ends_with('/')) continue;
        auto content = ReadEntry(archive.get(), index, limit);
        if (!content) return std::nullopt;
        // This can't wrap, since ReadEntry returns no more than the limit: of 100 bytes, a first
        // entry of 60 leaves 40 for the rest.
        limit -= content->size();
        if (!entries.emplace(path, std::move(*content)).second) return std::nullopt;
    }
    return entries;
}

}  // namespace Zip
