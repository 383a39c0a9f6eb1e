// Whole files and folders. Nothing here throws; what writes returns the reason it could not.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Files {

using Path = std::filesystem::path;

enum class Access { Everyone, OwnerOnly };

bool IsFile(const Path& path);
bool IsFolder(const Path& path);

// Nothing when the file is missing or unreadable.
std::optional<std::string> Read(const Path& path);

// Creates the folders on the way, writes a temporary file and renames it: a failure leaves the old file whole.
// Safe on any thread.
[[nodiscard]] std::error_code Write(const Path& path, std::string_view bytes, Access access = Access::Everyone);

std::error_code CreateFolder(const Path& path);
// A file, or a folder with all it holds. What is not there is no error.
std::error_code Remove(const Path& path);

// The files in and below a folder, relative to it, sorted.
std::vector<Path> List(const Path& folder);

// Whether a name from outside stays inside the folder it is joined to: not empty, not absolute, without "..".
bool IsSafeRelativePath(std::string_view path);

// The folder of the running program, and the "content" folder beside that one.
const Path& ProgramFolder();
const Path& ContentFolder();

}  // namespace Files

// A new private folder that is removed again with this object. Throws if it cannot be made.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const Files::Path& Path() const { return m_path; }

private:
    Files::Path m_path;
};
