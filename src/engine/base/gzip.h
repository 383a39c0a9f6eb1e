// One gzip stream. Safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Gzip {

constexpr size_t kDefaultLimit = size_t{64} << 20;

// At the best compression; the same bytes always give the same stream.
std::string Compress(std::string_view bytes);
// Nothing when the stream is damaged or cut short, or unpacks to more than `limit` bytes.
std::optional<std::string> Decompress(std::string_view stream, size_t limit = kDefaultLimit);

}  // namespace Gzip
