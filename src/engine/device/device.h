// What the game may know about the machine it runs on. It presents itself as an Android phone.
#pragma once

#include <filesystem>
#include <string>

namespace Device {

// Run-time platform codes.
constexpr int kAndroidPlatform = 11;

int PlatformCode();
std::string Model();
std::string OperatingSystem();
// Two lower-case letters, such as "ja".
std::string Language();

// Where preferences, the cache and every other file of this player live. A program that sets none, such as a test, gets
// a temporary folder of its own.
const std::filesystem::path& DataFolder();
// Creates it, private to the user, and throws std::runtime_error when that fails. Call before anything reads from it.
void SetDataFolder(const std::filesystem::path& folder);
// $XDG_DATA_HOME/quillmere, or ~/.local/share/quillmere.
std::filesystem::path DefaultDataFolder();

}  // namespace Device
