#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/animation/clip_player.h"
#include "engine/animation/tween.h"
#include "engine/base/time.h"
#include "engine/base/type_info.h"
#include "engine/device/preferences.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/population/field_npc_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/net/schema/party.h"
#include "game/quests/guide_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_base.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/scripts/talk/prologue.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/ui/loading_manager.h"
#include "game/ui/ui_tween_reset.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"

namespace {

using ADV::EOrderType;
using ADV::ScriptBase;

// The handler of each order type that has one; every other type gets a plain ScriptBase, which ends at once.
TEST(ADVTableTest, EveryOrderTypeGetsItsHandler) {
    using enum EOrderType;
    const std::map<EOrderType, std::string> handlers{
        {eFADE, "ScriptFade"},
        {eWAIT, "ScriptWait"},
        {eMUSIC, "ScriptBGM"},
        {eVOICE_ADV, "ScriptVoiceADV"},
        {eSOUNDEFFECT, "ScriptSE"},
        {eWINDOW_INOUT, "ScriptTalkEnd"},
        {eEFFECT_STOP, "ScriptEffectDelete"},
        {eCAMERA_ZOOM, "ScriptCameraZoom"},
        {eCHARA_TALK, "ScriptTalk"},
        {eSELECTION, "ScriptSelection"},
        {eANSWER, "ScriptAnswer"},
        {eIF_GENDER, "ScriptIfGender"},
        {eIF_CLEAR_QUEST, "ScriptIfFavorite"},
        {eIF_FAVORITE, "ScriptIfFavorite"},
        {eELSE_IF, "ScriptEndIf"},
        {eBLACK_FILTER, "ScriptBlackFilter"},
        {eTUTORIAL_PIC, "ScriptPicture"},
        {eTUTORIAL_PIC_OUT, "ScriptPictureClose"},
        {eWINDOW_POS, "ScriptWindowPos"},
        {eCAMERA_TARGET, "ScriptCameraTarget"},
        {eENABLE_SKIP, "ScriptEnableSkip"},
        {eFAIRY_APPEAR, "ScriptFairyAppear"},
        {eFAIRY_MOVE, "ScriptFairyMove"},
        {eFAIRY_MOVE_2D, "ScriptFairyMove2D"},
        {eFAIRY_MOVE_3D, "ScriptFairyMove3D"},
        {eFAIRY_WAIT, "ScriptFairyWait"},
        {eFAIRY_PICK, "ScriptFairyPick"},
        {eFAIRY_ROT, "ScriptFairyRot"},
        {eFAIRY_ROT_2D, "ScriptFairyRot2D"},
        {eFAIRY_ROT_3D, "ScriptFairyRot3D"},
        {eFAIRY_BANISH, "ScriptFairyBanish"},
        {eBG, "ScriptBackground"},
        {eBG_CLOSE, "ScriptBackgroundClose"},
        {eBG_SHAKE, "ScriptBackgroundShake"},
        {eCHARA_TALK_EMOTION, "ScriptTalkCharaEmotion"},
        {eFIELD_PICTURE, "ScriptFieldPicture"},
        {eFAIRY_MOVE_WAIT, "ScriptFairyMoveWait"},
        {eARROW_UI, "ScriptArrowUI"},
        {ePROLOGUE, "ScriptPrologue"},
        {eCHARA_EMOTICON, "ScriptEmoticon"},
        {eFIELD_ANIM, "ScriptFieldAnim"},
        {eNPC_POP1, "ScriptNPCPop"},
        {eNPC_POP2, "ScriptNPCPop2"},
        {eNPC_MOVE, "ScriptNPCMove"},
        {eENEMY_POP1, "ScriptEnemyPop"},
        {eENEMY_POP2, "ScriptEnemyPop2"},
        {eENEMY_MOVE, "ScriptEnemyMove"},
        {eENEMY_AI, "ScriptEnemyAI"},
        {eNPC_ROTATE, "ScriptNPCRotate"},
        {eNPC_ROTATE2, "ScriptNPCRotate2"},
        {eENEMY_ROTATE, "ScriptEnemyRotate"},
        {eENEMY_ROTATE2, "ScriptEnemyRotate2"},
        {eNPC_MOTION, "ScriptNPCMotion"},
        {eENEMY_MOTION, "ScriptEnemyMotion"},
        {eFAIRY_MOVE_OBJ, "ScriptFairyMoveObj"},
        {eEMOTICON_3D, "ScriptEmoticon3D"},
        {eBATTLE_ENCOUNT, "ScriptBattleEncount"},
        {eRESERVE_BATTLE_DESTROY, "ScriptReserveDestroyAfterBattle"},
        {ePLAYER_MOVE, "ScriptPlayerMove"},
        {ePLAYER_ROTATE, "ScriptPlayerRotate"},
        {ePLAYER_ROTATE2, "ScriptPlayerRotate2"},
        {eFAIRY_EMOTICON, "ScriptFairyEmoticon"},
        {eEFFECT_POS, "ScriptEffect"},
        {eEFFECT_OBJ, "ScriptEffectObj"},
        {eFAIRY_EFFECT, "ScriptFairyEffect"},
        {eUI_ACTIVE, "ScriptUIActive"},
        {eSEPIA, "ScriptSepia"},
        {eBG_BLACK, "ScriptBackgroundBlack"},
        {eENEMY_EFFECT, "ScriptEnemyEffect"},
        {eWINDOW_ITEM, "ScriptItemWindow"},
        {eDISP_GUIDE, "ScriptGuide"},
        {eJUMP_REQUEST, "ScriptJumpRequest"},
        {ePLAYER_APPEAR, "ScriptPlayerAppear"},
        {eTARGETARROW, "ScriptTargetArrow"},
        {eTARGETARROWOFF, "ScriptTargetArrowOFF"},
        {eAUTO_APPEAR, "ScriptSkipAppear"},
        {eAUTO_STOP, "ScriptSkipStop"},
        {eCAMERA_TARGET_OBJ, "ScriptCameraTargetObj"},
        {ePICTURE, "ScriptStill"},
        {eNPC_POP2_OBJ, "ScriptNPCPop2Obj"},
        {eSNPC_ACTIVE_ALL, "ScriptSpawnerNPCActive"},
        {eVOICE_ADV_PLAYER, "ScriptVoiceADVPlayer"},
        {eDGN_REQUEST, "ScriptDungeonRequest"},
    };
    const Handle<SceneObject> host = SceneObject::Create("Host");
    for (int type = 0; type < ADV::kOrderTypeCount; ++type) {
        const EOrderType order = static_cast<EOrderType>(type);
        SCOPED_TRACE(NamesOf(order).Name(type));
        const Handle<ScriptBase> handler = ADV::RegistScript(host, order);
        ASSERT_TRUE(handler);
        const ScriptBase& script = *handler;
        const auto own = handlers.find(order);
        EXPECT_EQ(ReadableTypeName(typeid(script)), "ADV::" + (own == handlers.end() ? "ScriptBase" : own->second));
    }
    EXPECT_EQ(static_cast<int>(eDGN_REQUEST), ADV::kOrderTypeCount - 1) << "the last order type";
}

// A scenario's jump goes home only for an area below 0; area 0 is a place like any other and is asked for with its
// stage and spawn point.
TEST(ADVTableTest, AJumpGoesHomeOnlyForAnAreaBelowZero) {
    const struct {
        int area;
        bool home;
    } cases[] = {{-1, true}, {0, false}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        Game_MA_GateManager::ForgetRequests();
        const Handle<SceneObject> host = SceneObject::Create("Host");
        const Handle<ScriptBase> jump = ADV::RegistScript(host, EOrderType::eJUMP_REQUEST);
        ASSERT_TRUE(jump);
        jump->Init({std::to_string(c.area), "2", "4", "false"}, false);
        EXPECT_TRUE(Game_MA_GateManager::IsExistRequest());
        EXPECT_EQ(Game_MA_GateManager::IsRequestAcademy(), c.home);
        if (!c.home) {
            EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, c.area);
            EXPECT_EQ(Game_MA_GateManager::s_iLatestStageId, 2);
            EXPECT_EQ(Game_MA_GateManager::s_iLatestSpawnId, 4);
        }
        Destroy(host);
    }
    Game_MA_GateManager::ForgetRequests();
}

