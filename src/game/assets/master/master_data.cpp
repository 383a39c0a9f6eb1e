/*
 * Fills and clears the static table slots of MasterData. Two constant lists pair each bundle path
 * with functions that install or forget one slot, and loading, unloading and listing all walk
 * those lists. The source of the objects is passed in as a fetch function, so bundles from the
 * manager and files from a folder go through the same checks. A table's MakeMap, where it has one,
 * must succeed before the slot is set.
 */
#include "game/assets/master/master_data.h"

#include <span>

#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_path.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_sound_list.h"
#include "game/assets/master/master_state.h"
#include "game/assets/master/master_texts.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/master/master_world.h"
#include "game/net/schema/reward.h"

namespace {

// Chosen at compile time: a table type without MakeMap counts as sound. T must be complete here,
// because for a type that is just forward-declared the test would come out false; hence the
// include of every table header.
template <class T>
bool InvokeMakeMap(T& table) {
    if constexpr (requires { table.MakeMap(); }) return table.MakeMap();
    return true;
}

// Leaves `slot` null unless the table is there and sound.
template <class T>
bool Install(Ref<T>& slot, Ref<T> table) {
    // The old content is not kept on failure: a reload that goes wrong leaves null, not the
    // earlier table. MakeMap runs first, so a table whose map cannot be built never reaches the
    // slot.
    slot = table && InvokeMakeMap(*table) ? table : nullptr;
    return static_cast<bool>(slot);
}

template <class T>
void LoadBuiltIn(Ref<T>& slot, std::string_view path) {
    // Failure is logged and not returned; the caller can tell by the null slot.
    if (!Install(slot, Resources::Load<T>(path))) Log::Problem(fmt::format("Built-in table {} is not usable", path));
}

struct Slot : MasterData::Table {
    bool (*install)(const BundleObject& object);
    void (*forget)();
};

// The slot is a template argument, so the lambdas capture nothing and convert to plain function
// pointers. That is what lets the lists below be constexpr. The table type is deduced from the
// slot and cannot disagree with it.
template <auto& slot>
constexpr Slot TableOf(std::string_view path) {
    using T = std::remove_reference_t<decltype(*slot)>;
    return {{path, &TypeOf<T>},
            [](const BundleObject& object) { return Install(slot, object.As<T>()); },
            [] { slot = nullptr; }};
}

// A new table needs an entry in one of these two lists; without it, it is not loaded, unloaded or
// reported by Tables.
constexpr Slot kCommonTables[] = {
    TableOf<MasterData::Wealth>("Master/Wealth/wealth"),
    TableOf<MasterData::Skill>("Master/Skill/skill"),
    TableOf<MasterData::ModelInfo>("Master/Equip/equip"),
    TableOf<MasterData::MapInfo>("Master/Map/mapInfo"),
    TableOf<MasterData::AreaDetail>("Master/Field/Area/areaDetail"),
    TableOf<MasterData::FieldName>("Master/Field/fieldName"),
    TableOf<MasterData::AreaInfo>("Master/Field/Area/areaInfo"),
    TableOf<MasterData::NPCTalk>("Master/NPC/npcTalk"),
    TableOf<MasterData::GateInfo>("Master/Gate/gateInfo"),
    TableOf<MasterData::Tips>("Master/Tips/tips"),
    TableOf<MasterData::Sound>("Master/Sound/soundList"),
    TableOf<MasterData::AdventBattle>("Master/AdventBattle/adventbattle"),
    TableOf<MasterData::Quest>("Master/Quest/quest"),
    TableOf<MasterData::Degree>("Master/Degree/degree"),
    TableOf<MasterData::Item>("Master/Item/item"),
    TableOf<MasterData::Chara>("Master/Chara/chara"),
    TableOf<MasterData::ShopCategory>("Master/Shop/shop"),
    TableOf<MasterData::MapFacility>("Master/WorldMap/mapFacility"),
    TableOf<MasterData::Treasure>("Master/Treasure/treasure"),
};

constexpr Slot kFieldTables[] = {
    TableOf<MasterData::ActiveSkillDir>("Master/Skill/activeskilldirection"),
    TableOf<MasterData::SkillDir>("Master/Skill/skilldirection"),
    TableOf<MasterData::Enemy>("Master/Enemy/enemy"),
    TableOf<MasterData::DungeonInfo>("Master/Field/Dungeon/dungeonInfo"),
    TableOf<MasterData::TownInfo>("Master/Field/Town/townInfo"),
    TableOf<MasterData::FieldItem>("Master/Field/Item/fieldItem"),
    TableOf<MasterData::AbnormalState>("Master/State/abnormalstate"),
    TableOf<MasterData::AbnormalEffect>("Master/State/abnormalstateeffect"),
    TableOf<MasterData::Chat>("Master/Chat/chat"),
    TableOf<MasterData::FairyRoute>("Master/Field/fairyRoute"),
    TableOf<MasterData::Zone>("Master/Zone/zone"),
    TableOf<MasterData::ZoneEffect>("Master/Zone/zoneeffect"),
};

// `objects` is null when the table's bundle is not there.
bool Load(const Slot& table, const List<BundleObject>& objects) {
    // Install is tried even when the bundle is absent; the null check below just picks the
    // message. An absent bundle is a warning, a bundle with unusable content a problem.
    if (table.install(objects.At(0))) return true;
    if (objects.IsNull())
        Log::Warning("ファイルが見つからない {}", table.path);
    else
        Log::Problem(fmt::format("{} holds no table of its type, or two rows with one key", table.path));
    return false;
}

// Every table is tried, whatever became of the earlier ones.
template <class Fetch>
bool LoadAll(std::span<const Slot> tables, Fetch fetch) {
    bool loaded = true;
    // `&=` always evaluates its right side. Written as `loaded && Load(...)`, the loop would stop
    // loading after the first failure.
    for (const Slot& table : tables) loaded &= Load(table, fetch(table.path));
    return loaded;
}

List<BundleObject> FromManager(std::string_view path) {
    return AssetBundleManager::Load(path);
}

List<BundleObject> FromFolder(const Files::Path& folder, std::string_view path) {
    const std::string name = AssetPath::FileName(path);
    Ref<Bundle> bundle;
    // A loose YAML file wins over a packed bundle. For "Master/Item/item" the packer's input,
    // Master/Item/item.yaml under the folder, is tried first and wrapped in a bundle in memory;
    // failing that, the packed file named by the path's tag is opened.
    if (std::optional<Bytes> source = Files::Read(folder / fmt::format("{}.yaml", path)))
        bundle = MakeRef<Bundle>(Bundle::FileMap{{name + ".yaml", std::move(*source)}});
    else
        bundle = Bundle::Open(folder /
                              fmt::format("{}{}", AssetBundleManager::GetTag(path), AssetBundleManager::sExtension));
    // A null list, unlike an empty one, makes Load report the file as not found.
    if (!bundle) return nullptr;
    return {BundleObject(bundle, name)};
}

}  // namespace

