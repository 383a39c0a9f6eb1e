// The render layers of the interface that have names.
#pragma once

#include <optional>
#include <string_view>

namespace UILayer {

inline constexpr int kScreens = 21;
// The overlays, such as the curtain.
inline constexpr int kSystem = 22;
// What a tutorial lets the player touch.
inline constexpr int kMask = 25;

constexpr std::optional<int> FromName(std::string_view name) {
    if (name == "Screens") return kScreens;
    if (name == "System") return kSystem;
    if (name == "Mask") return kMask;
    return std::nullopt;
}

}  // namespace UILayer