TEST(ADVTableTest, ParametersTakeTheirDefaultsWhenMissingOrEmpty) {
    const List<std::string> words{"True", "1", "2", "0", "-1", "yes", "", "x"};
    const bool truths[] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ScriptBase::GetBool(words, i, false), truths[i]) << words[i];
    EXPECT_TRUE(ScriptBase::GetBool(words, 6, true));
    EXPECT_TRUE(ScriptBase::GetBool(words, 20, true));
    EXPECT_EQ(ScriptBase::GetInt(words, 6, 7), 7);
    EXPECT_EQ(ScriptBase::GetInt(words, 7, 7), 0);  // unreadable: 0, not the default
    EXPECT_FLOAT_EQ(ScriptBase::GetFloat(words, 99, 0.2f), 0.2f);
    EXPECT_EQ(ScriptBase::GetParam(words, 6, "def"), "def");
}

TEST(ADVTableTest, TheTextFormKeepsEmptyParametersAndSkipsUnknownOrders) {
    const Ref<ADV::ScriptInfo> script = ADV::ScriptInfo::FromScript("Test", R"(// a talk
eCHARA_TALK	1010	リリア		1
	eWAIT	0.5
eNO_SUCH	1
eEND_IF
)");
    ASSERT_EQ(script->vOrderList.Count(), 3);
    EXPECT_EQ(script->vOrderList[0].eOrder, EOrderType::eCHARA_TALK);
    EXPECT_EQ(script->vOrderList[0].vsParam, (List<std::string>{"1010", "リリア", "", "1"}));
    EXPECT_EQ(script->vOrderList[1].vsParam, (List<std::string>{"0.5"}));
    EXPECT_TRUE(script->vOrderList[2].vsParam.empty());
}

TEST(ADVTableTest, AScenarioIsCutAtItsMostOrders) {
    std::string script;
    for (int i = 0; i < ADV::ScriptInfo::kMostOrders + 1000; ++i) script += "eWAIT\t0\n";
    EXPECT_EQ(ADV::ScriptInfo::FromScript("Long", script)->vOrderList.Count(), ADV::ScriptInfo::kMostOrders);
    EXPECT_EQ(ADV::ScriptInfo::FromScript("Short", "eWAIT\t0\neWAIT\t1")->vOrderList.Count(), 2);
    // Also when they come as a list.
    ADV::ScriptInfo listed;
    for (int i = 0; i < ADV::ScriptInfo::kMostOrders + 1; ++i) listed.vOrderList.Add({.eOrder = EOrderType::eWAIT});
    listed.Compile("Listed");
    EXPECT_EQ(listed.vOrderList.Count(), ADV::ScriptInfo::kMostOrders);
}

TEST(ADVTableTest, ASearchStepsOverNestedBlocksAndPassesTheirClosers) {
    const Ref<ADV::ScriptInfo> script = ADV::ScriptInfo::FromScript("Blocks", R"(eIF_FAVORITE
eIF_FAVORITE
eELSE_IF
eEND_IF
eELSE_IF
eEND_IF
eIF_FAVORITE
eIF_GENDER	1
eELSE_IF
eEND_IF
eELSE_IF
eEND_IF)");
    // The nested block and its closer are passed over: the outer else-if is found, not the inner end.
    EXPECT_EQ(ScriptBase::Jump(*script, 1, EOrderType::eELSE_IF), 4);
    EXPECT_EQ(ScriptBase::Jump(*script, 1, EOrderType::eEND_IF), 5);
    // A gender block opens no nested block: its else-if is found first.
    EXPECT_EQ(ScriptBase::Jump(*script, 7, EOrderType::eELSE_IF), 8);
    EXPECT_EQ(ScriptBase::Jump(*script, 0, EOrderType::eSELECTION), 12);

    // The end of an answer's orders goes on after the end of its own choice, not after a nested one's.
    const Ref<ADV::ScriptInfo> choice = ADV::ScriptInfo::FromScript("Choice", R"(eSELECTION	A	B
eANSWER	1
eWAIT	0.1
eANSWER	2
eSELECTION	C
eANSWER	1
eWAIT	0.1
eEND_SELECTION
eEND_SELECTION
eWAIT	0.1)");
    EXPECT_EQ(ScriptBase::Jump(*choice, 4, EOrderType::eEND_SELECTION), 8);

    // However deeply blocks nest, and left open, the search ends at the end of the orders.
    ADV::ScriptInfo open;
    for (int i = 0; i < 200'000; ++i)
        open.vOrderList.Add({.eOrder = i % 2 ? EOrderType::eSELECTION : EOrderType::eIF_FAVORITE});
    open.vOrderList.Add({.eOrder = EOrderType::eELSE_IF});
    EXPECT_EQ(ScriptBase::Jump(open, 0, EOrderType::eELSE_IF), 200'001);
}

// The text effect is on until the player turns it off, and stays as the player left it.
class ADVTextEffect : public GameTest {};

TEST_F(ADVTextEffect, IsOnUntilThePlayerTurnsItOff) {
    Preferences::DeleteKey(ADVManager::csTEXT_EFFECT_KEY);
    EXPECT_TRUE(ADVManager::TexEffect());
    ADVManager::SetTexEffect(false);
    EXPECT_FALSE(ADVManager::TexEffect());
    ADVManager::SetTexEffect(true);
    EXPECT_TRUE(ADVManager::TexEffect());
}

// A scenario on the game's own scenario windows.
class ADVPlayerTest : public GameUiTest {
protected:
    ADVManager& Player() { return *ADVManager::Instance(); }

    // Plays until the scenario ends, recording the order index of every frame's current order, once each.
    List<int> Visits(const std::string& script, float seconds = 30) {
        ADVManager::SetTexEffect(false);
        Player().Load(ADV::ScriptInfo::FromScript("Walk", script));
        auto visits = List<int>::Empty();
        for (int frame = 0; frame < seconds * 30 && !Player().IsEnd(); ++frame) {
            if (Player().Step() == ADVManager::EStep::ePLAY && !visits.Contains(Player().Progress()))
                visits.Add(Player().Progress());
            Step();
        }
        return visits;
    }
};

TEST_F(ADVPlayerTest, TheManagerHasItsWindows) {
    ASSERT_TRUE(Player().UI());
    EXPECT_TRUE(Player().IsEnd());
    EXPECT_FALSE(Player().IsLoading());
}

TEST_F(ADVPlayerTest, OrdersThatCompleteAtOnceChainAndTheEndTakesHalfASecond) {
    Player().Load(ADV::ScriptInfo::FromScript("Quick", "eBLACK_FILTER\t1\neBLACK_FILTER\t0\neWINDOW_POS\t9\n"));
    EXPECT_TRUE(Player().IsLoading());
    EXPECT_TRUE(StepUntil([&] { return Player().IsAlmostEnd(); }, 30));
    EXPECT_FALSE(Player().IsEnd());
    EXPECT_TRUE(Player().IsSEOK());
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 30));
    EXPECT_FALSE(Player().IsError());
}

TEST_F(ADVPlayerTest, AChoiceContinuesAfterItsAnswerAndANestedChoiceIsSteppedOver) {
    const std::string script = R"(eSELECTION	一つ目	二つ目
eANSWER	1
eWAIT	0.1
eANSWER	2
eSELECTION	入れ子
eANSWER	1
eWAIT	0.1
eEND_SELECTION
eEND_SELECTION
eWAIT	0.1)";
    ADVManager::SetTexEffect(false);
    Player().Load(ADV::ScriptInfo::FromScript("Choice", script));
    UiDriver::Tap("一つ目");
    auto visits = List<int>{0};
    for (int frame = 0; frame < 300 && !Player().IsAlmostEnd(); ++frame) {
        if (!visits.Contains(Player().Progress())) visits.Add(Player().Progress());
        Step();
    }
    // The answer at 3 ends the first answer's orders and completes at once: play goes on after the outer end.
    EXPECT_EQ(visits, (List<int>{0, 2, 9}));
    EXPECT_EQ(Player().LastSelectionID(), 1);

    Player().Load(ADV::ScriptInfo::FromScript("Choice", script));
    UiDriver::Tap("二つ目");
    visits = List<int>{0};
    for (int frame = 0; frame < 300 && !Player().IsAlmostEnd(); ++frame) {
        if (!visits.Contains(Player().Progress())) visits.Add(Player().Progress());
        Step();
    }
    // The nested choice waits for its answer; the only one is taken.
    EXPECT_TRUE(visits.Contains(4));
    EXPECT_EQ(Player().LastSelectionID(), 2);
}

