/*
 * Plays a film, from the web or from a file, into a texture and sends its sound to an AudioSource.
 * Play starts the fetching, OnUpdate waits for the bytes and hands them to Open, and Open builds a
 * Film and starts the clock m_time. From then on each update moves the clock and Advance reads
 * pictures up to it. Pictures are decoded only while the texture is being drawn; otherwise their
 * packets are read past, and the next draw calls Film::CatchUp. Failures go through Fail and the
 * normal end through Finish, both of which settle the state before they call the owner's handler.
 */
#include "engine/video/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/http/http_request.h"
#include "engine/render/surface.h"
#include "engine/scene/component_type.h"
#include "engine/video/film_libraries.h"
#include "engine/widgets/picture.h"

COMPONENT(VideoPlayer, Component, FIELDS(url, target))

namespace {

constexpr int kBufferSize = 32 * 1024;
// 256 shifted by 20 bits is 268,435,456 bytes. It limits web replies only; a film read from a file
// is not measured against it.
constexpr std::size_t kLargestFilm = 256u << 20;
// Checked on each side before the texture is made. At the limit, 4096 x 4096 pixels of four bytes
// take 64 MiB for one RGBA picture.
constexpr int kLargestSide = 4096;
// A picture that was drawn within this many frames is still being watched.
constexpr std::int64_t kFramesWatched = 30;
// More packets than this that the decoder refuses make the file damaged.
constexpr int kMostBadPackets = 8;
// A picture whose successor is due in the same frame is shown late, rather than never, while that successor is due by
// less than this: the game's frames and the film's pictures come at the same rate, so a frame that comes a little late
// after one that came a little early finds two pictures due, and it is only the frame that was late.
constexpr double kLatestSeconds = 1.0 / 30;
constexpr int kNotFound = 404;
constexpr int kOk = 200;

// The film's picture: one surface of its own, replaced frame by frame. It remembers when it was last drawn.
class FilmTexture : public Texture {
public:
    // The surface starts out black, so a draw before the first Show has something to use.
    explicit FilmTexture(glm::ivec2 size)
        : m_size(size),
          m_placement{std::make_shared<Surface>(Bitmap(size.x, size.y, {0, 0, 0, 255}), false), {0, 1}, {1, -1}} {}

    Vec2 Size() const override { return m_size; }
    const Placement& Place(float) const override {
        // Pictures were only read past while nobody watched: the one due now is found before it is drawn.
        if (!IsWatched() && m_catchUp) m_catchUp();
        // Set after the check above. If it came first, the texture would already count as watched
        // and the catch-up would never run. From here on Advance decodes again.
        m_lastDrawn = Time::FrameCount();
        return m_placement;
    }
    const Placement& PlaceRepeating(float scale) const override { return Place(scale); }

    // Can be const because the placement stays the same and only the pixels of the surface it
    // points to change.
    void Show(Bitmap bitmap) const { m_placement.surface->Replace(std::move(bitmap)); }
    // A texture last drawn in frame 100 counts as watched up to frame 130 and no longer in frame
    // 131.
    bool IsWatched() const { return Time::FrameCount() - m_lastDrawn <= kFramesWatched; }
    void SetCatchUp(std::function<void()> catchUp) { m_catchUp = std::move(catchUp); }

private:
    std::function<void()> m_catchUp;
    Vec2 m_size;
    Placement m_placement;
    // Starts at -31, so that even in frame 0 the difference is 31 and a texture never drawn is not
    // watched.
    mutable std::int64_t m_lastDrawn = -kFramesWatched - 1;
};

// Reads a film that lies in memory.
struct MemoryReader {
    // Not owned: the string must outlive the reader and must not change while it is read.
    const std::string* bytes = nullptr;
    std::int64_t at = 0;

