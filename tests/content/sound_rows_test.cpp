// Every sound effect that the game's code, templates, clips, scenarios and tables name has a row in the sound list
// and a file behind it: an id without one plays nothing, and only the log says so.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <regex>

#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_sound_list.h"
#include "game/audiofx/sound_ids.h"
#include "game/field/environment/game_ma_env_sound.h"
#include "game/shop/gacha/gacha_dir_util.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// The sounds asked for, each with the first place that asks.
using Wanted = std::map<int, std::string>;

void Want(Wanted& wanted, eSoundID id, const std::string& where) {
    if (id != eSoundID::None) wanted.try_emplace(static_cast<int>(id), where);
}

std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string Relative(const fs::path& file) {
    return fs::relative(file, Files::ContentFolder().parent_path()).string();
}

// Ids by name, also through a file's own short name for the type (`using S = eSoundID;`).
void WantFromCode(Wanted& wanted) {
    static const std::regex alias(R"(using\s+(\w+)\s*=\s*eSoundID\s*;)");
    for (const fs::path& file : FilesBelow(Files::ContentFolder().parent_path() / "src/game")) {
        const std::string text = Files::Read(file).value_or("");
        if (text.find("eSoundID") == std::string::npos) continue;
        std::string names = "eSoundID";
        for (std::sregex_iterator it(text.begin(), text.end(), alias), end; it != end; ++it)
            names += "|" + (*it)[1].str();
        const std::regex named("\\b(?:" + names + ")::(\\w+)");
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
            if (const std::optional<eSoundID> id = ParseEnum<eSoundID>((*it)[1].str()))
                Want(wanted, *id, Relative(file));
    }
}

bool IsSoundTable(const std::string& path) {
    // The sound list itself, and the skills' sounds, which are values of cinema registers that no cinema plays: a
    // cinema plays the clips it carries.
    return path.find("/Sound/") != std::string::npos || path.find("/Master/Skill/") != std::string::npos;
}

void WantFromContent(Wanted& wanted) {
    static const std::regex byName(R"(\b[a-zA-Z]+_\d{3}(?:_\d)?\b)");
    static const std::regex byClipEvent(R"(method:\s*(?:SetSE|PlaySE),\s*number:\s*(-?\d+))");
    static const std::regex byScenario(R"(eSOUNDEFFECT\t(-?\d+))");
    static const std::regex byEnvKind(R"(m_callEnvSoundKind:\s*(\d+))");
    for (const fs::path& file : FilesBelow(Files::ContentFolder())) {
        const std::string where = Relative(file);
        if (IsSoundTable(where) || file.extension() != ".yaml") continue;
        const std::string text = Files::Read(file).value_or("");
        for (std::sregex_iterator it(text.begin(), text.end(), byName), end; it != end; ++it)
            if (const std::optional<eSoundID> id = ParseEnum<eSoundID>(it->str())) Want(wanted, *id, where);
        for (const std::regex* number : {&byClipEvent, &byScenario})
            for (std::sregex_iterator it(text.begin(), text.end(), *number), end; it != end; ++it)
                Want(wanted, static_cast<eSoundID>(std::stoi((*it)[1].str())), where);
        for (std::sregex_iterator it(text.begin(), text.end(), byEnvKind), end; it != end; ++it)
            Want(wanted, Game_MA_EnvSound_Base::SoundOfKind(std::stoi((*it)[1].str())), where);
    }
}

// Sounds that the code reckons from a kind.
void WantReckoned(Wanted& wanted) {
    for (int kind = 0; kind <= static_cast<int>(EGachaResultKind::eCERTAIN_SRARE); ++kind)
        Want(wanted, GachaDirUtil::GetUzuSound(GachaDirUtil::GetUzuKind(static_cast<EGachaResultKind>(kind))),
             "the gacha's swirls");
}

using SoundRowsTest = EngineTest;

TEST_F(SoundRowsTest, EverySoundTheGameNamesHasARowAndAFile) {
    Wanted wanted;
    WantFromCode(wanted);
    WantFromContent(wanted);
    WantReckoned(wanted);
    // Far fewer would mean the search above no longer finds the game's sounds.
    ASSERT_GT(wanted.size(), 80u);

    const Ref<MasterSoundList> list = Resources::Load<MasterSoundList>("Sound/SoundList");
    ASSERT_TRUE(list);
    for (const auto& [id, where] : wanted) {
        const std::string name = EnumName(static_cast<eSoundID>(id));
        const Ref<SoundData> row = list->SE.Find([id](const Ref<SoundData>& sound) { return sound->iID == id; });
        if (!row) {
            ADD_FAILURE() << name << " (" << id << "), asked for in " << where << ", has no row in the sound list";
            continue;
        }
        EXPECT_EQ(row->sFilePath, name) << "the row of " << id;
        EXPECT_TRUE(row->bLocal) << name << ": sound effects ship with the game";
        EXPECT_TRUE(Resources::Load<AudioClip>("Sound/Sound/" + row->sFilePath)) << name << " has no file";
    }
}

}  // namespace
