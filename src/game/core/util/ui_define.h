// The screens' vocabulary: asset paths and sprite names by id, a few label formats, and shared colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"

struct CharaDetail;
struct MasterDegreeInfo;
enum class EElement;
enum class EQuestGroup;
enum class EQuestType;
enum class ESubCategory;

// The main stats, in the order in which screens list them.
NAMED_ENUM(EParamKind, eHP, eATK, eATK_MGC, eDEF, eDEF_MGC, eAGI, eNUM)
NAMED_ENUM(ERarity, eNONE, eBRONDS, eSLIVER, eGOLD, eATLANTIS)
// The mood of a character's picture.
NAMED_ENUM(EFeel, eDEFAULT, eGLAD, eANGRY, eSAD, eSURPRISED, eLOVE)

namespace UIDefine {

struct EquipParamInfo {
    int iIconID = 0;
    std::string sName;
    std::string sSubName;
};

// By ERarity.
inline constexpr std::array asRARE_COLOR{Color::FromRgb(0x6c413b), Color::FromRgb(0x874e45), Color::FromRgb(0x874e45),
                                         Color::FromRgb(0x874e45), Color::FromRgb(0x874e45)};
// By a player's room index.
inline constexpr std::array asBALOON_COLOR{Color::FromRgb(0xffbc92), Color::FromRgb(0xf9f3a8), Color::FromRgb(0xccf9a8),
                                           Color::FromRgb(0xc6f0f3), Color::FromRgb(0xf9cff2)};
inline constexpr std::array asPLAYERMARK_COLOR{Color::FromRgb(0xff914a), Color::FromRgb(0xffd800),
                                               Color::FromRgb(0x9bff4a), Color::FromRgb(0x4af0ff),
                                               Color::FromRgb(0xff90ee)};
inline constexpr Color sccWarningColorRed = Color::FromRgb(0xee3c3c);
inline constexpr Color sccColorWhite = Color::White();

// Label markup that colours the text behind it.
inline constexpr const char* scCompositeAddLvColor = "[04FFC0FF]";
inline constexpr const char* scCompositeAddQualityColor = "[FFD800FF]";
inline constexpr const char* scWarningColorRed = "[EE3C3CFF]";

extern const OrderedMap<EParamKind, EquipParamInfo> cvPARAM_INFO;
extern const OrderedMap<EQuestGroup, std::string> cvQUEST_GROUP;

// The id under which a character's pictures are filed: the player's avatar goes by its gender.
int GetCharaID(const Ref<CharaDetail>& ch);
int GetCharaID(int ch);

// Asset paths.
std::string GetFaceIconPath(int id, bool getCharaID = true);
std::string GetFaceIconPathMulti(int id);
// Falls back to the default mood when the character has no picture for this one.
std::string GetCharaImagePath(int id, EFeel emotion = EFeel::eDEFAULT);
std::string GetCharaRawImagePath(int id, EFeel emotion = EFeel::eDEFAULT);
std::string GetCharaBustupImagePath(int id);
std::string GetEnemeyImagePath(int kind, int category);
std::string GetEnemeyIconPath(int kind, int category);
std::string GetWealthIconPath(int icon);
std::string GetAreaIconPath(int icon);
std::string GetItemPicturePath(int itemID);
std::string GetItemMiniPicturePath(int itemID);
std::string GetADVItemPicturePath(int itemID);
std::string GetEventBanner(int eventID);
std::string GetDegreeIconPath(const Ref<MasterDegreeInfo>& master);
std::string GetActiveSkillIconPath(std::string_view fileName);
std::string GetRankingScoreTexPath(int type, int cycle);

// Sprite names.
std::string GetJobIconPath(int jobKind);
std::string GetCategoryIconName(int icon);
std::string GetCategoryIconName(ESubCategory icon);
// By the iIconID of cvPARAM_INFO.
std::string GetStatusIconName(int icon);
// Empty for the types that have no mark.
std::string GetQuestTypeMarkName(EQuestType type);
std::string QuestCategoryName(EQuestGroup group);
std::string GetElementIcon(EElement elem);

// Labels.
std::string GetRankingRankString(int rank);
std::string GetRankingScoreString(int64_t score);
std::string GetPriceText(int price);
std::string GetElementName(EElement elem);
std::string GetFloorName(int iFloor);
Color GetRarityColor(ERarity rarity);

}  // namespace UIDefine
