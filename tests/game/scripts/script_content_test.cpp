// The cinemas and scenarios that ship: every line is understood, and they keep the rules that their players rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/animation/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/content_source.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_skill.h"
#include "game/scripts/cinema/master_cinema.h"
#include "game/scripts/scenario/adv_script_base.h"

namespace {

using ADV::EOrderType;

// Every file below the content folder `folder`, as a path without extension.
List<std::string> Below(const std::string& root, const std::string& folder) {
    auto paths = List<std::string>::Empty();
    const auto base = Files::ContentFolder() / root;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base / folder, error))
        if (entry.path().extension() == ".yaml")
            paths.Add(entry.path().lexically_relative(base).replace_extension().generic_string());
    paths.Sort();
    return paths;
}

TEST(ScriptContentTest, ScenariosAreUnderstoodAndTheirBlocksClose) {
    FolderSource bundles((Files::ContentFolder() / "bundles").string());
    const List<std::string> paths = Below("bundles", "ADV");
    ASSERT_GE(paths.Count(), 10);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Ref<ADV::ScriptInfo> script = bundles.Load<ADV::ScriptInfo>(path);
        ASSERT_TRUE(script);
        const std::size_t lines = std::count(script->script.begin(), script->script.end(), '\n');
        script->Compile(path);
        EXPECT_EQ(script->vOrderList.size(), lines) << "a line names no order";
        const List<ADV::Order>& orders = script->vOrderList;
        for (int i = 0; i < orders.Count(); ++i) {
            const EOrderType type = orders[i].eOrder;
            const bool condition = type == EOrderType::eIF_GENDER || type == EOrderType::eIF_CLEAR_QUEST ||
                                   type == EOrderType::eIF_FAVORITE;
            if (condition) {
                const int otherwise = ADV::ScriptBase::Jump(*script, i + 1, EOrderType::eELSE_IF);
                EXPECT_LT(otherwise, orders.Count()) << "a condition at " << i << " has no else-if";
                EXPECT_LT(ADV::ScriptBase::Jump(*script, otherwise + 1, EOrderType::eEND_IF), orders.Count());
            }
            if (type == EOrderType::eSELECTION) {
                const int end = ADV::ScriptBase::Jump(*script, i + 1, EOrderType::eEND_SELECTION);
                EXPECT_LT(end, orders.Count()) << "a choice at " << i << " is not closed";
                for (int id = 1; id <= orders[i].vsParam.Count(); ++id) {
                    bool answered = false;
                    for (int j = i + 1; j < end; ++j)
                        answered |=
                            orders[j].eOrder == EOrderType::eANSWER && orders[j].vsParam.At(0) == std::to_string(id);
                    EXPECT_TRUE(answered) << "choice " << id << " at " << i << " has no answer";
                }
            }
        }
    }
}

// The main story's scenes, those that its quests name, use between them every order that the scenario player knows,
// and each of them is a scenario that ships.
TEST(ScriptContentTest, TheMainStorysScenesUseEveryOrder) {
    FolderSource bundles((Files::ContentFolder() / "bundles").string());
    const Ref<MasterQuest> quests = bundles.Load<MasterQuest>("Master/Quest/quest");
    ASSERT_TRUE(quests);
    std::set<std::string> scenes;
    for (const Ref<MasterQuestInfo>& quest : quests->m_vList)
        if (quest && quest->CATEG == EQuestCategory::Main)
            for (const Ref<MasterQuestInfo::Npc_fd>& npc : quest->NPC_FD)
                if (npc && !npc->ADV.empty()) scenes.insert(std::string(npc->ADV));
    ASSERT_GE(scenes.size(), 3u);
    std::set<int> used;
    for (const std::string& scene : scenes) {
        const Ref<ADV::ScriptInfo> script = bundles.Load<ADV::ScriptInfo>("ADV/" + scene);
        ASSERT_TRUE(script) << scene << " is named by a quest but does not ship";
        script->Compile(scene);
        for (const ADV::Order& order : script->vOrderList) used.insert(static_cast<int>(order.eOrder));
    }
    for (const EnumNames::Entry& order : NamesOf(EOrderType{}).Entries())
        EXPECT_TRUE(used.contains(order.value)) << "no scene of the story uses " << order.name;
}

