/*
 * Gives fixed answers about the machine and settles where the player's files live. SetDataFolder
 * proves a folder usable before DataFolder hands it out.
 */
#include "engine/device/device.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/base/files.h"

namespace fs = std::filesystem;

namespace Device {
namespace {

fs::path s_dataFolder;

}  // namespace

int PlatformCode() {
    return kAndroidPlatform;
}

std::string Model() {
    return "Quillmere Desktop";
}

std::string OperatingSystem() {
    return "Android";
}

std::string Language() {
    return "ja";
}

const fs::path& DataFolder() {
    if (!s_dataFolder.empty()) return s_dataFolder;
    // Made only when a call finds no folder set, and kept until the program ends.
    static const TemporaryFolder temporary;
    return temporary.Path();
}

void SetDataFolder(const fs::path& folder) {
    if (!Files::IsFolder(folder)) {
        // The permissions are set only if the folder could be made, so `error` holds the first
        // failure of the two. A folder that already exists keeps its permissions.
        std::error_code error = Files::CreateFolder(folder);
        if (!error) fs::permissions(folder, fs::perms::owner_all, error);
        if (error)
            throw std::runtime_error("cannot create the data folder " + folder.string() + ": " + error.message());
    }
    // A folder that takes no files would fail much later and far from the cause, at the first login or save.
    const fs::path probe = folder / ".writable";
    if (const std::error_code error = Files::Write(probe, "")) {
        throw std::runtime_error("cannot write to the data folder " + folder.string() + ": " + error.message());
    }
    Files::Remove(probe);
    // The canonical path is absolute, so a later change of the working directory does not move it.
    s_dataFolder = fs::canonical(folder);
}

fs::path DefaultDataFolder() {
    // A variable that is set but empty counts as missing.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "quillmere";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/quillmere";
    throw std::runtime_error("there is no home folder; name a data folder with --data");
}

}  // namespace Device
