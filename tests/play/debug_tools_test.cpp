#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/core/util/game_define.h"
#include "game/debug/debug_account.h"
#include "game/debug/debug_base.h"
#include "game/debug/test_screens.h"
#include "game/debug/viewer_menu.h"
#include "game/field/player/viewers/chara_viewer.h"
#include "game/items/sort/equipment_sort.h"
#include "game/items/sort/item_list_filter_window.h"
#include "game/messages/explore/quest_talk.h"
#include "game/multiplayer/room/vorn_photon_driver.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/net/api/network_manager.h"
#include "game/shop/fairy_pick_result.h"
#include "play/player.h"
#include "support/road_fixture.h"

// The first drawn frame only measures the debug windows, so the second shot is the one to look at.
// A player's run never has the developer tools; the setting brings the overlays under the system root.
TEST(DebugToolsRun, OverlaysOnlyWithTheSetting) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do(R"(wait "利用規約"
                 wait "00.000"
                 shot debug_measure.png
                 shot debug_overlays.png)");
    EXPECT_TRUE(SceneObject::FindFirst<Debug_FpsCounter>());
    EXPECT_TRUE(SceneObject::FindFirst<Debug_FpsWaver>());
    EXPECT_TRUE(SceneObject::FindFirst<MsgPackTest>());
    EXPECT_TRUE(SceneObject::FindFirst<TestQuest>());

    // The seven windows stand apart at every size, also once the status test's log has made its window grow.
    const auto apart = [](const std::string& size) {
        const auto windows = DebugGui::LastWindows();
        int titled = 0;
        for (const DebugGui::Drawn& window : windows) {
            if (window.title.empty()) continue;
            ++titled;
            for (const DebugGui::Drawn& other : windows)
                if (&other != &window && !other.title.empty())
                    EXPECT_FALSE(window.pixels.x < other.pixels.Max().x && other.pixels.x < window.pixels.Max().x &&
                                 window.pixels.y < other.pixels.Max().y && other.pixels.y < window.pixels.Max().y)
                        << size << ": " << window.title << " covers " << other.title;
        }
        EXPECT_EQ(titled, 7) << size;
    };
    // A window follows its size of the drawn frame before, so each check comes after a few drawn frames.
    const auto settle = [&](const std::string& shot) {
        for (int i = 0; i < 2; ++i) Screenshot::Take();
        player.Do("shot " + shot);
    };
    for (const auto& [size, shot] :
         {std::pair{"1024 768", "debug_overlays_1024.png"}, std::pair{"1280 640", "debug_overlays_1280.png"},
          std::pair{"1136 640", "debug_overlays_1136.png"}}) {
        player.Do(fmt::format("screen {}\nframes 3", size));
        settle(shot);
        apart(size);
    }
    const Handle<MsgPackTest> status = SceneObject::FindFirst<MsgPackTest>();
    status->StartRoutine(status->ServerStatus());
    player.Do("frames 30");
    ASSERT_FALSE(status->m_sLogText.empty());
    settle("debug_overlays_log.png");
    apart("after the status test");
}

TEST(DebugToolsRun, NoneInThePlayersRun) {
    Player player;
    player.Do(R"(wait "利用規約"
                 frames 30)");
    EXPECT_FALSE(SceneObject::FindFirst<Debug_Manager>());
    EXPECT_FALSE(SceneObject::FindFirst<Debug_FpsCounter>());
    EXPECT_FALSE(SceneObject::FindFirst<MsgPackTest>());
}

// The member change page, which no menu opens, is shown from the debug tools with the player's party: the four
// characters besides the leader on two pages.
TEST(DebugToolsRun, TheMemberChangePageShowsTheParty) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const Handle<TestPartyCharaChange> tool = SceneObject::FindFirst<TestPartyCharaChange>();
    ASSERT_TRUE(tool);
    tool->Open();
    player.Do(R"(wait 1/2
                 wait リゼット
                 wait MEMBER
                 seconds 1
                 shot party_chara_change_measure.png
                 shot party_chara_change_debug.png
                 tap List/Next
                 wait 2/2
                 wait オズウェル
                 back
                 gone 2/2)");
}