// A portrait belongs to one speaker: a townsperson who has none of their own speaks without one, never with another
// character's face.
TEST(ScriptContentTest, EachPortraitSpeaksForOneSpeaker) {
    FolderSource bundles((Files::ContentFolder() / "bundles").string());
    std::map<std::string, std::string> speakers;  // portrait id -> the first speaker who wears it
    for (const std::string& path : Below("bundles", "ADV")) {
        const Ref<ADV::ScriptInfo> script = bundles.Load<ADV::ScriptInfo>(path);
        ASSERT_TRUE(script) << path;
        script->Compile(path);
        for (const ADV::Order& order : script->vOrderList) {
            if (order.eOrder != EOrderType::eCHARA_TALK || order.vsParam.Count() < 2) continue;
            const std::string& face = order.vsParam[0];
            const std::string& name = order.vsParam[1];
            if (std::atoi(face.c_str()) < 1) continue;
            const auto [first, added] = speakers.emplace(face, name);
            EXPECT_EQ(first->second, name) << path << " gives portrait " << face << " to " << name;
        }
    }
    EXPECT_GE(speakers.size(), 4u);
}

// True when the skill that the cinema "SkillCinema_<id>" stages strikes nobody: it changes the battle's zone or calls
// in another enemy.
bool StrikesNobody(const std::string& cinema) {
    static const Ref<MasterSkill> skills = [] {
        FolderSource source((Files::ContentFolder() / "bundles").string());
        Ref<MasterSkill> loaded = source.Load<MasterSkill>("Master/Skill/skill");
        if (loaded) loaded->MakeMap();
        return loaded;
    }();
    const Ref<ActiveSkill> skill = skills ? skills->Find(std::atoi(cinema.c_str() + cinema.rfind('_') + 1)) : nullptr;
    return skill && (skill->effect == EBattleEffectKind::eZONE_CHANGE || skill->effect == EBattleEffectKind::eBURST);
}

TEST(ScriptContentTest, CinemasAreUnderstoodIncludeNoCycleAndAttacksDealTheirDamage) {
    std::map<std::string, Ref<MasterCinema>> cinemas;
    for (const char* root : {"bundles", "builtin"}) {
        FolderSource source((Files::ContentFolder() / root).string());
        for (const std::string& path : Below(root, std::string(root) == "bundles" ? "Direction" : "Cinema")) {
            const Ref<MasterCinema> cinema = source.Load<MasterCinema>(path);
            ASSERT_TRUE(cinema) << path;
            cinemas[path.substr(path.rfind('/') + 1)] = cinema;
            for (const Method& method : cinema->methodList(path))
                for (const Cinema::ValueList& line : method.commandList)
                    EXPECT_NE(line.Number(), 0) << path << ":" << line.sourceLine;
        }
    }
    ASSERT_FALSE(cinemas.empty());
    // The battle's turn log plays these by name, whatever the party and the enemies.
    for (const char* name : {"ResultWait",
                             "BossBattleEnd",
                             "JoinMember",
                             "StateIcon",
                             "StateIconTelop",
                             "HealDamage_Frozen",
                             "StrategyUpdate",
                             "BattleEscape",
                             "BattleEscapeGuestActive",
                             "BattleEscapeGuestNonActive",
                             "BattleEffectStart",
                             "Cover",
                             "CoverAll",
                             "React",
                             "Reflect",
                             "TurnEnd_HPRegene",
                             "TurnEnd_SPRegene",
                             "TurnEnd_Sleep",
                             "TurnEnd_Frozen",
                             "TurnEnd_Paralysis",
                             "TurnEnd_Charm",
                             "SlipDamage_Poison",
                             "SlipDamage_Burn",
                             "StateAdd_Buff",
                             "StateAdd_Debuff",
                             "StateAdd_Barrier",
                             "DeadChara",
                             "DeadEnemy"})
        EXPECT_TRUE(cinemas.contains(name)) << "the battle plays " << name << ", which does not ship";
    // Includes form no cycle.
    std::function<bool(const std::string&, std::set<std::string>&)> cycles = [&](const std::string& name,
                                                                                 std::set<std::string>& open) {
        if (open.contains(name)) return true;
        const auto found = cinemas.find(name);
        if (found == cinemas.end()) return false;
        open.insert(name);
        for (const Method& method : found->second->methodList(name))
            if (method.type == eMethodType::Include && cycles(method.commandList[0].ArgList.At(0), open)) return true;
        open.erase(name);
        return false;
    };
    for (const auto& [name, cinema] : cinemas) {
        std::set<std::string> open;
        EXPECT_FALSE(cycles(name, open)) << name << " includes itself";
        // An attack stages its damage through the process command, which records the fallen; a skill that changes
        // the battle's zone or calls in an enemy strikes nobody.
        if (name.starts_with("NormalAttack") || (name.starts_with("SkillCinema") && !StrikesNobody(name))) {
            bool deals = false;
            for (const Method& method : cinema->methodList(name))
                for (const Cinema::ValueList& line : method.commandList)
                    deals |= line.Command == ECinemaCommand::eBATTLEDAMAGEPROCESS ||
                             line.Command == ECinemaCommand::eBATTLEMULTIDAMAGEPROCESS ||
                             line.Command == ECinemaCommand::eBATTLERECOVERYPROCESS;
            EXPECT_TRUE(deals) << name << " shows no damage";
        }
    }
}