    // FFmpeg's read callback. With 100,000 bytes and `at` at 98,304, a request for 32,768 copies
    // the last 1,696 and returns that count. The next call returns AVERROR_EOF, since FFmpeg
    // expects that code at the end and not 0.
    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto& self = *static_cast<MemoryReader*>(opaque);
        const std::int64_t left = std::ssize(*self.bytes) - self.at;
        if (left <= 0) return AVERROR_EOF;
        const int count = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, self.bytes->data() + self.at, count);
        self.at += count;
        return count;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& self = *static_cast<MemoryReader*>(opaque);
        const std::int64_t size = std::ssize(*self.bytes);
        // A question about the size, not a move, so it is answered before the position is touched.
        if (whence & AVSEEK_SIZE) return size;
        // The mask drops flags that FFmpeg may add to `whence`. With 1,000 bytes, SEEK_END and an
        // offset of -200 lead to 800.
        const std::int64_t base = (whence & 3) == SEEK_CUR ? self.at : (whence & 3) == SEEK_END ? size : 0;
        // Standing exactly at the end is allowed, and the next read then reports it. A target
        // outside the film leaves the position as it was.
        if (base + offset < 0 || base + offset > size) return -1;
        return self.at = base + offset;
    }
};

// One demuxer over the bytes, with the streams found.
class Demuxer {
public:
    ~Demuxer() {
        // The format goes first, since it still refers to m_io. Because the input is our own,
        // closing the format leaves m_io to us. After a failed open m_format is already null, but
        // m_io still has to be freed.
        if (m_format) avformat_close_input(&m_format);
        if (m_io) {
            // The buffer is freed through the context because FFmpeg may have replaced the one
            // allocated in Open.
            av_freep(&m_io->buffer);
            avio_context_free(&m_io);
        }
    }

    // Call it once per Demuxer. FFmpeg keeps the address of m_reader, and m_reader that of
    // `bytes`, so neither the Demuxer nor the string may move afterwards.
    bool Open(const std::string& bytes) {
        m_reader.bytes = &bytes;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        m_io = avio_alloc_context(buffer, kBufferSize, 0, &m_reader, &MemoryReader::Read, nullptr, &MemoryReader::Seek);
        m_format = avformat_alloc_context();
        // Must be set before avformat_open_input, which gets no address to open and reads through
        // this instead.
        m_format->pb = m_io;
        m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // On failure the context is freed.
        if (avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0) return false;
        // Reads some packets ahead to learn what the header leaves out. They are kept and handed
        // out again by av_read_frame, so no picture is lost.
        return avformat_find_stream_info(m_format, nullptr) >= 0;
    }

    AVFormatContext* Format() const { return m_format; }

private:
    MemoryReader m_reader;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

struct CodecDeleter {
    // Takes the address of its own copy of the pointer, which is the one FFmpeg sets to null.
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Gives null when there is no decoder for the stream or it does not open. The context is owned
// from the start, so the early returns free it.
CodecContext OpenDecoder(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) return nullptr;
    CodecContext context(avcodec_alloc_context3(codec));
    // Has to come before avcodec_open2: decoders may need the stream's size and setup data when
    // they open.
    if (avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return context;
}

std::int16_t ToShort(float sample) {
    // Decoded float sound can exceed 1, and without the clamp it would overflow to the opposite
    // sign. 1.7 gives 32767 and 0.5 gives 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
}

// Appends a decoded frame to interleaved 16-bit samples; false for a layout it does not know.
bool AppendSamples(const AVFrame& frame, Samples& samples) {
    const int channels = frame.ch_layout.nb_channels;
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format);
    for (int i = 0; i < frame.nb_samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Planar sound has one plane per channel, packed sound has a single plane with the
            // channels in turn. For stereo, i = 3 and c = 1, that is plane 1, index 3, or plane 0,
            // index 7.
            const int plane = planar ? c : 0, index = planar ? i : i * channels + c;
            // extended_data also covers sound with more channels than fit in `data`.
            const std::uint8_t* data = frame.extended_data[plane];
            // Mapping planar formats to their packed twins lets each case serve both layouts.
            switch (av_get_packed_sample_fmt(format)) {
                case AV_SAMPLE_FMT_FLT:
                    samples.values.push_back(ToShort(reinterpret_cast<const float*>(data)[index]));
                    break;
                case AV_SAMPLE_FMT_S16:
                    samples.values.push_back(reinterpret_cast<const std::int16_t*>(data)[index]);
                    break;
                case AV_SAMPLE_FMT_S32:
                    // Keeps the upper half of the sample: 0x12345678 becomes 0x1234.
                    samples.values.push_back(
                        static_cast<std::int16_t>(reinterpret_cast<const std::int32_t*>(data)[index] >> 16));
                    break;
                default: return false;
            }
        }
    }
    return true;
}

