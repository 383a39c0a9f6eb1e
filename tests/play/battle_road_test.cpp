// A battle as a player meets it in the field: the encounter with the game server's start, the stage and its HUD, a
// reserved skill, a changed target and an item, the turns played to the result, and the way back to the field.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image_widget.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_target_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/hud/game_ui_ma_enemy_info.h"
#include "game/items/item_kinds.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/party/party_equipment.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/battle_road.h"
#include "play/player.h"
#include "support/boxes.h"

namespace {

using Step = Game_BattleArea_Base::eMainStep;
using namespace BattleRoad;

// The welcome presents hold recovery items; one kind of them goes into the party's first hand slot.
int ChooseHandItem(Player& player) {
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "プレゼント"
                 tap "一括"
                 tap "まとめて受け取る"
                 tap OK
                 tap Back_Btn
                 gone "プレゼントボックス")");
    int df = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
        if (const Ref<MasterItem> row = MasterData::Item->Find(item->DF); row && row->CATEG == ECategory::eRECOVERY)
            df = item->DF;
    EXPECT_GT(df, 0) << "the presents brought a recovery item";
    const auto items = MakeRef<PartyItemInfo>();
    items->MANU = MakeRef(PartyItemManualInfo{.LIM = 3, .LIST = {MakeRef(PartyItemData{.NO = 1, .DF = df})}});
    bool chosen = false;
    NetworkManager::PartyItemChoose(
        items, Unowned([&chosen](Ref<PartyItemChooseResponse> reply) { chosen = reply && reply->ERR == 0; }));
    player.WaitUntil([&] { return chosen; }, "the hand item's choice", 10);
    player.Do(R"(tap "フィールドへ"
                 scene Field
                 seconds 4)");
    TutorialManager::Instance()->SetAllFlag(true);
    return df;
}

int Carried(int df) {
    int count = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->RCK)
        if (item->DF == df) ++count;
    return count;
}

