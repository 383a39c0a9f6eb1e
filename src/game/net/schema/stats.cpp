/*
 * Does arithmetic on stat records through tables of member pointers, so that one loop serves
 * integer values and float rates alike. The public operators are thin: sums and differences go
 * through Total, products with an EquipRate through Scale, and both rely on CombineStats for the
 * plain stats and on the element operators for ELM. The left operand fixes the result type, and
 * fields that the right one lacks keep the left one's value. Level curves, element lookups and
 * display lists stand beside this and read the same records.
 */
#include "game/net/schema/stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/base/math.h"

namespace {

// Values and rates have fields of the same names, so one table of each group serves both.
template <class T>
constexpr std::array kElements{&T::FIRE, &T::WATER, &T::WIND, &T::EARTH, &T::LIGHT, &T::DARK};

// The order matters: the ten main stats come first and the ten resistances after them, because
// callers select a group by its length alone. A new stat must go into its group, and the counts
// below must follow.
template <class T>
constexpr std::array kStats{&T::SATK,    &T::SDEF,    &T::MATK,    &T::MDEF,    &T::SPD,     &T::SDA,     &T::LDA,
                            &T::QTH,     &T::DDG,     &T::SADD,    &T::RST_SLP, &T::RST_PSN, &T::RST_BRN, &T::RST_FRZ,
                            &T::RST_CUS, &T::RST_DRK, &T::RST_PRZ, &T::RST_SLN, &T::RST_SLW, &T::RST_STN};

// How many of kStats take part.
constexpr std::size_t kMainStats = 10;
constexpr std::size_t kAllStats = 20;

// Returns a copy, so the caller never holds a reference into a shared record.
template <class T>
T OrZeros(const Ref<T>& elements) {
    return elements ? *elements : T();
}

// Rounds towards the larger number: 10 at 0.25 is 2.5 and becomes 3, while -10 becomes -2.
int ProductUp(int value, float rate) {
    return Math::CeilToInt(static_cast<float>(value) * rate);
}

int ProductDown(int value, float rate) {
    return Math::FloorToInt(static_cast<float>(value) * rate);
}

// Takes `z` by value and overwrites that copy, so the caller's record stays as it was. Left and
// Right may differ, as with int powers and float rates, because both tables list the elements in
// the same order.
template <class Left, class Right, class Operation>
Left CombineElements(Left z, const Right& w, Operation operation) {
    for (std::size_t i = 0; i < kElements<Left>.size(); ++i)
        z.*kElements<Left>[i] = operation(z.*kElements<Left>[i], w.*kElements<Right>[i]);
    return z;
}

// A copy of `z` in which the first `count` stats, and HP where both have it, are combined. ELM is still shared.
template <class Left, class Right, class Operation>
Left CombineStats(Left z, const Right& w, std::size_t count, Operation operation) {
    for (std::size_t i = 0; i < count; ++i) z.*kStats<Left>[i] = operation(z.*kStats<Left>[i], w.*kStats<Right>[i]);
    // Decided at compile time: an ItemParam has no HP, so the line vanishes for it. `count` has no
    // influence here, so HP is combined even when the resistances are left out.
    if constexpr (requires { z.HP + w.HP; }) z.HP = operation(z.HP, w.HP);
    return z;
}

// A sum or difference. EXP and EB take part only where both records have them.
template <class Left, class Right, class Operation>
Left Total(const Left& z, const Right& w, Operation operation, std::size_t count = kAllStats) {
    Left result = CombineStats(z, w, count, operation);
    // The copy from CombineStats still points to the ELM of `z`. A new record replaces it, since
    // writing through the shared one would change the operand.
    result.ELM = MakeRef(operation(OrZeros(z.ELM), OrZeros(w.ELM)));
    if constexpr (requires { z.EXP + w.EXP; }) result.EXP = operation(z.EXP, w.EXP);
    if constexpr (requires { z.EB + w.EB; }) result.EB = operation(z.EB, w.EB);
    return result;
}

// `product` sets the rounding of the stats and HP only; elements go through their own operator and
// round up in either case. EXP and EB have no rate and are carried over from `z`.
template <class Left>
Left Scale(const Left& z, const EquipRate& w, int (*product)(int, float)) {
    Left result = CombineStats(z, w, kAllStats, product);
    result.ELM = MakeRef(OrZeros(z.ELM) * OrZeros(w.ELM));
    return result;
}

List<int> DisplayedStats(int hp, const ParamBase& stats) {
    return {hp, stats.SATK, stats.MATK, stats.SDEF, stats.MDEF, stats.SPD};
}

// The list starts with fire at index 0, but EElement 0 is eNONE, hence the 1 added.
EElement ElementAt(const List<int>& values, List<int>::const_iterator position) {
    return static_cast<EElement>(position - values.begin() + 1);
}

}  // namespace

