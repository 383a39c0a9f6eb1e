/*
 * Copies a content file's bytes into a text asset, unchanged.
 */
#include "engine/scene/text_asset.h"

Ref<TextAsset> TextAsset::Decode(const ContentFile& file) {
    const auto asset = MakeRef<TextAsset>();
    asset->text = file.bytes;
    return asset;
}
