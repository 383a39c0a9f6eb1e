#include "engine/base/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/strings.h"

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kIntegerDigits = 20;
constexpr int kMaxWidth = 1000;

// A number as decimal digits, so that rounding sees what a person sees: 2.675 goes up to 2.68.
struct Decimal {
    bool negative = false;
    std::string digits;  // No zeros at either end; empty for zero.
    int point = 0;       // How many of them stand before the decimal point.

    void DropTrailingZeros() {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) *this = {};
    }

    void KeepDigits(int count) {
        if (count >= static_cast<int>(digits.size())) return;
        const bool up = count >= 0 && digits[count] >= '5';
        digits.resize(std::max(count, 0));
        if (up) {
            digits.erase(digits.find_last_not_of('9') + 1);
            if (digits.empty()) {
                digits = "0";
                ++point;
            }
            ++digits.back();
        }
        DropTrailingZeros();
    }

    void KeepDecimals(int count) { KeepDigits(point + count); }

    void ToPercent() {
        if (!digits.empty()) point += 2;
    }

    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }

    std::string Whole(int minDigits, bool grouped) const {
        std::string text;
        for (int left = std::max(point, minDigits); left > 0; --left) {
            text += DigitAt(point - left);
            if (grouped && left > 1 && left % 3 == 1) text += ',';
        }
        return text;
    }

    std::string Fraction(int minDigits) const {
        std::string text;
        const int count = std::max(minDigits, static_cast<int>(digits.size()) - point);
        for (int i = 0; i < count; ++i) text += DigitAt(point + i);
        return text.empty() ? text : '.' + text;
    }

    std::string Sign() const { return negative ? "-" : ""; }
};

Decimal FromInteger(bool negative, uint64_t magnitude) {
    Decimal number{negative, std::to_string(magnitude)};
    number.point = static_cast<int>(number.digits.size());
    number.DropTrailingZeros();
    return number;
}

Decimal FromReal(double value, int significantDigits) {
    const std::string text = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
    const size_t exponent = text.find('e');
    Decimal number{value < 0, text[0] + text.substr(2, exponent - 2), std::stoi(text.substr(exponent + 1)) + 1};
    number.DropTrailingZeros();
    return number;
}

struct StandardFormat {
    char letter = 'G';
    std::optional<int> digits;
};

std::optional<StandardFormat> ReadStandardFormat(std::string_view format) {
    if (format.empty()) return StandardFormat{};
    const char letter = Strings::ToUpper(format.substr(0, 1))[0];
    const std::string_view digits = format.substr(1);
    if (!Strings::Contains("DFGNPX", {&letter, 1}) || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != digits.npos) {
        return std::nullopt;
    }
    return StandardFormat{letter, Parse::Int(digits)};
}

std::string Fixed(Decimal number, int decimals, bool grouped) {
    number.KeepDecimals(decimals);
    return number.Sign() + number.Whole(1, grouped) + number.Fraction(decimals);
}

std::string General(Decimal number, int significantDigits) {
    number.KeepDigits(significantDigits);
    const int exponent = number.point - 1;
    const bool scientific = exponent >= significantDigits || exponent < -4;
    if (scientific) number.point = 1;
    const std::string text = number.Sign() + number.Whole(1, false) + number.Fraction(0);
    return scientific ? fmt::format("{}E{:+03}", text, exponent) : text;
}

// One section of a picture: literal text around a run of placeholders.
struct Picture {
    explicit Picture(std::string_view section) {
        const size_t begin = std::min(section.find_first_of("0#."), section.size());
        const size_t end = std::min(section.find_first_not_of("0#.,", begin), section.size());
        prefix = section.substr(0, begin);
        suffix = section.substr(end);
        const std::string_view run = section.substr(begin, end - begin);
        whole = run.substr(0, run.find('.'));
        fraction = run.substr(std::min(whole.size() + 1, run.size()));
        percent = Strings::Contains(section, "%");
    }

    Decimal Rounded(Decimal number) const {
        if (percent) number.ToPercent();
        number.KeepDecimals(static_cast<int>(fraction.size()));
        return number;
    }

    std::string Fill(const Decimal& rounded) const {
        if (whole.empty() && fraction.empty()) return std::string(prefix).append(suffix);
        const std::string_view padded = whole.substr(std::min(whole.find('0'), whole.size()));
        const int minWhole = static_cast<int>(padded.size() - std::ranges::count(padded, ','));
        const int minFraction = static_cast<int>(fraction.find_last_of('0') + 1);
        return fmt::format("{}{}{}{}", prefix, rounded.Whole(minWhole, Strings::Contains(whole, ",")),
                           rounded.Fraction(minFraction), suffix);
    }

    std::string_view prefix, whole, fraction, suffix;
    bool percent = false;
};

