/*
 * Defines the FFmpeg functions that the film code calls as thin forwarders, so the program carries
 * no link-time dependence on those libraries. The first use opens the four libraries in one go and
 * keeps the outcome, good or bad, for the life of the process. FilmLibraries::Open reports that
 * outcome, and Find uses its handles to look up a function by name. Each forwarder does this
 * lookup at its first successful call and then jumps straight to the address it kept. Open has to
 * come first, because a forwarder has no way to report an unopened library except by throwing.
 */
#include "engine/video/film_libraries.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "engine/base/log.h"

// The stand-ins stay inside the program: the libraries, once open, must find each other's functions, not these.
#pragma GCC visibility push(hidden)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// These values index both kFiles and Opened::handles, so a new library goes before kLibraries and
// its file name at the same place in kFiles. kLibraries is the count, not a library.
enum Library { Util, Codec, Format, Scale, kLibraries };

// The versions of the headers we were built with, so a library of another version is never taken for them.
const char* const kFiles[kLibraries] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

// Handles are filled in enum order up to the first failure. Only `ok` tells whether the set can be
// used, since some handles may be set while it is false.
struct Opened {
    void* handles[kLibraries] = {};
    bool ok = false;
};

// The static inside is initialised once, even when several threads get here first. A failure is
// kept as well: later calls return the same result and do not try the disk again.
const Opened& Libraries() {
    // Never closed: a library unloaded at the end would read as a leak to the leak check.
    static const Opened opened = [] {
        Opened libraries;
        for (int library = 0; library < kLibraries; ++library) {
            // RTLD_NOW resolves the library's functions at this point, so an unresolvable one
            // fails here and not in the middle of a film. RTLD_LOCAL keeps its symbols out of the
            // global lookup, which is why they are reached through the handle.
            libraries.handles[library] = dlopen(kFiles[library], RTLD_NOW | RTLD_LOCAL);
            if (!libraries.handles[library]) {
                // dlerror describes the latest failure and forgets it once read, so it is asked
                // straight after dlopen.
                Log::Problem(fmt::format("The film libraries cannot be opened: {}", dlerror()));
                // Leaves `ok` false. If Format is missing, for example, the handles of Util and
                // Codec are already set, yet Find refuses those libraries too: films need the four
                // together.
                return libraries;
            }
        }
        libraries.ok = true;
        return libraries;
    }();
    return opened;
}

// Returns the address of a function and never null. The handle belongs to one library, so the
// caller has to name the one that provides the function.
void* Find(Library library, const char* name) {
    const Opened& opened = Libraries();
    void* found = opened.ok ? dlsym(opened.handles[library], name) : nullptr;
    // Serves both cases: the libraries did not open, or this one lacks the function. The exception
    // leaves the forwarder's static uninitialised, so the next call of that forwarder looks again
    // instead of jumping to a null address.
    if (!found) throw std::runtime_error(fmt::format("{} has no {}", kFiles[library], name));
    return found;
}

}  // namespace

// The first call does the loading and may take a while; later calls only read the stored result.
bool FilmLibraries::Open() {
    return Libraries().ok;
}

