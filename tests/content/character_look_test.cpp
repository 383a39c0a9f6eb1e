// A companion's model looks like its portrait: the pictures and the models are drawn apart, so their colours are
// compared here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

#include "engine/base/files.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/ui_define.h"
#include "game/field/player/game_chara_base.h"
#include "game/net/schema/make_chara_data.h"
#include "support/engine_fixture.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb ParseHex(const std::string& hex) {
    const int value = std::stoi(hex, nullptr, 16);
    return {value >> 16, (value >> 8) & 0xff, value & 0xff};
}

double Distance(Rgb a, Rgb b) {
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

std::string ReadText(const Files::Path& file) {
    return Files::Read(file).value_or("");
}

// The first colour of a part's meshes.
std::optional<Rgb> FirstMeshColour(const std::string& yaml) {
    static const std::regex colour(R"re(color: "#([0-9a-fA-F]{6})")re");
    std::smatch match;
    if (!std::regex_search(yaml, match, colour)) return std::nullopt;
    return ParseHex(match[1]);
}

// A portrait draws the hair behind the head first: the middle stop of the gradient of its first filled shape.
std::optional<Rgb> PortraitHairColour(const std::string& svg) {
    static const std::regex firstFill(R"re(fill="url\(#(\w+)\)")re");
    std::smatch fill;
    if (!std::regex_search(svg, fill, firstFill)) return std::nullopt;
    const std::regex gradient("id=\"" + fill[1].str() + "\"[^>]*><stop[^>]*><stop[^>]*stop-color=\"#(\\w{6})\"");
    std::smatch stop;
    if (!std::regex_search(svg, stop, gradient)) return std::nullopt;
    return ParseHex(stop[1]);
}

using CharacterLooks = EngineTest;

TEST_F(CharacterLooks, EachCompanionsModelHasTheHairOfItsPortrait) {
    // Near enough to read as the same colour at a glance; a blonde model of a lavender portrait is 121 away.
    constexpr double kNearEnough = 60;
    constexpr int kFirstCompanion = 3;
    ASSERT_TRUE(MasterData::LoadFromFolder());
    const Files::Path bundles = Files::ContentFolder() / "bundles";
    int compared = 0;
    for (const Ref<MasterChara>& row : MasterData::Chara->List()) {
        if (row->DF < kFirstCompanion || !row->MDL || row->MDL->hairId < 1) continue;
        SCOPED_TRACE(row->NAME);
        const std::optional<Rgb> model = FirstMeshColour(
            ReadText(bundles / (Game_Chara_Base::GetHairPath(row->MDL->hairId, 0, 0, row->DF) + ".yaml")));
        const std::optional<Rgb> portrait =
            PortraitHairColour(ReadText(bundles / (UIDefine::GetFaceIconPath(row->DF, false) + ".svg")));
        ASSERT_TRUE(model && portrait);
        EXPECT_LT(Distance(*model, *portrait), kNearEnough);
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

}  // namespace

// The player's two looks at the enrolment: each has a portrait of its own, whose hair has the colour of the hair that
// its model starts with. The hair forms are those the enrolment gives each gender; a new player's hair is brown.
TEST_F(CharacterLooks, EachLookOfTheAvatarHasAPortraitOfItsOwnWithTheHairOfItsModel) {
    constexpr double kNearEnough = 60;
    constexpr int kBrown = 2;
    struct Look {
        eRaceKind gender;
        int hair;
    };
    const Files::Path bundles = Files::ContentFolder() / "bundles";
    std::set<std::string> portraits;
    for (const Look look : {Look{eRaceKind::Human_Male, 2}, Look{eRaceKind::Human_Female, 1}}) {
        SCOPED_TRACE(EnumName(look.gender));
        const std::string portrait = ReadText(bundles / (UIDefine::GetFaceIconPath(int(look.gender), false) + ".svg"));
        ASSERT_FALSE(portrait.empty());
        portraits.insert(portrait);
        const std::string texture = Game_Chara_Base::GetHairTexPath(look.hair, kBrown);
        static const std::regex fill(R"re(fill="#([0-9a-fA-F]{6})")re");
        std::smatch model;
        const std::string modelHair = ReadText(bundles / (texture + ".svg"));
        ASSERT_TRUE(std::regex_search(modelHair, model, fill)) << texture;
        const std::optional<Rgb> face = PortraitHairColour(portrait);
        ASSERT_TRUE(face);
        EXPECT_LT(Distance(ParseHex(model[1]), *face), kNearEnough);
    }
    EXPECT_EQ(portraits.size(), 2u) << "two looks show one face";
}

// Every character's own look, as the townspeople, the shop and the gacha build it from the character table, finds each
// of its parts among the bundles: also the avatar's two looks, which have no chosen skin colour.
TEST_F(CharacterLooks, EveryCharactersOwnLookFindsAllItsParts) {
    ASSERT_TRUE(MasterData::LoadFromFolder());
    const Files::Path bundles = Files::ContentFolder() / "bundles";
    const auto exists = [&](const std::string& path) {
        for (const char* suffix : {".svg", ".png", ".yaml", ".bundle"})
            if (std::filesystem::exists(bundles / (path + suffix))) return true;
        return false;
    };
    ASSERT_GE(MasterData::Chara->List().Count(), 3);
    for (const Ref<MasterChara>& row : MasterData::Chara->List()) {
        const Ref<MakeCharaData> look = MakeCharaData::MakeDefaultData(row->DF, "");
        for (const std::string& path : Game_Chara_Base::GetAssetList(look))
            EXPECT_TRUE(exists(path)) << "character " << row->DF << ": " << path;
    }
}