// With G above 0, level 0 gives B, and level R gives M whatever G is. For G 2, M 110, R 100 and B
// 10, level 50 gives 10 + 0.25 * 100 = 35.
int Formula::GetValue(int lv) const {
    return Math::FloorToInt(B + std::pow(static_cast<double>(lv) / R, G) * (M - B));
}

// Subtracts values that are already rounded, so the increases from level 0 to `lv` add up to
// exactly GetValue(lv). In the example above, level 49 gives 34, so level 50 adds 1.
int Formula::GetIncrease(int lv) const {
    return GetValue(lv) - (lv > 0 ? GetValue(lv - 1) : 0);
}

List<int> ElementPower::GetArray() const {
    return {FIRE, WATER, WIND, EARTH, LIGHT, DARK};
}

// max_element returns the first of equal values: with WATER and WIND both 5 and the rest 0, the
// answer is eWATER.
EElement ElementPower::GetMostElement() const {
    const List<int> values = GetArray();
    const auto largest = std::ranges::max_element(values);
    return *largest > 0 ? ElementAt(values, largest) : EElement::eNONE;
}

EElement ElementPower::GetWeakElement() const {
    const List<int> values = GetArray();
    const auto smallest = std::ranges::min_element(values);
    return *smallest < 0 ? ElementAt(values, smallest) : EElement::eNONE;
}

// `target` must be a real element, because eNONE would turn into index -1.
bool ElementPower::IsEnable(EElement target) const {
    return GetArray().At(static_cast<int>(target) - 1) > 0;
}

List<int> CharaSpec::GetDispParamArray() const {
    return DisplayedStats(HP, *this);
}

// An ItemParam has no HP; the 0 fills that place so that the other stats keep their positions.
List<int> ItemParam::GetDispParamArray() const {
    return DisplayedStats(0, *this);
}

List<int> EquipParam::GetDispParamArray() const {
    return DisplayedStats(HP, *this);
}

void CharaSpec::Dump() const {
    const ElementPower elm = OrZeros(ELM);
    // clang-format off
    const std::pair<const char*, int> lines[] = {
        {"HP", HP}, {"SATK", SATK}, {"SDEF", SDEF}, {"MATK", MATK}, {"MDEF", MDEF}, {"SPD", SPD},
        {"SDA", SDA}, {"LDA", LDA}, {"QTH", QTH}, {"DDG", DDG}, {"SADD", SADD},
        {"RST_SLP", RST_SLP}, {"RST_PSN", RST_PSN}, {"RST_BRN", RST_BRN}, {"RST_FRZ", RST_FRZ}, {"RST_CUS", RST_CUS},
        {"RST_DRK", RST_DRK}, {"RST_PRZ", RST_PRZ}, {"RST_SLN", RST_SLN}, {"RST_SLW", RST_SLW}, {"RST_STN", RST_STN},
        {"ELM.FIRE", elm.FIRE}, {"ELM.WATER", elm.WATER}, {"ELM.WIND", elm.WIND}, {"ELM.EARTH", elm.EARTH},
        {"ELM.DARK", elm.DARK}, {"ELM.LIGHT", elm.LIGHT}};
    // clang-format on
    std::string text;
    for (const auto& [name, value] : lines) text += fmt::format("{:<8} : {}\r\n", name, value);
    Log::Info("{}", text);
}

