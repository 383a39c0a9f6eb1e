#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/base/strings.h"

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code WriteAndSync(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return LastError();
        if (written > 0) bytes.remove_prefix(written);
    }
    return fdatasync(file) == 0 ? std::error_code() : LastError();
}

}  // namespace

namespace Files {

bool IsFile(const Path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool IsFolder(const Path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::optional<std::string> Read(const Path& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;

    std::string bytes;
    char chunk[64 * 1024];
    ssize_t count;
    while ((count = read(file, chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) bytes.append(chunk, count);
    }
    close(file);
    if (count < 0) return std::nullopt;
    return bytes;
}

std::error_code Write(const Path& path, std::string_view bytes, Access access) {
    if (path.has_parent_path()) {
        if (auto error = CreateFolder(path.parent_path())) return error;
    }
    // Made readable by the owner only, so a private file is never open to others even for a moment.
    std::string temporary = path.string() + ".XXXXXX";
    const int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0) return LastError();

    std::error_code error = WriteAndSync(file, bytes);
    if (!error && access == Access::Everyone && fchmod(file, 0644) != 0) error = LastError();
    if (close(file) != 0 && !error) error = LastError();
    if (!error) fs::rename(temporary, path, error);
    if (error) unlink(temporary.c_str());
    return error;
}

std::error_code CreateFolder(const Path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    return error;
}

std::error_code Remove(const Path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return error;
}

std::vector<Path> List(const Path& folder) {
    std::vector<Path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (IsFile(entry->path())) files.push_back(entry->path().lexically_relative(folder));
    }
    std::ranges::sort(files);
    return files;
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find('\0') != path.npos) return false;
    return std::ranges::count(Strings::SplitAny(path, "/\\"), "..") == 0;
}

const Path& ProgramFolder() {
    static const Path folder = [] {
        std::error_code ignored;
        return fs::read_symlink("/proc/self/exe", ignored).parent_path();
    }();
    return folder;
}

const Path& ContentFolder() {
    static const Path folder = [] {
        // The build folder only links to the content; messages should name the files that people edit.
        const Path beside = ProgramFolder().parent_path() / "content";
        std::error_code error;
        const Path resolved = fs::canonical(beside, error);
        return error ? beside : resolved;
    }();
    return folder;
}

}  // namespace Files

TemporaryFolder::TemporaryFolder() {
    std::string name = fs::temp_directory_path() / "quillmere-XXXXXX";
    if (!mkdtemp(name.data())) throw std::system_error(LastError(), "cannot create " + name);
    m_path = name;
}

TemporaryFolder::~TemporaryFolder() {
    Files::Remove(m_path);
}
