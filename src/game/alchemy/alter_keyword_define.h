// AlterKeywordDefine: the fixed tables of co-op free alchemy: the sub-category that each of the five slots asks for,
// the three lists of keywords that name a synthesis, and the items that the third keyword can make.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace AlterKeywordDefine {

inline constexpr int ciKEYWORD_NUM = 3;
// Stone, liquid, leaf, fruit, meat.
inline constexpr std::array<int, 5> caiSubcategoryList{1001, 1005, 1008, 1022, 1019};

inline constexpr std::array<std::string_view, 8> KeywordList1{"かちかちの", "ぷるぷるの", "ころころの", "ちくちくの",
                                                              "ふわふわの", "どっしりの", "ひらひらの", "きらきらの"};
inline constexpr std::array<std::string_view, 11> KeywordList2{"あつい", "つめたい", "毒々しい",   "しびれる",
                                                               "静かな", "怖い",     "パワフルな", "すばやい",
                                                               "頑丈な", "癒しの",   "技巧の"};
inline constexpr std::array<std::string_view, 10> KeywordList3{"攻撃アイテム", "補助アイテム", "ごはん", "斬撃武器",
                                                               "打撃武器",     "遠距離武器",   "盾",     "体装備",
                                                               "頭装備",       "アクセサリ"};

// What each slot asks for, in words.
inline constexpr std::array<std::string_view, 5> casSubcategoryName{"石材", "液体", "草葉", "果実", "肉"};

// The number of words at a keyword position, 0 to 2.
int KeywordCount(int position);
// The word, or empty for a position or index outside the lists.
std::string_view Keyword(int position, int index);
// Every index within its list.
bool IsValid(int k1, int k2, int k3);
// The three words joined, as the synthesis's title.
std::string Title(int k1, int k2, int k3);
// The items that the third keyword can make; empty outside the table.
const std::vector<int>& ResultRow(int k3);
// Whether the third keyword's row holds the item.
bool CanMake(int k3, int item);
// Whether any row holds it.
bool IsResult(int item);

// What an empty slot gives to the result's quality.
inline constexpr int ciEMPTY_SLOT_QUALITY = 10;
// The result's quality from the five slots' qualities: their mean, rounded up, in single precision.
int ResultQuality(const std::array<int, 5>& slotQualities);

}  // namespace AlterKeywordDefine