// A branch on the avatar's character plays its first part for character 1, which a player without a party has, and its
// second part for any other; a branch on a favourite or a cleared quest always plays its second part.
TEST_F(ADVPlayerTest, BranchesPlayThePartTheirConditionChooses) {
    const List<int> visits = Visits(R"(eIF_GENDER	1
eWAIT	0.1
eELSE_IF
eWAIT	0.1
eEND_IF
eIF_GENDER	2
eWAIT	0.1
eELSE_IF
eWAIT	0.1
eEND_IF
eIF_FAVORITE
eWAIT	0.1
eELSE_IF
eWAIT	0.1
eEND_IF
eIF_CLEAR_QUEST
eWAIT	0.1
eELSE_IF
eWAIT	0.1
eEND_IF)");
    for (const int played : {1, 8, 13, 18}) EXPECT_TRUE(visits.Contains(played)) << played;
    for (const int passed : {3, 6, 11, 16}) EXPECT_FALSE(visits.Contains(passed)) << passed;

    // The end of a first part goes on after its own block's end, not at the next block's second part.
    const List<int> after = Visits(R"(eIF_GENDER	1
eWAIT	0.1
eELSE_IF
eWAIT	0.1
eEND_IF
eWAIT	0.1
eIF_FAVORITE
eWAIT	0.1
eELSE_IF
eWAIT	0.1
eEND_IF)");
    EXPECT_EQ(after, (List<int>{0, 1, 5, 9}));
}

TEST_F(ADVPlayerTest, ChoosingAnIdWithoutAnswerEndsAndAChoiceWithoutTextsWaitsForNothing) {
    Player().Load(ADV::ScriptInfo::FromScript("NoAnswer", "eSELECTION\tA\tB\neANSWER\t1\neWAIT\t5\neEND_SELECTION"));
    UiDriver::Tap("B");
    EXPECT_TRUE(StepUntil([&] { return Player().IsAlmostEnd(); }, 10));

    Player().Load(ADV::ScriptInfo::FromScript("Empty", "eSELECTION\neANSWER\t1\neWAIT\t0.1\neEND_SELECTION"));
    EXPECT_TRUE(StepUntil([&] { return Player().IsAlmostEnd(); }, 30));
    EXPECT_EQ(Player().LastSelectionID(), 1);
}

TEST_F(ADVPlayerTest, TalkLinesWaitForATapAndReachTheLog) {
    ADVManager::SetTexEffect(false);
    State().SetUserName("ミナ");
    Player().Load(
        ADV::ScriptInfo::FromScript("Talk", R"(eCHARA_TALK	0	リリア	ようこそ、[px]！	0	0
eCHARA_TALK	0	リリア	今日は何をする？	0	0	2
eSELECTION	調合する	散歩する	話を聞く
eANSWER	1
eCHARA_TALK	0	エルデ	いいね！	1	2	1
eANSWER	2
eEND_SELECTION)"));
    UiDriver::Wait("ようこそ、ミナ！");
    Step(10);
    EXPECT_FALSE(UiDriver::IsShown("今日は何をする？"));
    UiDriver::Tap("ようこそ、ミナ！");
    UiDriver::Wait("今日は何をする？");
    Step(20);
    UiDriver::Tap("今日は何をする？");
    UiDriver::Wait("散歩する");
    Step(20);
    Screenshot::Save("adv_choice.png");
    UiDriver::Tap("調合する");
    UiDriver::Wait("いいね！");
    Step(20);
    Screenshot::Save("adv_talk_right.png");
    const std::string log = Player().UI()->m_sLog->Text();
    EXPECT_NE(log.find("ようこそ、ミナ！"), std::string::npos);
    EXPECT_NE(log.find("調合する"), std::string::npos);
    // Each entry after the first comes below a rule of 25 bars.
    std::string rule;
    for (int i = 0; i < 25; ++i) rule += "━";
    const std::size_t first = log.find("ようこそ、ミナ！"), second = log.find("今日は何をする？");
    const std::size_t at = log.find(rule);
    ASSERT_NE(at, std::string::npos) << "no rule between entries";
    EXPECT_GT(at, first) << "the first entry has none above it";
    EXPECT_LT(at, second);
    EXPECT_EQ(log.find(rule + "━"), std::string::npos) << "a rule of 25 bars";
    UiDriver::Tap("いいね！");
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
}

// The open log stands over the skip button, whose corner of the screen its close button shares: a tap on the close
// button closes the log and asks nothing about skipping.
TEST_F(ADVPlayerTest, TheOpenLogsCloseButtonTakesItsTapOverTheSkipButton) {
    ADVManager::SetTexEffect(false);
    Player().Load(ADV::ScriptInfo::FromScript("Talk", "eCHARA_TALK\t0\tリリア\tようこそ！\t0\t0\n"));
    UiDriver::Wait("ようこそ！");
    Step(20);
    ASSERT_TRUE(UiDriver::CanTap("スキップ"));
    UiDriver::Tap("LOG");
    Step(10);
    ASSERT_TRUE(Player().UI()->m_sLog->IsDisp());
    UiDriver::Tap("Log/List/Frame/Close", 2);
    Step(10);
    EXPECT_FALSE(Player().UI()->m_sLog->IsDisp()) << "the tap went to the skip button";
    EXPECT_FALSE(UiDriver::IsShown("このシナリオをスキップしますか？*"));
}

// The guide fairy flies over the scene, but the open log stands in front of it, as a window in front of the scene
// does, where the fairy and its mark hid the lines of the log.
TEST_F(ADVPlayerTest, TheOpenLogCoversTheGuideFairy) {
    ADVManager::SetTexEffect(false);
    Player().Load(ADV::ScriptInfo::FromScript("Fairy",
                                              "eFAIRY_APPEAR\ttrue\t0\t100\n"
                                              "eCHARA_TALK\t0\tリリア\tようこそ！\t0\t0\n"));
    UiDriver::Wait("ようこそ！");
    Step(20);
    // Pixels of the fairy's face, about the place it was sent to.
    const auto faceSeen = [] {
        const Bitmap shot = Screenshot::Take();
        const float scale = shot.height / 640.0f;
        int seen = 0;
        for (int y = -60; y <= 60; ++y)
            for (int x = -60; x <= 60; ++x) {
                const Pixel& p = shot.At(shot.width / 2 + static_cast<int>(x * scale),
                                         shot.height / 2 - static_cast<int>((100 + y) * scale));
                if (std::abs(p.r - 0xff) + std::abs(p.g - 0xe2) + std::abs(p.b - 0xc4) < 12) ++seen;
            }
        return seen;
    };
    ASSERT_GT(faceSeen(), 50) << "the fairy is not where it was sent";
    UiDriver::Tap("LOG");
    Step(10);
    ASSERT_TRUE(Player().UI()->m_sLog->IsDisp());
    Screenshot::Save("adv_log_over_fairy.png");
    EXPECT_EQ(faceSeen(), 0) << "the fairy stands over the open log";
}

TEST_F(ADVPlayerTest, ATapThatOnlyRevealsTheWholeLineStillSounds) {
    ADVManager::SetTexEffect(true);
    Player().Load(ADV::ScriptInfo::FromScript(
        "Tap", "eCHARA_TALK\t0\tリリア\t長い話が一文字ずつ現れて、最後まで読み終わるにはしばらくかかります。\n"));
    ASSERT_TRUE(StepUntil([&] { return Player().UI()->m_sTalk->IsTextMove(); }, 90));
    const auto taps = [] {
        int count = 0;
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (!sound.As<Sound_Loop>()) ++count;
        return count;
    };
    const int before = taps();
    UiDriver::Tap("Content");
    EXPECT_EQ(taps(), before + 1);
    EXPECT_FALSE(Player().IsAlmostEnd()) << "the line waits for another tap";
}

TEST_F(ADVPlayerTest, FilterRequestsDoNotCarryIntoTheNextScenario) {
    Player().Load(ADV::ScriptInfo::FromScript("Open", "eBLACK_FILTER\t1\neBLACK_FILTER\t1\neBLACK_FILTER\t0"));
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
    Player().Load(ADV::ScriptInfo::FromScript("Next", "eBLACK_FILTER\t1\neBLACK_FILTER\t0\neWAIT\t1"));
    EXPECT_TRUE(StepUntil([&] { return Player().Progress() == 2; }, 60));
    Step(20);
    EXPECT_EQ(Player().UI()->m_sBlackFilter->Requests(), 0);
    EXPECT_FALSE(Player().UI()->m_sBlackFilter->Object()->IsActive());
}

}  // namespace

