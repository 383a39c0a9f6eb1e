// The bundle paths of a character's parts, and the list that a description asks for.
#include <gtest/gtest.h>

#include "game/assets/master/master_data.h"
#include "game/field/player/game_chara_base.h"
#include "support/game_fixture.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the constructor reloads the master data
// from its folder before either test body asks for a path or a helm kind.
class CharaPaths : public GameTest {
protected:
    CharaPaths() { MasterData::LoadFromFolder(); }
};

TEST_F(CharaPaths, ADescriptionListsItsBundlesInBuildOrder) {
    // Both halves of the test share this one object. Fields set for the first list keep their
    // values in the second unless they are assigned again.
    const auto mk = MakeRef<MakeCharaData>();
    mk->raceKind = eRaceKind::Human_Female;
    mk->charaId = 1;
    mk->headId = 1;
    mk->eyeId = 2;
    mk->eyeColor = 3;
    mk->skinColor = 2;
    // The hair id appears twice in the list: alone in the model's path, c_hair0005, and joined
    // with the colour in the texture's path, Ch_hair_0005_04.
    mk->hairId = 5;
    mk->hairColor = 4;
    mk->accId1 = 2;
    mk->accId2 = 3;
    mk->accId3 = 9;  // not shown
    mk->weaponKind = EWeaponKind::eDUAL;
    mk->weaponId = 7;
    mk->shieldId = 1;
    // No helm is set here and none is listed, although GetHelmPath(0) by itself returns helm0000.
    // Leaving it out is therefore up to GetAssetList, not the path function.
    const List<std::string> expected{
        "Game/Chara/Head/head0001",
        "Game/Chara/Custom/Face/Ch_face_eye_0002_03f",
        "Game/Chara/Custom/Face/Ch_face_mouth_0001_01f",
        "Game/Chara/Custom/Skin/Ch_face_02f",
        "Game/Chara/Custom/Hair/c_hair0005",
        "Game/Chara/Custom/Hair/Texture/Ch_hair_0005_04",
        "Game/Chara/Body/body0000f",
        "Game/Chara/Accessory/acc_face0002",
        "Game/Chara/Accessory/acc_back0003",
        "Game/Chara/Weapon/dual0007_l",
        "Game/Chara/Weapon/dual0007_r",
        "Game/Chara/Shield/shield0001",
    };
    EXPECT_EQ(Game_Chara_Base::GetAssetList(mk), expected);

    // An NPC's head keeps its own face and skin; a helm that covers the head hides the hair.
    mk->rollKind = ERollKind::eNPC;
    mk->eyeColor = 0;
    // Helm 1 counts as eCOVER only for character 3; for character 1 it is eHALF, which keeps the
    // hair. Both assignments are needed for the hair to drop out.
    mk->charaId = 3;
    mk->helmId = 1;
    // Of the twelve earlier entries the eye, mouth, skin, hair and hair texture go, though hairId,
    // hairColor and skinColor are still set. The helm comes in right after the body, which makes
    // eight.
    const List<std::string> covered{"Game/Chara/Head/head0001",          "Game/Chara/Body/body0000f",
                                    "Game/Chara/Helm/helm0001",          "Game/Chara/Accessory/acc_face0002",
                                    "Game/Chara/Accessory/acc_back0003", "Game/Chara/Weapon/dual0007_l",
                                    "Game/Chara/Weapon/dual0007_r",      "Game/Chara/Shield/shield0001"};
    EXPECT_EQ(Game_Chara_Base::GetAssetList(mk), covered);
}

