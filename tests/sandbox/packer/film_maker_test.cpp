#include "sandbox/packer/film_maker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gmock/gmock.h>

#include <functional>

#include "engine/base/yaml.h"
#include "engine/video/film_libraries.h"

namespace {

// One decoded picture: its three planes, the colour ones at half size.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> planes[3];

    int At(int plane, int x, int y) const {
        const int columns = plane == 0 ? width : width / 2;
        return planes[plane][static_cast<size_t>(y) * columns + x];
    }
    int Columns(int plane) const { return plane == 0 ? width : width / 2; }
    int Rows(int plane) const { return plane == 0 ? height : height / 2; }
    // The mean of a plane over the columns [left, right) and the rows [top, bottom), in pixels of the plane.
    double Mean(int plane, int left, int right, int top, int bottom) const {
        double sum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) sum += At(plane, x, y);
        return sum / ((right - left) * (bottom - top));
    }
};

// Hands every decoded frame of the film's first stream of `type` to `take`.
void Decode(const Files::Path& film, AVMediaType type, const std::function<void(const AVFrame&)>& take) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, film.c_str(), nullptr, nullptr) < 0) return;
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (stream < 0) return avformat_close_input(&format);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            take(*frame);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        receive();
    }
    avcodec_send_packet(decoder, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
}

std::vector<Picture> Pictures(const Files::Path& film) {
    std::vector<Picture> pictures;
    Decode(film, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame) {
        Picture& picture = pictures.emplace_back(Picture{frame.width, frame.height, {}});
        for (int plane = 0; plane < 3; ++plane) {
            for (int y = 0; y < picture.Rows(plane); ++y) {
                const std::uint8_t* row = frame.data[plane] + static_cast<std::ptrdiff_t>(y) * frame.linesize[plane];
                picture.planes[plane].insert(picture.planes[plane].end(), row, row + picture.Columns(plane));
            }
        }
    });
    return pictures;
}

// The first channel of the film's sound, as the decoder gives it: floats, one plane a channel.
std::vector<float> Sound(const Files::Path& film) {
    std::vector<float> sound;
    Decode(film, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame) {
        const auto* samples = reinterpret_cast<const float*>(frame.extended_data[0]);
        sound.insert(sound.end(), samples, samples + frame.nb_samples);
    });
    return sound;
}

class FilmMaker : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FilmLibraries::Open()); }

    // A one-shot film of `picture` (an SVG of 96 by 64), decoded.
    std::vector<Picture> Film(std::string_view picture, std::string_view shot) {
        Write("shot.svg", picture);
        return Pictures(Make(fmt::format("size: [96, 64]\nshots:\n  - {}\n", shot)));
    }

    void Write(const char* file, std::string_view bytes) { EXPECT_FALSE(Files::Write(m_in.Path() / file, bytes)); }
    // The film of `script`, made.
    Files::Path Make(std::string_view script) {
        Write("test.yaml", script);
        EXPECT_EQ(sandbox::MakeFilms(m_in.Path(), m_out.Path()), 1);
        return m_out.Path() / "test.mp4";
    }

    TemporaryFolder m_in, m_out;
};