namespace {

// While a scenario plays music of its own, music that the game asks for meanwhile waits, and plays at the end.
TEST_F(ADVPlayerTest, MusicAskedForDuringAScenarioWithItsOwnComesAtTheEnd) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    ASSERT_TRUE(sound);
    ADVManager::SetTexEffect(false);
    // The title's music is the first of all.
    for (const eMusicID asked : {eMusicID::Academy, eMusicID::Title}) {
        SCOPED_TRACE(static_cast<int>(asked));
        Player().Load(ADV::ScriptInfo::FromScript("Music", "eMUSIC\t9\neWAIT\t1"));
        ASSERT_TRUE(StepUntil([&] { return sound->GetPlayMusicID() == eMusicID::Story_Heartwarming; }, 90));
        sound->PlayMusic(asked);
        EXPECT_EQ(sound->GetPlayMusicID(), eMusicID::Story_Heartwarming) << "the scenario's music plays on";
        ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 300));
        Step();
        EXPECT_EQ(sound->GetPlayMusicID(), asked) << "the music asked for, at the end";
    }
}

// A scenario's own music changes as often as it asks, and the music from before it comes back at its end.
TEST_F(ADVPlayerTest, AScenarioChangesItsOwnMusicAsOftenAsItAsks) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    ASSERT_TRUE(sound);
    ADVManager::SetTexEffect(false);
    sound->PlayMusic(eMusicID::Academy);
    Player().Load(ADV::ScriptInfo::FromScript("Music", "eMUSIC\t9\neWAIT\t1\neMUSIC\t13\neWAIT\t1"));
    ASSERT_TRUE(StepUntil([&] { return sound->GetPlayMusicID() == eMusicID::Story_Heartwarming; }, 90));
    EXPECT_TRUE(StepUntil([&] { return sound->GetPlayMusicID() == eMusicID::Town_Village; }, 90));
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 300));
    Step();
    EXPECT_EQ(sound->GetPlayMusicID(), eMusicID::Academy);
}

TEST_F(ADVPlayerTest, ThePrologueRollsItsStoryAndTheNextButtonEndsIt) {
    Player().Load(ADV::ScriptInfo::FromScript("Prologue", "eBG_BLACK\t1\nePROLOGUE\t1\neBG_BLACK\t0"));
    UiDriver::Wait("次へ");
    const Handle<Prologue> prologue = SceneObject::FindFirst<Prologue>();
    ASSERT_TRUE(prologue);
    EXPECT_TRUE(prologue->Object()->FindChild("Black")->IsActiveInHierarchy()) << "the story rolls over black";
    EXPECT_FALSE(LoadingManager::IsEnd()) << "the curtain stands behind the story";
    StepSeconds(8);
    Screenshot::Save("adv_prologue.png");
    EXPECT_FALSE(Player().IsAlmostEnd());
    const Handle<SceneObject> black = prologue->Object()->FindChild("Black");
    UiDriver::Tap("次へ");
    // The black goes only behind the curtain, once it has come down, and the curtain lifts at once after that.
    int64_t hidden = -1;
    bool coveredWhenHidden = false;
    EXPECT_TRUE(StepUntil(
        [&] {
            if (hidden < 0 && black && !black->IsActive()) {
                hidden = Time::FrameCount();
                coveredWhenHidden = LoadingManager::IsBlackOut();
            }
            return Player().IsEnd();
        },
        120));
    EXPECT_TRUE(coveredWhenHidden) << "the game showed behind the story's black";
    EXPECT_LE(Time::FrameCount() - hidden, 45) << "the curtain lifts in half a second, and the scene ends soon after";
    EXPECT_EQ(SceneObject::FindFirst<Prologue>(), nullptr);
    EXPECT_TRUE(LoadingManager::IsEnd()) << "the curtain lifts onto the game again";
}

}  // namespace

namespace {

TEST_F(ADVPlayerTest, SkippingRunsBehindTheCurtainToTheEndAndKeepsOnlyTheRunsEnds) {
    ADVManager::SetTexEffect(true);
    Player().Load(ADV::ScriptInfo::FromScript("Skip", R"(eCHARA_TALK	0	リリア	一つ目の話。
eCHARA_TALK	0	リリア	二つ目の話。
eCHARA_TALK	0	リリア	三つ目の話。
eWAIT	2	0
eCHARA_TALK	0	リリア	最後の話。)"));
    UiDriver::Wait("一つ目の話。");
    UiDriver::Tap("スキップ");
    UiDriver::Tap("はい");
    EXPECT_TRUE(StepUntil([&] { return Player().IsSkip(); }, 60));
    // The wait that may not be skipped keeps its time.
    StepSeconds(1);
    EXPECT_FALSE(Player().IsAlmostEnd());
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 180));
    const std::string log = Player().UI()->m_sLog->Text();
    EXPECT_NE(log.find("一つ目の話。"), std::string::npos);
    EXPECT_EQ(log.find("二つ目の話。"), std::string::npos);
    EXPECT_NE(log.find("最後の話。"), std::string::npos);
    EXPECT_FALSE(Player().IsSkip());
}

// A fairy order without wait lets the orders after it run while the fairy flies, until a move-wait holds them; the
// fairy is drawn among the scenario's windows while it plays, and on its own layer again after.
TEST_F(ADVPlayerTest, AFairyFlightWithoutWaitRunsBesideTheOrdersUntilAMoveWaitHoldsThem) {
    TutorialFairy& fairy = *TutorialFairy::Instance();
    const Handle<SceneObject> body = fairy.Root()->Object();
    const int ownLayer = fairy.Object()->Layer();
    body->SetLayerRecursively(ownLayer);
    Player().Object()->SetLayerRecursively(ownLayer + 1);
    Player().Load(ADV::ScriptInfo::FromScript("Fairy", R"(eFAIRY_APPEAR	true	-100	0
eFAIRY_MOVE_2D	false	200	0	0	1
eWAIT	0.1
eFAIRY_MOVE_WAIT
eWAIT	0.1)"));
    bool ranBeside = false;
    bool heldUntilLanded = true;
    for (int frame = 0; frame < 300 && !Player().IsAlmostEnd(); ++frame) {
        if (Player().Progress() == 2 && !fairy.IsEnd()) ranBeside = true;
        if (Player().Progress() == 4 && Player().NowOrder() == EOrderType::eWAIT && !fairy.IsEnd())
            heldUntilLanded = false;
        if (Player().Step() == ADVManager::EStep::ePLAY) EXPECT_EQ(body->Layer(), ownLayer + 1);
        Step();
    }
    EXPECT_TRUE(ranBeside) << "the wait after the flight came while the fairy flew";
    EXPECT_TRUE(heldUntilLanded);
    EXPECT_LT(glm::distance(body->LocalPosition(), Vec3(200, 0, 0)), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
    EXPECT_EQ(body->Layer(), ownLayer);
}

TEST_F(ADVPlayerTest, AHiddenWindowComesBackOnTheNextTapWhichIsUsedUp) {
    ADVManager::SetTexEffect(false);
    Player().Load(
        ADV::ScriptInfo::FromScript("Hide", "eCHARA_TALK\t0\tリリア\t隠してもいい？\neCHARA_TALK\t0\tリリア\t次。"));
    UiDriver::Wait("隠してもいい？");
    Step(20);
    UiDriver::Tap("Hide");
    StepSeconds(1);
    EXPECT_FALSE(UiDriver::IsShown("隠してもいい？"));
    UiDriver::Tap("0,0");
    UiDriver::Wait("隠してもいい？");
    EXPECT_EQ(Player().Progress(), 0);
}

}  // namespace

namespace {

TEST_F(ADVPlayerTest, AFieldAnimationOrderWaitsForItsAnimationAndAnUnknownIdForNothing) {
    // A ClipPlayer before the FieldAnimObj, which takes it as it wakes.
    const Handle<SceneObject> door = SceneObject::Create("Anim_3_Door_1");
    const Handle<ClipPlayer> clips = door->Add<ClipPlayer>();
    clips->clip = MakeRef<Clip>();
    clips->clip->name = "Open";
    clips->clip->length = 1.0f;
    door->Add<FieldAnimObj>();
    Step();
    ASSERT_FALSE(FieldAnimManager::IsPlay(3001));

    ADVManager::SetTexEffect(false);
    Player().Load(ADV::ScriptInfo::FromScript("Door", "eFIELD_ANIM\t3001\t1\n"));
    EXPECT_TRUE(StepUntil([] { return FieldAnimManager::IsPlay(3001); }, 60)) << "the door never opened";
    EXPECT_FALSE(Player().IsEnd()) << "the scenario went on while the door opened";
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 120));
    EXPECT_FALSE(FieldAnimManager::IsPlay(3001));

    Player().Load(ADV::ScriptInfo::FromScript("NoDoor", "eFIELD_ANIM\t3999\n"));
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
    Destroy(door);
}

}  // namespace

