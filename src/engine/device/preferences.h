// Small values that survive a restart, kept in Device::DataFolder(). The file holds login credentials, so only its
// owner may read it. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Preferences {

// A key that is missing or holds another type gives the fallback.
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes the changes, as quitting also does. A failure is reported, leaves the old file whole and returns false.
bool Save();
// Drops unsaved changes and reads the file; the first use does so by itself. A damaged file is set aside with a
// message.
void Load();

}  // namespace Preferences
