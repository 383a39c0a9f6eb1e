// Zip archives in memory. Safe on any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Zip {

// Each file's bytes by its path.
using Entries = std::map<std::string, std::string>;

constexpr size_t kDefaultLimit = size_t{256} << 20;

// The same entries always give the same archive, whenever and wherever it is made.
std::string Pack(const Entries& entries);

// Nothing when the archive is damaged, unpacks to more than `limit` bytes in all, or holds a path twice or one that
// leads outside it.
std::optional<Entries> Unpack(std::string_view archive, size_t limit = kDefaultLimit);

}  // namespace Zip
