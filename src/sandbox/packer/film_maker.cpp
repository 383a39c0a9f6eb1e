/*
 * Turns film scripts into MP4 files with the libav libraries: MPEG-4 pictures at 30 frames a
 * second and, if the script names music, AAC sound. MakeFilms goes through the scripts, writes the
 * films that differ from those on disk and removes the films left without a script. MakeFilm loads
 * and checks the content before it opens an encoder, then sends the picture frames and after them
 * the sound. Encoder owns the libav objects and lends one packet and one frame to both streams.
 * Bit-exact flags and a single encoder thread keep the bytes the same from run to run.
 */
#include "sandbox/packer/film_maker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/audio/note_list.h"
#include "engine/base/yaml.h"
#include "engine/render/texture.h"
#include "engine/video/film_libraries.h"

namespace sandbox {
namespace {

constexpr int kFrameRate = 30;
constexpr int kVideoBitRate = 400'000;
constexpr int kAudioBitRate = 96'000;
constexpr float kFadeSeconds = 0.4f;
constexpr std::string_view kFilmExtension = ".mp4";

struct Shot {
    std::string picture;
    float seconds = 2;
    Vec2 zoom{1, 1};  // at the start and at the end
    List<Vec2> pan;   // the centre's offset at the start and at the end, in parts of the picture
    FIELDS(picture, seconds, zoom, pan)
};

struct FilmScript {
    Vec2 size{568, 320};
    std::string music;
    List<Shot> shots;
    FIELDS(size, music, shots)
};

[[noreturn]] void Refuse(const Files::Path& file, std::string_view what) {
    throw ContentError(fmt::format("{}: {}", file.string(), what));
}

// The libav calls report failure as a negative number. Zero and positive results pass, as
// avformat_write_header may return 1 on success.
void Check(int result, std::string_view what) {
    if (result < 0) throw std::runtime_error(fmt::format("Cannot make a film: {} ({})", what, result));
}

// The part of a shot's picture that one frame shows: zoomed about a moving centre. In pixels of the picture.
glm::ivec4 Framing(const Bitmap& picture, const Shot& shot, float t, glm::ivec2 size) {
    // A zoom below 1 would ask for more than the picture holds, so it counts as 1.
    const float zoom = std::max(glm::mix(shot.zoom.x, shot.zoom.y, t), 1.0f);
    const Vec2 from = shot.pan.Count() > 0 ? shot.pan[0] : Vec2(0);
    // A single pan entry holds the centre still at that offset; no entry keeps it in the middle.
    const Vec2 to = shot.pan.Count() > 1 ? shot.pan[1] : from;
    const Vec2 source(picture.width, picture.height);
    // The frame's shape, as large as the picture allows.
    const Vec2 whole = Vec2(size) * std::min(source.x / size.x, source.y / size.y);
    // For a film of 568x320, a picture of 1136x640 and zoom 1.25, whole is 1136x640 and shown is
    // 908.8x512.
    const Vec2 shown = glm::max(whole / zoom, Vec2(16));
    const Vec2 centre = (Vec2(0.5f) + glm::mix(from, to, t)) * source;
    // Keeps the window inside the picture whatever the pan asks, because the scaler reads straight
    // from the bitmap's memory. In the example above a pan of 0.1 puts the centre at x 681.6 and
    // the corner at 227.2, which is just the limit. Rounded, the window starts at 227, is 909 wide
    // and ends at 1136.
    const Vec2 corner = glm::clamp(centre - shown / 2.0f, Vec2(0), source - shown);
    return {glm::ivec2(glm::round(corner)), glm::ivec2(glm::round(shown))};
}

// Darkens the frame towards black at the shot's ends.
void Fade(AVFrame& frame, float light) {
    if (light >= 1) return;
    const int scale = static_cast<int>(std::lround(light * 256));
    for (int plane = 0; plane < 3; ++plane) {
        // The two colour planes of YUV420P have half the width and half the height of the
        // brightness plane.
        const int rows = plane == 0 ? frame.height : frame.height / 2,
                  columns = plane == 0 ? frame.width : frame.width / 2;
        // Black is 16 in the brightness plane and 128, no colour, in the other two. Each value is
        // drawn towards its plane's rest: brightness 200 at half light becomes 16 + (184 * 128 >>
        // 8) = 108.
        const int rest = plane == 0 ? 16 : 128;
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* row = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
            for (int x = 0; x < columns; ++x) row[x] = static_cast<std::uint8_t>(rest + ((row[x] - rest) * scale >> 8));
        }
    }
}

// Holds the libav objects of one film and frees them when it goes out of scope, also when a step
// throws. The audio context stays null in a film without music.
struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    ~Encoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            // MakeFilm closes the file itself on success, and avio_closep sets pb to null, so this
            // closes only what a failed run left open.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Creates and opens an encoder and gives it a stream in the file. The caller's setUp has to
    // run before avcodec_open2, which takes the settings as they are then. The stream's parameters
    // are copied after it, since opening fills in some of them.
    AVCodecContext* Open(AVCodecID id, AVStream*& stream, const auto& setUp) {
        const AVCodec* codec = avcodec_find_encoder(id);
        if (!codec) throw std::runtime_error("Cannot make a film: an encoder is missing");
        AVCodecContext* context = avcodec_alloc_context3(codec);
        context->flags |= AV_CODEC_FLAG_BITEXACT;
        context->thread_count = 1;
        setUp(*context);
        // MP4 keeps the codec's header in the container and not in the packets, and the encoder
        // has to know this before it opens.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(context, codec, nullptr), "an encoder does not open");
        stream = avformat_new_stream(format, nullptr);
        stream->time_base = context->time_base;
        Check(avcodec_parameters_from_context(stream->codecpar, context), "a stream");
        return context;
    }

