/*
 * Turns three keyword picks into a title and decides, by the third pick alone, which items they
 * can make. The lookups take any index: one out of range gives an empty word or an empty row
 * rather than an error.
 */
#include "game/alchemy/alter_keyword_define.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace AlterKeywordDefine {

namespace {

// Row index is the third keyword's index, so the order of rows must follow KeywordList3. Item 3
// closes several rows, so one item can belong to many keywords.
const std::vector<std::vector<int>> kResultTable{
    {58, 139},     {62, 141},     {94, 125, 126, 127, 128, 129, 130, 132, 133, 134},
    {121, 104, 3}, {3, 118},      {119, 120, 3},
    {103, 3},      {111, 112, 3}, {117, 3},
    {3},
};

}  // namespace

int KeywordCount(int position) {
    switch (position) {
        case 0: return static_cast<int>(KeywordList1.size());
        case 1: return static_cast<int>(KeywordList2.size());
        case 2: return static_cast<int>(KeywordList3.size());
        default: return 0;
    }
}

std::string_view Keyword(int position, int index) {
    if (index < 0 || index >= KeywordCount(position)) return {};
    switch (position) {
        case 0: return KeywordList1[static_cast<size_t>(index)];
        case 1: return KeywordList2[static_cast<size_t>(index)];
        // Only position 2 gets here, since KeywordCount gives 0 for unknown positions and the
        // check above then rejects every index.
        default: return KeywordList3[static_cast<size_t>(index)];
    }
}

bool IsValid(int k1, int k2, int k3) {
    return k1 >= 0 && k1 < KeywordCount(0) && k2 >= 0 && k2 < KeywordCount(1) && k3 >= 0 && k3 < KeywordCount(2);
}

std::string Title(int k1, int k2, int k3) {
    return std::string(Keyword(0, k1)) + std::string(Keyword(1, k2)) + std::string(Keyword(2, k3));
}

const std::vector<int>& ResultRow(int k3) {
    static const std::vector<int> none;
    return k3 >= 0 && k3 < static_cast<int>(kResultTable.size()) ? kResultTable[static_cast<size_t>(k3)] : none;
}

bool CanMake(int k3, int item) {
    // Both calls return a reference to the same static row, which keeps the two iterators
    // comparable; returning by value would break this.
    return std::ranges::find(ResultRow(k3), item) != ResultRow(k3).end();
}

bool IsResult(int item) {
    return std::ranges::any_of(kResultTable,
                               [item](const auto& row) { return std::ranges::find(row, item) != row.end(); });
}

int ResultQuality(const std::array<int, 5>& slotQualities) {
    float sum = 0;
    for (const int quality : slotQualities) sum += static_cast<float>(quality);
    // Rounds the mean up, with zeros still counted in the divisor: 3, 3, 3, 3, 4 sum to 16, 16 / 5
    // = 3.2, giving 4.
    return static_cast<int>(std::ceil(sum / static_cast<float>(slotQualities.size())));
}

}  // namespace AlterKeywordDefine