TEST_F(FilmMaker, FadesEveryPlaneOfTheWholeFrameTowardsBlackAtTheShotsEnds) {
    // A strong orange, far from black in every plane.
    const std::vector<Picture> film = Film(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"><rect width="96" height="64" fill="#e08020"/></svg>)",
        "{picture: shot.svg, seconds: 2}");
    ASSERT_EQ(film.size(), 60u);
    const Picture& full = film[30];
    // Black in the encoder's range: 16 for the light, 128 (no colour) for the two colour planes.
    constexpr int kBlack[] = {16, 128, 128};
    for (int plane = 0; plane < 3; ++plane)
        ASSERT_GT(std::abs(full.Mean(plane, 0, full.Columns(plane), 0, full.Rows(plane)) - kBlack[plane]), 30) << plane;

    // Frame f is at f/59 of two seconds; the light rises over the first 0.4 s and falls over the last. Each quarter
    // of the width fades alike, and so do the first and the last row.
    for (const int f : {0, 6, 53, 59}) {
        const double seconds = f / 59.0 * 2, light = std::min(1.0, std::min(seconds, 2 - seconds) / 0.4);
        SCOPED_TRACE(fmt::format("frame {}, light {:.2f}", f, light));
        for (int plane = 0; plane < 3; ++plane) {
            const int columns = full.Columns(plane), rows = full.Rows(plane);
            const struct {
                const char* what;
                int left, right, top, bottom;
            } parts[] = {
                {"first quarter", 0, columns / 4, 0, rows},
                {"second quarter", columns / 4, columns / 2, 0, rows},
                {"third quarter", columns / 2, columns * 3 / 4, 0, rows},
                {"last quarter", columns * 3 / 4, columns, 0, rows},
                {"first row", 0, columns, 0, 1},
                {"last row", 0, columns, rows - 1, rows},
            };
            for (const auto& part : parts) {
                const double unfaded = full.Mean(plane, part.left, part.right, part.top, part.bottom);
                EXPECT_NEAR(film[f].Mean(plane, part.left, part.right, part.top, part.bottom),
                            kBlack[plane] + (unfaded - kBlack[plane]) * light, 3)
                    << "plane " << plane << ", " << part.what;
            }
        }
    }
}

TEST_F(FilmMaker, AZoomShowsTheCentreOfThePictureLargerAndAsSharpAsAtItsOwnSize) {
    // White, with a black band 8 wide about the middle.
    const std::vector<Picture> film = Film(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"><rect width="96" height="64" fill="#fff"/>)"
        R"(<rect x="44" width="8" height="64" fill="#000"/></svg>)",
        "{picture: shot.svg, seconds: 3, zoom: [1, 4]}");
    ASSERT_EQ(film.size(), 90u);
    // The band's width along the middle row, and how many pixels lie half way between white and black at its edges.
    const auto measure = [](const Picture& picture) {
        int dark = 0, between = 0;
        for (int x = 0; x < picture.width; ++x) {
            const int light = picture.At(0, x, picture.height / 2);
            dark += light < 126;
            between += light > 50 && light < 200;
        }
        return std::pair{dark, between};
    };
    // Unfaded frames, at the zoom of their time: the band grows from 8 to 8 times the zoom, and its edges stay sharp.
    for (const int f : {15, 45, 77}) {
        const double zoom = 1 + 3 * (f / 89.0);
        const auto [dark, between] = measure(film[f]);
        SCOPED_TRACE(fmt::format("frame {}, zoom {:.2f}", f, zoom));
        EXPECT_NEAR(dark, 8 * zoom, 2);
        EXPECT_LE(between, 2);  // at most the one pixel that each edge crosses
        // The band stays in the middle: the zoom is about the picture's centre.
        EXPECT_LT(film[f].At(0, 48, 32), 60);
        EXPECT_GT(film[f].At(0, 2, 32), 200);
        EXPECT_GT(film[f].At(0, 93, 32), 200);
    }
}

