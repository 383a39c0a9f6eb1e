#include "game/core/util/ui_define.h"

#include "engine/base/format.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_quest.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/stats.h"

namespace UIDefine {

using Format::Composite;

const OrderedMap<EParamKind, EquipParamInfo> cvPARAM_INFO{
    {EParamKind::eHP, {5, "HP", ""}},          {EParamKind::eATK, {1, "攻", "物理"}},
    {EParamKind::eATK_MGC, {2, "攻", "魔法"}}, {EParamKind::eDEF, {3, "防", "物理"}},
    {EParamKind::eDEF_MGC, {4, "防", "魔法"}}, {EParamKind::eAGI, {6, "すばやさ", ""}},
};

const OrderedMap<EQuestGroup, std::string> cvQUEST_GROUP{
    {EQuestGroup::Main, "メインクエスト"}, {EQuestGroup::Chara, "キャラクエスト"},
    {EQuestGroup::Side, "サイドクエスト"}, {EQuestGroup::Event, "イベントクエスト"},
    {EQuestGroup::Normal, "依頼"},         {EQuestGroup::Ticket, "特殊クエスト"},
};

int GetCharaID(const Ref<CharaDetail>& ch) {
    return ch->DF == GameUtil::kPlayerDF && ch->MK ? ch->MK->GEN : ch->DF;
}

int GetCharaID(int ch) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (ch != GameUtil::kPlayerDF || !state || !state->sParty) return ch;
    const Ref<PartyMember> avatar = state->sParty->GetMember(ch);
    return avatar ? avatar->GEN : ch;
}

std::string GetFaceIconPath(int id, bool getCharaID) {
    return Composite("Icon/Chara/icon_chara_face_{0:D4}", getCharaID ? GetCharaID(id) : id);
}

std::string GetFaceIconPathMulti(int id) {
    return GetFaceIconPath(id, false);
}

std::string GetCharaImagePath(int id, EFeel emotion) {
    const std::string path = GetCharaRawImagePath(GetCharaID(id), emotion);
    if (emotion == EFeel::eDEFAULT || AssetBundleManager::IsExistAsset(path)) return path;
    Log::Info("キャラID:{}の{}の表情が存在しません。", id, EnumName(emotion));
    return GetCharaImagePath(id, EFeel::eDEFAULT);
}

std::string GetCharaRawImagePath(int id, EFeel emotion) {
    return Composite("Icon/Chara/icon_chara_all/icon_chara_all_{0:D4}_{1:D2}", id, emotion);
}

std::string GetCharaBustupImagePath(int id) {
    return Composite("Icon/Chara/icon_bustup/icon_chara_bustup_{0:D4}", GetCharaID(id));
}

std::string GetEnemeyImagePath(int kind, int category) {
    return Composite("Icon/Enemy/enemy_tex_{0:D3}_{1:D2}", kind, category);
}

std::string GetEnemeyIconPath(int kind, int category) {
    return Composite("Icon/Enemy/icon_enemy/icon_enemy_{0:D3}_{1:D2}", kind, category);
}

std::string GetWealthIconPath(int icon) {
    return Composite("Icon/Wealth/icon_item01_{0:D5}", icon);
}

std::string GetAreaIconPath(int icon) {
    return Composite("Icon/Area/icon_area_{0:D2}", icon);
}

std::string GetItemPicturePath(int itemID) {
    return Composite("Icon/Item/icon_item_{0:D8}", itemID);
}

std::string GetItemMiniPicturePath(int itemID) {
    return Composite("Icon/Item_S/icon_item_s_{0:D8}", itemID);
}

std::string GetADVItemPicturePath(int itemID) {
    return Composite("ADV/ADV_Item_Texture/adv_item_texture_{0:D4}", itemID);
}

std::string GetEventBanner(int eventID) {
    return Composite("Banner/03_Quest/banner_quest_event_{0:D5}", eventID);
}

std::string GetDegreeIconPath(const Ref<MasterDegreeInfo>& master) {
    return Composite("Icon/Degree/icon_degree_{0:D2}{1:D2}", master->TYP, master->RTY);
}

std::string GetActiveSkillIconPath(std::string_view fileName) {
    return Composite("Icon/Skill/{0}", fileName);
}

std::string GetRankingScoreTexPath(int type, int /*cycle*/) {
    switch (type) {
        case 2: return "Icon/Wealth/icon_item01_00010";
        case 3: return "Icon/Wealth/icon_item01_00034";
        default: return "Icon/Wealth/icon_item01_00009";
    }
}

std::string GetJobIconPath(int jobKind) {
    return Composite("icon_job_{0:D2}", jobKind);
}

std::string GetCategoryIconName(int icon) {
    return Composite("icon_item_category_{0:D4}", icon);
}

std::string GetCategoryIconName(ESubCategory icon) {
    return GetCategoryIconName(static_cast<int>(icon));
}

std::string GetStatusIconName(int icon) {
    return Composite("icon_status_{0:D2}", icon);
}

std::string GetQuestTypeMarkName(EQuestType type) {
    switch (type) {
        case EQuestType::Delivery: return "btn_icon_questtype01";
        case EQuestType::Subjugation:
        case EQuestType::Battle:
        case EQuestType::SkillChain:
        case EQuestType::ActiveSkill: return "btn_icon_questtype02";
        case EQuestType::Item:
        case EQuestType::Pickup: return "btn_icon_questtype04";
        default: return "";
    }
}

std::string QuestCategoryName(EQuestGroup group) {
    return Composite("icon_quest_{0:D2}", group);
}

std::string GetElementIcon(EElement elem) {
    return Composite("icon_attribute_{0:D2}", elem);
}

std::string GetRankingRankString(int rank) {
    return rank < 1 ? "-" : Format::Number(rank);
}

std::string GetRankingScoreString(int64_t score) {
    return Format::Number(score, "N0");
}

std::string GetPriceText(int price) {
    return price < 1 ? "無料" : Format::Number(price, "N0");
}

std::string GetElementName(EElement elem) {
    static const List<std::string> names{"", "火", "水", "風", "土", "光", "闇"};
    return names.At(static_cast<int>(elem));
}

std::string GetFloorName(int iFloor) {
    return Composite("{0}F", iFloor);
}

Color GetRarityColor(ERarity rarity) {
    const auto index = static_cast<size_t>(rarity);
    return asRARE_COLOR[index < asRARE_COLOR.size() ? index : 0];
}

}  // namespace UIDefine
