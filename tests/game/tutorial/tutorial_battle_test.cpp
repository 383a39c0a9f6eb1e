#include <vector>

#include "engine/scene/resources.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/dummy_response.h"
#include "game/core/rules/game_util.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_battle.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "sandbox/server/spots.h"
#include "support/content_ui_fixture.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

using TutorialBattleTest = EngineTest;

using TutorialBattleChoice = GameTest;

// The field's first battle is canned battle 1 once the third pickup is done, the next ones battle 3 from the fourth
// battle step to the eleventh; after the quest lesson, and outside those steps, the server draws the battle.
TEST_F(TutorialBattleChoice, TheLessonsStepsChooseTheCannedBattle) {
    using T = eTutorial;
    const struct {
        std::vector<T> done;
        int battle;
    } cases[] = {{{}, 0},
                 {{T::Main03_Pickup003}, 1},
                 {{T::Main03_Pickup003, T::Main04_Battle004}, 3},
                 {{T::Main04_Battle004}, 3},
                 {{T::Main03_Pickup003, T::Main04_Battle004, T::Main04_Battle011}, 0},
                 {{T::Main03_Pickup003, T::Main12_QuestClear}, 0},
                 {{T::Main04_Battle004, T::Main12_QuestClear}, 0}};
    for (const auto& c : cases) {
        TutorialManager::Instance()->SetAllFlag(false);
        for (const T lesson : c.done) TutorialManager::Instance()->SetFlag(lesson, true);
        EXPECT_EQ(TutorialBattle::Number(), c.battle) << c.done.size() << " steps done";
    }
}

TEST_F(TutorialBattleTest, TheCannedBattlesLendTheLeaderTheFirstArmourOfTheirInventory) {
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        EXPECT_EQ(battle.res->PT.Count(), 3);
        EXPECT_EQ(battle.spec->PT.Count(), 3);
        EXPECT_FALSE(battle.common->INV->RCK.empty());
        EXPECT_EQ(battle.res->PT[0]->EQU->BD, 7);
        TutorialBattleResult result;
        EXPECT_TRUE(result.Init(num));
        EXPECT_FALSE(result.res->DR.empty());
        // The victory lists everyone who fought, in the party's order, at the level they fought at. The server pays
        // nothing for these battles, so nobody's experience moves: the next real victory goes on from where it stands.
        ASSERT_EQ(result.res->PT.Count(), battle.res->PT.Count()) << num;
        EXPECT_EQ(result.res->EXP, 0) << num;
        for (int i = 0; i < result.res->PT.Count(); ++i) {
            const BattleResultCharaInfo& member = *result.res->PT[i];
            EXPECT_EQ(member.NO, i + 1) << num;
            EXPECT_EQ(member.BF->LV, battle.res->PT[i]->STT->LV) << num << " " << i;
            EXPECT_EQ(member.BF->LVCAP, battle.res->PT[i]->STT->LVCAP) << num << " " << i;
            EXPECT_EQ(member.AF->EXP, member.BF->EXP) << num << " " << i;
            EXPECT_EQ(member.AF->LV, member.BF->LV) << num << " " << i;
        }
    }
    TutorialBattle dummy;
    ASSERT_TRUE(dummy.Init(TutorialBattle::kDummyBattle));
    EXPECT_TRUE(dummy.spec->PT.empty());
    // Battle 2 has no data, and nothing else is a scripted battle.
    for (const int num : {2, 4, 0}) {
        TutorialBattle missing;
        EXPECT_FALSE(missing.Init(num)) << num;
        TutorialBattleResult none;
        EXPECT_FALSE(none.Init(num)) << num;
    }
}

// The canned battles' leader, whom their data leave without a look, wears the player's own.
TEST_F(TutorialBattleTest, TheCannedBattlesLeaderWearsThePlayersOwnLook) {
    const auto player = MakeRef<MultiPlay_CharaData>(1, 0);
    const auto own = MakeRef<MultiPlay_CharaMemberData>();
    own->SetName("ミラ");
    own->SetRaceKind(2);
    own->SetHairID(3);
    own->SetHairColorID(4);
    own->SetSkinColorID(5);
    own->SetEyeID(6);
    own->SetEyeColorID(7);
    player->MemberList[0] = own;
    SyncData_MultiPlay::m_charaList[1] = player;
    SyncData_MultiPlay::m_playerID = 1;
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        const Ref<AppearanceInfo> look = battle.res->PT[0]->MK;
        ASSERT_TRUE(look) << num;
        EXPECT_EQ(look->NAME, "ミラ") << num;
        EXPECT_EQ(std::vector({look->GEN, look->HAI, look->HAI_C, look->SKI, look->FAC, look->EYE}),
                  std::vector({2, 3, 4, 5, 6, 7}))
            << num;
    }
    SyncData_MultiPlay::Clear();
}

