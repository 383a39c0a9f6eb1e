/*
 * Support for UI screens: touch blocking, toggle groups, icons and banners, lists of assets to
 * download, and the dialog for dropping a running quest. The pictures go through
 * UIAssetBundleTexture or UIBanner, which are given the target widget and fill it. The download
 * lists first gather paths from master data and then keep those with version info. Inventory icons
 * are loaded and unloaded in pairs over one list of item kinds.
 */
#include "engine/render/box_collider.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/chara_define.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_base.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/reward.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_banner.h"

namespace GameUtil {
namespace {

using Paths = List<std::string>;

constexpr float kBlockerSize = 2000;
constexpr int kBlockerDepth = 100;

void SetToggle(Handle<Toggle> toggle, bool on) {
    // Linked objects are switched directly, so they already match the state when the toggle's own
    // value is set.
    if (const Handle<ToggledObjects> linked = toggle->Get<ToggledObjects>()) linked->Apply(on);
    toggle->SetValue(on);
}

Paths ModelPathsOf(const MasterItem& item) {
    switch (item.CATEG) {
        // The only category whose lookup returns a whole list of paths, chosen by weapon kind as
        // well as model.
        case ECategory::eWEAPON: return Game_Chara_Base::GetWeaponPath(item.MDL, item.WPN_KIND);
        case ECategory::eSHIELD: return {Game_Chara_Base::GetShieldPath(item.MDL)};
        case ECategory::eHELM: return {Game_Chara_Base::GetHelmPath(item.MDL)};
        case ECategory::eARMOR: return {Game_Chara_Base::GetBodyPath(item.MDL, eRaceKind::None)};
        case ECategory::eACCESSORY:
            if (item.GEN == ESubCategory::eBACK) return {Game_Chara_Base::GetBackAccessoryPath(item.MDL)};
            if (item.GEN == ESubCategory::eFACE) return {Game_Chara_Base::GetFaceAccessoryPath(item.MDL)};
            // Accessories that are neither back nor face have no model path, just like the
            // categories under default.
            return {};
        default: return {};
    }
}

// Of the paths that the asset server offers.
List<Ref<VersionData>> VersionsOf(const Paths& paths) {
    auto versions = List<Ref<VersionData>>::Empty();
    for (const std::string& path : paths)
        if (const Ref<VersionData> version = AssetBundleManager::GetVersionInfo(path)) versions.Add(version);
    return versions;
}

}  // namespace

Handle<SceneObject> CreateTouchBlockCollision() {
    // The blocker hangs under the system UI; without that object none is created and the caller
    // gets null.
    const Handle<SceneObject> systemUi = SceneObject::FindAllWithTag("SystemUI").At(0);
    if (!systemUi) return nullptr;

    const Handle<SceneObject> blocker = SceneObject::Create("BlockCollision", systemUi);
    const Handle<Sprite> sprite = blocker->Add<Sprite>();
    sprite->depth = kBlockerDepth;
    sprite->size = Vec2(kBlockerSize);
    blocker->Add<BoxCollider>()->size = {kBlockerSize, kBlockerSize, 1};
    // Nothing here removes the blocker again. Whoever asked for it has to keep the handle and
    // destroy it, or touches stay blocked.
    return blocker;
}

void InitToggle(const List<Handle<Toggle>>& toggleList, int status) {
    // Works like radio buttons: status 1 of three gives off, on, off. A status outside the list,
    // such as -1, turns all of them off.
    for (int i = 0; i < toggleList.Count(); ++i) SetToggle(toggleList[i], i == status);
}

void InitBitFieldToggle(const List<Handle<Toggle>>& toggleList, int status) {
    // Unsigned, so the shifts below bring in zeros even for a negative status, and toggles beyond
    // the width of the number end up off.
    auto bits = static_cast<unsigned>(status);
    for (const Handle<Toggle> toggle : toggleList) {
        // The lowest bit belongs to the first toggle: status 5 is binary 101 and turns on the
        // first and third.
        SetToggle(toggle, bits & 1);
        bits >>= 1;
    }
}

int SearchToggleOrder(const List<Handle<Toggle>>& toggleList, Handle<Toggle> target) {
    // Gives the same zero-based position that InitToggle takes as status.
    return toggleList.IndexOf(target);
}

void SetWealthIcon(int wealth, Handle<Picture> icon, Handle<Picture> face) {
    const Ref<MasterWealth> row = FindRow(MasterData::Wealth, wealth);
    // For an unknown wealth the icon keeps its current picture, while the face below is hidden.
    if (row) UIAssetBundleTexture::Regist(UIDefine::GetWealthIconPath(row->ICON), icon, true);
    // The face is optional; callers that show only the icon pass null.
    if (!face) return;
    // A CHARA below 1 means that the wealth belongs to no character.
    const bool hasFace = row && row->CHARA >= 1;
    face->Object()->SetActive(hasFace);
    if (hasFace) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(row->CHARA, true), face, true);
}

