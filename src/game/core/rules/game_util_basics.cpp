/*
 * Answers small questions about raw values: the quality and stars of a grade, the name of a
 * character, the group a category or layer belongs to. The functions keep no state between calls
 * that a caller could notice, and those dealing with the player's name read it from
 * GameStateManager each time.
 */
#include <algorithm>
#include <array>

#include "engine/base/strings.h"
#include "game/assets/master/master_chara.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"

namespace GameUtil {
namespace {

// The first quality above each grade.
constexpr std::array aiQUALITY_THRESHOLD{0, 30, 60, 80, 90, 100};
constexpr size_t kMultiplayRoomIdPieces = 4;

}  // namespace

EQuality GetQualityRank(int quarity) {
    // The position of the first threshold above the grade is the quality's number. A grade of 29
    // gives 1, 30 gives 2, 100 or more gives 6 and a negative grade gives 0. EQuality's numbering
    // has to stay in step with the table.
    return static_cast<EQuality>(std::ranges::upper_bound(aiQUALITY_THRESHOLD, quarity) - aiQUALITY_THRESHOLD.begin());
}

int GetQualityStarNum(EQuality quality) {
    // eMAX shows as many stars as eS; for other qualities the number itself is the star count.
    return static_cast<int>(quality == EQuality::eMAX ? EQuality::eS : quality);
}

int GetQualityStarNum(int quality) {
    return GetQualityStarNum(GetQualityRank(quality));
}

std::string MakeUserName() {
    static const List<std::string> names{"ガネット",     "ジスト",   "アクア",   "ダイア",   "エメラル", "パル",
                                         "ルビ",         "リドット", "サイファ", "パオル",   "パーズ",   "コイズ",
                                         "パウンド",     "タルト",   "エクレア", "マカロン", "ムース",   "スフレ",
                                         "プレッツェル", "ドロップ", "タフィー", "ドラジェ", "チョコ",   "アイス"};
    return Util::ArrayRand(names);
}

std::string GetCharacterName(int df) {
    // The avatar's name is the player's own choice, so it is taken from the game state before any
    // master row is looked up.
    if (df == kPlayerDF) return GameStateManager::Instance()->UserName();
    const Ref<MasterChara> row = FindRow(MasterData::Chara, df);
    return row ? row->NAME : Text();
}

std::string GetConvertString(std::string_view org) {
    return Strings::Replace(org, "[px]", GameStateManager::Instance()->UserName());
}

bool IsMultiplayRoom(std::string_view roomID) {
    const std::vector<std::string> pieces = Strings::Split(roomID, '_');
    // Only the last piece is searched: "a_b_c_M1" passes, while "a_M_c_1" fails, and "a_b_M" fails
    // for having three pieces.
    return pieces.size() >= kMultiplayRoomIdPieces && Strings::Contains(pieces.back(), "M");
}

bool IsLayer_NGUI(int layerId) {
    return layerId >= GameDefine::kFirstUiLayer && layerId <= GameDefine::kLastUiLayer;
}

bool IsEquip(ECategory category) {
    using enum ECategory;
    return category == eWEAPON || category == eSHIELD || category == eHELM || category == eARMOR ||
           category == eACCESSORY;
}

bool IsMaterial(ECategory category) {
    // A range test, so it depends on the order of ECategory: a category inserted between these two
    // counts as a material.
    return category >= ECategory::eMATERIAL && category <= ECategory::eTOOL;
}

}  // namespace GameUtil