// A skill that enemies use names itself on the enemies' banner, under their targets, where it took the party's banner
// at the top left and read as a skill of the party's. A cinema stages one skill for whoever uses it, so an enemy has
// skills of its own: the will-o'-the-wisp's flame, once the party's flask shot, named itself on the party's banner.
TEST(ScriptContentTest, ASkillThatEnemiesUseIsNamedOnTheEnemiesBanner) {
    FolderSource source((Files::ContentFolder() / "bundles").string());
    const Ref<MasterSkill> skills = source.Load<MasterSkill>("Master/Skill/skill");
    const Ref<MasterEnemy> enemies = source.Load<MasterEnemy>("Master/Enemy/enemy");
    const Ref<MasterCharaList> charas = source.Load<MasterCharaList>("Master/Chara/chara");
    ASSERT_TRUE(skills && enemies && charas);
    skills->MakeMap();
    // What a side uses: its skills, and those that its passive skills start with.
    const auto uses = [&](std::set<int>& used, int id) {
        used.insert(id);
        const Ref<ActiveSkill> skill = skills->Find(id);
        if (skill && skill->effect == EBattleEffectKind::eSTART_SKILL)
            used.insert(static_cast<int>(skill->effectValue));
    };
    std::set<int> byEnemies, byParty;
    for (const Ref<EnemyInfo>& enemy : enemies->List())
        if (enemy->sParam)
            for (const Ref<EnemyParam::Skill>& skill : enemy->sParam->SKILL) uses(byEnemies, skill->DF);
    for (const Ref<MasterChara>& chara : charas->List())
        for (const Ref<MasterChara::Skill>& skill : chara->SKILL) uses(byParty, skill->DF);
    int checked = 0;
    for (const int id : byEnemies) {
        EXPECT_FALSE(byParty.contains(id)) << "skill " << id << " is the party's too";
        const std::string path = "Direction/Skill/SkillCinema_" + std::to_string(id);
        const Ref<MasterCinema> cinema = source.Load<MasterCinema>(path);
        if (!cinema) continue;
        ++checked;
        bool enemyBanner = false, partyBanner = false;
        for (const Method& method : cinema->methodList(path))
            for (const Cinema::ValueList& line : method.commandList) {
                enemyBanner |= line.Command == ECinemaCommand::eUISKILLNAMEENEMYON;
                partyBanner |= line.Command == ECinemaCommand::eUISKILLNAMEON;
            }
        EXPECT_TRUE(enemyBanner && !partyBanner) << path;
    }
    EXPECT_GE(checked, 3);
}

}  // namespace