// The whole sound track, or none when the film has none that can be read.
Ref<AudioClip> DecodeSound(const std::string& bytes) {
    // A demuxer of its own over the same bytes, so reading to the end here does not move the one
    // that delivers the pictures.
    Demuxer demuxer;
    if (!demuxer.Open(bytes)) return nullptr;
    AVFormatContext* format = demuxer.Format();
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return nullptr;
    const CodecContext codec = OpenDecoder(*format->streams[index]);
    if (!codec) return nullptr;
    Samples samples{.rate = codec->sample_rate, .channels = codec->ch_layout.nb_channels};
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool readable = samples.channels > 0;
    // One packet may yield several frames or none, so the decoder is emptied after each. Once a
    // frame has an unknown format, the rest are taken but not appended.
    const auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame) == 0) readable = readable && AppendSamples(*frame, samples);
    };
    // Ends at the end of the film and equally at a read error; the sound decoded so far is kept.
    while (readable && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet) >= 0) drain();
        av_packet_unref(packet);
    }
    // An empty packet marks the end of the input and makes the decoder give out the frames it
    // still holds.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (!readable || samples.values.empty()) return nullptr;
    return AudioClip::FromSamples(std::move(samples));
}

}  // namespace

// The open film: its bytes, the demuxer of its pictures, their decoder and the texture they go to.
struct VideoPlayer::Film {
    // Stands before the demuxer because members are destroyed in reverse order, so the demuxer
    // that reads these bytes goes first.
    std::string bytes;
    Demuxer demuxer;
    AVFormatContext* format = nullptr;
    int stream = -1;
    CodecContext video;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* decoded = av_frame_alloc();
    // Holds the latest picture whose time has come, which leaves `decoded` free for its successor.
    AVFrame* due = av_frame_alloc();
    AVFrame* rgba = av_frame_alloc();
    Ref<FilmTexture> texture;
    Ref<AudioClip> sound;
    double length = 0;
    // Seconds per unit of the stream's time stamps: at 1/90000, a stamp of 180,000 is 2 seconds.
    double timeBase = 0;

    // The next picture, read but not yet shown: its time, and whether it was decoded.
    bool hasNext = false;
    // While this and hasNext are set, the picture lies in `decoded` and has to be moved out before
    // the next ReadNext, which would overwrite it.
    bool nextDecoded = false;
    double nextTime = 0;
    // After pictures that were only read past, decoding starts again at a key picture.
    bool needKey = false;
    bool demuxEnded = false;
    bool flushed = false;
    // Counted over the whole film, not in a row; it starts again only with a new Film.
    int badPackets = 0;
    bool damaged = false;

    ~Film() {
        // The texture may outlive the film through other references, and its callback points into
        // the player.
        if (texture) texture->SetCatchUp(nullptr);
        sws_freeContext(scaler);
        av_frame_free(&rgba);
        av_frame_free(&due);
        av_frame_free(&decoded);
        av_packet_free(&packet);
    }

    // A picture without a stamp gets the time of the one before it, so it falls due together with
    // that one.
    double Seconds(std::int64_t stamp) const { return stamp == AV_NOPTS_VALUE ? nextTime : stamp * timeBase; }