namespace {

// A line starts a moment after its window, at once when a tap hurries the window; the window stays for the same
// speaker and goes out and in again for another.
TEST_F(ADVPlayerTest, ALineWaitsAMomentForItsWindowAndTheWindowStaysForTheSameSpeaker) {
    // Frames until a label shows the text.
    const auto framesUntilShown = [](const std::string& text) {
        int frames = 0;
        for (; !UiDriver::IsShown(text) && frames < 90; ++frames) Step();
        return frames;
    };
    ADVManager::SetTexEffect(false);
    ADV::TalkWindow& talk = *Player().UI()->m_sTalk;
    Player().Load(ADV::ScriptInfo::FromScript("Speakers", R"(eCHARA_TALK	0	リリア	一行目。
eCHARA_TALK	0	リリア	二行目。
eCHARA_TALK	-1	エルデ	三行目。)"));
    ASSERT_TRUE(StepUntil([&] { return talk.IsBringin(); }, 90));
    const int wait = framesUntilShown("一行目。");
    EXPECT_GE(wait, 2) << "the line waits a moment";
    EXPECT_LE(wait, 9) << "a fifth of a second, counted twice while the window moves";

    const auto stayed = [&](const std::string& next) {
        Step(20);
        UiDriver::Tap("0,0");
        bool in = true;
        for (int frame = 0; frame < 90 && !UiDriver::IsShown(next); ++frame) {
            in = in && talk.IsBringin();
            Step();
        }
        EXPECT_TRUE(UiDriver::IsShown(next));
        return in;
    };
    EXPECT_TRUE(stayed("二行目。")) << "the same speaker keeps the window in";
    EXPECT_FALSE(stayed("三行目。")) << "another speaker's window comes anew";

    Step(20);
    UiDriver::Tap("三行目。");
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
    Player().Load(ADV::ScriptInfo::FromScript("Hurried", "eCHARA_TALK\t0\tリリア\t急ぎの行。"));
    ASSERT_TRUE(StepUntil([&] { return talk.IsBringin(); }, 90));
    ASSERT_FALSE(talk.IsAnimEnd());
    ASSERT_TRUE(UiDriver::TryTap("0,0"));
    EXPECT_LE(framesUntilShown("急ぎの行。"), 1) << "a tap while the window comes spares the wait too";
}

// A line's window stands in one place whichever side its speaker's name plate takes, so that the box does not jump
// sideways from one speaker to the next: one who spoke from the middle had it 40 pixels left of the others.
TEST_F(ADVPlayerTest, TheWindowStandsInOnePlaceWhicheverSideTheSpeakersNameTakes) {
    ADVManager::SetTexEffect(false);
    ADV::TalkWindow& talk = *Player().UI()->m_sTalk;
    Player().Load(ADV::ScriptInfo::FromScript("Sides",
                                              "eCHARA_TALK\t0\tリリア\t左の行。\t0\t0\n"
                                              "eCHARA_TALK\t0\tエルデ\t中の行。\t0\t1\n"
                                              "eCHARA_TALK\t0\tノーラ\t右の行。\t0\t2\n"));
    const char* lines[] = {"左の行。", "中の行。", "右の行。"};
    std::vector<Box> windows;
    for (int side = 0; side < 3; ++side) {
        SCOPED_TRACE(lines[side]);
        ASSERT_TRUE(StepUntil([&] { return UiDriver::IsShown(lines[side]) && talk.IsAnimEnd(); }, 120));
        ASSERT_TRUE(talk.m_goWindow);
        windows.push_back(BoxOf(*talk.m_goWindow->Get<UiRect>()));
        for (int plate = 0; plate < talk.m_agoNameRoot.Count(); ++plate)
            EXPECT_EQ(talk.m_agoNameRoot[plate]->IsActiveInHierarchy(), plate == side) << "name plate " << plate;
        Step(20);
        UiDriver::Tap(lines[side]);
    }
    for (int side = 1; side < 3; ++side) {
        EXPECT_NEAR(windows[side].min.x, windows[0].min.x, 0.001f) << lines[side];
        EXPECT_NEAR(windows[side].max.x, windows[0].max.x, 0.001f) << lines[side];
    }
}

// The text sounds while it is revealed, and a line whose speaker shows a mark ends only once the mark has popped in.
TEST_F(ADVPlayerTest, TheTextSoundsWhileItAppearsAndALineWaitsForItsMark) {
    const auto loops = [] {
        int count = 0;
        for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
            if (sound.As<Sound_Loop>()) ++count;
        return count;
    };
    ADVManager::SetTexEffect(true);
    Player().Load(ADV::ScriptInfo::FromScript(
        "Typed", "eCHARA_TALK\t0\tリリア\t一文字ずつ現れて、最後まで読み終わるにはしばらくかかる長い話です。\n"));
    ASSERT_TRUE(StepUntil([&] { return loops() == 1; }, 90)) << "the text sounds while it appears";
    EXPECT_TRUE(Player().UI()->m_sTalk->IsTextMove());
    UiDriver::Tap("Content");
    Step(2);
    EXPECT_EQ(loops(), 0) << "the sound ends with the text";
    Step(10);
    UiDriver::Tap("Content");
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));

    ADVManager::SetTexEffect(false);
    Player().Load(
        ADV::ScriptInfo::FromScript("Marked", R"(eCHARA_TALK	0	リリア	驚いた！	0	0	1
eCHARA_TALK	0	リリア	次の行。)"));
    UiDriver::Wait("驚いた！");
    Step(2);
    ASSERT_FALSE(Player().UI()->m_sEmoticon->IsAnimEnd());
    ASSERT_TRUE(UiDriver::TryTap("0,0"));
    Step(15);
    EXPECT_FALSE(UiDriver::IsShown("次の行。")) << "the tap came while the mark popped in";
    UiDriver::Tap("0,0");
    UiDriver::Wait("次の行。");
}

// While a choice waits the scene is dimmed and the skip button is away; the answer brings both back, and a skip begun
// while the choice waits takes its first answer.
TEST_F(ADVPlayerTest, AChoiceDimsTheSceneAndHoldsTheSkipUntilItIsAnswered) {
    const std::string script = R"(eCHARA_TALK	0	リリア	どうする？
eSELECTION	一つ目	二つ目
eANSWER	1
eWAIT	0.1
eANSWER	2
eWAIT	0.1
eEND_SELECTION
eCHARA_TALK	0	リリア	後の話。)";
    ADVManager::SetTexEffect(false);
    const ADV::BlackFilter& filter = *Player().UI()->m_sBlackFilter;
    Player().Load(ADV::ScriptInfo::FromScript("Choice", script));
    UiDriver::Wait("どうする？");
    Step(20);
    EXPECT_TRUE(UiDriver::CanTap("スキップ"));
    UiDriver::Tap("どうする？");
    UiDriver::Wait("二つ目");
    Step(20);
    EXPECT_FALSE(UiDriver::CanTap("スキップ"));
    EXPECT_EQ(filter.Requests(), 1);
    UiDriver::Tap("二つ目");
    UiDriver::Wait("後の話。");
    Step(20);
    EXPECT_TRUE(UiDriver::CanTap("スキップ"));
    EXPECT_EQ(filter.Requests(), 0);
    EXPECT_EQ(Player().LastSelectionID(), 2);

