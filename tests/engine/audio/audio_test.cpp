/*
 * Checks audio from note text to sound device: clips are rendered from notes and examined sample
 * by sample, sources are stepped by frames and asked for their position and volume, and the
 * device's output is read back from a file. Most tests need no device, since a source keeps its
 * position by the clock. Those that do choose a driver through the environment before the first
 * Open, inside a child process, and hand back a complaint that is empty on success. Damaged
 * content is expected to throw when decoded directly, but to be logged when loaded through a
 * content source.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/base/yaml.h"
#include "engine/render/atlas.h"
#include "engine/render/texture.h"
#include "engine/scene/content_source.h"
#include "engine/scene/frame.h"
#include "support/engine_fixture.h"

namespace {

// One second of concert pitch.
Ref<AudioClip> Tone() {
    // At tempo 60 a beat lasts one second, and the single A4 fills it with 440 Hz. The positions
    // expected in the tests below rest on this length.
    return AudioClip::Decode({"tone.notes", "{tempo: 60, loop: true, room: 0, tracks: [{voice: Flute, notes: A4}]}"});
}

class AudioTest : public EngineTest {
protected:
    Handle<AudioSource> Source() {
        // The two filters come along so that sources with effects are played too, with or without
        // a device.
        const auto source = Spawn("{AudioSource: {}, ReverbFilter: {}, EchoFilter: {}}")->Get<AudioSource>();
        source->clip = Tone();
        return source;
    }
};

TEST(NoteListTest, RendersThePitchAndSurvivesBeingAWavFile) {
    const Ref<AudioClip> tone = Tone();
    const std::vector<std::int16_t>& values = tone->GetSamples().values;
    int cycles = 0;
    // Counts the upward zero crossings in the second half, away from the note's onset: half a
    // second at 440 Hz gives 220.
    for (size_t i = values.size() / 2; i < values.size(); ++i) cycles += values[i - 1] < 0 && values[i] >= 0;
    EXPECT_NEAR(cycles, 220, 1);

    // The copy has to match sample for sample, so writing a clip out and reading it back loses
    // nothing.
    const Ref<AudioClip> copy = AudioClip::Decode({"tone.wav", tone->EncodeWav()});
    EXPECT_FLOAT_EQ(copy->Length(), 1);
    EXPECT_EQ(copy->GetSamples().values, values);
    EXPECT_THROW(AudioClip::Decode({"tone.wav", "RIFF...."}), std::runtime_error);
}

TEST(NoteListTest, ABadNoteNamesItsLine) {
    for (const char* notes : {"H4", "C", "C4:", "C4:0", "C4:1e9", "C#b4", "|"}) {
        const ContentFile file{"bad.notes", fmt::format("tracks:\n- notes: C4\n- notes: '{}'", notes)};
        EXPECT_THAT([&] { AudioClip::Decode(file); },
                    testing::ThrowsMessage<ContentError>(testing::StartsWith("bad.notes:3:")))
            << notes;
    }
}

// A sung note's vowel shapes its harmonics: on "a" the fourth harmonic of A3 (by the first formant) outweighs the
// tenth (by the second formant of "i"), on "i" the other way round. A letter that is no vowel names its line.
TEST(NoteListTest, AVoiceSingsItsVowels) {
    // Correlates the samples with a cosine and a sine of one frequency, which is a single term of
    // a Fourier transform. The sum is not divided by the length, so results compare only between
    // clips of equal length.
    const auto power = [](const std::vector<std::int16_t>& values, float frequency) {
        // Has to equal the clip's own rate, or another pitch would be measured: with a clip at
        // 16000, asking for 880 would probe 440.
        constexpr float kRate = 32000;
        double re = 0, im = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const double turn = 2 * 3.141592653589793 * frequency * static_cast<double>(i) / kRate;
            re += values[i] * std::cos(turn);
            im += values[i] * std::sin(turn);
        }
        return re * re + im * im;
    };
    const auto sung = [](const char* vowel) {
        return AudioClip::Decode(
                   {"sung.notes", fmt::format("{{tempo: 60, room: 0, tracks: [{{voice: Voice, vowels: {}, "
                                              "notes: A3}}]}}",
                                              vowel)})
            ->GetSamples()
            .values;
    };
    const std::vector<std::int16_t> a = sung("a"), i = sung("i");
    // A3 is 220 Hz, so 880 is its fourth harmonic and 2200 its tenth. Four times the power means
    // twice the amplitude.
    EXPECT_GT(power(a, 880), 4 * power(a, 2200));
    EXPECT_GT(power(i, 2200), 4 * power(i, 880));

    const ContentFile file{"bad.notes", "tracks:\n- notes: C4\n- {voice: Voice, vowels: ax, notes: C4}"};
    EXPECT_THAT([&] { AudioClip::Decode(file); },
                testing::ThrowsMessage<ContentError>(testing::StartsWith("bad.notes:3:")));
}

TEST_F(AudioTest, DamagedOrMissingContentIsReportedOnceAndIsSilentOrAPlaceholder) {
    MemorySource source({{"Sound/broken.wav", "RIFF...."}, {"Pictures/broken.svg", "<svg width="}});
    const auto speaker = Spawn("{AudioSource: {}}")->Get<AudioSource>();
    testing::internal::CaptureStderr();
    // Three rounds ask for the same broken things; a report that was not remembered would show up
    // three times in the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(source.Load<AudioClip>("Sound/broken"));
        const Ref<Texture> picture = source.Load<Texture>("Pictures/broken");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Size(), Texture::Placeholder()->Size());
        EXPECT_EQ(Atlas::Get("kit/sprites").Find("no_such_sprite"), Texture::Placeholder());
        // The load gave nothing, so the source has no clip: Play must leave it silent and not
        // fail.
        speaker->clip = source.Load<AudioClip>("Sound/broken");
        speaker->Play();
        EXPECT_FALSE(speaker->IsPlaying());
        Step();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* name : {"Sound/broken", "Pictures/broken", "no_such_sprite"}) {
        size_t lines = 0;
        // Counts occurrences of the name, not lines, so a message that mentioned it twice would
        // fail as well.
        for (size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << name << " in:\n" << log;
    }
}

TEST_F(AudioTest, PlaysByTheUnscaledClockWithoutADevice) {
    // Game time stands still, yet the source moves on: six frames are 0.2 seconds, doubled by the
    // pitch to 0.4, and from 0.5 that gives 0.9. Two more frames pass the end at 1.
    Time::SetScale(0);
    const auto source = Source();
    source->pitch = 2;
    source->SetPosition(0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Step(6);
    EXPECT_NEAR(source->Position(), 0.9f, 1e-3f);
    Step(2);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    // Played again from the start, 18 frames at double pitch cover 1.2 seconds, which wraps round
    // to 0.2.
    Step(18);
    EXPECT_NEAR(source->Position(), 0.2f, 1e-3f);
    source->Object()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

// The sound library reads its settings, the driver among them, when a process first opens a device, and never again.
// So a test that chooses the driver opens the device in a process of its own, a copy of this one, which ends well
// when `work` gives no complaint.
template <class Work>
void InAProcessOfItsOwn(Work work) {
    // The child leaves through _Exit, which runs no destructors or exit handlers, so the fixture
    // is not torn down there. The complaint still gets out because stderr is not buffered.
    // Environment changes made by `work` end with the child.
    EXPECT_EXIT(
        {
            const std::string complaint = work();
            std::fputs(complaint.c_str(), stderr);
            std::_Exit(complaint.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, WithoutASoundDeviceItPlaysOnSilently) {
    InAProcessOfItsOwn([&]() -> std::string {
        setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
        if (AudioDevice::Open()) return "a device without a driver opened";
        const auto source = Source();
        source->Play();
        Step(15);
        // 15 frames are half a second, so the position must have moved on by the clock although no
        // device opened.
        if (!source->IsPlaying() || std::abs(source->Position() - 0.5f) > 1e-3f)
            return fmt::format("playing {} at {}", source->IsPlaying(), source->Position());
        return "";
    });
}

TEST_F(AudioTest, TheSoundLibrariesKeepTheirComplaintsOffTheErrorStream) {
    InAProcessOfItsOwn([]() -> std::string {
        // Without a sound card the system's library would have a dozen lines to say.
        setenv("ALSOFT_DRIVERS", "alsa", 1);
        // The death test already holds GoogleTest's capture of the error stream.
        std::FILE* caught = std::tmpfile();
        // Swaps the file descriptor and not a C++ stream, because libraries in C write to the
        // descriptor or to stderr. The old one is kept to be put back before the complaint is
        // reported.
        const int saved = dup(STDERR_FILENO);
        dup2(fileno(caught), STDERR_FILENO);
        const bool opened = AudioDevice::Open();
        // Must come before the descriptor is put back, or text still held in the stream would go
        // to the old target and not be counted.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::string said;
        std::rewind(caught);
        for (int c = std::fgetc(caught); c != EOF; c = std::fgetc(caught)) said += static_cast<char>(c);
        std::fclose(caught);
        AudioDevice::Close();
        // Both outcomes are right, depending on the machine: with a sound card nothing may be
        // said, without one a single line from the game itself.
        const bool right = opened ? said.empty()
                                  : said.starts_with("[problem] There is no sound device: the game runs silently") &&
                                        std::ranges::count(said, '\n') == 1;
        return right ? "" : fmt::format("opened {}, and said:\n{}", opened, said);
    });
}

TEST_F(AudioTest, ReachesTheDevice) {
    // Made outside the child, whose _Exit would skip the folder's destructor.
    const TemporaryFolder folder;
    InAProcessOfItsOwn([&]() -> std::string {
        // The sound library can write what it would play to a file.
        const Files::Path settings = folder.Path() / "sound.conf", output = folder.Path() / "heard.wav";
        // Write gives a true result on failure, hence the complaint inside the condition.
        if (Files::Write(settings,
                         fmt::format("[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile={}\n", output.string())))
            return "the settings were not written";
        setenv("ALSOFT_CONF", settings.c_str(), 1);
        if (!AudioDevice::Open()) return "the device did not open";

        const auto source = Source();
        source->loop = true;
        source->Play();
        Step();
        // Skips the first 128 bytes so that the file's header does not count as sound, and checks
        // the size first because substr throws beyond the end. Silence is bytes near zero; more
        // than 1000 louder ones count as heard.
        const auto isHeard = [&] {
            constexpr size_t kHeader = 128;
            const Bytes heard = Files::Read(output).value_or("");
            return heard.size() > kHeader &&
                   std::ranges::count_if(heard.substr(kHeader), [](char c) { return std::abs(c) > 8; }) > 1000;
        };
        // The device's own thread writes the file, as slowly as a loaded machine lets it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // No frames are stepped here: once started, the device has to go on by its own thread. The
        // wait ends as soon as enough is heard, and the minute merely bounds a failure.
        while (!isHeard() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool heard = isHeard();
        AudioDevice::Close();
        return heard ? "" : "nothing was heard";
    });
}

// A game in the background, as with its window hidden, runs on: a sound started then plays on by the clock, and ends,
// yet nobody hears it until the game comes back.
TEST_F(AudioTest, AGameInTheBackgroundPlaysOnUnheard) {
    const TemporaryFolder folder;
    InAProcessOfItsOwn([&]() -> std::string {
        const Files::Path settings = folder.Path() / "sound.conf", output = folder.Path() / "heard.wav";
        if (Files::Write(settings,
                         fmt::format("[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile={}\n", output.string())))
            return "the settings were not written";
        setenv("ALSOFT_CONF", settings.c_str(), 1);
        if (!AudioDevice::Open()) return "the device did not open";
        // Like the check in the test above, but gives the count, since this test needs both
        // exactly none and more than 1000.
        const auto loud = [&] {
            constexpr size_t kHeader = 128;
            const Bytes heard = Files::Read(output).value_or("");
            return heard.size() > kHeader
                       ? std::ranges::count_if(heard.substr(kHeader), [](char c) { return std::abs(c) > 8; })
                       : 0;
        };
        // Runs frames and real time side by side: the frames move the sources' clocks, while the
        // sleep gives the device's thread time to write. Gives up after two seconds.
        const auto listen = [&](const std::function<bool()>& until) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!until() && std::chrono::steady_clock::now() < end) {
                Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };

        // Comes before either sound starts, so both begin in the background.
        Frame::NotifyPause(true);
        const auto once = Source();
        // At tempo 240 the note lasts a quarter of a second and does not loop, so it has to end
        // before the game comes back; the looping music has to outlast it.
        once->clip = AudioClip::Decode({"once.notes", "{tempo: 240, room: 0, tracks: [{voice: Flute, notes: A4}]}"});
        once->Play();
        const auto music = Source();
        music->loop = true;
        music->Play();
        // The condition is never met, so this uses the full two seconds: silence can be judged
        // only after waiting.
        listen([] { return false; });
        const std::string paused = fmt::format("heard {} loud bytes in the background, the short one playing {} at {}",
                                               loud(), once->IsPlaying(), once->Position());
        // Three things must hold: nothing loud was written, the short sound has ended, and the
        // music's position has moved. The text was put together beforehand, while the state was
        // still as found.
        if (loud() > 0 || once->IsPlaying() || music->Position() <= 0) {
            AudioDevice::Close();
            return paused;
        }
        Frame::NotifyPause(false);
        listen([&] { return loud() > 1000; });
        const bool heard = loud() > 1000;
        AudioDevice::Close();
        return heard ? "" : "nothing was heard once the game came back";
    });
}

}  // namespace

namespace {

TEST_F(AudioTest, ASourceAskedToFollowsTheTimeScaleAndMusicStartsAtASample) {
    Time::SetScale(0.5f);
    const auto scaled = Source();
    scaled->followTimeScale = true;
    const auto plain = Source();
    const int rate = plain->clip->GetSamples().rate;
    // A quarter of the rate is a quarter of a second. Six frames add 0.2 to the plain source,
    // giving 0.45, but half of that to the one that follows the time scale, giving 0.1.
    plain->SetTimeSamples(rate / 4);
    EXPECT_NEAR(plain->Position(), 0.25f, 1e-4f);
    scaled->Play();
    plain->Play();
    Step(6);
    EXPECT_NEAR(scaled->Position(), 0.1f, 1e-3f);
    EXPECT_NEAR(plain->Position(), 0.45f, 1e-3f);
    EXPECT_NEAR(plain->TimeSamples(), rate * 0.45f, 2);
}

TEST_F(AudioTest, ASpatialSourceFadesWithItsDistanceFromTheListener) {
    const auto source = Source();
    source->spatial = true;
    source->nearDistance = 2;
    source->farDistance = 6;
    source->volume = 0.8f;
    EXPECT_EQ(source->HeardVolume(), 0.8f);  // nobody listens
    const Handle<SceneObject> listener = Spawn("AudioListener: {}");
    // Full volume up to the near distance, silence from the far one, and a straight line between:
    // 4 is halfway from 2 to 6, so 0.8 becomes 0.4.
    for (const auto& [distance, heard] :
         {std::pair(1.0f, 0.8f), {2.0f, 0.8f}, {4.0f, 0.4f}, {6.0f, 0.0f}, {9.0f, 0.0f}}) {
        listener->SetPosition({0, 0, distance});
        EXPECT_NEAR(source->HeardVolume(), heard, 1e-5f) << distance;
    }
    // The listener is still at 9, where a spatial source is silent, so the full volume shows that
    // distance no longer counts.
    source->spatial = false;
    EXPECT_EQ(source->HeardVolume(), 0.8f);
}

}  // namespace