TEST(BattleRoad, ASoloBattleFromTheLakesideToItsResultAndBackToTheField) {
    Player player;
    // A player past the first lessons: skills fill, items and the escape are offered.
    const int itemDF = ChooseHandItem(player);
    const int carried = Carried(itemDF);
    const Ref<MultiPlay_BattleData> battle = Encounter(player);
    ASSERT_TRUE(battle);
    player.Do(R"(wait "全力で行こう！"
                 seconds 3
                 shot battle_stage.png
                 screen 1024 768
                 seconds 0.5
                 shot battle_stage_1024x768.png
                 screen 1136 640
                 seconds 0.5)");
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    ASSERT_TRUE(hud);
    // Every gauge hangs from its model's body node, also those of models that were still being built when it was made,
    // or just over its model's head, or stands near that where it would cover a body, another gauge or a piece of the
    // HUD; what none draws covers the turn order or what another draws.
    const List<Handle<Game_UI_LifeGauge_Base>> plates = SceneObject::FindAll<Game_UI_LifeGauge_Base>();
    using Gauges = Game_UI_LifeGauge_Manager;
    const Vec2 reach =
        Vec2(Gauges::kPlaceStepsAside, Gauges::kPlaceStepsUpright) * Gauges::kPlaceStep * UiRoot::Scale();
    // The name, level, bars and marks that a gauge draws; not its empty frame, nor its balloons and lock-on mark.
    const auto drawn = [](const Handle<Game_UI_LifeGauge_Base>& plate) {
        std::vector<Box> parts;
        for (const Handle<UiRect>& part : plate->Object()->GetAllInChildren<UiRect>()) {
            if (!part->Get<Label>() && !part->Get<ImageWidget>() && !part->Get<ProgressBar>()) continue;
            bool passing = false;
            for (Handle<SceneObject> at = part->Object(); at && at != plate->Object(); at = at->Parent())
                passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
            if (!passing) parts.push_back(BoxOf(*part));
        }
        return parts;
    };
    const auto overlap = [](const std::vector<Box>& some, const std::vector<Box>& others) {
        return std::ranges::any_of(some, [&](const Box& a) {
            return std::ranges::any_of(others, [&](const Box& b) { return a.Overlaps(b); });
        });
    };
    for (const Handle<Game_UI_LifeGauge_Base>& plate : plates) {
        const Ref<BattleCharaData>& target = plate->Target();
        ASSERT_TRUE(target && target->GetNode_Body());
        const Vec3 anchor = BattleHud::HudPosition(target->GetNode_Body()->Position() + plate->m_offset3D);
        const Vec3 at = plate->Object()->Position();
        EXPECT_LE(std::abs(at.x - anchor.x), reach.x * 1.01f) << target->charaName;
        EXPECT_LE(std::abs(at.y - anchor.y), 1.5f * reach.y * 1.01f) << target->charaName;
        EXPECT_FALSE(overlap(drawn(plate), {BoxOf(*hud->m_turnManager->Object()->Get<UiRect>())})) << target->charaName;
        for (const Handle<Game_UI_LifeGauge_Base>& other : plates)
            if (other != plate && other->Object()->IsActiveInHierarchy() && plate->Object()->IsActiveInHierarchy())
                EXPECT_FALSE(overlap(drawn(plate), drawn(other)))
                    << target->charaName << " over " << other->Target()->charaName;
    }
    // Tactics that leave the skills to the player, so that the tap is the player's.
    player.Do(R"(tap "全力で行こう！"
                 seconds 1
                 shot battle_tactics.png
                 tap "スキル使わないで！"
                 seconds 1)");
    EXPECT_EQ(GameStateManager::Instance()->Strategy(), eStrategyKind::eSkillBan);
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn");
    // The bar counts the turns the master has built.
    const Handle<Label> turnCount = hud->m_turnManager->m_countPrefab->FindChild("Count_Action_Turn_Lab")->Get<Label>();
    player.WaitUntil([&] { return turnCount->text == std::to_string(battle->AdventBattleTurn()); }, "the turn count",
                     5);
    EXPECT_GE(battle->AdventBattleTurn(), 2);
    const Ref<MultiPlay_BattleMemberData> leader = battle->GetMemberData(0, SyncData_MultiPlay::m_playerID, 0);
    ASSERT_TRUE(leader);
    player.WaitUntil([&] { return leader->SP0() >= 100 || battle->IsFinish(); }, "a full skill gauge", 90);
    if (!battle->IsFinish()) {
        player.Do(R"(shot battle_skill_full.png
                     tap Skill_Btn011 60)");
        player.WaitUntil([&] { return !battle->InterruptSkillList.empty(); }, "the skill's reservation", 5);
        player.Do("shot battle_reserved.png");
    }
    // The second enemy's button locks the party onto it.
    Handle<BattleTargetItem> second;
    for (const auto& [index, item] : hud->m_targetManager->Items())
        if (item->Member()->IsActive() && index != hud->m_targetManager->Items().Keys()[0]) second = item;
    if (!second)
        for (const auto& [index, item] : hud->m_targetManager->Items())
            if (item->Member()->IsActive()) second = item;
    if (second) {
        player.Do("tap " + second->Object()->Path() + " 60");
        EXPECT_EQ(battle->GetBattleCharaDataFromID(SyncData_MultiPlay::m_playerID)->LockOnMember(),
                  second->Member()->UniqueID());
        player.Do("shot battle_target.png");
    }
    const auto& items = hud->m_itemManager->Items();
    ASSERT_FALSE(items.empty()) << "the hand slot's item is offered";
    const Handle<BattleItemListItem> first = items.Values()[0];
    EXPECT_EQ(first->Count(), carried);
    player.Do("tap " + first->Object()->Path() + "/Fairy_Item_Btn 60");
    player.WaitUntil([&] { return !battle->InterruptItemList.empty(); }, "the item's reservation", 5);
    player.Do("shot battle_item.png");
    player.WaitUntil([&] { return battle->ItemCount() > 0 || battle->IsFinish(); }, "the item's use", 120);
    player.Do("shot battle_turns.png");
    player.WaitUntil([&] { return battle->IsFinish(); }, "the battle's end", 600);
    player.Do(R"(wait "戦闘を終える" 60
                 shot battle_result.png
                 tap "戦闘を終える")");
    const Ref<BattleFinish> finish = Game_BattleArea_MultiPlay::GetInst()->m_resultInfo;
    BackInTheField(player);
    // What the game server paid is what the player now holds: the item used, the levels of the result.
    EXPECT_EQ(Carried(itemDF), carried - 1) << "the used item has left the rucksack";
    ASSERT_TRUE(finish);
    for (const Ref<BattleResultCharaInfo>& row : finish->PT)
        for (const Ref<PartyCharaData>& member : GameStateManager::GetPartyCharaDataList())
            if (row->AF && member->m_memberData &&
                row->NO == GameStateManager::GetPartyCharaDataList().IndexOf(member) + 1)
                EXPECT_EQ(member->m_memberData->LV, row->AF->LV);
    player.Do(R"(seconds 3
                 gone "戦闘を終える"
                 wait "メニュー"
                 shot battle_back.png)");
    EXPECT_FALSE(Game_UI_BA_Manager::GetInst()->m_resultManager->Info()->Object()->IsActiveInHierarchy())
        << "the result goes with the battle";
}