void LoadBanner(const std::string& path, Handle<Picture> target, bool loadIcon) {
    // Web addresses are fetched as banners, and anything else is taken as an asset bundle path.
    if (Util::IsUrl(path))
        UIBanner::Regist(path, target, loadIcon, true);
    else
        UIAssetBundleTexture::Regist(path, target, loadIcon);
}

List<int> GetHaveInventoryKind() {
    auto kinds = List<int>::Empty();
    // One entry per kind, in the order first met. Keep the list for UnLoadInventoryIcon: asking
    // again after the inventory has changed could give other kinds, and icons would stay loaded.
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->All())
        if (!kinds.Contains(item->DF)) kinds.Add(item->DF);
    return kinds;
}

void LoadInventoryIcon(const List<int>& kindList) {
    for (const int df : kindList) AssetBundleManager::Load(UIDefine::GetItemMiniPicturePath(df));
}

void UnLoadInventoryIcon(const List<int>& kindList) {
    // Must build the same path as LoadInventoryIcon, or the loaded bundle is not the one released.
    for (const int df : kindList) AssetBundleManager::Unload(UIDefine::GetItemMiniPicturePath(df), true);
}

List<Ref<VersionData>> GetDownloadItemAssetList(int df) {
    // The item's own pictures are requested even if it has no master row; models and ingredients
    // need the row.
    Paths paths{UIDefine::GetItemPicturePath(df), UIDefine::GetItemMiniPicturePath(df)};
    if (const Ref<MasterItem> row = FindRow(MasterData::Item, df)) {
        paths.AddRange(ModelPathsOf(*row));
        // Ingredients add their pictures only, not their models, and their own recipes are not
        // followed.
        for (const Ref<MasterItem::RecipeInfo>& ingredient : row->RSP) {
            paths.Add(UIDefine::GetItemMiniPicturePath(ingredient->DF));
            paths.Add(UIDefine::GetItemPicturePath(ingredient->DF));
        }
    }
    return VersionsOf(paths);
}

List<Ref<VersionData>> GetDownloadCharaAssetList(int df) {
    Paths paths{UIDefine::GetFaceIconPath(df, true), UIDefine::GetCharaImagePath(df),
                UIDefine::GetCharaBustupImagePath(df), Sound_Manager::BattleVoiceAssetPath(df),
                Sound_Manager::SystemVoiceAssetPath(df)};
    // The model parts are those of the character's default look, not of what a player has
    // equipped.
    paths.AddRange(Game_Chara_Base::GetAssetList(MakeCharaData::MakeDefaultData(df, "")));
    paths.Add(CharaDefine::GetVictoryDirectionPath(df));
    paths.Add(CharaDefine::GetBattleAnimPath(df));
    return VersionsOf(paths);
}

void CreateQuestOrderLimitConfirm(int questDF, Callback<EButtonKind> onResult) {
    Ref<MasterQuestInfo> quest = FindRow(MasterData::Quest, questDF);
    // The caller waits for an answer, so even an unknown quest gets its dialog.
    if (!quest) quest = MakeRef<MasterQuestInfo>();

    std::string text = "「" + quest->NAME + "」\r\n\r\n上記クエストが進行中です。\r\n破棄してもよろしいですか？";
    // COST and WTH are followed without null checks, so this test has to come first. The added
    // line warns that the wealth spent on accepting is not returned.
    if (quest->IsNeedCost()) {
        if (const Ref<MasterWealth> wealth = FindRow(MasterData::Wealth, quest->COST->WTH->DF))
            text += "\r\n\r\n※受注時に消費した" + wealth->NAME + "は戻りません";
    }
    if (quest->IsRetryOK()) text += "\r\n\r\n※一定時間後に再挑戦可能です";
    // The title names the quest group already accepted, and the body asks whether to abandon it.
    // The callback is moved into the dialog and cannot be used here afterwards.
    DialogCommon::CreateYesNODialog(UIDefine::cvQUEST_GROUP.At(quest->GROUP) + "を受注しています", text,
                                    std::move(onResult));
}

}  // namespace GameUtil