    // Hands over one frame and writes out the packets that are ready. One frame may yield none or
    // several, so the loop runs until the encoder has no more. A null input tells the encoder that
    // the stream ends and brings out what it held back.
    void Send(AVCodecContext* context, AVStream* stream, AVFrame* input) {
        Check(avcodec_send_frame(context, input), "a frame is refused");
        while (avcodec_receive_packet(context, packet) == 0) {
            // Writing the header may change the stream's time base. If it counts in 1/15360 of a
            // second, picture 1 at 1/30 gets the time 512.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The writer takes over the packet's data and leaves the packet blank for the next
            // round.
            Check(av_interleaved_write_frame(format, packet), "a packet is not written");
        }
    }
};

Bytes MakeFilm(const Files::Path& scriptFile, const Files::Path& partFile) {
    const std::optional<Bytes> text = Files::Read(scriptFile);
    if (!text) Refuse(scriptFile, "cannot be read");
    const FilmScript script = Yaml::Parse(*text, scriptFile.filename().string()).As<FilmScript>();
    // Rounded down to even numbers, 569 to 568, since the colour planes have half the size.
    const glm::ivec2 size = glm::ivec2(script.size) / 2 * 2;
    if (size.x < 16 || size.y < 16 || size.x > 1920 || size.y > 1080) Refuse(scriptFile, "a film is 16 to 1920 wide");
    if (script.shots.empty()) Refuse(scriptFile, "a film has shots");

    const Files::Path folder = scriptFile.parent_path();
    std::vector<Bitmap> pictures;
    for (const Shot& shot : script.shots) {
        const std::optional<Bytes> bytes = Files::Read(folder / shot.picture);
        const Ref<Texture> texture = bytes ? Texture::FromBytes(*bytes) : nullptr;
        if (!texture) Refuse(scriptFile, shot.picture + " is no picture");
        // Written as a negated range so that a NaN is refused too.
        if (!(shot.seconds > 0 && shot.seconds < 60))
            Refuse(scriptFile, shot.picture + ": a shot lasts up to a minute");
        // The scale covers the frame even at the shot's largest zoom: a 284x160 picture in a
        // 568x320 film with zoom 1.25 gets 2 * 1.25 = 2.5. The zoom counts up to 4 here, which
        // bounds the memory; beyond that the pixels are stretched.
        const float largest = std::max(shot.zoom.x, shot.zoom.y);
        pictures.push_back(texture->Rasterize(std::max(size.x / texture->Size().x, size.y / texture->Size().y) *
                                              std::clamp(largest, 1.0f, 4.0f)));
    }
    Samples music;
    if (!script.music.empty()) {
        const std::optional<Bytes> notes = Files::Read(folder / script.music);
        if (!notes) Refuse(scriptFile, script.music + " cannot be read");
        music = NoteList::Parse({script.music, *notes}).Render();
    }

    Encoder encoder;
    Check(avformat_alloc_output_context2(&encoder.format, nullptr, "mp4", nullptr), "no MP4 writer");
    encoder.format->flags |= AVFMT_FLAG_BITEXACT;
    encoder.video = encoder.Open(AV_CODEC_ID_MPEG4, encoder.videoStream, [&](AVCodecContext& video) {
        video.width = size.x;
        video.height = size.y;
        video.pix_fmt = AV_PIX_FMT_YUV420P;
        video.time_base = {1, kFrameRate};
        video.framerate = {kFrameRate, 1};
        video.gop_size = kFrameRate;
        video.max_b_frames = 0;
        video.bit_rate = kVideoBitRate;
    });
    if (!music.values.empty()) {
        encoder.audio = encoder.Open(AV_CODEC_ID_AAC, encoder.audioStream, [&](AVCodecContext& audio) {
            audio.sample_fmt = AV_SAMPLE_FMT_FLTP;
            audio.sample_rate = music.rate;
            av_channel_layout_default(&audio.ch_layout, music.channels);
            audio.time_base = {1, music.rate};
            audio.bit_rate = kAudioBitRate;
        });
    }
    Check(avio_open(&encoder.format->pb, partFile.c_str(), AVIO_FLAG_WRITE), "the file cannot be written");
    // The streams have to exist before the header is written, so both encoders are opened above.
    Check(avformat_write_header(encoder.format, nullptr), "the header is not written");

    SwsContext* scaler = nullptr;
    AVFrame* frame = encoder.frame;
    std::int64_t index = 0;
    for (size_t s = 0; s < script.shots.size(); ++s) {
        const Shot& shot = script.shots[static_cast<int>(s)];
        const Bitmap& picture = pictures[s];
        // A shot of 3 seconds has 90 frames; a very short one still gets one.
        const int frames = std::max(1, static_cast<int>(std::lround(shot.seconds * kFrameRate)));
        for (int f = 0; f < frames; ++f) {
            // Divided by frames - 1, so that the last frame reaches the end framing exactly.
            const float t = frames > 1 ? float(f) / (frames - 1) : 0;
            const glm::ivec4 part = Framing(picture, shot, t, size);
            // Keeps the scaler while the window's size stays the same and replaces it when a zoom
            // changes that size. The old one is freed by the call, so a single free after the loop
            // is enough.
            scaler = sws_getCachedContext(scaler, part.z, part.w, AV_PIX_FMT_RGBA, size.x, size.y, AV_PIX_FMT_YUV420P,
                                          SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr, nullptr);
            // The encoder may still hold the last frame's buffer, so each frame gets a new one.
            // Clearing the frame also resets its format and size, which are set again below.
            av_frame_unref(frame);
            frame->format = AV_PIX_FMT_YUV420P;
            frame->width = size.x;
            frame->height = size.y;
            Check(av_frame_get_buffer(frame, 0), "no frame");
            // Points at the window's first pixel, while the stride stays that of the whole
            // picture, so the scaler steps from row to row inside it.
            const std::uint8_t* planes[] = {reinterpret_cast<const std::uint8_t*>(&picture.At(part.x, part.y))};
            const int strides[] = {picture.width * 4};
            sws_scale(scaler, planes, strides, 0, part.w, frame->data, frame->linesize);
            const float seconds = t * shot.seconds;
            // The light rises over the first 0.4 seconds and falls over the last. A shot of 0.5
            // seconds gets no further than 0.25 / 0.4 = 0.625.
            Fade(*frame, std::clamp(std::min(seconds, shot.seconds - seconds) / kFadeSeconds, 0.0f, 1.0f));
            // Counts on across the shots, as times must rise through the whole film. Its final
            // value, the number of frames, also sets the length of the sound.
            frame->pts = index++;
            encoder.Send(encoder.video, encoder.videoStream, frame);
        }
    }
    sws_freeContext(scaler);
    encoder.Send(encoder.video, encoder.videoStream, nullptr);

    if (encoder.audio) {
        // As long as the pictures, the music cut or padded with silence.
        const std::int64_t total = index * music.rate / kFrameRate;
        const int step = encoder.audio->frame_size;
        for (std::int64_t start = 0; start < total; start += step) {
            av_frame_unref(frame);
            frame->format = AV_SAMPLE_FMT_FLTP;
            // Only the last frame may be shorter than the encoder's frame size: with steps of
            // 1024, those 132300 samples end in a frame of 204.
            frame->nb_samples = static_cast<int>(std::min<std::int64_t>(step, total - start));
            frame->sample_rate = music.rate;
            av_channel_layout_copy(&frame->ch_layout, &encoder.audio->ch_layout);
            Check(av_frame_get_buffer(frame, 0), "no sound frame");
            for (int c = 0; c < music.channels; ++c) {
                auto* out = reinterpret_cast<float*>(frame->extended_data[c]);
                for (int i = 0; i < frame->nb_samples; ++i) {
                    // The notes hold their channels interleaved and the encoder wants one plane
                    // for each: sample 5 of channel 1 in stereo is value 11. Dividing by 32768
                    // brings sixteen-bit values into the range from -1 to 1.
                    const std::size_t at = static_cast<std::size_t>(start + i) * music.channels + c;
                    out[i] = at < music.values.size() ? music.values[at] / 32768.0f : 0;
                }
            }
            frame->pts = start;
            encoder.Send(encoder.audio, encoder.audioStream, frame);
        }
        encoder.Send(encoder.audio, encoder.audioStream, nullptr);
    }
    Check(av_write_trailer(encoder.format), "the end is not written");
    // Closed before the file is read back, so that the buffered bytes are in it.
    avio_closep(&encoder.format->pb);
    std::optional<Bytes> film = Files::Read(partFile);
    Files::Remove(partFile);
    if (!film) throw std::runtime_error(partFile.string() + ": cannot be read back");
    return std::move(*film);
}

}  // namespace