// The fairy's result page, which the gathering itself does not open yet, shows the sample picks from the debug tools:
// a box for each pick, opened one after the other, the rare one with its own sound; then OK closes it. A second run
// skips to the end.
TEST(DebugToolsRun, TheFairysResultPageOpensItsBoxesInTurn) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const Handle<TestFairyPick> tool = SceneObject::FindFirst<TestFairyPick>();
    ASSERT_TRUE(tool);
    tool->OpenResult();
    player.Do(R"(wait 結果1回目
                 wait スキップ
                 gone OK)");
    const Handle<FairyPickResultWindow> page = SceneObject::FindFirst<FairyPickResultWindow>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->UseCount(), 3);
    const int counts[] = {2, 1, 3};
    const bool rare[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page->Get(i)->UseCount(), counts[i]);
        EXPECT_EQ(page->Get(i)->IsRare(), rare[i]);
        EXPECT_EQ(page->Get(i)->Object()->Name(), fmt::format("{:02}", i + 1));
    }
    // The second box stays shut until the first has been opened.
    player.Do("wait 結果2回目");
    EXPECT_FALSE(page->Get(1)->IsAnimEnd());
    player.Do(R"(wait OK 10
                 gone スキップ
                 shot fairy_pick_result.png)");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(page->Get(i)->IsAnimEnd()) << i;
    player.Do(R"(tap OK
                 gone 結果1回目)");

    tool->OpenResult();
    player.Do(R"(wait スキップ
                 tap スキップ
                 wait OK
                 gone スキップ)");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(page->Get(i)->IsAnimEnd()) << i;
}

// The account tools' scene, from the debug tools' window: it logs in by itself, then logs out, and its start form
// keeps the typed user id beside the device id it showed, and begins again at the title.
TEST(DebugToolsRun, TheAccountToolsLogInLogOutAndStartAgainWithATypedIdentity) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const std::string user = Preferences::GetString(GameDefine::sKEY_USERID);
    const std::string device = Preferences::GetString(GameDefine::sKEY_UUID);
    ASSERT_FALSE(user.empty());
    const Handle<ViewerMenu> menu = SceneObject::FindFirst<ViewerMenu>();
    ASSERT_TRUE(menu);
    menu->Open("DebugAccount");
    player.Do("wait アカウントツール\nreads Logout/UserID " + user + "\nreads UserDelete/UserID " + user);
    // The account's own button, labelled with the stored user's name and id.
    const std::string name = Preferences::GetString(GameDefine::sKEY_USERNAME);
    ASSERT_FALSE(name.empty());
    player.Do(fmt::format("reads Account \"{} ( ID : {} )\"", name, user));
    const Handle<DebugStartButton> account = SceneObject::FindFirst<DebugStartButton>();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->m_sID, user);
    EXPECT_EQ(account->m_sGUID, device);
    // Its own login is over before the tools are used.
    player.WaitUntil([] { return !NetworkManager::IsExec(); }, "the tools' login");
    player.Do(R"(seconds 1
                 shot debug_account.png
                 tap Logout/Start
                 wait ログアウトしました
                 tap OK
                 gone ログアウトしました
                 tap 480,110
                 erase 20
                 type 4321
                 tap Start/Begin
                 scene Title
                 wait "タップしてスタート")");
    EXPECT_EQ(Preferences::GetString(GameDefine::sKEY_USERID), "4321");
    EXPECT_EQ(Preferences::GetString(GameDefine::sKEY_UUID), device) << "the device id as the form showed it";
}

// The choosers that no screen opens, from the debug tools: the equipment sort keeps its filter list from one opening
// of the weapon form to the next and closes on a sort; the sub-category chooser reports its choice on its decide.
TEST(DebugToolsRun, TheSortWindowsReportTheirChoice) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const Handle<TestSortWindows> tool = SceneObject::FindFirst<TestSortWindows>();
    ASSERT_TRUE(tool);
    tool->OpenEquipmentSort(true);
    player.Do("wait 絞り込み\nwait 攻撃力順\nseconds 1\nshot debug_equipment_sort.png");
    const Handle<EquipmentSort> chooser = SceneObject::FindFirst<EquipmentSort>();
    ASSERT_TRUE(chooser);
    const auto filters = chooser->GetAllInChildren<EquipmentFilterListItem>();
    ASSERT_EQ(filters.Count(), 11);
    // The entries share one name; the third gets its own, for the tap.
    filters[2]->Object()->SetName("Third");
    player.Do("tap Third\ntap 攻撃力順\ngone 攻撃力順");
    EXPECT_EQ(tool->LastChoice(), "sort 2 filter 30003");
    tool->OpenEquipmentSort(true);
    player.Do("wait 攻撃力順\nseconds 1");
    EXPECT_TRUE(filters[2]->IsOn()) << "the filter list is kept";
    player.Do("tap すばやさ順\ngone すばやさ順");
    EXPECT_EQ(tool->LastChoice(), "sort 5 filter 30003");
    tool->OpenEquipmentSort(false);
    player.Do("wait 品質順\ngone 絞り込み\ntap レベル順\ngone レベル順");
    EXPECT_EQ(tool->LastChoice(), "sort 1 filter 30003");

    tool->OpenSubCategory();
    player.Do(R"(wait 全部
                 wait 魔法の杖
                 seconds 1
                 tap 弓
                 tap 決定
                 gone 全部)");
    EXPECT_EQ(tool->LastChoice(), "sub-category 2004");
}