    Player().Load(ADV::ScriptInfo::FromScript("Choice", script));
    UiDriver::Wait("どうする？");
    Step(20);
    UiDriver::Tap("どうする？");
    UiDriver::Wait("二つ目");
    Player().SetSkip(true);
    // The answer brings the skip button back, which ends the skip.
    UiDriver::Wait("後の話。");
    EXPECT_EQ(Player().LastSelectionID(), 1);
}

// Closing the talk window waits for it to go and takes the speaker's mark along; a mark order waits for its mark only
// when asked to.
TEST_F(ADVPlayerTest, ClosingTheWindowWaitsForItAndAMarkWaitsOnlyWhenAsked) {
    ADVManager::SetTexEffect(false);
    const auto framesOn = [&](EOrderType order) {
        int frames = 0;
        for (int frame = 0; frame < 90 && !Player().IsAlmostEnd(); ++frame) {
            if (Player().NowOrder() == order) ++frames;
            Step();
        }
        return frames;
    };
    Player().Load(
        ADV::ScriptInfo::FromScript("Close", R"(eCHARA_TALK	0	リリア	またね！	0	0	3
eWINDOW_INOUT
eWAIT	0.5)"));
    UiDriver::Wait("またね！");
    Step(20);
    ASSERT_TRUE(Player().UI()->m_sEmoticon->IsDisp());
    UiDriver::Tap("またね！");
    int closing = 0;
    for (; closing < 60 && Player().NowOrder() != EOrderType::eWAIT; ++closing) Step();
    EXPECT_GE(closing, 3) << "the window takes its time to go";
    EXPECT_FALSE(Player().UI()->m_sEmoticon->IsDisp()) << "the mark goes with the window";

    for (const bool wait : {true, false}) {
        ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
        // The mark shows over the talk window.
        Player().Load(
            ADV::ScriptInfo::FromScript("Mark", std::string("eCHARA_TALK\t0\tリリア\tえっ？\neCHARA_EMOTICON\t2\t") +
                                                    (wait ? "true" : "false") + "\neWAIT\t0.1"));
        UiDriver::Wait("えっ？");
        Step(20);
        UiDriver::Tap("えっ？");
        const int frames = framesOn(EOrderType::eCHARA_EMOTICON);
        if (wait)
            EXPECT_GE(frames, 5) << "a quarter of a second for the mark";
        else
            EXPECT_LE(frames, 1);
    }
}

// A talk line brings the log's button, and the window moves to the place an order names.
TEST_F(ADVPlayerTest, ATalkLineBringsTheLogButtonAndTheWindowGoesWhereItIsSent) {
    ADVManager::SetTexEffect(false);
    ADV::UIManager& ui = *Player().UI();
    Player().Load(ADV::ScriptInfo::FromScript("Placed", "eWINDOW_POS\t1\neCHARA_TALK\t0\tリリア\tここから。"));
    ui.m_sLog->SetButtonActive(false);
    UiDriver::Wait("ここから。");
    EXPECT_TRUE(ui.m_sLog->ButtonActive());
    EXPECT_EQ(ui.m_sTalk->Object()->Parent()->Name(), "Top");
}

// The tall portraits carry their mark higher up: 1010 always, 2005 and 9100 on a talk line.
TEST_F(ADVPlayerTest, TallPortraitsCarryTheirMarkHigherUp) {
    ADVManager::SetTexEffect(false);
    ADV::UIManager& ui = *Player().UI();
    const auto anchorOf = [&](const std::string& script) {
        EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
        Player().Load(ADV::ScriptInfo::FromScript("Tall", script));
        EXPECT_TRUE(StepUntil([&] { return ui.m_sEmoticon->IsDisp(); }, 90)) << script;
        Step(20);
        const std::string anchor = ui.m_sEmoticon->Object()->FindDescendant("Emoticon0")->ChildCount() ? "0" : "1";
        UiDriver::Tap("0,0");
        return anchor;
    };
    EXPECT_EQ(anchorOf("eCHARA_TALK\t1010\tA\t高い。\t0\t0\t1"), "1");
    EXPECT_EQ(anchorOf("eCHARA_TALK\t2005\tB\t高い。\t0\t0\t1"), "1");
    EXPECT_EQ(anchorOf("eCHARA_TALK\t1001\tC\t低い。\t0\t0\t1"), "0");
}

// A scene that looks after its own skip button starts without it, and a new scene forgets the last one's answer.
// A scenario whose bundle holds no script ends in an error, and the next one starts afresh: it is not over before it
// plays.
TEST_F(ADVPlayerTest, AScenarioAfterOneThatFailedPlaysToItsOwnEnd) {
    CachedBundleTest::Install("ADV/Empty", {{"notes.txt", ""}});
    Player().Load("Empty");
    ASSERT_TRUE(StepUntil([&] { return Player().IsError(); }, 120));
    EXPECT_TRUE(Player().IsEnd());
    Player().Load(ADV::ScriptInfo::FromScript("After", "eWAIT\t0.5"));
    EXPECT_FALSE(Player().IsError());
    EXPECT_FALSE(Player().IsEnd());
    StepSeconds(0.3f);
    EXPECT_FALSE(Player().IsEnd()) << "still waiting";
    EXPECT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
}

TEST_F(ADVPlayerTest, AScenesStartTakesItsOwnSkipButtonAndForgetsTheLastAnswer) {
    ADVManager::SetTexEffect(false);
    Player().Load(ADV::ScriptInfo::FromScript("Answer", "eSELECTION\tA\tB\neANSWER\t2\neEND_SELECTION"));
    UiDriver::Tap("B");
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
    ASSERT_EQ(Player().LastSelectionID(), 2);

    Player().Load(
        ADV::ScriptInfo::FromScript("Unskippable", "eAUTO_APPEAR\tfalse\neCHARA_TALK\t0\tリリア\t飛ばせない。"));
    EXPECT_EQ(Player().LastSelectionID(), 0);
    UiDriver::Wait("飛ばせない。");
    Step(20);
    EXPECT_FALSE(UiDriver::CanTap("スキップ"));
    UiDriver::Tap("飛ばせない。");
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 60));
}

}  // namespace

namespace {

// Orders that stage the scene or reach out of it, while playing and while skipping.
class ScenarioOrders : public ADVPlayerTest {
protected:
    ScenarioOrders() { ADVManager::SetTexEffect(false); }

    // Starts a scenario, after a wait of its own that the skip ends, so that the orders given run while skipping.
    void Load(const std::string& script, bool skipping) {
        Player().Load(ADV::ScriptInfo::FromScript("Orders", skipping ? "eWAIT\t5\n" + script : script));
        ASSERT_TRUE(StepUntil([&] { return Player().Step() == ADVManager::EStep::ePLAY; }, 120));
        if (!skipping) return;
        Player().SetSkip(true);
        ASSERT_TRUE(StepUntil([&] { return Player().Progress() >= 1; }, 120));
    }
    // Frames until the order now playing gives way to the next, or the scenario ends.
    int FramesOfThisOrder(int most = 300) {
        const int order = Player().Progress();
        int frames = 0;
        while (Player().Progress() == order && !Player().IsAlmostEnd() && frames < most) {
            Step();
            ++frames;
        }
        return frames;
    }
    void Finish() {
        Player().SetSkip(false);
        ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 300));
        LoadingManager::Disable(0);
        Step(2);
    }
    static std::string Notice() {
        const Handle<GuideInfo> info = SceneObject::FindFirst<GuideInfo>();
        return info ? std::string(info->Object()->FindChild("Plate/Text")->Get<Label>()->text) : "";
    }
    static int Sounds() { return static_cast<int>(SceneObject::FindAll<Sound_OneShot>().size()); }
};