TEST_F(FilmMaker, ItsMusicPlaysAsLongAsThePicturesWithSilenceOnceItsNotesHaveEnded) {
    Write("shot.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"><rect width="96" height="64"/></svg>)");
    // One blip of a quarter second and its 0.03 s release, under 1.6 s of pictures: 51,200 samples at 32 kHz, which
    // is exactly 50 of the sound encoder's frames of 1,024.
    Write("tune.notes", "tempo: 240\nroom: 0\ntracks:\n  - {voice: Blip, notes: A4}\n");
    const std::vector<float> sound =
        Sound(Make("size: [96, 64]\nmusic: tune.notes\nshots:\n  - {picture: shot.svg, seconds: 1.6}\n"));
    EXPECT_NEAR(static_cast<double>(sound.size()), 51'200, 1'024);
    const auto loudest = [&](double from, double to) {
        float peak = 0;
        for (size_t i = static_cast<size_t>(from * 32'000); i < std::min(sound.size(), size_t(to * 32'000)); ++i)
            peak = std::max(peak, std::abs(sound[i]));
        return peak;
    };
    EXPECT_GT(loudest(0, 0.25), 0.3f);
    EXPECT_LT(loudest(0.5, 1.6), 0.01f);

    Write("test.yaml", "music: gone.notes\nshots:\n  - {picture: shot.svg}\n");
    EXPECT_THAT([&] { sandbox::MakeFilms(m_in.Path(), m_out.Path()); },
                testing::ThrowsMessage<ContentError>(testing::HasSubstr("test.yaml: gone.notes cannot be read")));
}

// The folder is packed again in place: a film whose script has gone goes with it, and what is not a film stays.
TEST_F(FilmMaker, AFilmWhoseScriptHasGoneIsRemovedAndNothingElse) {
    Write("shot.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"><rect width="96" height="64"/></svg>)");
    const char* script = "size: [16, 16]\nshots:\n  - {picture: shot.svg, seconds: 0.1}\n";
    Make(script);
    ASSERT_FALSE(Files::Write(m_out.Path() / "assetHeader.dat", "not a film"));
    ASSERT_FALSE(Files::Write(m_out.Path() / "Common/inner.mp4", "not ours either"));
    Files::Remove(m_in.Path() / "test.yaml");
    Write("kept.yaml", script);

    EXPECT_EQ(sandbox::MakeFilms(m_in.Path(), m_out.Path()), 1);
    EXPECT_FALSE(Files::IsFile(m_out.Path() / "test.mp4"));
    EXPECT_TRUE(Files::IsFile(m_out.Path() / "kept.mp4"));
    EXPECT_TRUE(Files::IsFile(m_out.Path() / "assetHeader.dat"));
    EXPECT_TRUE(Files::IsFile(m_out.Path() / "Common/inner.mp4"));
}

TEST_F(FilmMaker, IsMadeFromSixteenPixelsUpToFullHeightAndWidthAndRefusedBeyond) {
    Write("shot.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"><rect width="96" height="64"/></svg>)");
    const struct {
        int width, height;
        bool made;
    } cases[] = {{16, 16, true},  {1920, 1080, true},  {14, 16, false},
                 {16, 14, false}, {1922, 1080, false}, {1920, 1082, false}};
    for (const auto& [width, height, made] : cases) {
        SCOPED_TRACE(fmt::format("{} by {}", width, height));
        Write("test.yaml",
              fmt::format("size: [{}, {}]\nshots:\n  - {{picture: shot.svg, seconds: 0.1}}\n", width, height));
        if (!made) {
            EXPECT_THAT([&] { sandbox::MakeFilms(m_in.Path(), m_out.Path()); },
                        testing::ThrowsMessage<ContentError>(testing::HasSubstr("a film is 16 to 1920 wide")));
            continue;
        }
        sandbox::MakeFilms(m_in.Path(), m_out.Path());
        const std::vector<Picture> film = Pictures(m_out.Path() / "test.mp4");
        ASSERT_EQ(film.size(), 3u);
        EXPECT_EQ(film[0].width, width);
        EXPECT_EQ(film[0].height, height);
    }
}

// A shot shorter than a frame is given one, and the film is made with the shots after it.
TEST_F(FilmMaker, AShotShorterThanAFrameIsMadeWithTheShotsAfterIt) {
    Write("shot.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64"><rect width="96" height="64"/></svg>)");
    const std::vector<Picture> film = Pictures(Make(
        "size: [96, 64]\nshots:\n  - {picture: shot.svg, seconds: 0.01}\n  - {picture: shot.svg, seconds: 0.1}\n"));
    EXPECT_GE(film.size(), 3u);
}

}  // namespace