// The stand-alone sort panels and the list of filters, which no screen holds, one at a time in a window of the debug
// tools, whose own window reads back what their toggles hold: one sort of each panel, any filters of the weapons', one
// entry of the list, kept to the next opening.
TEST(DebugToolsRun, TheSortPanelsShowWhatTheirTogglesHold) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const Handle<TestSortWindows> tool = SceneObject::FindFirst<TestSortWindows>();
    ASSERT_TRUE(tool);
    // The tools' window reads the panels back when it is drawn.
    const auto read = [&] {
        Screenshot::Take();
        return tool->LastChoice();
    };

    tool->OpenPanel(TestSortWindows::Panel::Armor);
    player.Do(R"(wait 並べ替えパネル
                 wait 魔法防御力
                 gone 絞り込み
                 seconds 1
                 shot debug_sort_panel_armor.png
                 tap レベル)");
    EXPECT_EQ(read(), "armor panel sort 1");
    player.Do("tap すばやさ");
    EXPECT_EQ(read(), "armor panel sort 5");
    player.Do("tap Close\ngone 並べ替えパネル");

    tool->OpenPanel(TestSortWindows::Panel::Weapon);
    player.Do("wait 絞り込み\nwait 攻撃力\nseconds 1\nshot debug_sort_panel_weapon.png\ntap 攻撃力");
    const Handle<EquipmentSortWeapon> weapon = SceneObject::FindFirst<EquipmentSortWeapon>();
    ASSERT_TRUE(weapon);
    const auto filters = weapon->GetAllInChildren<EquipmentFilterListItem>();
    ASSERT_EQ(filters.Count(), 11);
    filters[1]->Object()->SetName("Second");
    filters[10]->Object()->SetName("Last");
    player.Do("tap Second\ntap Last");
    EXPECT_EQ(read(), "weapon panel sort 2 filter 30002 30011");
    player.Do("tap Second");
    EXPECT_EQ(read(), "weapon panel sort 2 filter 30011");
    player.Do("back\ngone 並べ替えパネル");

    tool->OpenPanel(TestSortWindows::Panel::Filters);
    player.Do("wait 絞り込み\nwait ALL\ngone 攻撃力\nseconds 1\nshot debug_sort_panel_filters.png\ntap 回復");
    EXPECT_EQ(read(), "filters 回復");
    player.Do("tap Close\ngone 並べ替えパネル");
    tool->OpenPanel(TestSortWindows::Panel::Filters);
    player.Do("wait ALL\nseconds 1");
    const Handle<FiltersWindow> list = SceneObject::FindFirst<FiltersWindow>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Select(), 3) << "the entry chosen before";
    EXPECT_EQ(read(), "filters 回復");
}

// The developer's switch of the time checker "UpdateProc": in the field the room object's frames are measured in
// windows of a second, with the room calls they send, and the figures stop when it is switched off.
TEST(DebugToolsRun, TheTimeCheckerMeasuresTheRoomObjectsFrames) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 seconds 2)");
    const Handle<TestTimeChecker> tool = SceneObject::FindFirst<TestTimeChecker>();
    ASSERT_TRUE(tool);
    EXPECT_FALSE(VORN::VornUtil::IsUpdateProcOn()) << "nothing measures before the switch";
    EXPECT_EQ(VORN::VornUtil::UpdateProc().Current().procCnt, 0);
    tool->Switch(true);
    player.Do("seconds 3\nshot debug_time_checker_measure.png\nshot debug_time_checker.png");
    const std::string last = tool->LastClosed();
    EXPECT_TRUE(last.starts_with("## NAME: [UpdateProc][procCnt = ")) << last;
    EXPECT_NE(last.find("(in /1000ms)]"), std::string::npos) << last;
    // A second of thirty frames, each of them the room object's.
    const auto& closed = VORN::VornUtil::UpdateProc().Closed();
    ASSERT_GE(closed.size(), 2u);
    EXPECT_NEAR(closed.back().procCnt, 30, 1) << last;
    EXPECT_GT(closed.back().sumSendCnt, 0) << "the field's own sync calls are counted: " << last;

    tool->Switch(false);
    const int frames = VORN::VornUtil::UpdateProc().Current().procCnt;
    player.Do("seconds 2");
    EXPECT_EQ(VORN::VornUtil::UpdateProc().Current().procCnt, frames) << "switched off, it measures no more";
}

