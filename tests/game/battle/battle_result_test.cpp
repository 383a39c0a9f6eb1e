/*
 * Drives the screen that closes a battle through its two entries: DispStart for the victory panel
 * with coins, drops and experience, and ABDispStart for the score panel of an advent battle. A
 * test builds the server's reply by hand, starts the screen, steps frames or taps buttons, and
 * reads labels, gauges and handles back. Init returns the screen to its idle state, so one test
 * can show several results. IsEnd reports that the player may leave, which an overfull rucksack
 * delays. The purse, tutorial flags, master data and multiplayer lists are shared state, filled
 * before the screen starts because it reads them then.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_camera.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/rucksack/inventory_list_manager.h"
#include "game/messages/battle/battle_finish.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_battle.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/information_manager.h"
#include "support/boxes.h"
#include "support/content_ui_fixture.h"
#include "support/wealth.h"

namespace {

// One definition serves all drops here, since the tests tell them apart by ID and quality.
constexpr int kEmerald = 60010001;

// Low and high are the thresholds of the current level, and the bar shows (exp − low) / (high −
// low): 450 between 400 and 500 fills half. The arguments put low first, while the record lists
// THR_H before THR_L.
Ref<BattleResultExp> Exp(int lv, int exp, int low, int high, int cap = 20) {
    return MakeRef(BattleResultExp{.LV = lv, .LVCAP = cap, .EXP = exp, .THR_H = high, .THR_L = low});
}

// NO is the member's number in the party, counted from 1; BF and AF hold the experience before and
// after the battle. The screen animates from one to the other.
Ref<BattleResultCharaInfo> Row(int no, Ref<BattleResultExp> before, Ref<BattleResultExp> after) {
    return MakeRef(BattleResultCharaInfo{.NO = no, .BF = std::move(before), .AF = std::move(after)});
}

// The quality goes into QTY, by which a drop is judged for the rare shine. The ID must match that
// of a DropItemInfo for the drop to be shown.
Ref<InventoryInfo> Item(int64_t id, int quality) {
    return MakeRef(InventoryInfo{.ID = id, .DF = kEmerald, .QTY = quality});
}

// The HUD template brings the result screen with it, so the tests also see how the screen affects
// the rest of the HUD. Init runs once here, and a test calls it again only to reset a screen it
// has already used.
class BattleResultScreen : public ContentUiTest {
protected:
    BattleResultScreen() {
        hud = Resources::Instantiate<Game_UI_BA_Manager>(Game_UI_BA_Manager::kTemplate);
        result = hud->m_resultManager;
        result->Init();
    }

    std::string Text(std::string_view path) const {
        const Handle<SceneObject> found = result->Info()->Object()->FindChild(path);
        return found ? found->Get<Label>()->text : "<none>";
    }

    // Fetched from the list at each call, because a new result rebuilds the rows and a kept handle
    // would point at an old one.
    Handle<BattleResultCharaExpInfo> ExpRow(int index) const { return result->Info()->m_sExp->Row(index); }

    Handle<Game_UI_BA_Manager> hud;
    Handle<BattleResultManager> result;
};

TEST_F(BattleResultScreen, AVictoryCountsTheCoinsOpensTheChestsFillsTheBarsAndEndsOnTheButton) {
    // The purse already holds the gain when the screen starts. With 11500 held and 1500 won, the
    // total has to begin at 11500 − 1500 = 10000 and count up to what is held.
    HoldWealth(EWealthKind::eETHER, 11500);
    const auto finish = MakeRef<BattleFinish>();
    finish->AET = 1500;
    finish->PT = {Row(1, Exp(5, 450, 400, 500), Exp(6, 520, 500, 650)), Row(2, Exp(3, 10, 0, 100), Exp(3, 60, 0, 100))};
    // Three drops are announced, but only 901 and 902 have an item in the list passed to
    // DispStart. 999 stands between them to show that a gap does not end the row of chests.
    finish->DR = {MakeRef(DropItemInfo{.NO = 1, .ID = 901}), MakeRef(DropItemInfo{.NO = 2, .ID = 999}),
                  MakeRef(DropItemInfo{.NO = 2, .ID = 902})};
    // An enemy is put into the field's list under its own ID, so the test can see whether the
    // start of the result marks its name plate for redrawing.
    const auto enemy = MakeRef<MultiPlay_EnemyData>(ValueMap{{"ID", Value(int64_t{7})}, {"DF", Value(1)}});
    SyncData_MultiPlay::m_enemyLocalList[7] = enemy;
    result->DispStart({Item(901, 59), Item(902, 60)}, finish, List<Ref<BattleUseSkill>>::Empty(), {});
    EXPECT_TRUE(enemy->IsUpdateNameInfo) << "the enemies' plates follow the party's new levels";
    SyncData_MultiPlay::m_enemyLocalList.Clear();
    EXPECT_EQ(Text("Frame/Coins/Get/Value"), "1500");
    EXPECT_EQ(Text("Frame/Coins/Total/Value"), "10000") << "the total starts where it stood before the battle";
    // Read before any frame has run, so this is the bar as it stood before the battle: (450 − 400)
    // / (500 − 400).
    EXPECT_FLOAT_EQ(ExpRow(0)->m_sExpGauge->Value(), 0.5f);
    // Long enough for the count to be under way. The rest of the animation gets another 2.5
    // seconds below.
    StepSeconds(0.6f);
    EXPECT_NE(Text("Frame/Coins/Get/Value"), "0") << "the coins count down, they do not jump to the end";
    Screenshot::Save("battle_result_counting.png");
    StepSeconds(2.5f);

    EXPECT_EQ(Text("Frame/Coins/Get/Value"), "0");
    EXPECT_EQ(Text("Frame/Coins/Total/Value"), "11500");
    const auto& icons = result->Info()->DispItemIcons();
    ASSERT_EQ(icons.Count(), 2) << "the drop whose item the reply lacks is left out";
    EXPECT_EQ(icons[1]->Item()->ID, 902);
    // Icons are numbered by their place among the shown drops, from 0. 902 was third in the reply
    // and is second here, so the skipped drop leaves no hole.
    EXPECT_EQ(icons[1]->Object()->Name(), "001");
    EXPECT_TRUE(icons[0]->IsOpened() && icons[1]->IsOpened());
    EXPECT_EQ(icons[0]->m_asBox[1]->sprite, "icon_chest01_02");
    EXPECT_FALSE(icons[0]->m_goRareEffect->IsActive());
    // The two qualities, 59 and 60, sit on either side of the limit, so a comparison off by one
    // would show in one of these two checks.
    EXPECT_TRUE(icons[1]->m_goRareEffect->IsActive()) << "quality 60 and up shines";

    EXPECT_EQ(ExpRow(0)->m_sLv->text, "6");
    // After a level the bar is measured between the new thresholds: (520 − 500) / (650 − 500) = 20
    // / 150, and not against those of level 5.
    EXPECT_NEAR(ExpRow(0)->m_sExpGauge->Value(), 20.0f / 150, 1e-4);
    EXPECT_TRUE(ExpRow(0)->m_goLvUp->IsActive());
    // The revealed row opens the item's popup, once for two taps, and the popup goes with the screen.
    UiDriver::Tap("Drops/Grid/000/Item/Item_Bar/Touch");
    const Handle<ItemDetailWindow> popup = icons[0]->Popup();
    ASSERT_TRUE(popup);
    // A second selection while the popup is open must keep the same one. The handles are compared,
    // because a replaced popup would look no different.
    icons[0]->Row()->OnSelect();
    EXPECT_EQ(icons[0]->Popup(), popup);
    StepSeconds(0.5f);
    Screenshot::Save("battle_result_drop_popup.png");
    EXPECT_EQ(ExpRow(1)->m_sLv->text, "3");
    EXPECT_FLOAT_EQ(ExpRow(1)->m_sExpGauge->Value(), 0.6f);
    EXPECT_FALSE(ExpRow(1)->m_goLvUp->IsActive());
    Screenshot::Save("battle_result.png");

    popup->OnExit();
    Step();
    // The popup has to be gone before the long press, or the next check would find the old one.
    ASSERT_FALSE(icons[0]->Popup());
    // A long press, as a player asks for an item's details on every other screen, opens it too.
    UiDriver::Hold("Drops/Grid/000/Item/Item_Bar/Touch", 1);
    ASSERT_TRUE(icons[0]->Popup()) << "holding the drop shows nothing";
    icons[0]->Popup()->OnExit();
    Step();
    // Opening and closing popups must not count as leaving the result; the end button alone does
    // that here.
    EXPECT_FALSE(result->IsEnd());
    UiDriver::Tap("戦闘を終える");
    EXPECT_TRUE(result->IsEnd());
    result->Init();
    Step();
    EXPECT_FALSE(icons[0]->Popup());
}

// On a slow device a frame takes longer than the count has left, and the count still ends on the experience that
// the battle gave: a bar filled past it would show experience the member does not have, or a full bar without a level.
TEST_F(BattleResultScreen, TheBarsEndOnTheExperienceGainedAlsoAfterLongFrames) {
    const auto finish = MakeRef<BattleFinish>();
    finish->PT = {Row(1, Exp(3, 10, 0, 100), Exp(3, 60, 0, 100)), Row(2, Exp(4, 100, 100, 200), Exp(4, 195, 100, 200))};
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
    // Thirty frames of a quarter second make 7.5 seconds, well past the animation, in steps long
    // enough to overshoot its end.
    for (int frame = 0; frame < 30; ++frame) Frame::Step(0.25f);
    EXPECT_FLOAT_EQ(ExpRow(0)->m_sExpGauge->Value(), 0.6f);
    // The second member ends at (195 − 100) / (200 − 100) = 0.95. An overshoot of a twentieth of
    // the bar would already fill it and suggest a level, which the next two checks rule out.
    EXPECT_FLOAT_EQ(ExpRow(1)->m_sExpGauge->Value(), 0.95f);
    EXPECT_EQ(ExpRow(1)->m_sLv->text, "4");
    EXPECT_FALSE(ExpRow(1)->m_goLvUp->IsActive());
}

// The stage keeps its result screen from one battle to the next: the next result shows only the party that fought it.
TEST_F(BattleResultScreen, TheNextBattlesResultShowsOnlyItsOwnParty) {
    const auto first = MakeRef<BattleFinish>();
    first->PT = {Row(1, Exp(3, 10, 0, 100), Exp(3, 60, 0, 100)), Row(2, Exp(4, 100, 100, 200), Exp(4, 195, 100, 200))};
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), first, List<Ref<BattleUseSkill>>::Empty(), {});
    // The first result runs to its end, and the next starts without Init between them, so
    // DispStart itself has to drop the old rows.
    StepSeconds(4);
    const auto next = MakeRef<BattleFinish>();
    next->PT = {Row(1, Exp(7, 700, 700, 800), Exp(7, 720, 700, 800))};
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), next, List<Ref<BattleUseSkill>>::Empty(), {});
    Step();
    const Handle<BattleResultExpList> list = result->Info()->m_sExp;
    ASSERT_TRUE(list && list->m_sGrid);
    List<std::string> rows = List<std::string>::Empty();
    // Looks at the grid's children and not at the list's own count, so a row the list has
    // forgotten but not destroyed would still be found.
    for (const Handle<SceneObject>& child : list->m_sGrid->Object()->Children())
        if (child->Name().starts_with("Chara_EXP_")) rows.Add(child->Name());
    EXPECT_EQ(rows, List<std::string>{"Chara_EXP_00"}) << "the last battle's rows are gone";
    EXPECT_EQ(ExpRow(0)->m_sLv->text, "7");
}

// A notice that a player joined, come as the battle was won, does not lie over the victory's title: the one on screen
// leaves as the result comes in, and the next shows once the result has gone.
TEST_F(BattleResultScreen, NoNoticeIsShownOverTheResult) {
    const auto ticker = InformationManager::Instance();
    const auto label = ticker->GetInChildren<Label>(Inactive::Include);
    // Two notices are queued: the first is on screen when the result starts, the second still
    // waits. That covers both the one that must leave and the one that must not come.
    ticker->Init("ミナトさんが参戦しました！");
    ticker->Init("リドットさんが参戦しました！");
    ASSERT_TRUE(StepUntil([&] { return label->IsVisible(); }));
    ASSERT_EQ(label->text, "ミナトさんが参戦しました！");
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), MakeRef<BattleFinish>(), List<Ref<BattleUseSkill>>::Empty(),
                      {});
    ASSERT_TRUE(result->IsShown());
    // The notice may take some frames to leave, but at most 30. After that the label has to stay
    // away for 300 frames in a row, longer than a brief gap between two notices would explain.
    EXPECT_TRUE(StepUntil([&] { return !label->IsVisible(); }, 30)) << "the notice stayed over the result";
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        ASSERT_FALSE(label->IsVisible()) << label->text << " over the result";
    }
    // Taking the screen away lets the queue go on. The waiting notice must have been kept and not
    // dropped.
    result->SetEnable(false);
    EXPECT_TRUE(StepUntil([&] { return label->IsVisible(); }));
    EXPECT_EQ(label->text, "リドットさんが参戦しました！");
}

// The room's chat button, which stands at the screen's side under the panel, is away while the panel fades in, where it
// showed through the fading panel as though over it; once the panel stands the chat is back, under it.
TEST_F(BattleResultScreen, TheChatButtonStaysAwayWhileThePanelFadesIn) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    const Handle<SceneObject> room = Resources::Instantiate("UI/Chat/Chat");
    ASSERT_TRUE(room);
    Step();
    // Online, and the field's curtain up.
    Game_UI_Chat_Manager::SetOnline(true);
    Game_UI_Chat_Manager::GetInst()->SetFade(false);
    const Handle<Game_UI_Chat_Window_Manager> chat = Game_UI_Chat_Manager::GetInst()->Window();
    ASSERT_TRUE(chat);
    // Without this the checks below would also pass for a chat that never stood there at all.
    ASSERT_TRUE(chat->Object()->IsActiveInHierarchy()) << "the chat stands in the battle";
    result->DispStart({}, MakeRef<BattleFinish>(), List<Ref<BattleUseSkill>>::Empty(), {});
    ASSERT_TRUE(result->Info()->IsComingIn());
    int frames = 0;
    // The limit of 60 frames keeps a panel that never finishes from hanging the test; the check
    // after the loop then reports it. The chat is looked at before each step, so the very first
    // frame counts too.
    for (; result->Info()->IsComingIn() && frames < 60; ++frames) {
        EXPECT_FALSE(chat->Object()->IsActiveInHierarchy()) << "frame " << frames << " of the panel's way in";
        Step();
    }
    // A fade that ended at once would leave the loop with nothing to prove.
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(result->Info()->IsComingIn());
    // The chat may need a frame after the panel stands before it returns.
    Step();
    EXPECT_TRUE(chat->Object()->IsActiveInHierarchy()) << "the chat comes back under the panel once it stands";
    // Destroyed at once and not at the end of a frame, so the chat room does not outlive the test.
    DestroyImmediate(room);
}

// The longest name a player can take stands clear of the level beside it, and of the mark of a level gained.
TEST_F(BattleResultScreen, ASixLetterNameStandsClearOfItsLevel) {
    const auto finish = MakeRef<BattleFinish>();
    finish->PT = {Row(1, Exp(5, 450, 400, 500), Exp(6, 520, 500, 600))};
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
    const Handle<BattleResultCharaExpInfo> row = ExpRow(0);
    // The reply carries no name, so the longest one is written into the row after the start. The
    // animation then runs to its end, when the level-up mark stands as well.
    row->m_sName->text = "リディアーヌ";
    StepSeconds(3);
    Screenshot::Save("battle_result_long_name.png");
    const Handle<Label> caption = row->Object()->FindChild("Lv/Caption")->Get<Label>();
    const Box name = BoxOf(*row->m_sName);
    EXPECT_FALSE(name.Overlaps(BoxOf(*caption)));
    // Boxes are measured in the space of the scene and the gap is wanted in widget units. The
    // name's box height divided by its widget height gives the size of one unit, so the limit of
    // 12 holds at any scale.
    const float unit = (name.max.y - name.min.y) / row->m_sName->Height();
    EXPECT_GE(BoxOf(*caption).min.x - name.max.x, 12 * unit) << "the name runs into \"Lv\"";
    EXPECT_LE(row->m_sName->TextSize().x, row->m_sName->Width() + 0.5f) << "the name shrinks into its room";
    const Handle<SceneObject> mark = row->Object()->FindChild("LvUp_Dir_Txt_Anm");
    // The mark has to be showing, or the overlap checks would speak about something the player
    // does not see.
    ASSERT_TRUE(mark->IsActiveInHierarchy()) << "the row gained a level";
    const Box up = BoxOf(*mark->Get<Label>());
    for (const char* other : {"Name", "Lv/Caption", "Lv/Value", "Cap/Value", "Face"})
        EXPECT_FALSE(up.Overlaps(BoxOf(*row->Object()->FindChild(other)->Get<UiRect>())))
            << other << " lies under the level-up mark";
}

TEST_F(BattleResultScreen, TheResultCoversTheSpeedSwitchItemBoxAndZoneAndGivesBackOnlyThoseThatStood) {
    Step();
    ASSERT_TRUE(hud->m_itemManager);
    const Handle<SceneObject> speed = hud->m_timeScaleToggle->Object();
    // The manager sits inside the item box, so the parent is what the screen has to hide.
    const Handle<SceneObject> items = hud->m_itemManager->Object()->Parent();
    const Handle<SceneObject> zone = hud->m_zoneRoot;
    speed->SetActive(true);
    // One of the three is off beforehand. A screen that simply switched everything on again would
    // pass for the other two, but not for this one.
    items->SetActive(false);
    zone->SetActive(true);
    result->DispStart({}, MakeRef<BattleFinish>(), List<Ref<BattleUseSkill>>::Empty(), {});
    EXPECT_FALSE(speed->IsActive());
    EXPECT_FALSE(items->IsActive());
    EXPECT_FALSE(zone->IsActive());
    // Resetting the screen is what gives the covered pieces back, each to the state it had when
    // the result began.
    result->Init();
    EXPECT_TRUE(speed->IsActive());
    EXPECT_FALSE(items->IsActive()) << "a battle without items keeps its box hidden";
    EXPECT_TRUE(zone->IsActive());
}

// A used skill that raised the experience is announced; a treasure skill doubles every drop, so only the first half of
// the drops is shown, each counted twice.
TEST_F(BattleResultScreen, SkillsThatRaisedTheRewardsAreAnnouncedAndATreasureSkillHalvesTheChests) {
    // Adds a skill to the master list and returns the matching record of its use. Rows added this
    // way are not found by ID until MakeMap has run.
    const auto skill = [](int id, const char* name, EBattleEffectKind effect, int category) {
        const auto row = MakeRef<ActiveSkill>();
        row->id = id;
        row->name = name;
        row->effect = effect;
        row->category = category;
        MasterData::Skill->m_vList.Add(row);
        return MakeRef(BattleUseSkill{.SKILLDF = id});
    };
    const List<Ref<BattleUseSkill>> used{skill(9601, "若き秀才の手腕・改", EBattleEffectKind::eBATTLE_EXP_UP, 0),
                                         skill(9602, "一族の秘伝", EBattleEffectKind::eBATTLE_EXP_UP, 1),
                                         skill(9603, "トレジャーハントの心得", EBattleEffectKind::eTREASURE_ADD, 0)};
    // Must come after the three skills are built and before DispStart, which looks them up by
    // SKILLDF.
    ASSERT_TRUE(MasterData::Skill->MakeMap());
    const auto finish = MakeRef<BattleFinish>();
    List<Ref<InventoryInfo>> drops;
    for (int i = 1; i <= 6; ++i) {
        finish->DR.Add(MakeRef(DropItemInfo{.NO = 1, .ID = i}));
        drops.Add(Item(i, 20));
    }
    result->DispStart(drops, finish, used, {});
    // A rate of 2 means each shown chest stands for two drops: 6 / 2 = 3 icons with IDs 1, 2 and
    // 3, each with a count of 2.
    EXPECT_EQ(result->Info()->SkillRate(), 2);
    // The announcement shortens the skill's name: what follows the middle dot is left out here,
    // and 心得 with its particle in the treasure skill's below.
    UiDriver::Wait("若き秀才の手腕発動！");
    StepSeconds(3);
    const auto& icons = result->Info()->DispItemIcons();
    ASSERT_EQ(icons.Count(), 3);
    EXPECT_EQ(icons[2]->Item()->ID, 3);
    const Handle<SceneObject> count = icons[0]->Row()->Object()->FindDescendant("Count");
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->IsActive());
    EXPECT_EQ(count->Get<Label>()->text, "2");
    UiDriver::Wait("トレジャーハント発動！");
}

// The sample's Noel learns 若き秀才の手腕 at her first level, and the result announces it by that text.
TEST_F(BattleResultScreen, NoelsExperienceSkillIsAnnounced) {
    const Ref<MasterChara> noel = MasterData::Chara->Load(7);
    ASSERT_TRUE(noel);
    // The skill is searched by its effect and the level that teaches it, so the test does not
    // depend on its ID. Entries may be null, or name a skill that is not found, and both are
    // passed over.
    const auto learned = noel->SKILL.Find([](const auto& entry) {
        const Ref<ActiveSkill> skill = entry ? FindSkill(entry->DF) : nullptr;
        return skill && skill->effect == EBattleEffectKind::eBATTLE_EXP_UP && entry->LV <= 1;
    });
    ASSERT_TRUE(learned);
    result->DispStart({}, MakeRef<BattleFinish>(), {MakeRef(BattleUseSkill{.SKILLDF = learned->DF})}, {});
    UiDriver::Wait("若き秀才の手腕発動！");
    Screenshot::Save("battle_result_exp_skill.png");
}

// スキップ stands where 戦闘を終える comes, at the bottom right, on a window of the design's size, a wider
// and a squarer one, where it stood beside the panel over the legs of the victor's close-up.
TEST_F(BattleResultScreen, TheSkipStandsWhereTheEndButtonComes) {
    const auto finish = MakeRef<BattleFinish>();
    finish->AET = 100;
    for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 600), Vec2(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // The size is set before Init and DispStart, so each pass starts its screen in the window
        // it is measured in. The three shapes are about 1.78, 2.13 and 1.33 wide for a height of
        // 1.
        Screen::SetDisplaySize(int(size.x), int(size.y));
        result->Init();
        result->DispStart({}, finish, List<Ref<BattleUseSkill>>::Empty(), {});
        Step(2);
        const Handle<SceneObject> skip = result->Info()->Object()->FindChild("Skip/Skip_Btn");
        ASSERT_TRUE(skip && skip->IsActiveInHierarchy());
        // The box is taken before the tap, because the button hides once it is pressed.
        const Box shown = BoxOf(*skip->Get<UiRect>());
        UiDriver::Tap("スキップ");
        StepSeconds(1);
        ASSERT_TRUE(result->m_goEndButton->IsActiveInHierarchy());
        const Box end = BoxOf(*result->m_goEndButton->Get<UiRect>());
        // Centres are compared and not edges, so the two buttons may differ in size and still
        // stand in one place.
        EXPECT_NEAR((shown.min.x + shown.max.x) / 2, (end.min.x + end.max.x) / 2, 0.01f);
        EXPECT_NEAR((shown.min.y + shown.max.y) / 2, (end.min.y + end.max.y) / 2, 0.01f);
        // Hidden by hand, so that in the next pass an active end button can only come from that
        // pass.
        result->m_goEndButton->SetActive(false);
    }
}

TEST_F(BattleResultScreen, ASkipJumpsToTheEndAndTheCountsDoNotStartAgain) {
    // The purse holds 300 with a gain of 100 in it, so an uninterrupted count would run from 200
    // to 300 while the gain goes from 100 to 0.
    HoldWealth(EWealthKind::eETHER, 300);
    const auto finish = MakeRef<BattleFinish>();
    finish->AET = 100;
    finish->PT = {Row(1, Exp(5, 450, 400, 500), Exp(6, 520, 500, 650)), Row(2, Exp(3, 10, 0, 100), Exp(3, 60, 0, 100))};
    finish->DR = {MakeRef(DropItemInfo{.NO = 1, .ID = 5})};
    result->DispStart({Item(5, 10)}, finish, List<Ref<BattleUseSkill>>::Empty(), {});
    // Two frames leave the counts barely begun, so the final values read after the tap can only
    // come from the skip.
    Step(2);
    UiDriver::Tap("スキップ");
    EXPECT_FALSE(result->Info()->Object()->FindChild("Skip/Skip_Btn")->IsActive()) << "a skip is pressed once";
    // No frame is stepped after the tap: the skip has to set every value itself and may not leave
    // it to the next update.
    EXPECT_EQ(Text("Frame/Coins/Get/Value"), "0") << "the count at its end";
    EXPECT_EQ(Text("Frame/Coins/Total/Value"), "300") << "the whole gain in the total";
    EXPECT_EQ(ExpRow(0)->m_sLv->text, "6");
    EXPECT_EQ(ExpRow(0)->m_sMaxLv->text, "20");
    EXPECT_TRUE(ExpRow(0)->m_goLvUp->IsActive());
    EXPECT_FALSE(ExpRow(1)->m_goLvUp->IsActive()) << "no level gained, no mark";
    EXPECT_FLOAT_EQ(ExpRow(1)->m_sExpGauge->Value(), 0.6f);
    EXPECT_TRUE(result->Info()->DispItemIcons()[0]->IsOpened());
    // Time for a delayed animation to start over if the skip had left one pending. The numbers
    // must not move again.
    StepSeconds(2);
    EXPECT_EQ(Text("Frame/Coins/Get/Value"), "0") << "the count does not start again";
    EXPECT_EQ(Text("Frame/Coins/Total/Value"), "300");
    UiDriver::Tap("戦闘を終える");
    EXPECT_TRUE(result->IsEnd());
}

TEST_F(BattleResultScreen, AReplyWithoutRowsOrDropsAndALevelWithoutRoomStillEnds) {
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), MakeRef<BattleFinish>(), List<Ref<BattleUseSkill>>::Empty(),
                      {});
    StepSeconds(3);
    // With neither members nor drops there is nothing to animate, and the end button must still
    // come.
    EXPECT_EQ(result->Info()->m_sExp->RowCount(), 0);
    EXPECT_EQ(result->Info()->DispItemIcons().Count(), 0);
    UiDriver::Tap("戦闘を終える");
    EXPECT_TRUE(result->IsEnd());

    // (70 − 50) / (50 − 50) would divide by zero; a level without room counts as full.
    EXPECT_FLOAT_EQ(BattleResultCharaExpInfo::Fraction(70, 50, 50), 1.0f) << "equal thresholds give a full bar";
    const auto finish = MakeRef<BattleFinish>();
    // A member at the cap has equal thresholds, so the bar is full from the start and must not be
    // taken for a level gained. The null row after it has to be skipped, which leaves a single
    // row.
    finish->PT = {Row(1, Exp(20, 900, 900, 900), Exp(20, 900, 900, 900)), nullptr};
    result->Init();
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
    StepSeconds(3);
    ASSERT_EQ(result->Info()->m_sExp->RowCount(), 1);
    EXPECT_EQ(ExpRow(0)->m_sLv->text, "20") << "a full bar at the cap counts no level";
    EXPECT_FALSE(ExpRow(0)->m_goLvUp->IsActive());
}

TEST_F(BattleResultScreen, TheCoinCountSoundsWhileItRunsAndASkipSilencesItAndEndsIt) {
    HoldWealth(EWealthKind::eETHER, 2000);
    const auto finish = MakeRef<BattleFinish>();
    finish->AET = 1000;
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
    // The sound starts some frames after the screen does, so the test waits for it, at most 60
    // frames, and does not assume a fixed moment.
    ASSERT_TRUE(StepUntil([&] { return result->Info()->LoopSoundCount() > 0; }, 60)) << "the count starts its sound";
    // Outlasts the count. The loop has to be stopped by the count's own end, as nothing else is
    // pressed here.
    StepSeconds(1.5f);
    EXPECT_EQ(result->Info()->LoopSoundCount(), 0) << "and ends it with the count";

    result->Init();
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), finish, List<Ref<BattleUseSkill>>::Empty(), {});
    ASSERT_TRUE(StepUntil([&] { return result->Info()->LoopSoundCount() > 0; }, 60));
    // A few frames into the count, so that the skip interrupts a running sound and not one about
    // to start.
    Step(5);
    // The gain has already left its starting value of 1000, which proves the tap lands in the
    // middle of the count.
    EXPECT_NE(Text("Frame/Coins/Get/Value"), "1000") << "under way";
    UiDriver::Tap("スキップ");
    EXPECT_EQ(result->Info()->LoopSoundCount(), 0);
    // Not a part of the gain as gained, beside a purse that holds all of it.
    EXPECT_EQ(Text("Frame/Coins/Get/Value"), "0");
    EXPECT_EQ(Text("Frame/Coins/Total/Value"), "2000");
}

// The scripted battles ask the server for nothing, so their victory may not count in ether that is never paid: the
// purse shows what the player holds from the first frame to the last.
TEST_F(BattleResultScreen, TheScriptedBattlesCountNoEtherThatIsNotPaid) {
    HoldWealth(EWealthKind::eETHER, 20000);
    for (const int num : {1, 3}) {
        TutorialBattleResult canned;
        ASSERT_TRUE(canned.Init(num));
        result->Init();
        result->DispStart(List<Ref<InventoryInfo>>::Empty(), canned.res, List<Ref<BattleUseSkill>>::Empty(), {});
        // Read before the first frame, because a promised gain shows at the start: a reply of 500
        // ether would begin the total at 20000 − 500 = 19500 and only later reach what is held.
        EXPECT_EQ(Text("Frame/Coins/Total/Value"), "20000") << num;
        StepSeconds(3);
        EXPECT_EQ(Text("Frame/Coins/Get/Value"), "0") << num;
        EXPECT_EQ(Text("Frame/Coins/Total/Value"), "20000") << num;
    }
}

// After the field's lessons a rucksack over its capacity must be emptied in its drop page before the battle is left.
TEST_F(BattleResultScreen, AFullRucksackIsEmptiedThroughItsDropPageBeforeTheBattleEnds) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    const auto inventory = MakeRef<InventoryList>();
    inventory->Init();
    // Two items over the size of 100, so the end button must open the notice and not finish the
    // battle.
    inventory->INFO->RCK->CNT = 102;
    inventory->INFO->RCK->SZ = 100;
    GameStateManager::Instance()->SetInventory(inventory);
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), MakeRef<BattleFinish>(), List<Ref<BattleUseSkill>>::Empty(),
                      {});
    StepSeconds(3);
    UiDriver::Tap("戦闘を終える");
    UiDriver::Wait("リュックがいっぱいです。");
    EXPECT_FALSE(result->IsEnd());
    UiDriver::Tap("OK");
    const Handle<InventoryListManager> rucksack = Game_UI_Common::Inventory();
    ASSERT_TRUE(StepUntil([&] { return rucksack->IsActive(); }, 60));
    StepSeconds(1);
    // The battle stays open for as long as the rucksack page does, and not just until the notice
    // is confirmed.
    EXPECT_FALSE(result->IsEnd()) << "the battle waits for the rucksack";
    // Exactly at capacity is enough: 100 of 100 is not over. The count is lowered before the page
    // closes, because it is checked again then.
    inventory->INFO->RCK->CNT = 100;
    rucksack->OnClose();
    // The end follows by itself once the page has closed, with no second press of the button.
    ASSERT_TRUE(StepUntil([&] { return result->IsEnd(); }, 120));

    // Within its capacity the button ends the battle at once.
    result->Init();
    result->DispStart(List<Ref<InventoryInfo>>::Empty(), MakeRef<BattleFinish>(), List<Ref<BattleUseSkill>>::Empty(),
                      {});
    StepSeconds(3);
    UiDriver::Tap("戦闘を終える");
    EXPECT_TRUE(result->IsEnd());
}

}  // namespace

namespace {

TEST_F(BattleResultScreen, AnAdventScoreMarksOnlyABetterTotalAndAReplyWithoutItStillEnds) {
    // Looks the label up in the panel of the moment, since each start after a close or an Init may
    // stand on a new panel.
    const auto score = [&](const char* label) {
        const Handle<SceneObject> found = result->AdventPanel()->FindChild(
            std::string("Battle_Result_Anm/Battle_Result_Menu/01_Total_Score/") + label);
        return found;
    };
    const auto finish = MakeRef<BattleFinish>();
    // The reply gives the best total so far and the one just made. One point more is the smallest
    // total that earns the mark.
    finish->HISCR = MakeRef(BattleFinish::HighScore{.FACTOR = 1, .HI = 150000, .NOW = 150001});
    result->ABDispStart(finish, nullptr);
    ASSERT_TRUE(result->AdventPanel());
    EXPECT_EQ(score("Total_Score_Num_Lab")->Get<Label>()->text, "150001");
    EXPECT_TRUE(score("New_Record_Lab")->IsActive());
    result->OnEndButton();
    EXPECT_TRUE(result->IsEnd());
    // Gives the closed panel a frame to go before the screen is used again.
    Step();
    result->Init();
    // The same reply is used again with only the new total lowered, so the lost mark comes from
    // equality alone.
    finish->HISCR->NOW = 150000;
    result->ABDispStart(finish, nullptr);
    EXPECT_FALSE(score("New_Record_Lab")->IsActive()) << "an equal total is no record";
    result->Init();
    result->ABDispStart(MakeRef<BattleFinish>(), nullptr);
    EXPECT_EQ(score("Total_Highscore_Num_Lab")->Get<Label>()->text, "0") << "a reply without its score";
    // The score panel has no counts to wait for, so three frames are enough for the button.
    Step(3);
    EXPECT_TRUE(result->m_goEndButton->IsActive()) << "the end is offered at once";
}

TEST_F(BattleResultScreen, AnAdventResultListsTheRulesOfItsBattle) {
    // The expected names come from the sample's master data, so it is loaded before the battle
    // reads its rules.
    MasterData::LoadFromFolder();
    const auto battle = MakeRef<MultiPlay_BattleData>(1);
    battle->IsAdventBattle = true;
    battle->AdventRankingID = 1;
    battle->AdventEnemyDF = 5;
    // Called once the ranking and enemy IDs are set, since these choose the rules.
    battle->AdventBattleInit();
    result->ABDispStart(MakeRef<BattleFinish>(), battle);
    ASSERT_TRUE(result->AdventPanel());
    const Handle<SceneObject> grid =
        result->AdventPanel()->FindChild("Battle_Result_Anm/Battle_Result_Menu/02_Achieve/Scroll View/Grid");
    ASSERT_TRUE(grid);
    // The grid is what its scroll view scrolls: the first rules show within the view, and the view scrolls to the last.
    const Handle<ScrollView> view = grid->Parent()->Get<ScrollView>();
    ASSERT_TRUE(view);
    Step();
    // Adds the grid's position to the row's, which gives the row's centre in the space of the
    // scroll view, and asks whether the view's rectangle holds it. A row cut by the edge counts as
    // shown while its centre is inside.
    const auto shows = [&](const Handle<SceneObject>& row) {
        return view->GetPanel()->ViewRect().Contains(Vec2(grid->LocalPosition() + row->LocalPosition()));
    };
    List<std::string> rules;
    List<Handle<SceneObject>> rows;
    for (const Handle<SceneObject>& row : grid->Children()) {
        // Hidden children are not part of the list the player sees.
        if (!row->IsActive()) continue;
        rules.Add(row->FindDescendant("Achieve_Item_Lab")->Get<Label>()->text);
        rows.Add(row);
    }
    // Guards the indexing below, which reads the first five rows.
    ASSERT_GE(rows.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(shows(rows[i])) << rules[i];
    EXPECT_FALSE(shows(rows[rows.Count() - 1]));
    // A vertical fraction of 1 is the lower end, so the last row must come into view.
    view->SetFraction({0, 1});
    Step();
    EXPECT_TRUE(shows(rows[rows.Count() - 1])) << "scrolled to the end";
    EXPECT_EQ(rules, (List<std::string>{"リゼットと挑戦", "ノエルと挑戦", "ボス撃破", "総ダメージ", "100以上のダメージ",
                                        "速攻撃破", "弱点攻撃", "クリティカル", "全員生還"}));
}

// The sample boss 5 of event 1: character rules for characters 3 (500) and 7 (800), then the others, of which the
// knocked-out, long battle and retreat rules stand below the rest.
class AdventResultRows : public BattleResultScreen {
protected:
    // Builds what the screen would find after a real battle: player 1 with character 3 in the
    // first place, and battle 1 against enemy 5. Both go into the shared lists under the IDs they
    // were given. AdventBattleInit comes last, once the ranking, the enemy and both fighters are
    // in place.
    AdventResultRows() {
        MasterData::LoadFromFolder();
        const auto player = MakeRef<MultiPlay_CharaData>();
        player->SetID(1);
        const auto lizette = MakeRef<MultiPlay_CharaMemberData>();
        lizette->SetIndex(0);
        lizette->SetDF(3);
        lizette->SetHPMax(100);
        lizette->SetHP(100);
        player->MemberList[0] = lizette;
        SyncData_MultiPlay::m_charaList[1] = player;
        battle = MakeRef<MultiPlay_BattleData>(1);
        battle->IsAdventBattle = true;
        battle->AdventRankingID = 1;
        battle->AdventEnemyDF = 5;
        // Listed under the ID the battle was made with, as the player is above.
        SyncData_MultiPlay::m_battleList[1] = battle;
        battle->EnemyMemberList[0] = MakeRef<MultiPlay_EnemyMemberData>(5, 0, 10);
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 1, 0));
        boss = MakeRef<MultiPlay_BattleMemberData>(1, 1, 0);
        battle->AddMember(boss);
        battle->AdventBattleInit();
    }

    // The labels of the shown bars of a grid: name, points and count of each.
    List<std::string> Bars(const char* grid) const {
        List<std::string> bars;
        const Handle<SceneObject> root =
            result->AdventPanel()->FindChild(std::string("Battle_Result_Anm/Battle_Result_Menu/02_Achieve/") + grid);
        for (const Handle<SceneObject>& row : root->Children()) {
            if (!row->IsActive()) continue;
            std::string bar;
            for (const char* label : {"Achieve_Item_Lab", "Score_Num_Lab", "Achievement_Num_Lab"})
                bar += row->FindDescendant(label)->Get<Label>()->text + "|";
            bars.Add(bar);
        }
        return bars;
    }

    Ref<MultiPlay_BattleData> battle;
    // Kept so a test can decide the outcome: at 0 HP the boss no longer counts as active and the
    // battle is won.
    Ref<MultiPlay_BattleMemberData> boss;
};

TEST_F(AdventResultRows, TheCharacterRulesScoreOnlyThoseWhoFoughtAndThePenaltiesStandBelowInLightBlue) {
    boss->SetHP(0);
    // Makes sure that 0 HP really takes the boss out, since the rules are scored on that.
    ASSERT_FALSE(boss->IsActive());
    Step();  // the HUD finds its pieces
    result->ABDispStart(MakeRef<BattleFinish>(), battle);
    const List<std::string> upper = Bars("Scroll View/Grid");
    ASSERT_GE(upper.Count(), 3);
    EXPECT_EQ(upper[0], "リゼットと挑戦|500|1|") << "character 3 fought";
    EXPECT_EQ(upper[1], "ノエルと挑戦|0|0|") << "character 7 did not";
    // The penalties belong to the lower grid alone, so none of their names may turn up here.
    for (const std::string& bar : upper) {
        EXPECT_EQ(bar.find("戦闘不能"), std::string::npos);
        EXPECT_EQ(bar.find("全滅"), std::string::npos);
    }
    const List<std::string> lower = Bars("Grid2");
    ASSERT_EQ(lower.Count(), 3);
    // A search from the back limited to position 0 tests the beginning only. The name and the
    // points must both open with the light blue tag, while the values after it are left open.
    EXPECT_EQ(lower[0].rfind("[C5ECFF]戦闘不能|[C5ECFF]", 0), 0u) << lower[0];
    EXPECT_EQ(lower[1].rfind("[C5ECFF]長期戦|[C5ECFF]", 0), 0u) << lower[1];
    EXPECT_EQ(lower[2].rfind("[C5ECFF]全滅・リタイア|[C5ECFF]", 0), 0u) << lower[2];
    // The penalties line up with the rules above them.
    const auto nameAt = [this](const char* grid) {
        const Handle<SceneObject> root =
            result->AdventPanel()->FindChild(std::string("Battle_Result_Anm/Battle_Result_Menu/02_Achieve/") + grid);
        for (const Handle<SceneObject>& row : root->Children())
            if (row->IsActive()) return row->FindDescendant("Achieve_Item_Lab")->Position().x;
        // Nothing is near a NaN, so a grid without a visible row fails the comparison instead of
        // passing with some default.
        return std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_NEAR(nameAt("Grid2"), nameAt("Scroll View/Grid"), 1e-4f);

    // The HUD's skill gauges and reservations hide while the score shows, and the panel goes with the screen.
    EXPECT_FALSE(hud->m_skillGaugeManager->Object()->IsActive());
    EXPECT_FALSE(hud->m_skillReserveManager->Object()->IsActive());
    Step(3);
    // Held before the close, so the check at the end asks about this very panel.
    const Handle<SceneObject> panel = result->AdventPanel();
    result->OnEndButton();
    EXPECT_TRUE(result->IsEnd());
    Step();
    EXPECT_FALSE(panel) << "closing the screen destroys the score panel";
}

// A won boss battle scores more rules than the view shows at once: the wheel and a drag over the rows bring the hidden
// ones up, and the penalties below stand as far apart as the rules above. The wheel and the drag did nothing, and the
// penalties stood closer. The rows read as one list, so the penalties under the rules take the wheel and a drag for
// them too, where over them both did nothing.
TEST_F(AdventResultRows, TheWheelAndADragScrollTheRulesAndAllRowsStandEvenlyApart) {
    boss->SetHP(0);
    Step();
    result->ABDispStart(MakeRef<BattleFinish>(), battle);
    Step(2);
    const std::string menu = "Battle_Result_Anm/Battle_Result_Menu/02_Achieve/";
    // The path ends in a slash for joining; without it, it names the section that holds both
    // grids.
    const Handle<SceneObject> achieve = result->AdventPanel()->FindChild(menu.substr(0, menu.size() - 1));
    const Handle<ScrollView> view = result->AdventPanel()->FindChild(menu + "Scroll View")->Get<ScrollView>();
    // Axis 1 is the vertical one. If all the rules fitted there would be nothing to scroll, and
    // the gestures below would prove nothing.
    ASSERT_TRUE(view && view->Overflows(1));
    const Handle<Camera> camera = UiCamera::CurrentCamera();
    ASSERT_TRUE(camera);
    const List<Handle<SceneObject>> penalties =
        result->AdventPanel()->FindChild(menu + "Grid2")->Children().FindAll([](const Handle<SceneObject>& row) {
            return row->IsActive();
        });
    const Handle<SceneObject> lastPenalty = penalties.At(penalties.Count() - 1);
    ASSERT_TRUE(lastPenalty);
    Input::SetMultiTouchEnabled(false);
    // Both gestures are tried at two places, over the rules inside the view and over the lowest
    // penalty, which lies in the other grid. The trace names the place when one fails.
    for (const auto& [where, at] : {std::pair{"over the rules", achieve->ToWorld({-10, 30, 0})},
                                    std::pair{"over the last penalty", lastPenalty->Position()}}) {
        SCOPED_TRACE(where);
        const Vec2 middle = Vec2(camera->WorldToScreen(at));
        // Each gesture starts from the top, so that what the wheel moved cannot pass for the work
        // of the drag.
        view->ResetPosition();
        Step();
        Input::FeedWheel(-2, middle);
        StepSeconds(1);
        EXPECT_GT(view->Fraction().y, 0.1f) << "the wheel scrolls the rules";
        view->ResetPosition();
        Step();
        const float fraction = view->Fraction().y;
        Input::FeedTouchDown(0, middle);
        // The finger climbs 12 pixels a frame for ten frames, 120 in all, as a steady drag does
        // and not one jump.
        for (int i = 1; i <= 10; ++i) {
            Step();
            Input::FeedTouchMove(0, middle + Vec2(0, 12.0f * static_cast<float>(i)));
        }
        // The finger rests before it lifts, and the release is given at the same height as the
        // last move, so it adds no distance.
        Step(20);
        Input::FeedTouchUp(0, middle + Vec2(0, 120));
        Step();
        EXPECT_GT(view->Fraction().y, fraction + 0.1f) << "a drag up scrolls the rules";
    }
    Screenshot::Save("battle_result_advent_scrolled.png");

    // The distance between the first two visible rows. Heights fall down the list, so the first
    // minus the second is positive.
    const auto spacing = [&](const std::string& grid) {
        List<float> heights;
        for (const Handle<SceneObject>& row : result->AdventPanel()->FindChild(menu + grid)->Children())
            if (row->IsActive()) heights.Add(row->LocalPosition().y);
        EXPECT_GE(heights.Count(), 2) << grid;
        // With fewer than two rows the check above has already failed; 0 is returned so the
        // indexing is never reached.
        return heights.Count() < 2 ? 0.0f : heights[0] - heights[1];
    };
    EXPECT_NEAR(spacing("Grid2"), spacing("Scroll View/Grid"), 0.5f);
}

// Defeat music while an enemy stands or the player gave up, victory music otherwise.
TEST_F(AdventResultRows, TheMusicIsTheDefeatsWhileAnEnemyStandsOrThePlayerGaveUp) {
    struct Case {
        int bossHP;
        bool gaveUp;
        eMusicID music;
    };
    // Victory needs both a fallen boss and no surrender. In the third case the boss is down, yet
    // giving up still turns the music to the defeat's.
    const Case cases[] = {
        {0, false, eMusicID::Battle_Victory}, {50, false, eMusicID::Battle_Lose}, {0, true, eMusicID::Battle_Lose}};
    for (const Case& c : cases) {
        result->Init();
        boss->SetHP(c.bossHP);
        // Confirms the HP was taken as given. If 50 were cut to 0, the second case would test a
        // won battle.
        ASSERT_EQ(boss->HP(), c.bossHP);
        battle->IsAdventBattleGiveup = c.gaveUp;
        result->ABDispStart(MakeRef<BattleFinish>(), battle);
        EXPECT_EQ(Sound_Manager::GetInst()->GetPlayMusicID(), c.music) << c.bossHP << (c.gaveUp ? " given up" : "");
        // Closes the panel and lets a frame pass, so the next case starts from a closed screen.
        result->OnEndButton();
        Step();
    }
}

// The score panel shows no experience, but the battle gave it: the levels it reached go onto the player's own record,
// where the field's bar reads them, as the victory's panel puts them there. They stood at the old level until the
// next login.
TEST_F(AdventResultRows, TheLevelsTheBattleGaveGoOntoThePlayersOwnRecord) {
    // Names player 1 as the one at this device, so the screen knows whose record takes the levels.
    SyncData_MultiPlay::m_playerID = 1;
    const Ref<MultiPlay_CharaMemberData> lizette = SyncData_MultiPlay::m_charaList.At(1)->MemberList.At(0);
    // Starts at the level the reply gives as the one before the battle, so that reaching 2 is a
    // visible change.
    lizette->SetLevel(1);
    boss->SetHP(0);
    Step();
    const auto finish = MakeRef<BattleFinish>();
    // Member number 1 is the one in the party's first place. The reply takes it from level 1 to 2,
    // with 120 experience between the new thresholds 100 and 300.
    finish->PT = {Row(1, Exp(1, 0, 0, 100), Exp(2, 120, 100, 300))};
    result->ABDispStart(finish, battle);
    // Read right after the start, with no frame between: the record is written when the panel
    // opens, and not when it closes.
    EXPECT_EQ(lizette->Level(), 2);
    EXPECT_EQ(SyncData_MultiPlay::m_charaList.At(1)->Level(), 2) << "the bar's level, the leader's";
    EXPECT_TRUE(SyncData_MultiPlay::m_charaList.At(1)->IsUpdateInfoUI) << "the bar is drawn again";
    result->OnEndButton();
    Step();
    // The player ID is static and would outlast the test, so it is set back to 0.
    SyncData_MultiPlay::m_playerID = 0;
}

}  // namespace