// The held items at the battle's side count, of each kind, the item that the start record names for it; a lesson's
// battle names each bomb, remedy and support item that its rucksack holds, so that the bomb the lesson throws is
// counted there and is not shown as none.
TEST_F(TutorialBattleTest, TheCannedBattlesNameTheItemsOfTheirRucksackForTheHeldList) {
    constexpr int kRecovery = 12, kBomb = 13, kSupport = 14;
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        for (const Ref<InventoryInfo>& item : battle.common->INV->RCK) {
            if (item->CATEG != kRecovery && item->CATEG != kBomb && item->CATEG != kSupport) continue;
            EXPECT_TRUE(battle.res->PT_AI.Exists([&](const Ref<AIItemInfo>& named) { return named->DF == item->DF; }))
                << num << ": " << item->DF;
        }
    }
}

using TutorialBattleGearTest = ContentUiTest;

// Each member of a scripted battle wears only its own gear, with a weapon of a kind it may wield.
TEST_F(TutorialBattleGearTest, EveryMemberWearsItsOwnGearAndAWeaponItMayWield) {
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        for (const Ref<BattlePlayerInfo>& member : battle.res->PT) {
            ASSERT_TRUE(member && member->EQU) << num;
            for (const int64_t id : {member->EQU->WR, member->EQU->WL, member->EQU->BD}) {
                if (id == 0) continue;
                const Ref<InventoryInfo> worn =
                    battle.common->INV->EQU.Find([&](auto& item) { return item->ID == id; });
                ASSERT_TRUE(worn) << num << ": item " << id;
                EXPECT_EQ(worn->EC, member->DF) << num << ": item " << id << " belongs to another member";
            }
            const Ref<InventoryInfo> weapon =
                battle.common->INV->EQU.Find([&](auto& item) { return item->ID == member->EQU->WR; });
            const Ref<MasterChara> chara = MasterData::Chara->Find(member->DF);
            const Ref<MasterItem> row = weapon ? MasterData::Item->Find(weapon->DF) : nullptr;
            ASSERT_TRUE(chara && row) << num << ": member " << member->DF;
            EXPECT_TRUE(chara->WEAPON.empty() || chara->WEAPON.Exists([&](auto& kind) {
                return kind->GEN == ESubCategory::eNONE || kind->GEN == row->GEN;
            })) << num
                << ": " << chara->NAME << " cannot wield " << row->NAME;
        }
    }
}

// What the lessons' rucksacks hold and their members wear is of the kind that the item table gives it, as the held
// list and the item picker sort by the kind the record carries; and the leader, in the armour that the lessons lend,
// is dressed as the student is in the field, in the academy's coat, where an armour the table did not list left the
// model's plain clothes.
TEST_F(TutorialBattleGearTest, EveryItemOfTheCannedInventoriesHasTheKindOfItsRow) {
    const Ref<MasterItem> coat = MasterData::Item->Find(30020001);
    ASSERT_TRUE(coat && coat->MDL > 0);
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        for (const auto* list : {&battle.common->INV->RCK, &battle.common->INV->EQU})
            for (const Ref<InventoryInfo>& item : *list) {
                const Ref<MasterItem> row = MasterData::Item->Find(item->DF);
                ASSERT_TRUE(row) << num << ": " << item->DF;
                EXPECT_EQ(item->CATEG, static_cast<int>(row->CATEG)) << num << ": " << row->NAME;
            }
        const Ref<MakeCharaData> leader =
            GameUtil::ConvertFromCharaDetail(battle.res->PT[0], battle.common->INV->All());
        ASSERT_TRUE(leader);
        EXPECT_EQ(leader->bodyId, coat->MDL) << num;
    }
}

