// TextAsset: a plain text file taken whole from content, such as a table of comma-separated lines.
#pragma once

#include <string>

#include "engine/base/asset.h"
#include "engine/base/ref.h"

struct TextAsset : Asset {
    static constexpr const char* kExtensions[] = {".txt", ".csv"};
    static Ref<TextAsset> Decode(const ContentFile& file);

    std::string text;
};