// The enemies of the front row stand close together: their gauges, with their marks and weak elements, keep clear of
// each other on every shape of screen.
TEST(BattleRoad, TheEnemiesGaugesKeepClearOfEachOther) {
    Player player;
    BattleRoad::EnterField(player);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {}, 3);
    ASSERT_TRUE(battle);
    player.Do("wait にげる\nseconds 2");
    const auto boxOf = [](const Handle<Game_UI_LifeGauge_Base>& plate) {
        Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const Handle<UiRect>& part : plate->Object()->GetAllInChildren<UiRect>()) {
            // The gauge's own frame is empty, and the balloons and the lock-on mark come and go over the others.
            bool passing = part->Object() == plate->Object();
            for (Handle<SceneObject> at = part->Object(); at && at != plate->Object(); at = at->Parent())
                passing |= at->Name() == "Serif" || at->Name() == "Serifs" || at->Name() == "LockOn";
            if (passing) continue;
            const Box own = BoxOf(*part);
            box.min = glm::min(box.min, own.min);
            box.max = glm::max(box.max, own.max);
        }
        return box;
    };
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        player.Do(fmt::format("screen {} {}\nseconds 0.5\nshot battle_enemy_gauges_{}.png", width, height, width));
        List<Handle<Game_UI_LifeGauge_Base>> enemies = SceneObject::FindAll<Game_UI_LifeGauge_Base>();
        enemies.RemoveAll(
            [](const auto& plate) { return !plate->m_weakIcon || !plate->Object()->IsActiveInHierarchy(); });
        ASSERT_GE(enemies.Count(), 2);
        for (int i = 0; i < enemies.Count(); ++i)
            for (int j = i + 1; j < enemies.Count(); ++j)
                EXPECT_FALSE(boxOf(enemies[i]).Overlaps(boxOf(enemies[j])))
                    << enemies[i]->Target()->charaName << " over " << enemies[j]->Target()->charaName;
    }
}