    // Reads the next picture, decoding it if asked. False at the end, or when the file is damaged.
    bool ReadNext(bool decode) {
        while (true) {
            // The decoder is asked before more is read, as one packet can complete several
            // pictures. EAGAIN means that it wants another packet, and the loop goes on to fetch
            // one.
            if (decode && !needKey) {
                const int received = avcodec_receive_frame(video.get(), decoded);
                if (received == 0) return Next(Seconds(decoded->best_effort_timestamp), true);
                if (received == AVERROR_EOF) return false;
                if (received != AVERROR(EAGAIN)) return damaged = true, false;
            }
            if (demuxEnded) {
                // Nothing is left when pictures are only read past, or when no key picture came to
                // restart the decoder. Otherwise the empty packet is sent once, and the loop
                // collects the pictures still held until the decoder reports its end.
                if (!decode || needKey || flushed) return false;
                flushed = true;
                avcodec_send_packet(video.get(), nullptr);
                continue;
            }
            const int read = av_read_frame(format, packet);
            if (read == AVERROR_EOF) {
                demuxEnded = true;
                continue;
            }
            if (read < 0) return damaged = true, false;
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            // The time to show the picture if there is one, else the time to decode it.
            const double time = Seconds(packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts);
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            // Skipping one packet breaks the chain, as later pictures build on earlier ones. So
            // even when decoding is asked for again, packets are read past until a key picture
            // arrives.
            if (!decode || (needKey && !key)) {
                needKey = true;
                av_packet_unref(packet);
                return Next(time, false);
            }
            if (needKey) {
                needKey = false;
                // Drops what the decoder kept from before the gap, so that no old picture comes
                // out with a time already past.
                avcodec_flush_buffers(video.get());
            }
            const int sent = avcodec_send_packet(video.get(), packet);
            av_packet_unref(packet);
            // Up to eight refused packets are passed over and the ninth gives the film up. EAGAIN
            // only says that the decoder is full and is not counted.
            if (sent < 0 && sent != AVERROR(EAGAIN) && ++badPackets > kMostBadPackets) return damaged = true, false;
        }
    }

    bool Next(double time, bool isDecoded) {
        hasNext = true;
        nextDecoded = isDecoded;
        nextTime = time;
        return true;
    }

    // Decodes from the key picture before `time` up to it, and shows the picture due then.
    void CatchUp(double time) {
        // Turns seconds into the stream's units: 12.5 s at 1/90000 is 1,125,000. The flag picks a
        // key picture at or before that point. If the seek fails, the old picture stays.
        if (av_seek_frame(format, stream, static_cast<std::int64_t>(time / timeBase), AVSEEK_FLAG_BACKWARD) < 0) return;
        avcodec_flush_buffers(video.get());
        // needKey can be cleared because the seek lands on a key picture; the end flags go because
        // reading may have reached the end before.
        hasNext = needKey = demuxEnded = flushed = false;
        bool found = false;
        // Stops at the first picture later than `time`, which stays behind as the next one for
        // Advance. The earlier ones replace each other in `due`, and only the last is converted.
        while (ReadNext(true) && nextTime <= time) {
            hasNext = false;
            av_frame_unref(due);
            av_frame_move_ref(due, decoded);
            found = true;
        }
        if (found) Show(*due);
    }

