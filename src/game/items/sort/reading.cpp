/*
 * Turns a kana reading into a string whose plain code order is the dictionary order. Each letter
 * is folded to hiragana and then to its plain form, and the unfolded hiragana spelling is appended
 * to break ties.
 */
#include "game/items/sort/reading.h"

#include "engine/base/unicode.h"

namespace {

constexpr char32_t kFirstHiragana = U'ぁ';
constexpr char32_t kFirstKatakana = U'ァ';
constexpr char32_t kLongMark = U'ー';

// The plain letter of every hiragana, in code order.
constexpr std::u32string_view kPlain =
    U"ああいいううええおおかかききくくけけここささししすすせせそそたたちちつつつててととなにぬねの"
    U"はははひひひふふふへへへほほほまみむめもややゆゆよよらりるれろわわゐゑをんうかけ";
static_assert(kPlain.size() == U'ゖ' - kFirstHiragana + 1);

// Each vowel, and the letters that end in it.
constexpr std::u32string_view kVowelRows[] = {U"あかさたなはまやらわ", U"いきしちにひみりゐ", U"うくすつぬふむゆる",
                                              U"えけせてねへめれゑ", U"おこそとのほもよろを"};

// Letters below the range wrap to huge unsigned values, so one comparison checks both ends. カ is
// 10 past ァ and becomes か, 10 past ぁ.
char32_t ToHiragana(char32_t letter) {
    return letter - kFirstKatakana < kPlain.size() ? letter - kFirstKatakana + kFirstHiragana : letter;
}

char32_t ToPlain(char32_t letter) {
    return letter - kFirstHiragana < kPlain.size() ? kPlain[letter - kFirstHiragana] : letter;
}

// Expects a letter already made plain. One that ends in no vowel, such as ん, leaves the long mark
// as it is.
char32_t VowelOf(char32_t plain) {
    for (const std::u32string_view row : kVowelRows)
        if (row.find(plain) != row.npos) return row.front();
    return kLongMark;
}

}  // namespace

// カード gives かあと, a zero, then かーど. The zero sorts below every letter, so a reading comes before
// its own extensions.
std::u32string ReadingSortKey(std::string_view reading) {
    std::u32string spelling = Unicode::Decode(reading);
    std::u32string key;
    key.reserve(2 * spelling.size() + 1);
    for (char32_t& letter : spelling) {
        letter = ToHiragana(letter);
        key += letter == kLongMark && !key.empty() ? VowelOf(key.back()) : ToPlain(letter);
    }
    key += U'\0';
    key += spelling;
    return key;
}