namespace {

SDL_Event Mouse(Uint32 type, Vec2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<int>(at.x), event.motion.y = static_cast<int>(at.y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x), event.button.y = static_cast<int>(at.y);
    }
    return event;
}

// Clicks a button of the debug tools as a hand does: the move onto it, the press and the release all come between
// two frames. The windows are drawn only in frames that are shown, so those frames are drawn.
void ClickDebugButton(Player& player, std::string_view text) {
    for (int i = 0; i < 2; ++i) Screenshot::Take();
    const auto buttons = DebugGui::LastButtons();
    const auto button = std::ranges::find(buttons, text, &DebugGui::Drawn::title);
    ASSERT_NE(button, buttons.end()) << "no button " << text;
    const Vec2 at = button->pixels.Center();
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        EXPECT_TRUE(DebugGui::TakeEvent(Mouse(type, at)) || type == SDL_MOUSEMOTION) << text << " missed the GUI";
    for (int i = 0; i < 2; ++i) Screenshot::Take();
    player.Step(1);
}

}  // namespace

// The character viewer from the debug tools, as a developer opens it: its battle pose dresses the character in the
// battle area with the sword in its hand and plays the stance, of the clips the scene's registries give (every weapon
// kind's, the sword's and character 0's) without their cues; the list's next clip swings the arm once. A drag across
// the view turns the character.
TEST(DebugToolsRun, TheCharacterViewersBattlePoseFromItsButtons) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    ClickDebugButton(player, "CharaViewer");
    player.WaitUntil([] { return static_cast<bool>(SceneObject::FindFirst<Game_Chara_Base_Chara_Viewer>()); },
                     "the character viewer");
    player.Step(1);
    const Handle<Game_Chara_Base_Chara_Viewer> viewer = SceneObject::FindFirst<Game_Chara_Base_Chara_Viewer>();
    EXPECT_FALSE(Game_Chara_Base_Chara_Viewer::GetTransform(viewer->Object(), "weapon01_0001"))
        << "the map area's look holds no weapon";
    ClickDebugButton(player, "バトルポーズ");
    EXPECT_EQ(viewer->GetMakeCharaDataCharaViewer().areaKind, Game_Chara_Base_Chara_Viewer::kBattleArea);

    const Handle<SceneObject> body = Game_Chara_Base_Chara_Viewer::GetTransform(viewer->Object(), "body_01");
    ASSERT_TRUE(body);
    const Handle<SceneObject> hand = body->FindChild("D_weapon");
    ASSERT_TRUE(hand);
    ASSERT_EQ(hand->Children().Count(), 1);
    EXPECT_EQ(hand->Children()[0]->Name(), "weapon01_0001");
    EXPECT_TRUE(hand->Children()[0]->GetInChildren<Renderer>()) << "the sword is a model";
    EXPECT_FALSE(body->Get<Animator>()) << "the clips play in place of the state machine";
    const Handle<ClipPlayer> clips = body->Get<ClipPlayer>();
    ASSERT_TRUE(clips);
    List<std::string> names = List<std::string>::Empty();
    for (const Ref<ClipState>& state : clips->States()) {
        names.Add(state->name);
        EXPECT_TRUE(state->events.empty()) << state->name << " keeps a cue that nothing in the viewer takes";
    }
    EXPECT_EQ(names,
              (List<std::string>{"b_stay", "b_run", "b_run_re", "b_item_use01", "b_damage", "b_damage_blow", "b_down",
                                 "b_dying", "b_attack01", "b_attack02", "b_victory", "b_skill_atk0001"}))
        << "every weapon kind's, the sword's, then character 0's for every weapon kind and for the sword";
    EXPECT_FALSE(Resources::Load<Clip>("Game/Chara/BattleAnim/Clip/b_attack01")->events.empty())
        << "the battle's own clips keep their cues";
    EXPECT_TRUE(clips->IsPlaying("b_stay"));
    player.Do("seconds 1\nshot chara_viewer_stance_measure.png\nshot chara_viewer_stance.png");
    // The debug tools' windows leave the character in sight from its feet to its head. They stand in the display's
    // pixels from the top, and the camera counts in those the game renders, from the bottom.
    const Handle<Camera> eye = SceneObject::Find("ViewerCamera")->Get<Camera>();
    const Vec2 perPixel = Vec2(Screen::DisplayWidth(), Screen::DisplayHeight()) / Screen::Size();
    for (const float height : {0.1f, 0.5f, 1.0f, 1.5f}) {
        const Vec3 at = eye->WorldToScreen(body->Position() + Vec3(0, height, 0));
        const Vec2 pixel = Vec2(at.x, static_cast<float>(Screen::Height()) - at.y) * perPixel;
        for (const DebugGui::Drawn& window : DebugGui::LastWindows())
            EXPECT_FALSE(!window.title.empty() && window.pixels.Contains(pixel))
                << window.title << " covers the character " << height << " above its feet";
    }
    EXPECT_TRUE(clips->IsPlaying("b_stay")) << "the stance goes on";

    // Eight times to the next clip, to the first blow: the arm is raised over the head a quarter of a second in.
    for (int i = 0; i < 8; ++i) ClickDebugButton(player, ">##motion");
    EXPECT_EQ(viewer->GetMakeCharaDataCharaViewer().motionKind, "b_attack01");
    const Handle<SceneObject> blow = Game_Chara_Base_Chara_Viewer::GetTransform(viewer->Object(), "body_01");
    ASSERT_TRUE(blow);
    const Handle<ClipPlayer> blowClips = blow->Get<ClipPlayer>();
    ASSERT_TRUE(blowClips);
    EXPECT_TRUE(blowClips->IsPlaying("b_attack01"));
    EXPECT_TRUE(blow->FindChild("D_weapon/weapon01_0001")) << "the sword stays in hand";
    const Handle<SceneObject> arm =
        blow->FindChild("Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_R_Clavicle/B_R_UpperArm");
    ASSERT_TRUE(arm);
    const Quat before = arm->LocalRotation();
    const Handle<SceneObject> sword = blow->FindChild("D_weapon/weapon01_0001");
    const Handle<SceneObject> fist = arm->FindChild("B_R_Forearm/B_R_Hand/D_R_hand");
    ASSERT_TRUE(fist);
    const float low = sword->Position().y;
    player.Do("seconds 0.25\nshot chara_viewer_battle_measure.png\nshot chara_viewer_battle.png");
    EXPECT_LT(std::abs(glm::dot(before, arm->LocalRotation())), 0.9f) << "the arm swings";
    EXPECT_LT(glm::distance(sword->Position(), fist->Position()), 0.1f) << "the sword goes up in the raised hand";
    EXPECT_GT(sword->Position().y - low, 0.5f);
    player.Do("seconds 1");
    EXPECT_FALSE(blowClips->IsPlaying()) << "the blow is played once";

    // A drag to the left across the view turns the character, and the picture with it.
    const Handle<CharaViewerRotationModel> turner = SceneObject::FindFirst<CharaViewerRotationModel>();
    ASSERT_TRUE(turner);
    const Bitmap still = Screenshot::Take();
    const Vec3 facing = viewer->m_charaModelRoot->Forward();
    player.Do("drag 200,0 -300 0\nframes 2\nshot chara_viewer_turned.png");
    EXPECT_GT(turner->Angle(), 45) << "a third of the way across the view";
    EXPECT_LT(glm::dot(facing, viewer->m_charaModelRoot->Forward()), 0.7f) << "the character turns";
    const Bitmap turned = Screenshot::Take();
    int changed = 0;
    for (int y = 0; y < still.height; ++y)
        for (int x = 0; x < still.width; ++x) changed += still.At(x, y) != turned.At(x, y);
    EXPECT_GT(changed, 500) << "the picture shows the turn";
}

namespace {

class DebugToolsRoad : public RoadTest {};

}  // namespace

// The quest tool tells the server of a talk, and has the field reloaded only once the server has taken it.
TEST_F(DebugToolsRoad, TheQuestToolReloadsTheFieldOnlyAfterATalkTheServerTook) {
    Game();
    Settings::Set("debug_tools_number", "1");
    GoHome();
    ASSERT_TRUE(SceneObject::FindFirst<TestQuest>());
    QuestTalkResponse taken;
    taken.ERR = 0;
    const struct {
        bool taken;
        int reloads;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        if (c.taken)
            Proxy().Spoil("npc/quest/Talk", FaultProxy::Answer(MessagePack::Encode(taken)));
        else
            Refuse("npc/quest/Talk", "このクエストは受注していません。");
        const int talks = Requests("npc/quest/Talk"), reloads = Requests("field/Reload");
        ClickDebugButton(Game(), "NPCと会話したことにする");
        if (!c.taken) Do("wait このクエストは受注していません。\ntap OK");
        Do("seconds 1");
        EXPECT_EQ(Requests("npc/quest/Talk") - talks, 1) << c.taken;
        EXPECT_EQ(Requests("field/Reload") - reloads, c.reloads) << c.taken;
    }
}
