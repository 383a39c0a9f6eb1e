#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/video/video_player.h"
#include "sandbox/packer/film_maker.h"
#include "support/engine_fixture.h"

namespace {

std::function<void(DrawList&)> g_show;
const DrawSource s_film([](DrawList& list) {
    if (g_show) g_show(list);
});

// The sample film, made by the packer into the test's folder, on a player with its callbacks counted.
class VideoPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        sandbox::MakeFilms(Files::ContentFolder() / "films", DataFolder());
        m_film = DataFolder() / "opening.mp4";
        m_player = Spawn("VideoPlayer: {}")->Get<VideoPlayer>();
        m_player->onReady = Unowned([this] { ++m_ready; });
        m_player->onEnd = Unowned([this] { ++m_ended; });
        m_player->onError = Unowned([this](VideoError what, VideoError why) { m_errors.push_back({what, why}); });
    }
    void TearDown() override { g_show = nullptr; }

    void Show() {
        const Ref<Texture> texture = m_player->GetTexture();
        ASSERT_TRUE(texture);
        g_show = [texture](DrawList& list) { list.AddQuad(*texture, {{-568, -320, 1136, 640}}, Color::White()); };
        Spawn("Camera: {orthographic: true, orthographicSize: 320, nearClip: -10, farClip: 10}");
    }

    Files::Path m_film;
    Handle<VideoPlayer> m_player;
    int m_ready = 0, m_ended = 0;
    std::vector<std::pair<VideoError, VideoError>> m_errors;
};

int Difference(const Bitmap& a, const Bitmap& b) {
    int differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return differing;
}

TEST_F(VideoPlayerTest, PlaysAFileIntoATextureWithItsSoundAndEndsOnceAtItsLength) {
    m_player->url = m_film.string();
    m_player->Play();
    EXPECT_EQ(m_ready, 0);
    Step();
    ASSERT_EQ(m_ready, 1);
    ASSERT_TRUE(m_player->IsPrepared());
    EXPECT_NEAR(m_player->Length(), 9, 0.1);
    EXPECT_EQ(m_player->GetTexture()->Size(), Vec2(568, 320));
    ASSERT_TRUE(m_player->Object()->Get<AudioSource>());
    EXPECT_TRUE(m_player->Object()->Get<AudioSource>()->IsPlaying());

    Show();
    const Bitmap first = Screenshot::Take();
    StepSeconds(1);
    const Bitmap later = Screenshot::Take();
    EXPECT_GT(Difference(first, later), static_cast<int>(first.pixels.size() / 4));
    EXPECT_EQ(m_player->DroppedFrames(), 0);

    EXPECT_TRUE(StepUntil([&] { return m_ended > 0; }, 400));
    EXPECT_NEAR(m_player->Time(), 9, 0.1);
    Step(10);
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_FALSE(m_player->Object()->Get<AudioSource>()->IsPlaying());
    EXPECT_TRUE(m_errors.empty());
}

// The game's frames come at the film's own rate, but on a busy machine each a little early or late: one that is late
// after one that was early finds two pictures due, and shows the first of them late rather than never. Frames that come
// too seldom for every picture leave some out, and the film keeps to its clock and ends on time.
TEST_F(VideoPlayerTest, FramesALittleEarlyOrLateLeaveNoPictureOutAndSlowFramesKeepTheFilmOnTime) {
    constexpr float kJitter = 0.004f;
    constexpr float kSlowFrame = 0.05f;
    constexpr int kShotEvery = 10;
    m_player->url = m_film.string();
    m_player->Play();
    Step();
    Show();
    Frame::Step(Frame::kDefaultLength + kJitter / 2);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % kShotEvery == 0) Screenshot::Take();
        Frame::Step(Frame::kDefaultLength + (frame % 2 ? kJitter : -kJitter));
    }
    EXPECT_EQ(m_player->DroppedFrames(), 0);

    for (int frame = 0; m_ended == 0 && frame < 400; ++frame) {
        if (frame % kShotEvery == 0) Screenshot::Take();
        Frame::Step(kSlowFrame);
    }
    EXPECT_EQ(m_ended, 1);
    EXPECT_NEAR(m_player->Time(), 9, kSlowFrame + 0.01);
    // Twenty frames a second show two pictures of every three.
    EXPECT_NEAR(m_player->DroppedFrames(), (9 - 3) * 10, 10);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(VideoPlayerTest, WithoutAScreenItOnlyReadsThroughAndEndsOnTime) {
    m_player->url = m_film.string();
    m_player->Play();
    EXPECT_TRUE(StepUntil([&] { return m_ended > 0; }, 400));
    EXPECT_NEAR(m_player->Time(), 9, 0.1);
    // Watching again from part-way resumes at the next key picture.
    m_player->Play();
    Step();
    StepSeconds(4);
    Show();
    const Bitmap before = Screenshot::Take();
    StepSeconds(1.5f);
    EXPECT_GT(Difference(before, Screenshot::Take()), 1000);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(VideoPlayerTest, AMissingOrDamagedFileEndsInAnErrorAndStopsAndUnloadForgetIt) {
    const Bytes whole = *Files::Read(m_film);
    ASSERT_FALSE(Files::Write(DataFolder() / "noise.mp4", std::string(4096, 'x')));
    ASSERT_FALSE(Files::Write(DataFolder() / "empty.mp4", ""));
    ASSERT_FALSE(Files::Write(DataFolder() / "cut.mp4", whole.substr(0, 2000)));
    struct Case {
        std::string file;
        std::pair<VideoError, VideoError> error;
    };
    for (const Case& test : {Case{"absent.mp4", {VideoError::Open, VideoError::NotFound}},
                             Case{"noise.mp4", {VideoError::Open, VideoError::Malformed}},
                             Case{"empty.mp4", {VideoError::Open, VideoError::Malformed}},
                             Case{"cut.mp4", {VideoError::Open, VideoError::Malformed}}}) {
        SCOPED_TRACE(test.file);
        m_errors.clear();
        m_player->url = (DataFolder() / test.file).string();
        m_player->Play();
        Step(2);
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0], test.error);
        EXPECT_FALSE(m_player->IsPlaying());
        EXPECT_FALSE(m_player->GetTexture());
    }
    EXPECT_EQ(m_ready, 0);

    m_player->url = m_film.string();
    m_player->Play();
    Step();
    m_player->Stop();
    EXPECT_FALSE(m_player->IsPlaying());
    StepSeconds(10);
    EXPECT_EQ(m_ended, 0);
    m_player->Unload();
    EXPECT_FALSE(m_player->IsPrepared());
}

TEST_F(VideoPlayerTest, NoiseAmongThePicturesNeitherHangsNorCrashesAndTheFilmStops) {
    Bytes damaged = *Files::Read(m_film);
    // The index lies at the end; in the middle the pictures are noise.
    for (size_t i = damaged.size() / 4; i < damaged.size() / 2; i += 7) damaged[i] = static_cast<char>(i * 31);
    ASSERT_FALSE(Files::Write(DataFolder() / "damaged.mp4", damaged));
    m_player->url = (DataFolder() / "damaged.mp4").string();
    m_player->Play();
    Step();
    Show();
    for (int frame = 0; frame < 400 && m_errors.empty() && m_ended == 0; ++frame) {
        Screenshot::Take();
        Step();
    }
    // The decoder hides what it can and what it cannot is an error: either way the film stops, once.
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(m_ended + static_cast<int>(m_errors.size()), 1);
    for (const auto& [what, why] : m_errors) EXPECT_EQ(what, VideoError::Decode);
}

}  // namespace
