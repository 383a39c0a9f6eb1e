// MasterData: the authored tables, loaded once the title has their bundles and kept for the life of the process.
// A table is null until then. Include the header of the table you read; it brings this one.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/ref.h"

struct MasterAbnormalState;
struct MasterAbnormalStateEffect;
struct MasterActiveSkillDirection;
struct MasterAdventBattle;
struct MasterAreaDetail;
struct MasterAreaInfo;
struct MasterCharaList;
struct MasterChat;
struct MasterDegree;
struct MasterDungeonInfo;
struct MasterEnemy;
struct MasterFairyRoute;
struct MasterFieldItem;
struct MasterFieldName;
struct MasterGateInfo;
struct MasterItemList;
struct MasterMapFacility;
struct MasterMapInfo;
struct MasterModel;
struct MasterNPCTalk;
struct MasterQuest;
struct MasterShopCategory;
struct MasterSkill;
struct MasterSkillDirection;
struct MasterSoundList;
struct MasterTipsList;
struct MasterTownInfo;
struct MasterTreasure;
struct MasterWealthList;
struct MasterZone;
struct MasterZoneEffect;
struct TypeInfo;

class MasterData {
public:
    static inline Ref<MasterSkill> Skill;
    static inline Ref<MasterItemList> Item;
    static inline Ref<MasterCharaList> Chara;
    static inline Ref<MasterModel> ModelInfo;
    static inline Ref<MasterAreaDetail> AreaDetail;
    static inline Ref<MasterMapInfo> MapInfo;
    static inline Ref<MasterFieldName> FieldName;
    static inline Ref<MasterWealthList> Wealth;
    static inline Ref<MasterAreaInfo> AreaInfo;
    static inline Ref<MasterDegree> Degree;
    static inline Ref<MasterNPCTalk> NPCTalk;
    static inline Ref<MasterGateInfo> GateInfo;
    static inline Ref<MasterTipsList> Tips;
    static inline Ref<MasterSoundList> Sound;
    static inline Ref<MasterAdventBattle> AdventBattle;
    static inline Ref<MasterShopCategory> ShopCategory;
    static inline Ref<MasterMapFacility> MapFacility;
    static inline Ref<MasterEnemy> Enemy;
    static inline Ref<MasterDungeonInfo> DungeonInfo;
    static inline Ref<MasterTownInfo> TownInfo;
    static inline Ref<MasterFieldItem> FieldItem;
    static inline Ref<MasterChat> Chat;
    static inline Ref<MasterFairyRoute> FairyRoute;
    static inline Ref<MasterActiveSkillDirection> ActiveSkillDir;
    static inline Ref<MasterSkillDirection> SkillDir;
    static inline Ref<MasterAbnormalState> AbnormalState;
    static inline Ref<MasterAbnormalStateEffect> AbnormalEffect;
    static inline Ref<MasterZone> Zone;
    static inline Ref<MasterZoneEffect> ZoneEffect;
    static inline Ref<MasterQuest> Quest;
    static inline Ref<MasterTreasure> Treasure;

    // Takes every table from its bundle, which must be loaded already. A table that fails is left null, and the
    // result is false.
    static bool LoadAssetBundle();
    // The second half of that: the tables of the field and of battles.
    static bool LoadAssetBundleField();
    // The item, character and helm tables that ship with the client, for use before the first download.
    static void LoadLocalAssetBundle();

    // Reads every table straight from disk, for the sandbox and tests. `folder` is the packer's output
    // or its input; without one it is content/bundles.
    static bool LoadFromFolder(const std::string& folder = "");
    // Every table null again, as before the first load.
    static void Unload();

    struct Table {
        std::string_view path;  // of its bundle
        const TypeInfo& (*type)();
    };
    static List<Table> Tables();
};