TEST(BattleRoad, ALostBattleIsContinuedOnceForATicketAndThenGivenUp) {
    Player player;
    EnterField(player);
    const int tickets = GameStateManager::Instance()->ReviveTicket();
    ASSERT_GE(tickets, 1) << "a new player has revive tickets";
    // Tactics without skills, so that a party of no strength falls.
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {.hp = 1, .atk = 0, .def = 0});
    player.Do(R"(wait "「復活用アイテム」でコンティニューしますか？" 300
                 shot battle_continue.png
                 tap はい)");
    player.WaitUntil([&] { return GameStateManager::Instance()->ReviveTicket() == tickets - 1; },
                     "the ticket's payment", 10);
    player.WaitUntil([&] { return battle->ContinueLeft() == 2; }, "the revive", 10);
    EXPECT_GT(battle->GetMemberData(0, SyncData_MultiPlay::m_playerID, 0)->HP(), 0) << "the party stands again";
    player.Do(R"(wait "「復活用アイテム」でコンティニューしますか？" 300
                 tap いいえ
                 wait "「10ジェム」でコンティニューしますか？"
                 tap いいえ
                 wait Retire
                 shot battle_give_up.png
                 tap はい
                 wait UI_Tips_Wid 10
                 tap OK
                 gone UI_Tips_Wid)");
    BackInTheField(player);
    EXPECT_EQ(GameStateManager::Instance()->ReviveTicket(), tickets - 1) << "the give-up spends no ticket";
    EXPECT_FALSE(Game_UI_BA_Manager::GetInst()->Object()->IsActiveInHierarchy()) << "the battle's HUD goes with it";
    player.Do(R"(seconds 4
                 tap 0,0
                 seconds 2
                 shot battle_lost_back.png)");
    EXPECT_FALSE(Game_UI_BA_Manager::GetInst()->Object()->IsActiveInHierarchy()) << "and stays gone";
}

TEST(BattleRoad, AnEscapeOnceItsGaugeHasEmptiedLeavesTheBattle) {
    Player player;
    EnterField(player);
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    const Ref<MultiPlay_BattleData> battle = Encounter(player, {.hp = 5000, .atk = 0, .def = 300});
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn", 60);
    player.StepSeconds(6);
    player.Do(R"(tap Battle_Btn00_Escape 60
                 shot battle_escape.png)");
    EXPECT_TRUE(battle->GetBattleCharaDataFromID(SyncData_MultiPlay::m_playerID)->EscapeReserve());
    BackInTheField(player);
    player.Do(R"(seconds 3
                 shot battle_escaped.png)");
}

// A player who runs from a field enemy it walked into comes back outside the enemy's touch, not inside its body, and
// is not met again where it stands: standing in it, the battle came back as soon as the grace time after the escape ran
// out.
TEST(BattleRoad, AnEscapeFromAFieldEnemyLeavesThePlayerStandingClearOfIt) {
    Player player;
    EnterField(player);
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    Ref<MultiPlay_EnemyData> met;
    player.WaitUntil(
        [&] {
            for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
                for (const Ref<MultiPlay_EnemyData>& enemy : list->Values())
                    if (enemy && enemy->EnemyMA && enemy->IsActive() && !enemy->IsRandom() && enemy->m_EnemyInfo)
                        met = enemy;
            return static_cast<bool>(met);
        },
        "a field enemy of the lakeside");
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    const float touch = met->m_EnemyInfo->fHitRadius;
    avatar->SetWarp_Pos(met->Position() - Vec3(0, 0, touch - 0.4f));
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    player.WaitUntil([&] { return static_cast<bool>(PhotonView_MultiPlay::GetBattleDataFromChara(own)); }, "the battle",
                     10);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn", 60);
    for (const auto& [key, member] : battle->MemberList)
        if (member->IsEnemy()) member->SetHP(member->HP() * 50);
    player.StepSeconds(6);
    player.Do("tap Battle_Btn00_Escape 60");
    BackInTheField(player);
    EXPECT_GT(glm::distance(avatar->Object()->Position(), met->Position()), touch)
        << "the player came back inside the enemy's touch";
    // Held where it stands, the enemy meets nobody who stays put, however long the grace time is.
    met->IsAIStop = true;
    player.StepSeconds(6);
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleDataFromChara(own)) << "the enemy was met again";
    EXPECT_EQ(Game_Manager::GetInst()->GetNowAreaKind(), eAreaKind::MapArea);
}

