#include "game/assets/local_directory.h"

#include <chrono>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "game/assets/file_manager.h"

namespace {

constexpr const char* kCaches = "Caches";
constexpr const char* kDebug = "Caches/Debug";
constexpr const char* kDocuments = "Documents";
constexpr const char* kTemporary = "tmp";
// No write takes this long, so an older one is not the work of another client on the same folder.
constexpr std::chrono::minutes kAbandonedAfter{1};
constexpr size_t kHashedNameLength = 32;

std::string APPLICATION_ROOT_PATH;
// The data folder whose folders were made and swept: another, set later, is prepared in its turn.
Files::Path s_preparedFolder;

void CreateDirectory(const Files::Path& path) {
    if (Files::IsFolder(path)) return;
    Log::Info("Create Directory : {}", path.string());
    if (const std::error_code error = Files::CreateFolder(path))
        Log::Problem(fmt::format("Cannot create {}: {}", path.string(), error.message()));
}

void InitRootPath() {
    APPLICATION_ROOT_PATH = Files::ContentFolder();
    Log::Info("APPLICATION_ROOT_PATH = {}", APPLICATION_ROOT_PATH);
}

void InitDirectoryPath() {
    for (const char* folder : {kCaches, kDebug, kDocuments, kTemporary}) CreateDirectory(Device::DataFolder() / folder);
}

// A cached file's name is a bare hash. With a suffix it is the temporary file of a client that was killed mid-write.
void SweepAbandonedWrites() {
    namespace fs = std::filesystem;
    const auto limit = fs::file_time_type::clock::now() - kAbandonedAfter;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(Device::DataFolder() / kCaches, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& file = entry->path();
        if (!file.has_extension() || file.stem().native().size() != kHashedNameLength) continue;
        std::error_code ignored;
        if (fs::last_write_time(file, ignored) < limit) fs::remove(file, ignored);
    }
}

std::string PathOf(const char* folder) {
    LocalDirectory::Init();
    return Device::DataFolder() / folder;
}

}  // namespace

namespace LocalDirectory {

void Init() {
    if (APPLICATION_ROOT_PATH.empty()) InitRootPath();
    if (s_preparedFolder == Device::DataFolder()) return;
    s_preparedFolder = Device::DataFolder();
    InitDirectoryPath();
    SweepAbandonedWrites();
}

const std::string& ApplicationRootPath() {
    Init();
    return APPLICATION_ROOT_PATH;
}

std::string CachesDirectoryPath() {
    return PathOf(kCaches);
}

std::string PermanentDirectoryPath() {
    return PathOf(kDocuments);
}

std::string TempDirectoryPath() {
    return PathOf(kTemporary);
}

std::string DebugDirectoryPath() {
    return PathOf(kDebug);
}

std::string StreamingAssetsDirectory() {
    return Files::ContentFolder() / "builtin/StreamingAssets";
}

std::string StreamingAssetsURL() {
    return "file://" + StreamingAssetsDirectory();
}

void DeleteCacheDirectory() {
    const std::string caches = CachesDirectoryPath();
    FileManager::Delete(caches);
    CreateDirectory(caches);
}

}  // namespace LocalDirectory