    void Show(const AVFrame& frame) {
        // The texture keeps the size it was opened with, so pictures that change size midway are
        // scaled to it.
        const glm::ivec2 size(texture->Width(), texture->Height());
        // Reuses the scaler while sizes and format stay the same, else frees it and makes another,
        // so the returned pointer must replace the old one.
        scaler = sws_getCachedContext(scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                      size.x, size.y, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return;
        // The scaler writes past the ends of its rows, so it gets a padded picture of its own.
        if (!rgba->data[0] || rgba->width != size.x || rgba->height != size.y) {
            av_frame_unref(rgba);
            rgba->format = AV_PIX_FMT_RGBA;
            rgba->width = size.x;
            rgba->height = size.y;
            if (av_frame_get_buffer(rgba, 64) < 0) return;
        }
        sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, rgba->data, rgba->linesize);
        // Copied row by row since linesize may include padding: at a width of 100, only the first
        // 400 bytes of each row are picture.
        Bitmap bitmap(size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            std::memcpy(&bitmap.At(0, y), rgba->data[0] + static_cast<std::ptrdiff_t>(y) * rgba->linesize[0],
                        static_cast<size_t>(size.x) * sizeof(Pixel));
        texture->Show(std::move(bitmap));
    }
};

VideoPlayer::VideoPlayer() = default;
// Defined here, where Film is a complete type, as destroying m_film requires.
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::IsPrepared() const {
    return m_film != nullptr;
}

double VideoPlayer::Length() const {
    return m_film ? m_film->length : 0;
}

Ref<Texture> VideoPlayer::GetTexture() const {
    return m_film ? Ref<Texture>(m_film->texture) : nullptr;
}

void VideoPlayer::Play() {
    m_time = 0;
    m_dropped = 0;
    if (m_film) {
        // From the start again: the same bytes, opened afresh.
        std::string bytes = std::move(m_film->bytes);
        // The bytes were moved out first, as this destroys the Film that held them. Open then runs
        // inside Play, so onReady or onError may come before Play returns. A changed `url` has no
        // effect on this path; it is read once the film is gone, after Unload or a failure.
        m_film.reset();
        Open(std::move(bytes));
        return;
    }
    // A path without a web prefix is not read here: OnUpdate sees Fetching without a request and
    // reads the file then.
    m_state = State::Fetching;
    if (url.starts_with("http://") || url.starts_with("https://")) {
        m_request = std::make_unique<HttpRequest>(url);
        m_request->LimitReply(kLargestFilm);
        m_request->Send();
    }
}

// Keeps the film, so it remains prepared and a later Play starts it without fetching. Ended and
// Failed are left as they are.
void VideoPlayer::Stop() {
    m_request.reset();
    if (m_sound) m_sound->Stop();
    if (m_state == State::Fetching || m_state == State::Playing) m_state = State::Idle;
}

void VideoPlayer::Unload() {
    Stop();
    m_film.reset();
    if (target && target->texture && !m_film) target->texture = nullptr;
}

void VideoPlayer::OnDestroy() {
    Unload();
}

void VideoPlayer::OnUpdate() {
    if (m_state == State::Fetching) {
        if (!m_request) {
            std::optional<Bytes> file = Files::Read(url);
            if (!file) return Fail(VideoError::Open, VideoError::NotFound);
            return Open(std::move(*file));
        }
        if (!m_request->IsDone()) return;
        // Taken out of the member, so that m_request is already empty when the handlers run, and
        // the request is freed on whichever path returns.
        const std::unique_ptr<HttpRequest> request = std::move(m_request);
        if (request->IsError()) return Fail(VideoError::Open, VideoError::Network);
        if (request->ResponseCode() == kNotFound) return Fail(VideoError::Open, VideoError::NotFound);
        // Other codes than 200, such as 206 or 500, count as network errors.
        if (request->ResponseCode() != kOk) return Fail(VideoError::Open, VideoError::Network);
        return Open(request->Body());
    }
    if (m_state != State::Playing) return;
    m_time += Time::UnscaledDelta();
    Advance();
}

void VideoPlayer::Open(std::string bytes) {
    // Comes before the first FFmpeg call below, as the forwarders throw when the libraries are not
    // open.
    if (!FilmLibraries::Open()) return Fail(VideoError::Open, VideoError::Unsupported);
    av_log_set_level(AV_LOG_QUIET);
    auto film = std::make_unique<Film>();
    // The bytes must lie in their final place before the demuxer opens, because it keeps pointing
    // at them.
    film->bytes = std::move(bytes);
    if (!film->demuxer.Open(film->bytes)) return Fail(VideoError::Open, VideoError::Malformed);
    film->format = film->demuxer.Format();
    film->stream = av_find_best_stream(film->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (film->stream < 0) return Fail(VideoError::Open, VideoError::Unsupported);
    const AVStream& stream = *film->format->streams[film->stream];
    film->video = OpenDecoder(stream);
    if (!film->video) return Fail(VideoError::Open, VideoError::Unsupported);
    const glm::ivec2 size(film->video->width, film->video->height);
    if (size.x < 1 || size.y < 1 || size.x > kLargestSide || size.y > kLargestSide)
        return Fail(VideoError::Open, VideoError::Malformed);
    film->timeBase = av_q2d(stream.time_base);
    // The container's length counts in units of AV_TIME_BASE, so 5,000,000 is 5 seconds. The
    // stream's own length, in its own units, stands in when the container has none.
    film->length =
        film->format->duration > 0 ? film->format->duration / double(AV_TIME_BASE) : stream.duration * film->timeBase;
    film->texture = MakeRef<FilmTexture>(size);
    // Looks at m_film at the time of the draw. Outside Playing the picture stays as it is.
    film->texture->SetCatchUp([this] {
        if (m_film && m_state == State::Playing) m_film->CatchUp(m_time);
    });
    // Decodes the sound track to its end before the film starts, so this update lasts as long as
    // that takes. Null means a silent film, not a failure.
    film->sound = DecodeSound(film->bytes);
    m_film = std::move(film);

    m_state = State::Playing;
    m_time = 0;
    if (target) target->texture = m_film->texture;
    if (m_film->sound) {
        if (!m_sound) m_sound = Object()->GetOrAdd<AudioSource>();
        m_sound->clip = m_film->sound;
        m_sound->loop = false;
        m_sound->Play();
    }
    // The first picture is always shown, so that a screen that starts drawing late has one.
    if (m_film->ReadNext(true) && m_film->nextDecoded) m_film->Show(*m_film->decoded);
    // The first picture is used up, shown or not, so Advance starts with the second. Damage found
    // while reading it is reported by the next Advance.
    m_film->hasNext = false;
    // Comes last, because the handler may call Play or Unload and so replace or free m_film.
    if (onReady) onReady();
}

void VideoPlayer::Advance() {
    Film& film = *m_film;
    // Asked once, so that one pass either decodes or reads past throughout.
    const bool watched = film.texture->IsWatched();
    int decodedDue = 0;
    bool more = true;
    while (true) {
        if (!film.hasNext && !(more = film.ReadNext(watched))) break;
        if (film.nextTime > m_time) break;
        // With pictures at 1.000, 1.033 and 1.067 and the clock at 1.040, the second is only 0.007
        // s late and waits, so the first is shown. At 1.070 the second is 0.037 s late and
        // replaces the first, while the third waits: one is dropped.
        if (decodedDue > 0 && film.nextDecoded && m_time - film.nextTime < kLatestSeconds) break;
        film.hasNext = false;
        if (film.nextDecoded) {
            ++decodedDue;
            av_frame_unref(film.due);
            av_frame_move_ref(film.due, film.decoded);
        }
    }
    if (decodedDue > 0) {
        film.Show(*film.due);
        // Counts pictures that were decoded but never shown; those read past unwatched are not
        // included.
        m_dropped += decodedDue - 1;
    }
    // Checked after showing, so the last good picture still appears. Fail frees the film, so
    // `film` must not be used after it.
    if (film.damaged) return Fail(VideoError::Decode, VideoError::Malformed);
    // The earlier of the two times decides: with a length of 10 s and the last picture at 9.96 s,
    // the film may end from 9.96 s on.
    if (!more && !film.hasNext && m_time >= std::min(film.length, film.nextTime)) Finish();
}

void VideoPlayer::Fail(VideoError what, VideoError why) {
    Log::Problem(fmt::format("The film {} cannot be played: {}, {}", url, EnumName(what), EnumName(why)));
    m_request.reset();
    if (m_sound) m_sound->Stop();
    m_film.reset();
    m_state = State::Failed;
    // Request, sound and film are gone and the state is set by now, so the handler can call Play
    // again.
    if (onError) onError(what, why);
}

void VideoPlayer::Finish() {
    // Set before onEnd, so a handler that calls Play to repeat the film does not have its new
    // state overwritten. The film is kept and its last picture stays visible.
    m_state = State::Ended;
    if (m_sound) m_sound->Stop();
    if (onEnd) onEnd();
}
