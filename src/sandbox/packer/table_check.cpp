#include "sandbox/packer/table_check.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>
#include <tuple>

#include "engine/base/strings.h"
#include "game/assets/asset_path.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/home/academy_define.h"
#include "game/net/schema/reward.h"

namespace sandbox {
namespace {

// A place is a table's file name followed by the fields that lead to values in it. Lists on the way are walked.
struct Key {
    std::string_view name;  // as references and messages call a row
    std::string_view rows;
    std::string_view fields;  // unique together; references give the first
};

constexpr Key kKeys[] = {
    {"item", "item.m_vList", "DF"},
    {"character", "chara.m_vList", "DF"},
    {"currency", "wealth.m_vList", "DF"},
    {"helm", "equip.Helm", "iID"},
    {"skill", "skill.m_vList", "id"},
    {"skill category", "skill.CategoryList", "iID"},
    {"large skill category", "skill.LargeCategoryName", "iID"},
    {"staging", "activeskilldirection.m_vList", "id"},
    {"item staging", "skilldirection.List", "id"},
    {"state", "abnormalstate.m_vList", "id"},
    {"state effect", "abnormalstateeffect.m_vList", "id"},
    {"zone", "zone.List", "id"},
    {"zone effect", "zoneeffect.List", "id"},
    {"enemy", "enemy.m_vList", "DF"},
    {"advent event", "adventbattle.RankingList", "ID"},
    {"enemy kind", "enemy.KindList", "iKind"},
    {"place name", "fieldName.List", "iAreaNameId"},
    {"area", "areaInfo.List", "iAreaId"},
    {"area detail", "areaDetail.List", "iAreaID"},
    {"map", "mapInfo.List", "iAreaID iStageID"},
    {"gate", "gateInfo.List", "iUnlockGateId"},
    {"facility", "mapFacility.List", "iUiId"},
    {"dungeon", "dungeonInfo.List", "iDungeonId"},
    {"town", "townInfo.List", "iTownId"},
    {"field item", "fieldItem.List", "iItemId"},
    {"route", "fairyRoute.List", "iId"},
    {"quest", "quest.m_vList", "DF"},
    {"title", "degree.List", "DF STP"},
    {"loading tip", "tips.LOADING_LIST", "iID"},
    {"battle tip", "tips.BATTLE_LIST", "iID"},
    {"phrase", "chat.List", "iId"},
    {"shop category", "shop.m_vList", "iID"},
    {"treasure talk", "treasure.m_vList", "iCharaID"},
    {"music", "soundList.BGM", "iID"},
    {"sound", "soundList.SE", "iID"},
};

// Where the ids of one kind of row are used. 0 means none everywhere.
struct References {
    std::string_view name;
    std::string_view places;
};

constexpr References kReferences[] = {
    {"item",
     "item.m_vList.RSP.DF item.m_vList.RST.ITEM.DF chara.m_vList.FDM.FD.DF areaDetail.List.iItemIDList "
     "fieldItem.List.iItemId quest.m_vList.RWD_ITEM.DF quest.m_vList.DLV.DF quest.m_vList.GET.DF quest.m_vList.PIC.DF "
     "quest.m_vList.MIX.DF"},
    {"character",
     "wealth.m_vList.CHARA equip.Helm.vUnique.iChara quest.m_vList.CHARA quest.m_vList.PARTY_IN "
     "quest.m_vList.NPC_FD.CHA_ID treasure.m_vList.iCharaID npcTalk.List.iCharaID"},
    {"currency", "chara.m_vList.EXC quest.m_vList.RWD_WTH.DF quest.m_vList.COST.WTH.DF"},
    {"skill",
     "item.m_vList.SPC.SKILL.DF chara.m_vList.SKILL.DF skill.m_vList.overrideID enemy.m_vList.sParam.SKILL.DF "
     "quest.m_vList.RWD_ITEM.TRT"},
    {"skill category", "skill.m_vList.category"},
    {"large skill category", "skill.CategoryList.iLargeCategory"},
    {"state",
     "skill.m_vList.state.id skill.m_vList.stateOwn.id skill.m_vList.combSkillList.state.id "
     "abnormalstate.m_vList.strongStatelist abnormalstate.m_vList.weakStatelist abnormalstate.m_vList.stateList"},
    {"state effect", "abnormalstate.m_vList.effectlist"},
    {"zone", "zone.List.strongZonelist zone.List.weakZonelist"},
    {"zone effect", "zone.List.effectlist"},
    {"enemy", "areaDetail.List.iEnemyIDList adventbattle.RankingList.EnemyList.DF quest.m_vList.ENM.DF"},
    {"place name",
     "areaInfo.List.iAreaNameId mapFacility.List.iNameId dungeonInfo.List.iAreaNameId townInfo.List.iAreaNameId"},
    {"area",
     "areaDetail.List.iAreaID mapInfo.List.iAreaID mapFacility.List.iUnlockArea gateInfo.List.iArea "
     "dungeonInfo.List.iAreaId dungeonInfo.List.iReturnArea townInfo.List.iAreaId townInfo.List.clsExitList.iExitArea "
     "quest.m_vList.AREA"},
    {"gate", "quest.m_vList.DESTINATION"},
    {"dungeon", "mapInfo.List.iDungeonID"},
    {"town", "townInfo.List.clsExitList.iTownId townInfo.List.clsExitList.iExitTown"},
    {"quest", "chara.m_vList.QST.QUEST_DF fairyRoute.List.iQuestDFList quest.m_vList.QST.DF"},
    {"title", "quest.m_vList.UNLOCK.DF"},
};

// In a skill's list of states, this stands for every ailment.
constexpr int kAnyState = 999;

using Tables = std::map<std::string, const Yaml*>;  // by file name
using Nodes = std::vector<const Yaml*>;

void Collect(const Yaml& node, std::span<const std::string> fields, Nodes& found) {
    if (node.IsSequence()) {
        for (const Yaml& item : node.Items()) {
            if (item.IsNull()) item.Fail("a list has a hole");
            Collect(item, fields, found);
        }
    } else if (node.IsNull()) {
        return;
    } else if (fields.empty()) {
        found.push_back(&node);
    } else if (const Yaml* field = node.Find(fields.front())) {
        Collect(*field, fields.subspan(1), found);
    }
}

Nodes Select(const Tables& tables, std::string_view place) {
    const std::vector<std::string> steps = Strings::Split(place, '.');
    Nodes found;
    Collect(*tables.at(steps.front()), std::span(steps).subspan(1), found);
    return found;
}

// Reading each table as the client will refuses unknown fields and values of the wrong kind.
Tables ReadTables(const std::map<std::string, Yaml>& documents) {
    Tables tables;
    for (const MasterData::Table& table : MasterData::Tables()) {
        const std::string file = fmt::format("{}.yaml", table.path);
        const auto document = documents.find(file);
        if (document == documents.end()) throw ContentError(file + ": the table is missing");
        document->second.Read(table.type(), table.type().create().get());
        tables[AssetPath::FileName(table.path)] = &document->second;
    }
    return tables;
}

std::set<int> CollectIds(const Tables& tables, const Key& key) {
    std::set<int> ids;
    std::map<std::vector<int>, int> lines;
    for (const Yaml* row : Select(tables, key.rows)) {
        std::vector<int> values;
        for (const std::string& field : Strings::Split(key.fields, ' ')) {
            const Yaml* value = row->Find(field);
            if (!value) row->Fail(fmt::format("this {} has no {}", key.name, field));
            values.push_back(value->As<int>());
        }
        if (const auto [first, isNew] = lines.emplace(values, row->Line()); !isNew)
            row->Fail(
                fmt::format("{} {} is already defined in line {}", key.name, fmt::join(values, "/"), first->second));
        ids.insert(values.front());
    }
    return ids;
}

// An advent event's rules are for bosses of advent battles, and its character rules name characters by their border.
void CheckAdventRules(const Tables& tables, const std::set<int>& characters) {
    std::map<int, int> bosses;  // enemy id: bBoss
    for (const Yaml* row : Select(tables, "enemy.m_vList")) {
        const Yaml* boss = row->Find("bBoss");
        bosses[row->Find("DF")->As<int>()] = boss ? boss->As<int>() : 0;
    }
    for (const Yaml* battle : Select(tables, "adventbattle.RankingList.EnemyList")) {
        const Yaml* df = battle->Find("DF");
        if (!df) battle->Fail("this advent battle has no DF");
        if (bosses[df->As<int>()] < 2) df->Fail(fmt::format("enemy {} is no advent boss (bBoss 2)", df->As<int>()));
        const Yaml* rules = battle->Find("ScoreList");
        if (!rules) continue;
        for (const Yaml& rule : rules->Items()) {
            const Yaml* kind = rule.Find("eKind");
            if (!kind || (kind->Scalar() != "eUSE_CHAR" && kind->Scalar() != "7")) continue;
            const Yaml* border = rule.Find("border");
            const int chara = border ? border->As<int>() : 0;
            if (!characters.contains(chara))
                (border ? *border : rule).Fail(fmt::format("there is no character {}", chara));
        }
    }
}

// The items that an area gives, as its gate list shows them and its enemies drop them.
std::map<int, std::set<int>> ItemsOfAreas(const Tables& tables) {
    std::map<int, std::set<int>> items;
    for (const Yaml* row : Select(tables, "areaDetail.List")) {
        std::set<int>& given = items[row->Find("iAreaID")->As<int>()];
        if (const Yaml* list = row->Find("iItemIDList"))
            for (const Yaml& item : list->Items()) given.insert(item.As<int>());
    }
    return items;
}

// The game reads only the first row of a quest's target list, the one of its type. A quest that asks for an item and
// sends the player somewhere asks for one that the area there gives. The story's first quest is ordered in the quest
// lesson, which sends the student to the first area whatever the quest's gate says.
void CheckQuestTargets(const Tables& tables) {
    std::map<int, int> areaOfGate;
    for (const Yaml* gate : Select(tables, "gateInfo.List"))
        areaOfGate[gate->Find("iUnlockGateId")->As<int>()] = gate->Find("iArea")->As<int>();
    const std::map<int, std::set<int>> itemsOf = ItemsOfAreas(tables);

    const Nodes rows = Select(tables, "quest.m_vList");
    std::vector<MasterQuestInfo> quests;
    for (const Yaml* row : rows) quests.push_back(row->As<MasterQuestInfo>());
    const auto before = [](const MasterQuestInfo& a, const MasterQuestInfo& b) {
        return std::tie(a.CHAPTER, a.QUEST_NO, a.QUEST_SUB_NO) < std::tie(b.CHAPTER, b.QUEST_NO, b.QUEST_SUB_NO);
    };
    const MasterQuestInfo* first = nullptr;
    for (const MasterQuestInfo& quest : quests)
        if (quest.CATEG == EQuestCategory::Main && (!first || before(quest, *first))) first = &quest;

    for (size_t i = 0; i < quests.size(); ++i) {
        const MasterQuestInfo& quest = quests[i];
        const Yaml& row = *rows[i];
        const Rows<MasterQuestInfo::Target> read = quest.GetTargetList();
        if (quest.TargetCount() > std::min(read.Count(), 1))
            row.Fail(fmt::format("quest {} has {} targets, but the game reads only the first of its type's list",
                                 quest.DF, quest.TargetCount()));
        int area =
            quest.DESTINATION != 0 && areaOfGate.contains(quest.DESTINATION) ? areaOfGate.at(quest.DESTINATION) : 0;
        if (&quest == first) {
            if (area != 0 && area != Academy::kFirstArea)
                row.Fail(
                    fmt::format("quest {} is the story's first, which the quest lesson sends to area {}, but its "
                                "gate {} leads to area {}",
                                quest.DF, Academy::kFirstArea, quest.DESTINATION, area));
            area = Academy::kFirstArea;
        }
        using enum EQuestType;
        const bool asksForAnItem =
            quest.TYPE == Delivery || quest.TYPE == TalkDelivery || quest.TYPE == Pickup || quest.TYPE == Item;
        const Ref<MasterQuestInfo::Target> target = read.At(0);
        if (!asksForAnItem || !target || area <= 0) continue;
        const auto given = itemsOf.find(area);
        if (given == itemsOf.end() || !given->second.contains(target->DF))
            row.Fail(fmt::format("quest {} asks for item {}, which area {}, where it sends the player, does not give",
                                 quest.DF, target->DF, area));
    }
}

// Only the first quest of a story chapter may wait for titles. The game tells a chapter's clear by its last quest on
// the list, and a later quest that waits is not on it yet: the chapter would be told cleared before that quest is met.
void CheckStoryLocks(const Tables& tables) {
    const Nodes rows = Select(tables, "quest.m_vList");
    std::vector<MasterQuestInfo> quests;
    for (const Yaml* row : rows) quests.push_back(row->As<MasterQuestInfo>());
    std::map<int, int> openerOf;  // chapter, lowest step
    for (const MasterQuestInfo& quest : quests)
        if (quest.CATEG == EQuestCategory::Main) {
            const auto [known, added] = openerOf.try_emplace(quest.CHAPTER, quest.QUEST_NO);
            if (!added) known->second = std::min(known->second, quest.QUEST_NO);
        }
    for (size_t i = 0; i < quests.size(); ++i) {
        const MasterQuestInfo& quest = quests[i];
        if (quest.CATEG != EQuestCategory::Main || quest.UNLOCK.empty() || quest.QUEST_NO == openerOf.at(quest.CHAPTER))
            continue;
        rows[i]->Fail(
            fmt::format("quest {} waits for titles, but only the first quest of chapter {} may: the chapter "
                        "would be told cleared while it waits",
                        quest.DF, quest.CHAPTER));
    }
}

}  // namespace

void CheckMasterTables(const std::map<std::string, Yaml>& documents) {
    const Tables tables = ReadTables(documents);
    std::map<std::string_view, std::set<int>> ids;
    for (const Key& key : kKeys) ids[key.name] = CollectIds(tables, key);
    ids["state"].insert(kAnyState);

    for (const References& references : kReferences) {
        for (const std::string& place : Strings::Split(references.places, ' ')) {
            for (const Yaml* node : Select(tables, place)) {
                const int id = node->As<int>();
                // The academy's gates lead to the areas -1 and -2, which are the home rather than a map.
                const bool home = std::string_view(references.name) == "area" && id < 0;
                if (id != 0 && !home && !ids.at(references.name).contains(id))
                    node->Fail(fmt::format("there is no {} {}", references.name, id));
            }
        }
    }
    CheckAdventRules(tables, ids.at("character"));
    CheckQuestTargets(tables);
    CheckStoryLocks(tables);
}

}  // namespace sandbox
