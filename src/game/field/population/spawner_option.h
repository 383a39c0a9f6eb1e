// The option texts of spawn rows: slash-separated fields with up to four left out at the end, required and optional
// numbers, and the digit strings of the time and weather windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/list.h"

namespace SpawnerOption {

inline constexpr int kTimeSlots = 12;
inline constexpr int kWeathers = 5;

// The fields of a slash kind, "////" appended first.
std::vector<std::string> Split(std::string_view optionData);
// A signed decimal integer, white space around it allowed; none for anything else.
std::optional<int> Int(std::string_view field);
// Digit i above 0 opens slot i, "0" closes it, any other character leaves it; slots start closed and characters past
// the window's size are ignored.
List<bool> ReadWindow(std::string_view digits, int size);
std::string WriteWindow(const List<bool>& window, int size);
const char* Flag(bool value);

// Why a row's option text cannot be read for its kind; empty when it can.
std::string Problem(int kind, std::string_view optionData);

}  // namespace SpawnerOption