// One stand-in for each function that the film player and the film maker call.
#define FORWARD(library, result, name, parameters, arguments)                             \
    result name parameters {                                                              \
        static const auto real = reinterpret_cast<decltype(&name)>(Find(library, #name)); \
        return real arguments;                                                            \
    }

extern "C" {

// The first argument must be the library that exports the function. This line becomes a function
// av_malloc(size_t size) that looks up "av_malloc" in Util's handle and returns real(size). The
// type of `real` comes from the header's own declaration, so a signature that disagrees with the
// header does not compile. Parameters and arguments each stand in parentheses, which keeps their
// commas from splitting the macro's arguments. A void function can use the same `return`, as C++
// allows returning a void expression. A newly used FFmpeg function needs a line here, or the
// program will not link.
FORWARD(Util, void*, av_malloc, (size_t size), (size))
FORWARD(Util, void, av_freep, (void* pointer), (pointer))
FORWARD(Util, void, av_log_set_level, (int level), (level))
FORWARD(Util, AVFrame*, av_frame_alloc, (), ())
FORWARD(Util, void, av_frame_free, (AVFrame * *frame), (frame))
FORWARD(Util, void, av_frame_unref, (AVFrame * frame), (frame))
FORWARD(Util, void, av_frame_move_ref, (AVFrame * to, AVFrame* from), (to, from))
FORWARD(Util, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
FORWARD(Util, int, av_sample_fmt_is_planar, (AVSampleFormat format), (format))
FORWARD(Util, AVSampleFormat, av_get_packed_sample_fmt, (AVSampleFormat format), (format))
FORWARD(Util, void, av_channel_layout_default, (AVChannelLayout * layout, int channels), (layout, channels))
FORWARD(Util, int, av_channel_layout_copy, (AVChannelLayout * to, const AVChannelLayout* from), (to, from))

FORWARD(Codec, const AVCodec*, avcodec_find_decoder, (AVCodecID id), (id))
FORWARD(Codec, const AVCodec*, avcodec_find_encoder, (AVCodecID id), (id))
FORWARD(Codec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
FORWARD(Codec, void, avcodec_free_context, (AVCodecContext * *context), (context))
FORWARD(Codec, int, avcodec_open2, (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),
        (context, codec, options))
FORWARD(Codec, int, avcodec_parameters_to_context, (AVCodecContext * context, const AVCodecParameters* parameters),
        (context, parameters))
FORWARD(Codec, int, avcodec_parameters_from_context, (AVCodecParameters * parameters, const AVCodecContext* context),
        (parameters, context))
FORWARD(Codec, int, avcodec_send_packet, (AVCodecContext * context, const AVPacket* packet), (context, packet))
FORWARD(Codec, int, avcodec_receive_frame, (AVCodecContext * context, AVFrame* frame), (context, frame))
FORWARD(Codec, int, avcodec_send_frame, (AVCodecContext * context, const AVFrame* frame), (context, frame))
FORWARD(Codec, int, avcodec_receive_packet, (AVCodecContext * context, AVPacket* packet), (context, packet))
FORWARD(Codec, void, avcodec_flush_buffers, (AVCodecContext * context), (context))
FORWARD(Codec, AVPacket*, av_packet_alloc, (), ())
FORWARD(Codec, void, av_packet_free, (AVPacket * *packet), (packet))
FORWARD(Codec, void, av_packet_unref, (AVPacket * packet), (packet))
FORWARD(Codec, void, av_packet_rescale_ts, (AVPacket * packet, AVRational from, AVRational to), (packet, from, to))

FORWARD(Format, AVFormatContext*, avformat_alloc_context, (), ())
FORWARD(Format, void, avformat_free_context, (AVFormatContext * context), (context))
FORWARD(Format, int, avformat_open_input,
        (AVFormatContext * *context, const char* url, const AVInputFormat* format, AVDictionary** options),
        (context, url, format, options))
FORWARD(Format, int, avformat_find_stream_info, (AVFormatContext * context, AVDictionary** options), (context, options))
FORWARD(Format, void, avformat_close_input, (AVFormatContext * *context), (context))
FORWARD(Format, int, avformat_alloc_output_context2,
        (AVFormatContext * *context, const AVOutputFormat* format, const char* formatName, const char* file),
        (context, format, formatName, file))
FORWARD(Format, AVStream*, avformat_new_stream, (AVFormatContext * context, const AVCodec* codec), (context, codec))
FORWARD(Format, int, avformat_write_header, (AVFormatContext * context, AVDictionary** options), (context, options))
FORWARD(Format, int, av_write_trailer, (AVFormatContext * context), (context))
FORWARD(Format, int, av_interleaved_write_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
FORWARD(Format, int, av_read_frame, (AVFormatContext * context, AVPacket* packet), (context, packet))
FORWARD(Format, int, av_seek_frame, (AVFormatContext * context, int stream, int64_t time, int flags),
        (context, stream, time, flags))
FORWARD(Format, int, av_find_best_stream,
        (AVFormatContext * context, AVMediaType type, int wanted, int related, const AVCodec** decoder, int flags),
        (context, type, wanted, related, decoder, flags))
FORWARD(Format, AVIOContext*, avio_alloc_context,
        (unsigned char* buffer, int size, int writable, void* opaque, int (*read)(void*, uint8_t*, int),
         int (*write)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int)),
        (buffer, size, writable, opaque, read, write, seek))
FORWARD(Format, void, avio_context_free, (AVIOContext * *context), (context))
FORWARD(Format, int, avio_open, (AVIOContext * *context, const char* url, int flags), (context, url, flags))
FORWARD(Format, int, avio_closep, (AVIOContext * *context), (context))

FORWARD(Scale, SwsContext*, sws_getCachedContext,
        (SwsContext * context, int fromWidth, int fromHeight, AVPixelFormat fromFormat, int toWidth, int toHeight,
         AVPixelFormat toFormat, int flags, SwsFilter* fromFilter, SwsFilter* toFilter, const double* parameters),
        (context, fromWidth, fromHeight, fromFormat, toWidth, toHeight, toFormat, flags, fromFilter, toFilter,
         parameters))
FORWARD(Scale, int, sws_scale,
        (SwsContext * context, const uint8_t* const from[], const int fromStride[], int top, int height,
         uint8_t* const to[], const int toStride[]),
        (context, from, fromStride, top, height, to, toStride))
FORWARD(Scale, void, sws_freeContext, (SwsContext * context), (context))

}  // extern "C"

#pragma GCC visibility pop