TEST_F(CharaPaths, PathsFollowTheirIdsKindsAndHelms) {
    // Helm 1 is a half helm, and covers the whole head of character 3.
    EXPECT_EQ(Game_Chara_Base::GetHelmKind(1, 0), EHelmKind::eNORMAL);
    EXPECT_EQ(Game_Chara_Base::GetHelmKind(1, 1), EHelmKind::eHALF);
    EXPECT_EQ(Game_Chara_Base::GetHelmKind(3, 1), EHelmKind::eCOVER);
    EXPECT_EQ(Game_Chara_Base::GetHelmKind(1, 99), EHelmKind::eNORMAL);

    // GetHairPath takes hair, colour, helm, character, while GetHelmKind takes the character
    // first. Colour 0 selects the plain Hair folder, any other colour here Custom/Hair, and a half
    // helm appends _h. Id 0 gives an empty path for hair, head, shield and accessories, but a real
    // one for body and helm. Race None yields the m body, yet the f skin for character 1.
    const struct {
        std::string path, expected;
    } cases[] = {
        {Game_Chara_Base::GetHairPath(12, 0, 1, 1), "Game/Chara/Hair/hair0012_h"},
        {Game_Chara_Base::GetHairPath(12, 3, 1, 1), "Game/Chara/Custom/Hair/c_hair0012_h"},
        {Game_Chara_Base::GetHairPath(12, 3, 1, 3), ""},
        {Game_Chara_Base::GetHairPath(12, 3, 0, 1), "Game/Chara/Custom/Hair/c_hair0012"},
        {Game_Chara_Base::GetHairPath(12, 1, 0, 1), "Game/Chara/Custom/Hair/c_hair0012"},
        {Game_Chara_Base::GetHairPath(0, 3, 0, 1), ""},
        {Game_Chara_Base::GetHairTexPath(12, 3), "Game/Chara/Custom/Hair/Texture/Ch_hair_0012_03"},
        {Game_Chara_Base::GetHairTexPath(12, 0), ""},
        {Game_Chara_Base::GetBodyPath(0, eRaceKind::Human_Female), "Game/Chara/Body/body0000f"},
        {Game_Chara_Base::GetBodyPath(0, eRaceKind::None), "Game/Chara/Body/body0000m"},
        {Game_Chara_Base::GetBodyPath(0, eRaceKind::Human_Male), "Game/Chara/Body/body0000m"},
        {Game_Chara_Base::GetBodyPath(12, eRaceKind::Human_Female), "Game/Chara/Body/body0012"},
        {Game_Chara_Base::GetHelmPath(0), "Game/Chara/Helm/helm0000"},
        {Game_Chara_Base::GetHeadPath(0), ""},
        {Game_Chara_Base::GetShieldPath(0), ""},
        {Game_Chara_Base::GetFaceAccessoryPath(0), ""},
        {Game_Chara_Base::GetFaceAccessoryPath(1), "Game/Chara/Accessory/acc_face0001"},
        {Game_Chara_Base::GetBackAccessoryPath(0), ""},
        {Game_Chara_Base::GetBackAccessoryPath(1), "Game/Chara/Accessory/acc_back0001"},
        {Game_Chara_Base::GetSkinTexPath(3, 2, eRaceKind::Human_Male), "Game/Chara/Custom/Skin/Ch_face_0003"},
        {Game_Chara_Base::GetSkinTexPath(2, 4, eRaceKind::Human_Male), "Game/Chara/Custom/Skin/Ch_face_04m"},
        {Game_Chara_Base::GetSkinTexPath(1, 4, eRaceKind::None), "Game/Chara/Custom/Skin/Ch_face_04f"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.path, c.expected);

    EXPECT_EQ(Game_Chara_Base::GetWeaponPath(3, EWeaponKind::eSWORD), List<std::string>{"Game/Chara/Weapon/sword0003"});
    // Two-handed kinds list the left part before the right. The parentheses keep the preprocessor
    // from splitting the macro's arguments at the comma inside the braces.
    EXPECT_EQ(Game_Chara_Base::GetWeaponPath(1, EWeaponKind::eKNUCKLE),
              (List<std::string>{"Game/Chara/Weapon/knuckle0001_l", "Game/Chara/Weapon/knuckle0001_r"}));
    EXPECT_EQ(Game_Chara_Base::GetWeaponPath(7, EWeaponKind::eDUAL),
              (List<std::string>{"Game/Chara/Weapon/dual0007_l", "Game/Chara/Weapon/dual0007_r"}));
    // Weapon id 0 gives an empty list, not a list holding an empty path.
    EXPECT_TRUE(Game_Chara_Base::GetWeaponPath(0, EWeaponKind::eSWORD).empty());
    EXPECT_TRUE(Game_Chara_Base::GetFaceTexPath(1, 0, eRaceKind::Human_Male).empty());
}

}  // namespace