// A companion of the lessons, in battle and in the field's party, wears the clothes of its own look, as its portrait,
// the scenes and the field draw it, where ガレン stood in the first battle in another's light armour, リゼット in the
// academy's coat and オズウェル in the plain tunic of a model without armour.
TEST_F(TutorialBattleGearTest, TheCompanionsWearTheClothesOfTheirOwnLook) {
    const auto ownBody = [](int df) {
        const Ref<MasterChara> chara = MasterData::Chara->Find(df);
        return chara && chara->MDL ? chara->MDL->bodyId : -1;
    };
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        for (const Ref<BattlePlayerInfo>& member : battle.res->PT) {
            if (member->DF == GameUtil::kPlayerDF) continue;
            const Ref<MakeCharaData> look = GameUtil::ConvertFromCharaDetail(member, battle.common->INV->All());
            ASSERT_TRUE(look) << num;
            EXPECT_EQ(look->bodyId, ownBody(member->DF)) << num << ": member " << member->DF;
        }
    }
    const auto party = GameUtil::GetDummyResponse2<PartyInfo>("TutorialServerData/PartyInfo");
    const auto lent = GameUtil::GetDummyResponse2<InventoryList>("TutorialServerData/PartyInv");
    ASSERT_TRUE(party && lent);
    int companions = 0;
    for (const Ref<PartyMember>& member : party->MMB) {
        if (member->DF == GameUtil::kPlayerDF) continue;
        ++companions;
        const Ref<MakeCharaData> look = GameUtil::ConvertFromCharaDetail(member, lent->All());
        ASSERT_TRUE(look);
        EXPECT_EQ(look->bodyId, ownBody(member->DF)) << "the field's member " << member->DF;
    }
    EXPECT_EQ(companions, 2);
}

// The lessons' jellies in the practice wood show their level over their heads, and the battles they lead into are
// fought at it: a jelly that says Lv1 does not bring Lv2 jellies into the battle.
TEST_F(TutorialBattleGearTest, TheLessonsEnemiesFightAtTheLevelThatThePracticeWoodShows) {
    constexpr int kPracticeWood = 99;
    const sandbox::AreaSpots* wood = sandbox::SpotsOf(kPracticeWood);
    ASSERT_TRUE(wood && !wood->enemies.empty());
    for (const int num : {1, 3}) {
        TutorialBattle battle;
        ASSERT_TRUE(battle.Init(num)) << num;
        ASSERT_FALSE(battle.res->ENM.empty()) << num;
        for (const Ref<BattleEnemyInfo>& enemy : battle.res->ENM) {
            const bool shown = wood->enemies.Exists([&](const sandbox::EnemyPlace& place) {
                return place.DF == enemy->DF && sandbox::EnemyLevelOf(place) == enemy->LV;
            });
            EXPECT_TRUE(shown) << num << ": enemy " << enemy->NO << " at Lv" << enemy->LV;
        }
    }
}

// The bomb lesson says how many enemies the bomb that the lesson throws reaches.
TEST_F(TutorialBattleGearTest, TheBombLessonSaysHowManyEnemiesItsBombReaches) {
    constexpr int kThrownBomb = 10200001;
    const Ref<MasterItem> bomb = MasterData::Item->Find(kThrownBomb);
    ASSERT_TRUE(bomb);
    const Rows<ActiveSkill> effects = bomb->GetSkillList(1);
    ASSERT_FALSE(effects.empty());
    const bool all = effects.Exists([](const Ref<ActiveSkill>& e) {
        return e->targetScope == EBattleTargetAreaDefine::eALL || e->effect == EBattleEffectKind::eTARGET_ALL;
    });
    const Ref<Tutorial::DataUnit> lesson = Resources::Load<Tutorial::DataUnit>("Tutorial/Battle_007/Battle_007");
    ASSERT_TRUE(lesson);
    std::string said;
    for (const Ref<Tutorial::Data>& step : lesson->clsDataList)
        for (const char letter : step->GetParam(1))
            if (letter != '\n') said += letter;
    const std::string name = bomb->NAME;
    EXPECT_NE(said.find(name + (all ? "は敵のみんなに" : "は敵ひとりに")), std::string::npos) << said;
}

}  // namespace