// The plate over a field enemy names the level its battle is fought at: the jelly that the player runs into on the
// lakeside, and every enemy of the battle it starts, read that level on the battle's gauges.
TEST(BattleRoad, AFieldEnemysBattleIsFoughtAtTheLevelItsPlateShows) {
    Player player;
    EnterField(player);
    Ref<MultiPlay_EnemyData> met;
    player.WaitUntil(
        [&] {
            for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyList.Values())
                if (enemy && !enemy->IsDead() && enemy->EnemyMA && enemy->EnemyMA->GetInfo()) met = enemy;
            return static_cast<bool>(met);
        },
        "a lakeside jelly with its plate");
    const Handle<Game_UI_MA_EnemyInfo> plate = met->EnemyMA->GetInfo();
    ASSERT_TRUE(plate->IsExistLabel(Game_UI_MA_EnemyInfo::eLabel::Lv));
    const std::string shown = plate->m_scrLabelArray[static_cast<int>(Game_UI_MA_EnemyInfo::eLabel::Lv)]->text;
    EXPECT_EQ(shown, "Lv" + std::to_string(met->Level()));
    EXPECT_GT(met->Level(), 1) << "a level that a battle at the area's own level would not show";
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(met->Position());
    player.WaitUntil([&] { return static_cast<bool>(PhotonView_MultiPlay::GetBattleDataFromChara(own)); },
                     "the jelly's battle", 10);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    EXPECT_EQ(battle->EnemyNO(), met->NO());
    player.WaitUntil([&] { return battle->EnemyMemberList.Count() > 0; }, "the start reply");
    for (const auto& [no, enemy] : battle->EnemyMemberList) EXPECT_EQ(enemy->Level(), met->Level()) << "enemy " << no;
    player.Do("wait にげる 30\nseconds 1\nshot battle_met_level.png");
    int gauges = 0;
    for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
        if (!gauge->m_weakIcon || !gauge->Object()->IsActiveInHierarchy() || !gauge->m_textLabel_Level) continue;
        EXPECT_EQ(gauge->m_textLabel_Level->text, shown) << gauge->Target()->charaName;
        ++gauges;
    }
    EXPECT_EQ(gauges, battle->EnemyMemberList.Count()) << "a gauge for every enemy";
}

// The party and the enemies call out as the battle goes: each member's clips and the jelly's cries come from their own
// voice sets, the party's lines in two takes that take turns.
TEST(BattleRoad, ThePartyAndTheEnemiesCallOutInBattle) {
    Player player;
    ChooseHandItem(player);
    const Ref<MultiPlay_BattleData> battle = Encounter(player);
    ASSERT_TRUE(battle);
    std::set<std::string> heard;
    const auto listen = [&] {
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>(); source && source->clip)
                heard.insert(source->clip->name);
    };
    player.WaitUntil(
        [&] {
            listen();
            return battle->BattleLogTurn() >= 3;
        },
        "the third turn");
    const auto any = [&](std::initializer_list<const char*> names) {
        return std::ranges::any_of(names, [&](const char* name) { return heard.contains(name); });
    };
    const std::string all = fmt::format("{}", fmt::join(heard, " "));
    EXPECT_TRUE(any({"start_1", "start_2", "start2_1", "start2_2"})) << all;
    EXPECT_TRUE(any({"attack_1", "attack_2", "critical_1", "critical_2", "hurt_1", "hurt_2"})) << all;
    // The jelly's set has one take a line.
    EXPECT_TRUE(any({"attack", "critical", "hurt", "hurt_hard", "fall", "skill", "attack_skill", "start"})) << all;
}

