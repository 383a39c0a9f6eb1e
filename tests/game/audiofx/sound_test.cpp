/*
 * Drives the sound manager over cached bundles and reads the outcome from its audio sources: the
 * clip, the volume, the pitch and whether a sound object still exists. Music runs through the one
 * source on the manager itself, while sounds and voices are Sound_OneShot objects below it that go
 * away when they end. Bundles installed beforehand load inside the call, and delayed ones let a
 * test act while a load is running. Volumes are products of several factors, and frame counts go
 * by 30 to the second.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "game/assets/master/master_sound_list.h"
#include "game/audiofx/battle_sound_manager.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_music.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/net/schema/party.h"
#include "support/records.h"

namespace {

constexpr const char* kHomeMusic = "Sound/Music/Academy";
// One note at 60 beats a minute lasts one second, or 30 frames at normal pitch; the frame counts
// in the tests rely on it.
constexpr const char* kOneSecond = "{tempo: 60, loop: true, tracks: [{notes: C5}]}";

class SoundTest : public CachedBundleTest {
protected:
    // The base constructor has made the manager by the time this initialiser runs. The order of
    // the two fields matters too, since m_music is taken from m_sound.
    const Handle<Sound_Manager> m_sound = Sound_Manager::GetInst();
    const Handle<AudioSource> m_music = m_sound->Get<AudioSource>();

    std::string MusicHeard() const { return m_music->IsPlaying() ? m_music->clip->name : ""; }
    List<Handle<Sound_OneShot>> Sounds() const { return m_sound->GetAllInChildren<Sound_OneShot>(); }
    static Handle<AudioSource> SourceOf(Handle<Sound_OneShot> sound) { return sound->Get<AudioSource>(); }

    // The yaml must bear the name of the last part of the path. The place of an entry in voiceList
    // stands for the voice id, and its randomVoiceList names the clips to draw from, here a and b.
    static void InstallVoices(const std::string& path, const std::string& voiceList) {
        Install(path, {{Files::Path(path).filename().string() + ".yaml", "voiceList: " + voiceList},
                       {"a.notes", kOneSecond},
                       {"b.notes", kOneSecond}});
    }
};

TEST_F(SoundTest, EveryRowOfTheSoundListHasItsSound) {
    FolderSource bundles(Files::ContentFolder() / "bundles");
    const auto list = Resources::Load<MasterSoundList>("Sound/SoundList");
    for (const Ref<SoundData>& row : list->SE) {
        // A sound can be asked for by name or by number, so both columns of a row must lead to the
        // same enumerator.
        EXPECT_EQ(ParseEnum<eSoundID>(row->sFilePath), static_cast<eSoundID>(row->iID));
        EXPECT_TRUE(m_sound->PlaySound(row->sFilePath)) << row->sFilePath;
    }
    for (const Ref<SoundData>& row : list->BGM) {
        // Music marked as local ships with the built-in resources; the rest is looked up among the
        // bundle folders.
        ContentSource& source = row->bLocal ? Resources::BuiltIn() : bundles;
        EXPECT_TRUE(source.Load<AudioClip>(m_sound->GetMusicAssetName(static_cast<eMusicID>(row->iID))))
            << row->sFilePath;
    }
    // A sound without a row is missing content: the log tells of it even while it is switched off.
    Log::SetEnabled(false);
    testing::internal::CaptureStderr();
    // With || a call runs just when the one before it returned nothing, so a passing check also
    // means that all three were made and both messages below had their chance.
    EXPECT_FALSE(m_sound->PlaySound(eSoundID::None) || m_sound->PlaySound(eSoundID::battle_101) ||
                 m_sound->PlaySound("nothing"));
    const std::string said = testing::internal::GetCapturedStderr();
    Log::SetEnabled(true);
    EXPECT_THAT(said, testing::HasSubstr("[problem] 存在しないSE : battle_101"));
    EXPECT_THAT(said, testing::HasSubstr("[problem] 存在しないSE : nothing"));
}

TEST_F(SoundTest, MusicFadesOverAndComesBackWhereItWasLeft) {
    InstallSample(kHomeMusic, ".notes");
    Sound_Manager::SetBGMVolume(0.5f);
    m_sound->PlayMusic(eMusicID::Title);
    Step(31);
    // Asking for the music that already plays does not restart it: the time of 2 seconds at the
    // end matches the 61 frames stepped before the change, and the 9 given here has no effect.
    m_sound->PlayMusic(eMusicID::Title, true, 9);
    Step(30);
    // The set volume of 0.5 times the default music volume of 0.2.
    EXPECT_FLOAT_EQ(m_music->volume, 0.1f);

    m_sound->PlayMusic(eMusicID::Academy);
    // Four frames into the change the old music is still heard at half its volume. Six frames
    // later the new one has taken over and is only beginning to rise, so the two follow each other
    // on the one source.
    Step(4);
    EXPECT_EQ(MusicHeard(), "Title");
    EXPECT_NEAR(m_music->volume, 0.05f, 1e-3f);
    Step(6);
    EXPECT_EQ(MusicHeard(), "Academy");
    EXPECT_LT(m_music->volume, 0.02f);

    m_sound->PlayPrevMusic();
    ASSERT_TRUE(StepUntil([&] { return MusicHeard() == "Title"; }));
    EXPECT_NEAR(m_sound->GetNowMusicTime(), 2, 0.01f);
}

// The title is called out by one of the characters that the sound list names, and by nobody where it names none.
TEST_F(SoundTest, TheTitleIsCalledOutByOneOfItsCallers) {
    const Ref<MasterSoundList> list = Resources::Load<MasterSoundList>("Sound/SoundList");
    ASSERT_TRUE(list->VOICE->viTitleCallList.empty());
    // The list stays loaded for the whole process: it gets back its callers for the tests after this one.
    struct Kept {
        Ref<MasterSoundList> list;
        List<int> callers;
        // Runs on every way out of the test, also on the early return of a failed ASSERT below, so
        // the changed list cannot leak into other tests.
        ~Kept() { list->VOICE->viTitleCallList = callers; }
    } const kept{list, list->VOICE->viTitleCallList};
    m_sound->PlayTitleCallVoice();
    Step(5);
    EXPECT_TRUE(Sounds().empty());
    // Character 9 is written with four digits in both the folder and the file name.
    Install("Sound/Vo/ch0009/ch0009_001", {{"ch0009_001.notes", kOneSecond}});
    list->VOICE->viTitleCallList = {9};
    m_sound->PlayTitleCallVoice();
    ASSERT_TRUE(StepUntil([&] { return !Sounds().empty(); }, 30));
    EXPECT_EQ(SourceOf(Sounds()[0])->clip->name, "ch0009_001");
}

// A music comes in silent and reaches its full volume half a second later; of two requests made at once only the
// later one plays.
// A scene sets the music's volume for itself without saving it: silenced, the music stays silent under the player's
// saved volume, and the saved volume is what the scene gives back.
TEST_F(SoundTest, MusicASceneSilencesStaysSilentUnderTheSavedVolume) {
    InstallSample(kHomeMusic, ".notes");
    Sound_Manager::SetBGMVolume(0.5f);
    m_sound->PlayMusic(eMusicID::Academy);
    ASSERT_TRUE(StepUntil([&] { return MusicHeard() == "Academy"; }));
    // Lets the fade-in of half a second finish; otherwise the volume taken as full would be one
    // from the middle of the fade.
    StepSeconds(1);
    const float full = m_music->volume;
    ASSERT_GT(full, 0);
    // Silence is entered twice, once from full volume and once from a quarter, which with a saved
    // 0.5 is half of full.
    for (const float local : {0.0f, 0.25f, 0.0f}) {
        Sound_Manager::SetBGMVolumeLocal(local);
        Step(3);
        EXPECT_EQ(Sound_Manager::BGMVolume(), local);
        EXPECT_FLOAT_EQ(m_music->volume, full * local / 0.5f) << local;
    }
    // The local calls have changed what BGMVolume returns but not the stored preference, so the
    // preference can restore the volume.
    EXPECT_EQ(Preferences::GetFloat(Sound_Manager::BGM_VOLUME_KEY, 1), 0.5f);
    Sound_Manager::SetBGMVolumeLocal(Preferences::GetFloat(Sound_Manager::BGM_VOLUME_KEY, 1));
    Step(3);
    EXPECT_FLOAT_EQ(m_music->volume, full);
}

TEST_F(SoundTest, MusicFadesInForHalfASecondAndTheLaterOfTwoRequestsPlays) {
    const Handle<Sound_Music> music = m_sound->Get<Sound_Music>();
    Sound_Manager::SetBGMVolume(1);
    Step();  // the player makes itself ready
    const Ref<AudioClip> first = AudioClip::Decode({"first.notes", kOneSecond});
    const Ref<AudioClip> second = AudioClip::Decode({"second.notes", kOneSecond});
    music->PlayStart(first, true, 0);
    music->PlayStart(second, true, 0);
    Step();
    EXPECT_TRUE(m_music->IsPlaying());
    EXPECT_EQ(m_music->clip, second);
    StepSeconds(0.25f);
    // The volume rises by about 0.013 a frame (0.2 over 15 frames), so the tolerance of 0.015
    // allows for one frame of difference.
    EXPECT_NEAR(m_music->volume, 0.1f, 0.015f) << "half of the default music volume of 0.2";
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(m_music->volume, 0.2f);
}

TEST_F(SoundTest, AskingAgainKeepsADownloadAndStoppingCancelsIt) {
    Delay(kHomeMusic);
    m_sound->PlayMusic(eMusicID::Academy);
    Step(2);
    // A second request for music still on its way must leave the running load alone, so that the
    // music is heard soon after the file becomes readable.
    m_sound->PlayMusic(eMusicID::Academy);
    InstallSample(kHomeMusic, ".notes");
    Step(5);
    EXPECT_EQ(MusicHeard(), "Academy");

    Delay("Sound/Music/Academy_Night");
    m_sound->PlayMusic(eMusicID::Academy_Night);
    Step(2);
    // The stop has to reach the load as well as the music being heard: the bundle becomes readable
    // afterwards, and 30 frames later there must still be silence.
    m_sound->StopMusic();
    InstallSample("Sound/Music/Academy_Night", ".notes");
    Step(30);
    EXPECT_EQ(MusicHeard(), "");
}

TEST_F(SoundTest, TheLastMusicRequestAlwaysWins) {
    m_sound->PlayMusic(eMusicID::Title);
    m_sound->StopMusic();
    Step(30);
    EXPECT_EQ(MusicHeard(), "");

    m_sound->PlayMusic(eMusicID::Title);
    // No bundle was installed for this music, so it cannot play. It still replaces the request for
    // the title, and the result is silence.
    m_sound->PlayMusic(eMusicID::Dragon_Battle);
    Step(30);
    EXPECT_EQ(MusicHeard(), "");

    m_sound->PlayMusic(eMusicID::Title);
    Step(30);
    m_sound->StopMusic(false);
    // The reverse order of the first case: a start right after a stop wins, and the title is heard
    // within three frames.
    m_sound->PlayMusic(eMusicID::Title);
    Step(3);
    EXPECT_EQ(MusicHeard(), "Title");
}

TEST_F(SoundTest, ASoundWaitsInRealTimeAndOutlivesItselfOnlyWithReverb) {
    const auto clip = AudioClip::Decode({"a.notes", kOneSecond});
    System_TimeManager::SetTimeScale(2);
    const auto plain = m_sound->PlaySound_AudioClip(clip, 0.49f, nullptr, 1, true)->Object();
    // Reverb applies to sounds started from now on; the one already made keeps its filter off.
    m_sound->SetReverb(true);
    const auto echoing = m_sound->PlaySound_AudioClip(clip)->Object();
    const auto loop = m_sound->PlayLoopSound_AudioClip(clip);
    EXPECT_FALSE(plain->Get<ReverbFilter>()->IsEnabled());
    EXPECT_TRUE(echoing->Get<EchoFilter>()->IsEnabled());

    // The wait of 0.49 seconds ends between frames 14 and 15 in real time. Counted in scaled time
    // at double speed, it would be over after 8 frames.
    Step(14);
    EXPECT_FALSE(plain->Get<AudioSource>()->IsPlaying());
    Step();
    EXPECT_EQ(plain->Get<AudioSource>()->pitch, 2);
    // At pitch 2 the plain sound needs 15 frames and is gone by frame 55. The echoing one started
    // at frame 0 and has outlived its clip by then, but is gone ten frames later.
    Step(40);
    EXPECT_TRUE(!plain && echoing);
    Step(10);
    EXPECT_TRUE(!echoing && SourceOf(loop)->IsPlaying());
    m_sound->StopSoundAll();
    Step();
    EXPECT_FALSE(loop);
}

// A sound plays where it is asked for, turned as that place is, or at the manager without a place; it hangs under the
// manager either way.
TEST_F(SoundTest, ASoundStandsWhereItWasAskedFor) {
    const auto clip = AudioClip::Decode({"a.notes", kOneSecond});
    m_sound->Object()->SetPosition({-1, 0, 2});
    const auto place = SceneObject::Create("Place");
    place->SetPosition({3, 1, 4});
    place->SetEuler({0, 90, 0});
    const Handle<SceneObject> placed[] = {m_sound->PlaySound_AudioClip(clip, 0, place)->Object(),
                                          m_sound->PlayLoopSound_AudioClip(clip, 0, place)->Object()};
    for (const Handle<SceneObject>& sound : placed) {
        EXPECT_EQ(sound->Position(), Vec3(3, 1, 4));
        EXPECT_NEAR(sound->Euler().y, 90, 1e-3f);
        EXPECT_EQ(sound->Parent(), m_sound->Object());
    }
    // This goes through the same call as the first sound above, so the missing place alone puts it
    // at the manager.
    EXPECT_EQ(m_sound->PlaySound_AudioClip(clip)->Object()->Position(), Vec3(-1, 0, 2));
}

TEST_F(SoundTest, VolumeFallsWithTheDistance) {
    struct Case {
        float x, near, far;
        List<LocalLine> lines;
        float share;
    };
    // Between near and far the share falls evenly: at 5 it is (6 - 5) / (6 - 2) = 0.25. Equal
    // distances give 0 beyond them, with no division by zero showing. With lines, the nearest
    // point on any of them counts: from 9 to the end at 5 is 4, so (6 - 4) / 4 = 0.5.
    const Case cases[] = {
        {1, 2, 6, {}, 1},    {5, 2, 6, {}, 0.25f},
        {9, 2, 6, {}, 0},    {2, 2, 2.005f, {}, 1},
        {2.1f, 2, 2, {}, 0}, {9, 2, 6, {{{-9, 0, 0}, {-8, 0, 0}}, {{0, 0, 0}, {5, 0, 0}}}, 0.5f},
    };
    Sound_Manager::SetSEVolume(0.5f);
    Sound_OneShot::s_fEnvSeScale = 0.7f;
    const auto speaker = SceneObject::Create("Speaker"), listener = SceneObject::Create("Listener");
    const auto loop = m_sound->PlayLoopSound(eSoundID::system_004);
    loop->SetEnvSe(true);
    Step();
    for (const Case& test : cases) {
        listener->SetPosition({test.x, 0, 0});
        loop->SetDistanceVolume(speaker, listener, test.near, test.far, test.lines);
        // The call leaves the source silent, and the distance takes effect with the next frame.
        EXPECT_EQ(SourceOf(loop)->volume, 0);
        Step();
        // 0.35 is the sound volume of 0.5 times the scale of 0.7 for surroundings; a share of 0.25
        // makes it 0.0875.
        EXPECT_FLOAT_EQ(SourceOf(loop)->volume, 0.35f * test.share) << test.x;
    }
    DestroyImmediate(listener);
    // Without a listener there is no distance to measure, and the sound returns to its full volume
    // instead of staying at the last share.
    m_sound->UpdateVolume();
    EXPECT_FLOAT_EQ(SourceOf(loop)->volume, 0.35f);
    loop->SetEnvSe(false);
    m_sound->UpdateVolume();
    EXPECT_FLOAT_EQ(SourceOf(loop)->volume, 0.5f) << "only the sounds of the surroundings are scaled";
}

TEST_F(SoundTest, AVoiceSetIsLoadingExactlyWhileALoadRuns) {
    InstallVoices("Sound/Vo/System/ch0007_SysVoice", "[{randomVoiceList: [a, b]}, {}]");
    // Character 99 has no bundle. Its failed load must end too, or the set would count as loading
    // for ever.
    m_sound->LoadSystemVoice(List<int>{7, 99});
    EXPECT_FALSE(m_sound->IsLoadingSystemVoice());
    EXPECT_TRUE(m_sound->IsLoadedSystemVoice(7) && !m_sound->IsLoadedSystemVoice(99));

    Delay(Sound_Manager::SystemVoiceAssetPath(8));
    m_sound->LoadSystemVoice(8);
    Step(2);
    // Set 7 is loaded already, and asking for it again must not end the loading state that set 8
    // still holds.
    m_sound->LoadSystemVoice(7);
    EXPECT_TRUE(m_sound->IsLoadingSystemVoice());
    // An empty voice list still makes a loaded set.
    InstallVoices(Sound_Manager::SystemVoiceAssetPath(8), "[]");
    ASSERT_TRUE(StepUntil([&] { return !m_sound->IsLoadingSystemVoice(); }));
    EXPECT_TRUE(m_sound->IsLoadedSystemVoice(8));

    std::set<std::string> heard;
    // The clip is drawn at random from a and b. If both are equally likely, 40 draws practically
    // never miss one of them.
    for (int i = 0; i < 40; ++i) heard.insert(SourceOf(m_sound->PlayVoice(7, ESystemVoiceID::eLEVELUP))->clip->name);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(m_sound->PlayVoice(7, ESystemVoiceID::eLIMITBREAK) ||
                 m_sound->PlayVoice(7, ESystemVoiceID::eGET_RARE));

    // Releasing one set drops its voices and its bundle and leaves the other set loaded.
    m_sound->ReleaseSystemVoice(7);
    EXPECT_FALSE(m_sound->IsExistVoice(7, ESystemVoiceID::eLEVELUP) ||
                 AssetBundleManager::IsLoad(Sound_Manager::SystemVoiceAssetPath(7)));
    EXPECT_TRUE(m_sound->IsLoadedSystemVoice(8));
}

TEST_F(SoundTest, ADamageCryNeverCutsABattleVoiceButOthersDo) {
    // Entries for the damage cries are filled, so their silence below comes from the rule and not
    // from a missing voice.
    InstallVoices("Sound/Vo/Battle/ch0007_BattleVoice",
                  "[{randomVoiceList: a}, {}, {}, {randomVoiceList: b}, {randomVoiceList: b}]");
    m_sound->LoadBattleVoice({7});
    const auto battle = Spawn("Battle_Sound_Manager: {}")->Get<Battle_Sound_Manager>();
    battle->PlayVoice(7, EBattleVoiceID::eBATTLENORMALATTACK);
    const auto first = Sounds().front();
    // Both cries are asked for while the attack voice still sounds, and the count of 1 shows that
    // neither was added.
    battle->PlayVoice(7, EBattleVoiceID::eBATTLENORMALDAMAGE);
    battle->PlayVoice(7, EBattleVoiceID::eBATTLEBIGDMAGE);
    EXPECT_EQ(Sounds().Count(), 1);
    battle->PlayVoice(7, EBattleVoiceID::eBATTLENORMALATTACK);
    // The replaced voice may take a moment to go, so the count is taken two frames later.
    Step(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(Sounds().Count(), 1);
}

// An enemy's set lies under its kind in three digits; the avatar speaks with the set of its own character.
TEST_F(SoundTest, EnemyAndAvatarVoicesComeFromTheirOwnSets) {
    InstallVoices("Sound/Vo/Battle/enemy_012_BattleVoice", "[{randomVoiceList: a}]");
    m_sound->LoadBattleVoice(List<int>::Empty(), {12});
    ASSERT_TRUE(StepUntil([&] { return !m_sound->IsLoadingVoice(); }));
    EXPECT_TRUE(m_sound->PlayVoice(static_cast<eEnemyKind>(12), EBattleVoiceID::eBATTLENORMALATTACK));

    InstallVoices("Sound/Vo/System/ch0008_SysVoice", "[{randomVoiceList: a}]");
    Spawn("GameStateManager: {}");
    // The party's member 1 has 8 as its GEN, which is why a question about character 1 is answered
    // from the set of character 8.
    GameStateManager::Instance()->sParty = Record<PartyInfo>("{MMB: [{DF: 1, GEN: 8}]}");
    m_sound->LoadSystemVoice(8);
    ASSERT_TRUE(StepUntil([&] { return !m_sound->IsLoadingSystemVoice(); }));
    EXPECT_TRUE(m_sound->IsExistVoice(1, ESystemVoiceID::eLEVELUP));
    EXPECT_TRUE(m_sound->PlayVoice(1, ESystemVoiceID::eLEVELUP));

    // Character 1 is the avatar's voice, and one who has no voice of the kind is answered by the avatar's.
    for (const int chara : {1, 5}) {
        const Handle<Sound_OneShot> voice = m_sound->PlayWhoVoice(chara, ESystemVoiceID::eLEVELUP);
        ASSERT_TRUE(voice) << chara;
        // The set holds a single clip for this voice, so the random draw cannot make the two names
        // differ.
        EXPECT_EQ(SourceOf(voice)->clip->name, SourceOf(m_sound->PlayVoice(8, ESystemVoiceID::eLEVELUP))->clip->name);
    }
}

TEST_F(SoundTest, AScenarioVoiceReplacesTheLastAndReleasesItsBundle) {
    Install("Sound/Vo/one", {{"one.notes", kOneSecond}});
    Install("Sound/Vo/two", {{"two.notes", kOneSecond}});
    m_sound->PlayVoice("Sound/Vo/one");
    // The voice counts as playing from the request on, before any frame has passed.
    EXPECT_TRUE(m_sound->IsPlayADVVoice());
    Step(10);
    m_sound->PlayVoice("Sound/Vo/two");
    Step(10);
    ASSERT_EQ(Sounds().Count(), 1);
    EXPECT_EQ(SourceOf(Sounds()[0])->clip->name, "two");
    // Ten frames have gone since the second request, so these 30 carry the one second clip past
    // its end. Both bundles must be free by then, also that of the voice that was cut off.
    Step(30);
    EXPECT_FALSE(m_sound->IsPlayADVVoice() || AssetBundleManager::IsLoad("Sound/Vo/one") ||
                 AssetBundleManager::IsLoad("Sound/Vo/two"));

    // A path that leads to no bundle must not leave the playing state set, or whoever waits for
    // the voice to end would wait for ever.
    m_sound->PlayVoice("Sound/Vo/unknown");
    EXPECT_TRUE(StepUntil([&] { return !m_sound->IsPlayADVVoice(); }, 10));

    Install("Sound/Vo/ch0007/ch0007_002", {{"ch0007_002.notes", kOneSecond}});
    m_sound->PlayVoice(7, EOtherVoice::eCATCHCOPY);
    // The bundle loads inside the call, so the sound exists without a step. The voice kind picks
    // the number at the end of the path, here 002.
    EXPECT_EQ(Sounds().Count(), 1);
}

}  // namespace
