// Everything that ships or is served loads: templates, scenes, clips, pictures and sounds.
#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/unicode.h"
#include "engine/base/yaml.h"
#include "engine/render/atlas.h"
#include "engine/render/font.h"
#include "engine/scene/resources.h"
#include "engine/scene/text_asset.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/audiofx/game_chara_ba_voice_set.h"
#include "game/audiofx/voice_ids.h"
#include "game/field/population/spawner_data.h"
#include "game/scripts/cinema/master_cinema.h"
#include "game/scripts/scenario/adv_script_info.h"
#include "support/engine_fixture.h"

namespace {

// Records, which only their readers' types can judge. The packer and those readers' tests do.
bool IsRecord(std::string_view path) {
    // Compared with the start of a path that has lost its extension: "Master/" takes a whole
    // folder, "Sound/SoundList" whatever begins with it.
    constexpr std::string_view kRecords[] = {"Master/", "TutorialServerData/", "Sound/SoundList", "System/LocalTips",
                                             "packing"};
    // The tutorials' step lists and canned battles; their templates lie in _Prefab.
    if (path.starts_with("Tutorial/") && !path.starts_with("Tutorial/_Prefab/")) return true;
    return std::ranges::any_of(kRecords, [&](std::string_view start) { return path.starts_with(start); });
}

// The game speaks Japanese: a word in Latin capitals on a label is one that the game writes so, or a unit.
void CheckWords(const Label& label) {
    // Markup, and the placeholders that the code fills in.
    static const std::regex kMarkup(R"(\[[^\]]*\]|__[A-Z0-9_]+__)");
    // Runs of two or more capitals; a single letter passes.
    static const std::regex kWord("[A-Z]{2,}");
    static const std::set<std::string> kKept{"OK", "LOG", "ALL", "LEADER", "ON",  "OFF", "CLEAR", "GIVEUP", "COMPLETE",
                                             "ID", "PT",  "HP",  "SP",     "BGM", "SE",  "KB",    "MB",     "GB"};
    // "[ff0000]HP[-] __NAME__" becomes "HP ", which passes; unstripped, NAME would be reported.
    // The result needs a variable of its own, because the iterators below point into it.
    const std::string text = std::regex_replace(std::string(label.text), kMarkup, "");
    for (auto word = std::sregex_iterator(text.begin(), text.end(), kWord); word != std::sregex_iterator(); ++word)
        EXPECT_TRUE(kKept.contains(word->str())) << label.Object()->Path() << " says " << word->str();
}

// Sprites and glyphs are looked up only when they are drawn.
void CheckLooks(Handle<SceneObject> root) {
    for (const Handle<Sprite>& sprite : root->GetAllInChildren<Sprite>(Inactive::Include)) {
        // An empty name shows nothing and passes. Any other must be in the sprite's own atlas or
        // in the kit's.
        EXPECT_TRUE(sprite->sprite.empty() || Atlas::Get(sprite->atlas).Has(sprite->sprite) ||
                    Atlas::Get(Sprite::kKitAtlas).Has(sprite->sprite))
            << sprite->Object()->Path() << " shows the unknown sprite " << sprite->sprite;
    }
    for (const Handle<Label>& label : root->GetAllInChildren<Label>(Inactive::Include)) {
        // The glyph itself is dropped: a failure shows only through what the call reports, which
        // CheckFile looks for. Control characters such as line breaks are skipped.
        for (const char32_t character : Unicode::Decode(label->text))
            if (character >= U' ') Font::GetGlyph(character, {});
        CheckWords(*label);
    }
}

void CheckDocument(ContentSource& source, const std::string& path) {
    // The keys of the document tell its kind. They are tried in order, the first match decides and
    // returns, and whatever is left must load as a template. A new kind needs its branch before
    // that.
    const Yaml& document = *source.Document(path);
    if (document.Find("tracks") || document.Find("events")) {
        EXPECT_TRUE(source.Load<Clip>(path));
        return;
    }
    // Battle cinemas and scenarios are scripts; their own tests read every line.
    if (document.Find("script")) {
        // Both kinds have a "script" key, so the folder decides which type reads it.
        if (path.starts_with("Direction/") || path.starts_with("Cinema/"))
            EXPECT_TRUE(source.Load<MasterCinema>(path));
        else
            EXPECT_TRUE(source.Load<ADV::ScriptInfo>(path));
        return;
    }
    if (document.Find("states")) {
        EXPECT_TRUE(source.Load<AnimatorController>(path));
        return;
    }
    // A voice set speaks every line of its kind, each with a clip or more.
    if (document.Find("voiceList")) {
        const Ref<Game_Chara_BA_VoiceSet> voices = source.Load<Game_Chara_BA_VoiceSet>(path);
        ASSERT_TRUE(voices);
        // The expected count is the last named id plus one: an id of 20 would ask for 21 lines. An
        // id added behind it has to be named here instead, or sets that speak the new line fail
        // the count.
        const int lines = path.ends_with("_SysVoice") ? static_cast<int>(ESystemVoiceID::eGET_RARE) + 1
                                                      : static_cast<int>(EBattleVoiceID::eBATTLESPECIALSKILL) + 1;
        ASSERT_EQ(voices->voiceList.Count(), lines);
        for (const RandomVoice& line : voices->voiceList) {
            EXPECT_FALSE(line.randomVoiceList.empty());
            for (const Ref<AudioClip>& clip : line.randomVoiceList) EXPECT_TRUE(clip && clip->Length() > 0);
        }
        return;
    }
    const Handle<SceneObject> root = source.LoadTemplate(path);
    // The faults logged while loading go into the message. The assertion leaves this function, so
    // CheckLooks never gets a null root.
    ASSERT_TRUE(root) << testing::PrintToString(Log::TakeFaults()) << "\nIf it is no template, add it to IsRecord.";
    CheckLooks(root);
}

void CheckPicture(ContentSource& source, const std::string& path) {
    constexpr float kThumbnailScale = 0.1f;
    const Ref<Texture> texture = source.Load<Texture>(path);
    ASSERT_TRUE(texture);
    // Loading alone does not prove that a picture can be drawn, so it is rasterized too, at a
    // tenth of its scale.
    EXPECT_FALSE(texture->Rasterize(kThumbnailScale).IsEmpty());
}

void CheckSound(ContentSource& source, const std::string& path) {
    const Ref<AudioClip> clip = source.Load<AudioClip>(path);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Length(), 0);
}