// A field boss sounds its warning when the player runs into it: the lakeside's shared jelly, made a boss here, is
// met as any shared enemy is, through the room's claim.
TEST(BattleRoad, AFieldBossSoundsItsWarningWhenThePlayerRunsIntoIt) {
    Player player;
    EnterField(player);
    Ref<MultiPlay_EnemyData> boss;
    player.WaitUntil(
        [&] {
            for (const Ref<MultiPlay_EnemyData>& enemy : SyncData_MultiPlay::m_enemyList.Values())
                if (enemy && !enemy->IsDead() && enemy->EnemyMA) boss = enemy;
            return static_cast<bool>(boss);
        },
        "the lakeside's shared jelly");
    boss->SetData("IB", true);
    const auto warnings = [] {
        int count = 0;
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (const Handle<AudioSource> source = sound->Get<AudioSource>();
                source && source->clip && source->clip->name == "field_001")
                ++count;
        return count;
    };
    ASSERT_EQ(warnings(), 0);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(boss->Position());
    int heard = 0;
    player.WaitUntil(
        [&] {
            heard = std::max(heard, warnings());
            return static_cast<bool>(PhotonView_MultiPlay::GetBattleDataFromChara(own));
        },
        "the boss's battle", 10);
    EXPECT_EQ(std::max(heard, warnings()), 1) << "the boss's warning";
    EXPECT_EQ(PhotonView_MultiPlay::GetBattleDataFromChara(own)->EnemyID(), boss->ID());
}

}  // namespace

// A chaser that runs into the player and is fled from does not chase on once the player is back: the battle ended its
// chase, as a battle ends every chase of a player in one, and a player who stands still in the moments after the escape
// is not met again. It went on where it stood, into the player, and met it as soon as the grace time ran out.
TEST(BattleRoad, AChaserFledFromDoesNotChaseOnIntoThePlayerAfterTheEscape) {
    Player player;
    EnterField(player);
    GameStateManager::Instance()->SetStrategy(eStrategyKind::eSkillBan);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    // A party the lakeside's chasers do not pass by for its level.
    for (const auto& [index, member] : own->MemberList) member->SetLevel(1);
    Ref<MultiPlay_EnemyData> chaser;
    player.WaitUntil(
        [&] {
            for (const auto* list : {&SyncData_MultiPlay::m_enemyList, &SyncData_MultiPlay::m_enemyLocalList})
                for (const Ref<MultiPlay_EnemyData>& enemy : list->Values())
                    if (enemy && enemy->EnemyMA && enemy->IsActive() && !enemy->IsRandom() && enemy->m_EnemyInfo &&
                        enemy->AIType() == static_cast<int>(eFEnemyAIType::Chaser))
                        chaser = enemy;
            return static_cast<bool>(chaser);
        },
        "a chaser of the lakeside");
    // In front of it, where it sees the player and runs into it.
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    Vec3 ahead = chaser->EnemyMA->Object()->Forward();
    ahead.y = 0;
    avatar->SetWarp_Pos(chaser->Position() + glm::normalize(ahead) * 3.0f);
    player.WaitUntil([&] { return static_cast<bool>(PhotonView_MultiPlay::GetBattleDataFromChara(own)); },
                     "the chaser's battle", 20);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    ASSERT_EQ(battle->EnemyID(), chaser->ID());
    player.WaitUntil([&] { return battle->BattleLogTurn() >= 2; }, "the second turn", 60);
    for (const auto& [key, member] : battle->MemberList)
        if (member->IsEnemy()) member->SetHP(member->HP() * 50);
    player.StepSeconds(6);
    player.Do("tap Battle_Btn00_Escape 60");
    BackInTheField(player);
    player.WaitUntil([] { return Game_Manager::GetInst()->IsMoveOK(); }, "the player's control", 10);
    EXPECT_NE(chaser->AIState(), static_cast<int>(eFEnemyAIState::ChaseMove)) << "the chase went on";
    // The grace time, and a second more, standing still.
    constexpr float kGraceAfterEscape = 2;
    player.StepSeconds(kGraceAfterEscape + 1);
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleDataFromChara(own)) << "the chaser met the player again";
    EXPECT_GT(glm::distance(avatar->Object()->Position(), chaser->Position()), chaser->m_EnemyInfo->fHitRadius);
}
