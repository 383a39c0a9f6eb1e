// The rules that turn the id of a currency, an item or a character into downloads.
#include <gmock/gmock.h>

#include "engine/render/texture.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_fixture.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/rules/game_util.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;

// The id is padded with zeros to a width that depends on the kind of picture: eight digits for an
// item, so 7 becomes 00000007, five for a currency icon and four for a character.
constexpr const char* kItem = "Icon/Item/icon_item_00000007";
constexpr const char* kIngredient = "Icon/Item_S/icon_item_s_00000008";
constexpr const char* kCoin = "Icon/Wealth/icon_item01_00012";
constexpr const char* kFace = "Icon/Chara/icon_chara_face_0003";
constexpr const char* kVictory = "Direction/Others/victory_0003";  // version lists name files in lower case

class PicturesById : public AssetTest {
protected:
    PicturesById() {
        for (const char* path : {kItem, kIngredient, kCoin, kFace, kVictory}) SetPicture(path, 10);
        Publish();
        Serve();
        Launch();
    }

    static List<Text> PathsOf(const List<Ref<VersionData>>& files) {
        return files.Map([](const Ref<VersionData>& file) { return Text(file->path); });
    }
    // Waits, since the texture can arrive some frames after the call. Its name is just the last
    // part of the path, and the slash put in front makes that part match whole instead of as a
    // mere tail.
    static bool Shows(Handle<Picture> picture, std::string_view path) {
        return StepUntil([&] { return picture->texture && path.ends_with("/" + picture->texture->name); });
    }
};

TEST_F(PicturesById, DownloadListsHoldOnlyWhatTheHostOffers) {
    SetTable(MasterData::Item, "[{DF: 7, RSP: [{DF: 8}, {DF: 9}, {DF: 8}]}]");
    // Item 7 brings its own icon, then the small icons of its ingredients in table order: 8 comes
    // twice because duplicates stay, and 9 drops out as no picture was set for it. Item 8 has no
    // row and still gets its small icon.
    EXPECT_THAT(PathsOf(GameUtil::GetDownloadItemAssetList(7)), ElementsAre(kItem, kIngredient, kIngredient));
    EXPECT_THAT(PathsOf(GameUtil::GetDownloadItemAssetList(8)), ElementsAre(kIngredient));
    EXPECT_THAT(PathsOf(GameUtil::GetDownloadCharaAssetList(3)), ElementsAre(kFace, kVictory));
}

TEST_F(PicturesById, OnlyACharactersCurrencyShowsAFace) {
    // Both currencies share icon 12, so the CHARA column alone decides whether the face is shown
    // or its object hidden.
    SetTable(MasterData::Wealth, "[{DF: 1, ICON: 12}, {DF: 7, ICON: 12, CHARA: 3}]");
    const auto pictures = Spawn("children: [{Picture: {}}, {Picture: {}}]")->GetAllInChildren<Picture>();
    const Handle<Picture> icon = pictures[0], face = pictures[1];

    GameUtil::SetWealthIcon(1, icon, face);
    EXPECT_TRUE(Shows(icon, kCoin));
    EXPECT_FALSE(face->Object()->IsActiveInHierarchy());
    GameUtil::SetWealthIcon(7, icon, face);
    EXPECT_TRUE(Shows(face, kFace));

    GameUtil::LoadBanner(kItem, icon, true);
    EXPECT_TRUE(Shows(icon, kItem));
}

}  // namespace
