// Asset: content that is loaded by path and shared, never copied, by the objects that refer to it.
//
// An asset type either has a field list and is written in YAML, or decodes its own files:
//   static constexpr const char* kExtensions[] = {".svg", ".png"};
//   static Ref<Texture> Decode(const ContentFile& file);    // null, or an exception, for a damaged file
#pragma once

#include <string>

#include "engine/base/text.h"

struct Asset {
    virtual ~Asset() = default;

    std::string name;  // the file's name without folder and extension, unless the content gives another
};

struct ContentFile {
    std::string path;  // within its folder or bundle, with extension
    Bytes bytes;
};