bool MasterData::LoadAssetBundle() {
    const bool common = LoadAll(kCommonTables, FromManager);
    // The field tables are loaded on the left of `&&`, so a failure among the common ones cannot
    // skip them.
    return LoadAssetBundleField() && common;
}

bool MasterData::LoadAssetBundleField() {
    return LoadAll(kFieldTables, FromManager);
}

// These three slots are also in kCommonTables, so a later LoadAssetBundle replaces the built-in
// tables, or nulls them if their bundles fail.
void MasterData::LoadLocalAssetBundle() {
    LoadBuiltIn(ModelInfo, "Master/equip");
    LoadBuiltIn(Item, "Master/item");
    LoadBuiltIn(Chara, "Master/chara");
}

bool MasterData::LoadFromFolder(const std::string& folder) {
    const Files::Path root = folder.empty() ? Files::ContentFolder() / "bundles" : Files::Path(folder);
    const auto fetch = [&](std::string_view path) { return FromFolder(root, path); };
    const bool common = LoadAll(kCommonTables, fetch);
    // Same order as in LoadAssetBundle, for the same reason: the call comes before `common`.
    return LoadAll(kFieldTables, fetch) && common;
}

void MasterData::Unload() {
    for (const Slot& table : kCommonTables) table.forget();
    for (const Slot& table : kFieldTables) table.forget();
}

List<MasterData::Table> MasterData::Tables() {
    List<Table> tables;
    // Copying a Slot as a Table drops its install and forget functions; callers get the path and
    // type alone.
    for (const Table& table : kCommonTables) tables.Add(table);
    for (const Table& table : kFieldTables) tables.Add(table);
    return tables;
}