// A wait takes its time, while skipping too when it may not be skipped; a fade that waits holds until the screen is
// covered.
TEST_F(ScenarioOrders, WaitsAndFadesTakeTheirTimeAsTheyAreTold) {
    const struct {
        const char* script;
        bool skipping;
        int least, most;  // frames of the first order
    } cases[] = {
        {"eWAIT\t2", false, 59, 62},
        {"eWAIT\t2", true, 0, 2},
        {"eWAIT\t2\t0", true, 59, 62},
        {"eFADE\t0\t1\t1", false, 29, 33},
        // Not waited for, also as the first order, which always takes one turn.
        {"eFADE\t0\t0\t1", false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Load(std::string(c.script) + "\neWAIT\t0.1", c.skipping);
        const int frames = FramesOfThisOrder();
        EXPECT_GE(frames, c.least);
        EXPECT_LE(frames, c.most);
        Finish();
    }
}

// A second shake of the background, given while the first still runs, shakes for its own whole time.
TEST_F(ScenarioOrders, ASecondShakeOfTheBackgroundRunsItsOwnTime) {
    const auto shaking = [] {
        const auto background = ADVManager::Instance()->Object()->GetInChildren<ADV::Background>(Inactive::Include);
        if (!background || !background->m_sShakeAnim) return false;
        return background->m_sShakeAnim->Tweens().Exists(
            [](const Handle<Tween>& tween) { return tween && tween->style == TweenStyle::Loop; });
    };
    Load("eBG\t1\t星見の塔\t\neBG_SHAKE\t1\t3\t0\neWAIT\t0.5\neBG_SHAKE\t1\t3\t0\neWAIT\t3", false);
    ASSERT_TRUE(StepUntil(shaking, 120));
    StepSeconds(1.2f);
    EXPECT_TRUE(shaking()) << "past the first shake's end";
    StepSeconds(0.7f);
    EXPECT_FALSE(shaking()) << "past the second shake's end";
    Finish();
}

// A fade takes half a second unless told otherwise and a tenth while skipping; a fade-out takes the colour it names,
// and a fade-in that waits holds until the curtain has gone.
TEST_F(ScenarioOrders, AFadeTakesItsTimeAndColour) {
    const struct {
        const char* script;
        bool skipping;
        int least, most;
    } cases[] = {
        {"eFADE\t0", false, 13, 18},
        {"eFADE\t0\t1\t1", true, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Load(std::string(c.script) + "\neWAIT\t0.1", c.skipping);
        const int frames = FramesOfThisOrder();
        EXPECT_GE(frames, c.least);
        EXPECT_LE(frames, c.most);
        Finish();
    }

    Load("eFADE\t0\t1\t0.2\t1\neFADE\t1\t1\t1\neWAIT\t0.1", false);
    FramesOfThisOrder();
    EXPECT_EQ(LoadingManager::Instance()->Object()->FindChild("Cover")->Get<ColorTween>()->to, Color(1, 1, 1, 1))
        << "white";
    const int in = FramesOfThisOrder();
    EXPECT_GE(in, 28);
    EXPECT_LE(in, 34);
    EXPECT_TRUE(LoadingManager::IsEnd());
    Finish();
}

// The black background and the sepia overlay come and go with their orders.
TEST_F(ScenarioOrders, TheBlackBackgroundAndTheSepiaFollowTheirOrders) {
    const ADV::UIManager& ui = *Player().UI();
    ASSERT_TRUE(ui.m_sBlackBackground && ui.m_goSepia);
    Load("eBG_BLACK\t1\neSEPIA\t1\neWAIT\t1", false);
    ASSERT_TRUE(StepUntil([&] { return Player().Progress() == 2; }, 60));
    Step(2);
    EXPECT_TRUE(ui.m_sBlackBackground->Object()->IsActive());
    EXPECT_TRUE(ui.m_goSepia->IsActive());
    Finish();
    Load("eBG_BLACK\t1\neBG_BLACK\t0\neSEPIA\t1\neSEPIA\t0\neWAIT\t1", false);
    ASSERT_TRUE(StepUntil([&] { return Player().Progress() == 4; }, 60));
    Step(20);
    EXPECT_FALSE(ui.m_sBlackBackground->Object()->IsActive());
    EXPECT_FALSE(ui.m_goSepia->IsActive());
    Finish();
}

// A picture comes in over its tween, at once while skipping, and goes out the same way.
TEST_F(ScenarioOrders, APictureComesAndGoesAtOnceWhileSkipping) {
    const struct {
        bool skipping;
        int least, most;
    } cases[] = {{false, 4, 60}, {true, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skipping);
        Load("eTUTORIAL_PIC\tkit/Backdrop_Paper\neTUTORIAL_PIC_OUT\neWAIT\t0.1", c.skipping);
        for (const char* order : {"in", "out"}) {
            const int frames = FramesOfThisOrder();
            EXPECT_GE(frames, c.least) << order;
            EXPECT_LE(frames, c.most) << order;
        }
        Finish();
    }
}

// A still of id 0 takes the still away behind a fade to black and back.
TEST_F(ScenarioOrders, AStillOfIdZeroIsTakenAwayBehindAFade) {
    const Handle<SceneObject> frame = Player().UI()->m_txStill->Object()->Parent();
    Load("eWAIT\t0.2\nePICTURE\t0\neWAIT\t0.1", false);
    frame->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return Player().Progress() == 1; }, 60));
    bool black = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            black = black || LoadingManager::IsBlackOut();
            return Player().Progress() == 2;
        },
        120));
    EXPECT_TRUE(black);
    EXPECT_FALSE(frame->IsActive());
    EXPECT_TRUE(LoadingManager::IsEnd()) << "the curtain lifted before the next order";
    Finish();
}

// A still of an id comes behind a fade once its picture is there, and the scenario goes on.
TEST_F(ScenarioOrders, AStillIsShownBehindAFadeOnceItsPictureHasCome) {
    CachedBundleTest::InstallSample("ADV/ADV_Still_Texture/ADV_Still_Texture_0001", ".svg");
    const Handle<Picture> still = Player().UI()->m_txStill;
    Load("ePICTURE\t1\neWAIT\t0.1", false);
    ASSERT_TRUE(StepUntil([&] { return Player().Progress() == 1; }, 120));
    EXPECT_TRUE(still->Object()->Parent()->IsActive());
    EXPECT_TRUE(still->texture);
    Finish();
}

// The voices and stills that a scenario fetches before it plays: a voice from the scenario's folder, the avatar's
// line by its kind (the first for a man, the second for a woman), and a still by its id in four digits.
TEST_F(ScenarioOrders, VoicesAndStillsAreFetchedByTheirNames) {
    const Handle<SceneObject> host = SceneObject::Create("Host");
    const auto needs = [&](EOrderType type, List<std::string> params) {
        const Handle<ScriptBase> handler = ADV::RegistScript(host, type);
        handler->SetParam(std::move(params));
        return handler->GetNeedAsset();
    };
    const std::string folder = ADVManager::VoDirPath();
    EXPECT_EQ(needs(EOrderType::eVOICE_ADV, {"v001"}), List<std::string>{folder + "v001"});
    State().sParty = MakeRef<PartyInfo>();
    const auto avatar = MakeRef<PartyMember>();
    avatar->DF = 1;
    State().sParty->MMB.Add(avatar);
    for (const auto& [kind, line] : {std::pair{1, "his"}, std::pair{2, "hers"}}) {
        avatar->GEN = kind;
        EXPECT_EQ(needs(EOrderType::eVOICE_ADV_PLAYER, {"his", "hers"}), List<std::string>{folder + line}) << kind;
    }
    EXPECT_EQ(needs(EOrderType::ePICTURE, {"7"}), List<std::string>{"ADV/ADV_Still_Texture/ADV_Still_Texture_0007"});
    EXPECT_TRUE(needs(EOrderType::ePICTURE, {"0"}).empty());
}