int MakeFilms(const Files::Path& filmFolder, const Files::Path& outFolder) {
    std::set<Files::Path> made;
    int written = 0;
    // Without a film folder the libraries are not needed, but the clean-up below still runs and
    // removes the films of earlier runs.
    if (Files::IsFolder(filmFolder)) {
        if (!FilmLibraries::Open()) throw std::runtime_error("the films cannot be made without the film libraries");
        av_log_set_level(AV_LOG_ERROR);
        for (const Files::Path& file : Files::List(filmFolder)) {
            if (file.extension() != ".yaml") continue;
            const Files::Path name = Files::Path(file).replace_extension(kFilmExtension).filename();
            const Files::Path out = outFolder / name;
            // Noted before the comparison, so that an unchanged film is not taken for one without
            // a script.
            made.insert(name);
            const Bytes film = MakeFilm(filmFolder / file, Files::Path(out).concat(".part"));
            if (Files::Read(out) == film) continue;
            if (const std::error_code error = Files::Write(out, film))
                throw std::runtime_error(fmt::format("{}: {}", out.string(), error.message()));
            ++written;
        }
    }
    // The films lie at the top of the folder, where the bundles never do: one whose script has gone goes too.
    for (const Files::Path& file : Files::List(outFolder))
        if (!file.has_parent_path() && file.extension() == kFilmExtension && !made.contains(file))
            Files::Remove(outFolder / file);
    return written;
}

}  // namespace sandbox
