// The game's folders on the device. They are created, and what a killed client left half-written is swept, on first use
// of each data folder.
#pragma once

#include <string>

namespace LocalDirectory {

void Init();

const std::string& ApplicationRootPath();
// Downloaded files and version lists, flat, under hashed names (Util::GetAssetFullPath).
std::string CachesDirectoryPath();
std::string PermanentDirectoryPath();
std::string TempDirectoryPath();
std::string DebugDirectoryPath();
// Files that ship with the client and are read as they are.
std::string StreamingAssetsDirectory();
std::string StreamingAssetsURL();

// Leaves an empty caches directory.
void DeleteCacheDirectory();

}  // namespace LocalDirectory