// Spawn lists report every line they cannot read.
void CheckText(ContentSource& source, const std::string& path) {
    const Ref<TextAsset> text = source.Load<TextAsset>(path);
    ASSERT_TRUE(text);
    // Other texts only have to load. A spawn list must also yield at least one entry.
    if (path.find("/SpawnList_") != std::string::npos) EXPECT_GT(SpawnerData::Parse(text->text, path).Count(), 0);
}

// The path is taken by value because replace_extension changes it; the extension has to be read
// first.
void CheckFile(ContentSource& source, Files::Path file) {
    SCOPED_TRACE(file.string());
    const std::string extension = file.extension();
    const std::string path = file.replace_extension();
    // Only one capture can run at a time, so each one must reach GetCapturedStderr below. A failed
    // assertion in a helper returns from that helper alone and does not skip it; an early return
    // here would.
    testing::internal::CaptureStderr();
    Log::Guard(path, [&] {
        if (extension == ".svg" || extension == ".png")
            CheckPicture(source, path);
        else if (std::ranges::count(AudioClip::kExtensions, extension))
            CheckSound(source, path);
        else if (std::ranges::count(TextAsset::kExtensions, extension))
            CheckText(source, path);
        else if (extension != ".yaml")
            ADD_FAILURE() << "nothing loads this kind of file";
        else if (!IsRecord(path))
            CheckDocument(source, path);
    });
    // Loaders may report a problem and still return an object, so the log is checked as well as
    // the result.
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::Not(testing::HasSubstr("[problem]")));
}

using ContentTest = EngineTest;

TEST_F(ContentTest, EverythingBuiltInLoads) {
    ContentSource& source = Resources::BuiltIn();
    // Without this, a source that lists no files would pass with nothing checked.
    ASSERT_FALSE(source.Files().empty());
    for (const std::string& file : source.Files()) CheckFile(source, file);
}

TEST_F(ContentTest, EverythingInABundleLoads) {
    constexpr std::string_view kBundleFolder = ".bundle/";
    const Files::Path folder = Files::ContentFolder() / "bundles";
    const List<std::string> files = FolderSource(folder).Files();
    ASSERT_FALSE(files.empty());

    // A bundle sees only its own files and the built-in ones.
    std::map<std::string, FolderSource> bundleFolders;
    for (const std::string& file : files) {
        if (const size_t at = file.find(kBundleFolder); at != file.npos) {
            // "chara/a.bundle/x/y.yaml" splits into the bundle "chara/a.bundle/" and the path
            // "x/y.yaml" inside it.
            const std::string bundle = file.substr(0, at + kBundleFolder.size());
            // try_emplace makes the source at a bundle's first file and finds it again for the
            // others.
            CheckFile(bundleFolders.try_emplace(bundle, folder / bundle).first->second, file.substr(bundle.size()));
        } else {
            // A file outside a bundle gets a source that holds nothing else, so it cannot lean on
            // a neighbour in the folder. An unreadable file makes value() throw and ends the test.
            MemorySource alone({{file, Files::Read(folder / file).value()}});
            CheckFile(alone, file);
        }
    }
}

}  // namespace
