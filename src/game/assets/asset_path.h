// The pieces of an asset path. Either kind of slash separates folders.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/strings.h"

namespace AssetPath {

inline std::string WithSlashes(std::string_view path) {
    return Strings::Replace(path, "\\", "/");
}

inline std::string FileName(std::string_view path) {
    return std::string(path.substr(path.find_last_of("/\\") + 1));
}

inline std::string Folder(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? "" : WithSlashes(path.substr(0, slash));
}

}  // namespace AssetPath
