/*
 * Builds the label tables and finds a label by using the kind's value as the index. Position alone
 * ties a table to its enum, so a new kind needs its label at the matching place.
 */
#include "game/items/sort/sort_define.h"

namespace SortDefine {
namespace {

List<SortItemInfo> Numbered(std::initializer_list<const char*> names) {
    List<SortItemInfo> table;
    // Count() is read before Add grows the table, so the ids run 0, 1, 2 and equal the index.
    for (const char* name : names) table.Add({table.Count(), name});
    return table;
}

}  // namespace

const List<SortItemInfo> ORDER = Numbered({"昇順↑", "降順↓"});

// Five to a line.
// clang-format off
const List<SortItemInfo> SORT = Numbered({
    "種類順", "名前順", "品質順", "レベル順", "物理攻撃力順",
    "魔法攻撃力順", "攻撃力順", "物理防御力順", "魔法防御力順", "特性順",
    "ランク順", "カテゴリ順", "所持数順", "すばやさ順", "ログイン順",
    "最近遊んだ順", "取得順", "EXP順", "EXP順", "調合可能順",
    "調合可能順", "特性レベル順", "レアリティ順", "HP順", "未確認順",
    "火属性値順", "水属性値順", "土属性値順", "風属性値順", "闇属性値順",
    "光属性値順", "イベント順", "ボーナス対象順",
});

// eMACE is 31, and its label is the second on the seventh line: 6 × 5 + 1. Labels can repeat, as
// for eRECOV (3) and eHEAL (42), so they do not identify a kind.
const List<SortItemInfo> FILTER = Numbered({
    "ALL", "調合可能", "調合不可能", "回復", "状態異常回復",
    "無属性スキル", "火属性スキル", "水属性スキル", "土属性スキル", "風属性スキル",
    "闇属性スキル", "光属性スキル", "補助", "妨害アイテム", "錬金可能",
    "錬金不可能", "錬金術士装備", "魔法使い・賢者装備", "重剣装備", "軽剣装備",
    "射手装備", "拳闘装備", "銃士装備", "男女共用", "男性専用",
    "女性専用", "顔", "背中", "特性つき", "特性無し",
    "限界突破", "メイス", "剣", "杖", "弓",
    "槍", "盾", "頭", "服", "アクセ",
    "材料", "攻撃", "回復", "料理", "探索",
    "武器", "防具", "キャラ", "調合系", "討伐系",
    "探索系", "その他", "男性", "女性", "クリア済み",
    "未獲得", "討伐系称号", "調合系称号", "探索系称号", "その他称号",
    "イベント", "ボーナス対象", "出発可能", "武器", "防具",
    "強化", "アイテム",
});
// clang-format on

std::string GetSortName(ESortKind kind) {
    return SORT.At(static_cast<int>(kind)).sName;
}

std::string GetFilterName(EFilterKind kind) {
    return FILTER.At(static_cast<int>(kind)).sName;
}

}  // namespace SortDefine