std::string FillPicture(const Decimal& number, std::string_view format) {
    std::vector<std::string> sections = Strings::Split(format, ';');
    sections.resize(3);
    const bool ownNegative = number.negative && !sections[1].empty();
    const Picture picture(sections[ownNegative ? 1 : 0]);
    const Decimal rounded = picture.Rounded(number);
    if (rounded.digits.empty()) return Picture(sections[sections[2].empty() ? 0 : 2]).Fill(rounded);
    return (ownNegative ? "" : rounded.Sign()) + picture.Fill(rounded);
}

std::string Write(Decimal number, std::string_view format, int significantDigits) {
    const auto standard = ReadStandardFormat(format);
    if (!standard) return FillPicture(number, format);
    switch (standard->letter) {
        case 'D':
            number.KeepDecimals(0);
            return number.Sign() + number.Whole(std::max(standard->digits.value_or(1), 1), false);
        case 'F': return Fixed(number, standard->digits.value_or(2), false);
        case 'N': return Fixed(number, standard->digits.value_or(2), true);
        case 'P': number.ToPercent(); return Fixed(number, standard->digits.value_or(2), true) + "%";
        default: return General(number, standard->digits > 0 ? *standard->digits : significantDigits);
    }
}

template <class T>
std::string WriteInteger(T value, std::string_view format) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    if (const auto standard = ReadStandardFormat(format); standard && standard->letter == 'X') {
        const std::string text = Strings::PadLeft(fmt::format("{:x}", bits), standard->digits.value_or(0), '0');
        return format[0] == 'X' ? Strings::ToUpper(text) : text;
    }
    return Write(FromInteger(value < 0, value < 0 ? 0 - bits : bits), format, kIntegerDigits);
}

std::string WriteReal(double value, std::string_view format, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return Write(FromReal(value, significantDigits), format, significantDigits);
}

// `placeholder` is what stands between the braces.
std::optional<std::string> FillPlaceholder(std::string_view placeholder,
                                           std::initializer_list<Format::Argument> arguments) {
    const std::string_view head = placeholder.substr(0, placeholder.find(':'));
    const std::string_view format = placeholder.substr(std::min(head.size() + 1, placeholder.size()));
    const size_t comma = head.find(',');
    const auto index = Parse::Int(head.substr(0, comma));
    const auto width = comma == head.npos ? 0 : Parse::Int(head.substr(comma + 1));
    if (!index || *index < 0 || *index >= std::ssize(arguments) || !width || *width < -kMaxWidth ||
        *width > kMaxWidth) {
        return std::nullopt;
    }

    const auto write = [&]<class T>(T value) {
        if constexpr (std::is_arithmetic_v<T>) {
            return Format::Number(value, format);
        } else {
            return std::string(value);
        }
    };
    const std::string text = std::visit(write, arguments.begin()[*index].value);
    return *width < 0 ? Strings::PadRight(text, -*width) : Strings::PadLeft(text, *width);
}

template <class T, class... Base>
std::optional<T> ReadWhole(std::string_view text, Base... base) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> ReadDecimal(std::string_view text) {
    std::string number = Strings::Trim(text);
    if (number.starts_with('+') && !number.starts_with("+-")) number.erase(0, 1);
    if constexpr (std::is_floating_point_v<T>) {
        if (number.starts_with(',') || number.find(',', number.find('.')) != number.npos) return std::nullopt;
        std::erase(number, ',');
        const auto value = ReadWhole<T>(number);
        return value && std::isfinite(*value) ? value : std::nullopt;
    } else {
        return ReadWhole<T>(number);
    }
}

}  // namespace

namespace Format {

std::string Number(int64_t value, std::string_view format) {
    return WriteInteger(value, format);
}

std::string Number(uint64_t value, std::string_view format) {
    return WriteInteger(value, format);
}

std::string Number(int value, std::string_view format) {
    return WriteInteger(value, format);
}

std::string Number(unsigned value, std::string_view format) {
    return WriteInteger(value, format);
}

std::string Number(float value, std::string_view format) {
    return WriteReal(value, format, kFloatDigits);
}

std::string Number(double value, std::string_view format) {
    return WriteReal(value, format, kDoubleDigits);
}

std::string CompositeOf(std::string_view pattern, std::initializer_list<Argument> arguments) {
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            ++i;
        } else if (const size_t end = rest[0] == '{' ? rest.find('}') : rest.npos; end != rest.npos) {
            if (const auto filled = FillPlaceholder(rest.substr(1, end - 1), arguments)) {
                text += *filled;
                i += end;
                continue;
            }
        }
        text += rest[0];
    }
    return text;
}

}  // namespace Format

namespace Parse {

std::optional<int> Int(std::string_view text) {
    return ReadDecimal<int>(text);
}

std::optional<int64_t> Int64(std::string_view text) {
    return ReadDecimal<int64_t>(text);
}

std::optional<float> Float(std::string_view text) {
    return ReadDecimal<float>(text);
}

std::optional<double> Double(std::string_view text) {
    return ReadDecimal<double>(text);
}

std::optional<bool> Bool(std::string_view text) {
    const std::string word = Strings::ToLower(Strings::Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

std::optional<uint64_t> Hex(std::string_view text) {
    return ReadWhole<uint64_t>(text, 16);
}

}  // namespace Parse
