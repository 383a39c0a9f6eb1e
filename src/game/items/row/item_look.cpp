/*
 * Turns item and character numbers into names, values and pictures, with fallbacks for missing
 * data so that the tiles need fewer checks of their own.
 */
#include "game/items/row/item_look.h"

#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_item.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/equipment.h"

namespace ItemLook {
namespace {

void Show(int df, std::string path, Handle<Picture> target) {
    if (FindRow(MasterData::Item, df)) {
        UIAssetBundleTexture::Regist(std::move(path), target, true);
    } else {
        // A picture requested earlier for this target must not arrive later and cover the unknown
        // one.
        UIAssetBundleTexture::Cancel(target);
        target->texture = Resources::Load<Texture>("UI/Item/Unknown");
    }
}

}  // namespace

Ref<MasterItem> Master(int df) {
    if (const Ref<MasterItem> master = FindRow(MasterData::Item, df)) return master;
    // Made anew for each call, with only DF and NAME filled in, so callers do not share it.
    const auto placeholder = MakeRef<MasterItem>();
    placeholder->DF = df;
    placeholder->NAME = "？？？";
    return placeholder;
}

int Level(const InventoryInfo& item) {
    return item.STT ? item.STT->LV : 0;
}

int Price(const MasterItem& master) {
    return master.RST ? master.RST->MN : 0;
}

void ShowIcon(int df, Handle<Picture> target) {
    Show(df, UIDefine::GetItemMiniPicturePath(df), target);
}

void ShowPicture(int df, Handle<Picture> target) {
    Show(df, UIDefine::GetItemPicturePath(df), target);
}

void ShowFace(int charaDF, Handle<Picture> target) {
    target->Object()->SetActive(charaDF >= 1);
    if (charaDF >= 1) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(charaDF), target, true);
}

std::string SlotIconName(EEquipPart part) {
    using enum ESubCategory;
    // Indexed by the value of EEquipPart, so the order here has to match that enum. Index 5 gives
    // eFACE; one past the end, such as 7, falls back to eNONE.
    const List<ESubCategory> byPart{eSWORD, eSHIELD, eHELM, eARMOR, eFACE, eFACE, eFACE};
    return UIDefine::GetCategoryIconName(byPart.At(static_cast<int>(part), eNONE));
}

}  // namespace ItemLook