// A fairy order waits for its step unless told not to, while skipping a flight takes a tenth of a second, and the
// fairy's leave sends it away.
TEST_F(ScenarioOrders, AFairyOrderWaitsForItsStepAndAFlightIsQuickWhileSkipping) {
    const TutorialFairy& fairy = *TutorialFairy::Instance();
    const struct {
        const char* flight;
        bool skipping;
        int least, most;
    } cases[] = {
        {"eFAIRY_MOVE_2D\t\t200\t0\t0\t1", false, 27, 34},  // the wait left empty: waited for
        {"eFAIRY_MOVE_2D\ttrue\t-200\t0\t0\t1", true, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flight);
        Load(std::string("eFAIRY_APPEAR\ttrue\t0\t0\n") + c.flight + "\neWAIT\t0.1", c.skipping);
        ASSERT_TRUE(StepUntil([&] { return Player().NowOrder() == EOrderType::eFAIRY_MOVE_2D; }, 120));
        const int frames = FramesOfThisOrder();
        EXPECT_GE(frames, c.least);
        EXPECT_LE(frames, c.most);
        EXPECT_TRUE(fairy.IsEnd()) << "landed before the next order";
        Finish();
    }

    Load("eFAIRY_APPEAR\ttrue\t0\t0\neFAIRY_BANISH\ttrue\neWAIT\t0.1", false);
    ASSERT_TRUE(StepUntil([&] { return Player().Progress() == 2; }, 300));
    EXPECT_FALSE(fairy.Root()->Object()->IsActive()) << "sent away";
    Finish();
}

// A notice is shown and held for while it shows; while skipping, one that may be skipped shows nothing, and one that
// may not is shown all the same.
TEST_F(ScenarioOrders, ANoticeShowsUnlessItMayBeSkippedWhileSkipping) {
    Player().Load(ADV::ScriptInfo::FromScript("Notice", "eDISP_GUIDE\t扉が開いた\neWAIT\t0.1"));
    ASSERT_TRUE(StepUntil([] { return Notice() == "扉が開いた"; }, 120));
    EXPECT_EQ(Player().NowOrder(), EOrderType::eDISP_GUIDE) << "the order holds while its notice shows";
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 300));
    EXPECT_FALSE(Game_UI_Common::Guide()->IsMove());

    for (const auto& [script, shown] :
         {std::pair{"eDISP_GUIDE\t見えない\t1\t1", false}, std::pair{"eDISP_GUIDE\t見える\t1\t0", true}}) {
        SCOPED_TRACE(script);
        Load(script, true);
        bool seen = false;
        for (int frame = 0; frame < 600 && !Player().IsEnd(); ++frame) {
            seen = seen || !Notice().empty();
            Step();
        }
        EXPECT_EQ(seen, shown);
        Finish();
        ASSERT_TRUE(StepUntil([] { return !Game_UI_Common::Guide()->IsMove(); }, 300));
    }
}

// A sound plays and, when waited for, holds the scenario to its end; while skipping it is not played.
TEST_F(ScenarioOrders, ASoundIsHeldForWhenWaitedAndNotPlayedWhileSkipping) {
    Player().Load(ADV::ScriptInfo::FromScript("Sound", "eSOUNDEFFECT\t92\t1"));
    ASSERT_TRUE(StepUntil([] { return Sounds() > 0; }, 120));
    EXPECT_EQ(Player().NowOrder(), EOrderType::eSOUNDEFFECT);
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 300));
    EXPECT_EQ(Sounds(), 0) << "the scenario waited for the sound's end";

    Load("eSOUNDEFFECT\t92\t1\neWAIT\t1", true);
    const int before = Sounds();
    bool heard = false;
    for (int frame = 0; frame < 300 && !Player().IsEnd(); ++frame) {
        heard = heard || Sounds() > before;
        Step();
    }
    EXPECT_FALSE(heard);
    Finish();
}

// The prologue's scenario leaves the academy's music to follow it, and a prologue of mode 0 only stops one.
TEST_F(ScenarioOrders, ThePrologueLeavesTheAcademysMusicAndModeZeroOnlyStopsIt) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    ASSERT_TRUE(sound);
    Player().Load(ADV::ScriptInfo::FromScript("Prologue", "ePROLOGUE\t1"));
    UiDriver::Wait("次へ");
    EXPECT_EQ(sound->GetPlayMusicID(), eMusicID::Title);
    UiDriver::Tap("次へ");
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 300));
    Step();
    EXPECT_EQ(sound->GetPlayMusicID(), eMusicID::Academy);

    Player().Load(ADV::ScriptInfo::FromScript("Stop", "ePROLOGUE\t0"));
    ASSERT_TRUE(StepUntil([&] { return Player().IsEnd(); }, 120));
    EXPECT_FALSE(SceneObject::FindFirst<Prologue>());
}

// The story rolls up in a view that ends above the button to go on and the note on the long press, so that neither
// covers a line of it.
TEST_F(ADVPlayerTest, TheProloguesButtonAndNoteStandBelowItsStory) {
    const Handle<Prologue> prologue = Prologue::Create(m_systemUi);
    ASSERT_TRUE(prologue);
    prologue->Play();
    ASSERT_TRUE(StepUntil([&] { return prologue->m_scrTextAnim->IsPlaying(); }, 120));
    const Handle<SceneObject> view = prologue->Object()->FindDescendant("View");
    ASSERT_TRUE(view);
    const Box story = BoxOf(*view->Get<Panel>());
    EXPECT_FALSE(BoxOf(*prologue->m_scrNextBtn->Object()->Get<UiRect>()).Overlaps(story)) << "次へ";
    for (const Handle<Label>& label : prologue->Object()->GetAllInChildren<Label>())
        if (!label->Object()->IsWithin(view) && !label->text.empty())
            EXPECT_FALSE(BoxOf(*label).Overlaps(story)) << label->text;
    prologue->Kill();
}

// The story's roll stops with its closing lines in the view, above the button to go on, which the screen waits for:
// where the roll carried the last line over the top, a dark screen showed only the button and the note on the long
// press, and a player who waited for more for a quarter of a minute took 次へ for a skip.
TEST_F(ADVPlayerTest, ThePrologueEndsItsRollWithTheLastLinesInView) {
    const Handle<Prologue> prologue = Prologue::Create(m_systemUi);
    ASSERT_TRUE(prologue);
    prologue->Play();
    ASSERT_TRUE(StepUntil([&] { return prologue->m_scrTextAnim->IsPlaying(); }, 120));
    ASSERT_TRUE(StepUntil([&] { return !prologue->m_scrTextAnim->IsPlaying(); }, 60 * 30));
    Step(30);
    const Box view = BoxOf(*prologue->Object()->FindDescendant("View")->Get<Panel>());
    const Handle<Label> story = prologue->Object()->FindDescendant("Story")->Get<Label>();
    const Box text = BoxOf(*story);
    // The last line, at the foot of the story, and the one before it stand wholly in the view.
    const float line = (text.max.y - text.min.y) / story->LineCount();
    EXPECT_GE(text.min.y, view.min.y) << "the last line is still below the view";
    EXPECT_LE(text.min.y + 3 * line, view.max.y) << "the last lines have gone over the top";
    EXPECT_FALSE(prologue->IsEnd()) << "the screen waits for its button";
    prologue->Kill();
}

// A long press speeds the story's roll up and its release slows it again; once the screen is closing a press no
// longer speeds anything.
TEST_F(ADVPlayerTest, APressSpeedsThePrologueUpUntilItCloses) {
    const Handle<Prologue> prologue = Prologue::Create(m_systemUi);
    ASSERT_TRUE(prologue);
    prologue->Play();
    ASSERT_TRUE(StepUntil([&] { return prologue->m_scrTextAnim->IsPlaying(); }, 120));
    const auto speed = [&] { return prologue->m_scrTextAnim->State("Prologue_Text")->speed; };
    EXPECT_FLOAT_EQ(speed(), 1);
    prologue->OnLongTap();
    EXPECT_FLOAT_EQ(speed(), 10);
    prologue->OnRelease();
    EXPECT_FLOAT_EQ(speed(), 1);
    prologue->OnNext();
    prologue->OnLongTap();
    EXPECT_FLOAT_EQ(speed(), 1) << "no speeding while the screen closes";
    EXPECT_TRUE(StepUntil([&] { return prologue->IsEnd(); }, 300));
    prologue->Kill();
}

}  // namespace
