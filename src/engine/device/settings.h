// Addresses, identifiers and keys that differ between installations. content/settings.yaml lists and explains every one
// with its default; to add a setting, add it there. Reading is safe on any thread once start-up has made its changes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Settings {

// Both throw std::runtime_error for a name that content/settings.yaml does not list.
const std::string& Get(std::string_view name);
int GetInt(std::string_view name);

// Throws std::runtime_error, with a message for the player, for an unknown name or a value that the name's ending
// forbids:
// "_url" takes an http or https address, "_file" a readable file or nothing, "_number" an integer.
void Set(std::string_view name, std::string_view value);

// Sets what a file of the same form lists. A relative "_file" is taken from that file's folder; errors name file and
// line.
void Override(const std::filesystem::path& file);

// Every setting at its default again, as at start-up; not while another thread reads them.
void Reset();

}  // namespace Settings
