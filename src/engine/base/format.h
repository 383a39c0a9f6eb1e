// Numbers as text and back, the same on every machine whatever its locale.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Format {

// Without a format a float has up to 7 significant digits and a double 15: 0.1, 1234.568, 1E+07.
// A format is a letter with an optional digit count:
//   D4  0012      N0  1,235      F2  1234.50      P0  50%      X2  0A      x  ff      G4  1235
// or a picture of '0', '#', ',', '.', '%' and literal text, with up to three sections for positive, negative and zero:
//   00.000      #,0      +#;-#;0
// Halves round away from zero.
std::string Number(int64_t value, std::string_view format = {});
std::string Number(uint64_t value, std::string_view format = {});
std::string Number(int value, std::string_view format = {});
std::string Number(unsigned value, std::string_view format = {});
std::string Number(float value, std::string_view format = {});
std::string Number(double value, std::string_view format = {});

// One value for Composite. It only refers to a text, so it must not outlive the call.
struct Argument {
    template <class T>
        requires std::integral<T> || std::is_enum_v<T>
    Argument(T number) : value(static_cast<int64_t>(number)) {}
    Argument(bool flag) : value(std::string_view(flag ? "True" : "False")) {}
    Argument(float number) : value(number) {}
    Argument(double number) : value(number) {}
    Argument(const char* text) : value(std::string_view(text)) {}
    template <std::convertible_to<std::string_view> T>
    Argument(const T& text) : value(std::string_view(text)) {}

    std::variant<int64_t, float, double, std::string_view> value;
};

std::string CompositeOf(std::string_view pattern, std::initializer_list<Argument> arguments);

// Fills the game's text patterns, "{index,width:format}": Composite("{0}年{1,2:d}月 {2:N0}", 2024, 4, 1500).
// "{{" and "}}" are braces. Patterns also come from tables, so a placeholder that cannot be filled stays as it is.
template <class... Args>
std::string Composite(std::string_view pattern, const Args&... arguments) {
    return CompositeOf(pattern, {Argument(arguments)...});
}

}  // namespace Format

// Decimal, with optional white space around it and a sign. Nothing when it is not a number or does not fit.
namespace Parse {

std::optional<int> Int(std::string_view text);
std::optional<int64_t> Int64(std::string_view text);
// Also "1.", ".5", "1e3" and "1,000.5"; never infinite or NaN.
std::optional<float> Float(std::string_view text);
std::optional<double> Double(std::string_view text);
// "true" or "false" in any case.
std::optional<bool> Bool(std::string_view text);
// Hexadecimal digits only.
std::optional<uint64_t> Hex(std::string_view text);

}  // namespace Parse
