/*
 * Packs and unpacks whole buffers in memory through zlib. The stream state is local to each call,
 * so calls share nothing.
 */
#include "engine/base/gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <climits>
#include <stdexcept>

namespace Gzip {
namespace {

constexpr int kGzipWindow = MAX_WBITS + 16;  // zlib's way of asking for the gzip wrapper.
constexpr int kMemoryLevel = 8;

z_stream Reading(std::string_view bytes) {
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

}  // namespace

std::string Compress(std::string_view bytes) {
    z_stream stream = Reading(bytes);
    // zlib counts input in a type narrower than size_t, so the size is tested before zlib gets the
    // stream.
    if (bytes.size() > INT_MAX ||
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("compressing failed");
    }
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);  // Cannot fail with room for the bound.
    // The bound is only an upper limit; total_out is what was really written.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::optional<std::string> Decompress(std::string_view packed, size_t limit) {
    z_stream stream = Reading(packed);
    if (packed.size() > INT_MAX || inflateInit2(&stream, kGzipWindow) != Z_OK) return std::nullopt;

    std::string bytes;
    int status = Z_OK;
    // Input that runs out early ends the loop too, as inflate then reports Z_BUF_ERROR. The limit
    // is tested between chunks, so the text may pass it by at most one chunk before it is given
    // up.
    while (status == Z_OK && bytes.size() <= limit) {
        char chunk[32 * 1024];
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        bytes.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || bytes.size() > limit) return std::nullopt;
    return bytes;
}

}  // namespace Gzip