ElementPower operator+(const ElementPower& z, const ElementPower& w) {
    return CombineElements(z, w, std::plus());
}
ElementPower operator-(const ElementPower& z, const ElementPower& w) {
    return CombineElements(z, w, std::minus());
}
ElementPower operator*(const ElementPower& z, const ElementPowerRate& w) {
    return CombineElements(z, w, ProductUp);
}

// Rounds the magnitude and then restores the sign, so that strengths and weaknesses shrink alike:
// 5 / 2 gives 3 and -5 / 2 gives -3. With a positive divisor, a value other than 0 never becomes
// 0.
ElementPower operator/(const ElementPower& z, float w) {
    ElementPower result;
    for (const auto element : kElements<ElementPower>) {
        const int magnitude = Math::CeilToInt(std::abs(static_cast<float>(z.*element)) / w);
        result.*element = z.*element < 0 ? -magnitude : magnitude;
    }
    return result;
}

ElementPowerRate operator+(const ElementPowerRate& z, const ElementPowerRate& w) {
    return CombineElements(z, w, std::plus());
}
ElementPowerRate operator-(const ElementPowerRate& z, const ElementPowerRate& w) {
    return CombineElements(z, w, std::minus());
}
EquipRate operator+(const EquipRate& z, const EquipRate& w) {
    return Total(z, w, std::plus());
}
EquipRate operator-(const EquipRate& z, const EquipRate& w) {
    return Total(z, w, std::minus());
}

CharaSpec operator+(const CharaSpec& z, const CharaSpec& w) {
    return Total(z, w, std::plus());
}
CharaSpec operator-(const CharaSpec& z, const CharaSpec& w) {
    return Total(z, w, std::minus());
}
CharaSpec operator+(const CharaSpec& z, const EquipParam& w) {
    return Total(z, w, std::plus());
}
CharaSpec operator-(const CharaSpec& z, const EquipParam& w) {
    return Total(z, w, std::minus());
}

CharaSpec operator*(const CharaSpec& z, const EquipRate& w) {
    CharaSpec bonus = Scale(z, w, ProductDown);
    // Scale copied the EXP of `z`. Clearing it lets the bonus be added to the same character
    // without counting the experience twice.
    bonus.EXP = 0;
    return bonus;
}

ItemParam operator+(const ItemParam& z, const ItemParam& w) {
    return Total(z, w, std::plus());
}
ItemParam operator-(const ItemParam& z, const ItemParam& w) {
    return Total(z, w, std::minus());
}
ItemParam operator+(const ItemParam& z, const CharaSpec& w) {
    // Only the resistances are left out; elements are still combined. EB stays that of the item,
    // as a CharaSpec has none.
    return Total(z, w, std::plus(), kMainStats);
}
ItemParam operator-(const ItemParam& z, const CharaSpec& w) {
    return Total(z, w, std::minus(), kMainStats);
}
ItemParam operator*(const ItemParam& z, const EquipRate& w) {
    return Scale(z, w, ProductUp);
}

// These overloads repeat the ItemParam ones for the sake of the result type: an ItemParam result
// would lose HP.
EquipParam operator+(const EquipParam& z, const EquipParam& w) {
    return Total(z, w, std::plus());
}
EquipParam operator-(const EquipParam& z, const EquipParam& w) {
    return Total(z, w, std::minus());
}
EquipParam operator+(const EquipParam& z, const CharaSpec& w) {
    return Total(z, w, std::plus(), kMainStats);
}
EquipParam operator-(const EquipParam& z, const CharaSpec& w) {
    return Total(z, w, std::minus(), kMainStats);
}
EquipParam operator*(const EquipParam& z, const EquipRate& w) {
    return Scale(z, w, ProductUp);
}
