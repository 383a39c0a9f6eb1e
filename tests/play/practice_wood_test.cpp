// The practice wood as a new student first sees it, standing at the academy's gate: the clearing's ground runs on to
// the bottom of the screen without an edge, on every shape of screen; its gathering lessons, which a student who only
// walks does not get through; the arrow of its second battle's healing lesson, which lies over no jelly; and the
// player's worn-out avatar in that battle, which still shows the camera its face.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/base/files.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/widget.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/field/population/spawner_data.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/player.h"
#include "play/playground.h"
#include "play/script.h"
#include "support/gathering_points.h"

namespace {

int Brightness(const Pixel& p) {
    return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

// In design units, where the battle's camera shows the corners of a model's meshes, lowest and highest.
std::pair<Vec2, Vec2> Outline(const Game_BA_CameraManager& camera, const SceneObject& model) {
    const float unit = UiRoot::Scale();
    Vec2 min(1e9f), max(-1e9f);
    for (const Handle<MeshRenderer>& part : model.GetAllInChildren<MeshRenderer>()) {
        if (!part->IsEnabled() || !part->mesh || part->Object()->Name() == "chara_shadow") continue;
        for (const Mesh::Vertex& vertex : part->mesh->Vertices()) {
            const Vec2 seen(camera.GetNGUIScreenPos(part->Object()->ToWorld(vertex.position)));
            min = glm::min(min, seen / unit);
            max = glm::max(max, seen / unit);
        }
    }
    return {min, max};
}

TEST(PracticeWood, TheGroundAtTheGateRunsOnToTheBottomOfTheScreen) {
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do("include steps/to_the_practice_wood.steps");
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        player.Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const Bitmap shot = Screenshot::Take();
        // Up a column of grass to the left of the path and the gate's post, from the bottom of the screen: the ground
        // brightens and darkens only gradually, with no step where one surface ends and another begins.
        const int x = shot.width * 3 / 10;
        int steepest = 0, at = 0;
        for (int y = shot.height - 2; y >= shot.height * 3 / 4; --y) {
            const int step = std::abs(Brightness(shot.At(x, y)) - Brightness(shot.At(x, y + 1)));
            if (step > steepest) steepest = step, at = y;
        }
        EXPECT_LT(steepest, 8) << width << "x" << height << ": a step in the ground's colour at row " << at;
    }
}

// The gathering point east of the path, nearest the gate.
constexpr int kFirstPoint = 1;

// Walking up the whole path past the lessons' places ends none of the gathering lessons; at a point the lesson waits,
// also while the student drags the pad, until the action button is pressed, and that press gathers. Only then do the
// lessons further up the path come.
TEST(PracticeWood, TheGatheringLessonsWaitForAGathering) {
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do("include steps/to_the_practice_wood.steps");
    player.Do(R"(drag 0,-150 0 250 3
                 wait "光っている場所に近づくと、素材を拾えます。アクションボタンを押してみましょう。"
                 tap TutorialOK
                 gone "光っている場所に近づくと、素材を拾えます。アクションボタンを押してみましょう。"
                 seconds 1)");
    TutorialManager& tutorials = *TutorialManager::Instance();
    ASSERT_TRUE(tutorials.GetFlag(eTutorial::Main03_Pickup001));

    // Up the middle of the path, past where the later lessons stand.
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    player.Do("drag 0,-150 0 250 3\ndrag 0,-150 0 250 1\nseconds 1");
    EXPECT_GT(avatar->Object()->Position().z, 2.1f) << "the student walked up to the rope, past every lesson's place";
    for (const eTutorial lesson :
         {eTutorial::Main03_Pickup002, eTutorial::Main03_Pickup004, eTutorial::Main03_Pickup003})
        EXPECT_FALSE(tutorials.GetFlag(lesson)) << static_cast<int>(lesson) << ": passed by walking";
    EXPECT_FALSE(tutorials.IsExec());

    // At the point the lesson opens and stays open, whatever the pad does, until the button is pressed.
    const Handle<Game_Item_PickUp_Base> point = PickupAt(player, kFirstPoint);
    avatar->SetWarp_Pos(point->Object()->Position() + Vec3(0, 0, -1));
    player.Do(R"(wait "光っている場所の前で、アクションボタンを押すと採取できます。" 10
                 tap TutorialOK
                 seconds 2
                 drag 0,-150 0 250 2
                 seconds 2)");
    EXPECT_EQ(tutorials.GetNowTutorial(), eTutorial::Main03_Pickup002);
    EXPECT_EQ(tutorials.GetNowCommand(), eExecKind::Button);
    EXPECT_FALSE(point->IsPicked());
    EXPECT_FALSE(tutorials.GetFlag(eTutorial::Main03_Pickup002));

    player.Do("tap ActionButton");
    player.WaitUntil([&] { return point->IsPicked(); }, "the point gathered", 10);
    EXPECT_TRUE(tutorials.GetFlag(eTutorial::Main03_Pickup002));
    player.Do(R"(seconds 3
                 drag 0,-150 -200 250 2
                 wait "同じ場所でも、時間がたつとまた採れます。" 10)");
}

// The teacher's healing skill is pointed at over the two jellies that stand above the skill buttons: its arrow comes
// from a side where it covers neither of them.
TEST(PracticeWood, TheHealingLessonsArrowLiesOverNoJelly) {
    // The new player's own play-through, up to the healing lesson's arrow.
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play/tutorial_new_player.play");
    const auto heal = std::ranges::find_if(script, [](const ScriptLine& line) {
        return line.step == "tap" && line.Has(0) && line.Word(0) == "Skill_Btn026";
    });
    ASSERT_NE(heal, script.end());
    script.erase(heal, script.end());
    // Its first line tells the sandbox that the new player has done no lesson.
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials"; });
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    const Handle<TutorialArrow> arrow = SceneObject::FindFirst<TutorialArrow>();
    ASSERT_TRUE(arrow);
    // Boxes of the UI's world: the picture's, around its corners, and each jelly's, around its corners as the battle's
    // camera shows them.
    Vec2 low(1e9f), high(-1e9f);
    for (const Vec3& corner : arrow->Object()->FindChild("Arrow")->Get<UiRect>()->WorldCorners()) {
        low = glm::min(low, Vec2(corner));
        high = glm::max(high, Vec2(corner));
    }
    const Handle<Game_BattleArea_Base> stage = SceneObject::FindFirst<Game_BattleArea_Base>();
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(stage && camera);
    int jellies = 0;
    for (const Handle<SceneObject>& combatant : stage->CharaRoot()->Children()) {
        if (!combatant->IsActiveInHierarchy() || !combatant->Name().starts_with("Enemy_")) continue;
        Vec2 min(1e9f), max(-1e9f);
        for (const Handle<MeshRenderer>& part : combatant->GetAllInChildren<MeshRenderer>()) {
            const Bounds bounds = part->WorldBounds();
            if (!part->IsEnabled() || bounds.isEmpty || bounds.Size().y < 0.05f) continue;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 at((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                              (corner & 4) ? bounds.max.z : bounds.min.z);
                const Vec2 there(camera->GetNGUIScreenPos(at));
                min = glm::min(min, there);
                max = glm::max(max, there);
            }
        }
        ++jellies;
        const bool over = low.x < max.x && min.x < high.x && low.y < max.y && min.y < high.y;
        EXPECT_FALSE(over) << "the arrow lies over " << combatant->Name();
    }
    EXPECT_EQ(jellies, 2);
}

// In the second battle the companions come to the rescue of the player's avatar, worn out by then: it still faces the
// jellies with its face to the battle's camera, as the teacher and リゼット do, where it bent over so far that the
// camera, which looks down on the party from behind the jellies, saw only the top of its head and took it for its back.
TEST(PracticeWood, TheWornOutAvatarShowsItsFaceOnceTheCompanionsHaveComeIn) {
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play/tutorial_new_player.play");
    const auto rescue = std::ranges::find_if(script, [](const ScriptLine& line) {
        return line.step == "gone" && line.Has(0) && line.Word(0) == "仲間が助けに来てくれました！";
    });
    ASSERT_NE(rescue, script.end());
    script.erase(rescue + 1, script.end());
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials"; });
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    const Handle<Game_BattleArea_Base> stage = SceneObject::FindFirst<Game_BattleArea_Base>();
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(stage && camera && camera->GetEnableCamera());
    // Once the last of them stands in its place, through a whole breath of the motion.
    player.Do("seconds 1");
    for (const float moment : {0.0f, 0.25f, 0.5f, 0.75f}) {
        player.Do("seconds 0.25");
        const Vec3 eye = camera->GetEnableCamera()->Object()->Position();
        Vec3 jellies(0);
        int count = 0;
        for (const Handle<SceneObject>& combatant : stage->CharaRoot()->Children())
            if (combatant->IsActiveInHierarchy() && combatant->Name().starts_with("Enemy_")) {
                jellies += combatant->Position();
                ++count;
            }
        ASSERT_GT(count, 0);
        jellies /= static_cast<float>(count);
        int members = 0;
        bool wornOut = false;
        for (const Handle<SceneObject>& combatant : stage->CharaRoot()->Children()) {
            const Handle<Game_Chara_BA_Base> model = combatant->Get<Game_Chara_BA_Base>();
            const Handle<SceneObject> head = combatant->FindDescendant("B_Head");
            if (!combatant->IsActiveInHierarchy() || !model || !head) continue;
            ++members;
            if (const Handle<ClipPlayer> motions = combatant->GetInChildren<ClipPlayer>())
                wornOut |= motions->IsPlaying("b_dying");
            Vec3 towards = jellies - combatant->Position(), ahead = combatant->Forward();
            towards.y = ahead.y = 0;
            EXPECT_GT(glm::dot(glm::normalize(ahead), glm::normalize(towards)), 0.7f)
                << combatant->Name() << " " << members << " turned away from the jellies at " << moment;
            // The face looks out along the head's forward; the camera sees it from in front, not from above.
            const float seen = glm::dot(head->Forward(), glm::normalize(eye - head->Position()));
            EXPECT_GT(seen, 0.6f) << "member " << members << " shows the camera the top of its head at " << moment;
        }
        EXPECT_EQ(members, 3) << "the avatar, the teacher and リゼット";
        EXPECT_TRUE(wornOut) << "the avatar is worn out by then";
    }
}

// In the first battle each one of the party has its name and bar just over its own head, whatever it wears, or as near
// over it as the turn order above lets them: リゼット's stood well above her tall hat, ガレン's high above his head,
// while the camera swings between its turns.
TEST(PracticeWood, TheNamesInTheFirstBattleStandJustOverTheHeads) {
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play/tutorial_new_player.play");
    // Up to the aiming lesson's window, closed.
    const auto aim = std::ranges::find_if(script, [](const ScriptLine& line) {
        return line.step == "wait" && line.Has(0) && line.Word(0) == "敵を押すと、その敵をねらいます。";
    });
    ASSERT_NE(aim, script.end());
    const auto closed = std::find_if(aim, script.end(), [](const ScriptLine& line) { return line.step == "tap"; });
    ASSERT_NE(closed, script.end());
    script.erase(closed + 1, script.end());
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials"; });
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do(script);
    const Handle<Game_BattleArea_Base> stage = SceneObject::FindFirst<Game_BattleArea_Base>();
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(stage && camera);
    // In design units: where the parts of a gauge are drawn.
    const float unit = UiRoot::Scale();
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    ASSERT_TRUE(hud && hud->m_turnManager);
    for (int moment = 0; moment < 3; ++moment) {
        player.Do("seconds 2");
        Vec2 orderLow(1e9f), orderHigh(-1e9f);
        for (const Vec3& corner : hud->m_turnManager->Object()->Get<UiRect>()->WorldCorners()) {
            orderLow = glm::min(orderLow, Vec2(corner) / unit);
            orderHigh = glm::max(orderHigh, Vec2(corner) / unit);
        }
        int members = 0;
        for (const Handle<SceneObject>& combatant : stage->CharaRoot()->Children()) {
            const Handle<Game_Chara_BA_Base> model = combatant->Get<Game_Chara_BA_Base>();
            if (!combatant->IsActiveInHierarchy() || !model) continue;
            const Handle<Game_UI_LifeGauge_Base> gauge = [&] {
                for (const Handle<Game_UI_LifeGauge_Base>& each : SceneObject::FindAll<Game_UI_LifeGauge_Base>())
                    if (each->Target() && each->Target()->targetObj == combatant) return each;
                return Handle<Game_UI_LifeGauge_Base>();
            }();
            ASSERT_TRUE(gauge && gauge->Object()->IsActiveInHierarchy());
            ++members;
            const std::string name = gauge->Target()->charaName;
            const auto [low, high] = Outline(*camera, *combatant);
            Vec2 min(1e9f), max(-1e9f);
            for (const Handle<Widget>& part : gauge->Object()->GetAllInChildren<Widget>()) {
                if (part->Object() == gauge->Object() || part->size.x <= 0 || part->size.y <= 0) continue;
                if (part->Object()->Name() == "Serif" || part->Object()->Name() == "LockOn") continue;
                if (!part->Get<Label>() && !part->Get<ProgressBar>() && !part->Get<Sprite>()) continue;
                for (const Vec3& corner : part->WorldCorners()) {
                    min = glm::min(min, Vec2(corner) / unit);
                    max = glm::max(max, Vec2(corner) / unit);
                }
            }
            SCOPED_TRACE(testing::Message() << name << " after " << 2 * (moment + 1) << " s");
            // Under the turn order, as high as its steps of a few units let it go below it.
            const bool under = max.x > orderLow.x && min.x < orderHigh.x;
            if (under) EXPECT_LE(max.y, orderLow.y) << "under the turn order";
            const float room = under ? orderLow.y - (max.y - min.y) - 11 : high.y;
            EXPECT_GE(min.y, std::min(high.y, room) - 1) << "on its own head";
            EXPECT_LE(min.y, high.y + 16) << "far over its head";
            const float middle = (low.x + high.x) / 2;
            EXPECT_TRUE(middle > min.x && middle < max.x) << "beside its body";
        }
        EXPECT_EQ(members, 3) << "the avatar, リゼット and ガレン";
    }
}

// In the second battle's skill lesson the party's skills run in a chain, with the chain's bar, its count and the skill
// banners coming and going over the stage: through every frame of it each name and bar stays with its own model, over
// it or on the upper half of its body and across its middle, where a jelly's rose some 200 to the party's heads.
void TheNamesStayWithTheirModelsThroughTheSkillChain(std::string_view window) {
    Script script = ReadScript(Files::ContentFolder().parent_path() / "tests/play/tutorial_new_player.play");
    const auto ready = std::ranges::find_if(script, [](const ScriptLine& line) {
        return line.step == "gone" && line.Has(0) &&
               line.Word(0) == "スキルのゲージがたまりました。光っているスキルで、一気に攻めましょう。";
    });
    ASSERT_NE(ready, script.end());
    script.erase(ready + 1, script.end());
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "tutorials"; });
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    if (!window.empty()) player.Do(window);
    player.Do(script);
    const Handle<Game_BattleArea_Base> stage = SceneObject::FindFirst<Game_BattleArea_Base>();
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    ASSERT_TRUE(stage && camera);
    const float unit = UiRoot::Scale();
    const Rect screen = UiRoot::ScreenRect();
    int frames = 0, seen = 0;
    // The first time each name leaves its model in each way, and how often it does.
    std::map<std::string, std::pair<std::string, int>> faults;
    const auto fault = [&](const std::string& what, const std::string& how) {
        ++faults.try_emplace(what, how, 0).first->second.second;
    };
    const auto check = [&] {
        ++frames;
        for (const Handle<Game_UI_LifeGauge_Base>& gauge : SceneObject::FindAll<Game_UI_LifeGauge_Base>()) {
            const Ref<BattleCharaData>& target = gauge->Target();
            if (!target || !target->targetObj || !target->targetObj->IsActiveInHierarchy() || target->IsDown())
                continue;
            if (!gauge->IsDrawn() || !gauge->m_lifeGauge_Fast) continue;
            const auto [low, high] = Outline(*camera, *target->targetObj);
            // A model that the camera has left, or that fills the screen, has nowhere over it to show its name.
            if (low.x > high.x || high.x < screen.x || low.x > screen.Max().x || high.y < screen.y) continue;
            if (high.y > screen.Max().y - 40 || high.y - low.y > screen.height / 2) continue;
            Vec2 min(1e9f), max(-1e9f);
            for (const Vec3& corner : gauge->m_lifeGauge_Fast->Object()->Get<UiRect>()->WorldCorners()) {
                min = glm::min(min, Vec2(corner) / unit);
                max = glm::max(max, Vec2(corner) / unit);
            }
            ++seen;
            const std::string name = target->charaName;
            const std::string at =
                fmt::format("frame {}: bar {:.0f}..{:.0f} x {:.0f}..{:.0f}, model {:.0f}..{:.0f} x {:.0f}..{:.0f}",
                            frames, min.x, max.x, min.y, max.y, low.x, high.x, low.y, high.y);
            const float middle = (low.x + high.x) / 2;
            if (!(min.x < high.x && max.x > low.x && std::abs((min.x + max.x) / 2 - middle) < max.x - min.x))
                fault(name + " beside", at);
            if (min.y > high.y + 90) fault(name + " over", at);
            // Where the turn order or the chain's bar leaves no room over a head, a name lies a little way down it,
            // never lower than the upper half of its body.
            if (min.y < (low.y + high.y) / 2) fault(name + " down", at);
        }
        return false;
    };
    const auto shown = [](std::string_view text) {
        for (const Handle<Label>& label : SceneObject::FindAll<Label>())
            if (label->IsVisible() && label->text.find(text) != std::string::npos) return true;
        return false;
    };
    player.WaitUntil([&] { return check() || shown("光っているスキルを押すと、次の行動で使います。"); },
                     "the skill lesson", 240);
    player.Do("seconds 1\ntap TutorialOK");
    player.WaitUntil(
        [&] {
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            return check() || shown("魔物を倒しました。") || !hud || !hud->m_turnManager ||
                   !hud->m_turnManager->Object()->IsActiveInHierarchy();
        },
        "the battle's end", 240);
    std::cout << seen << " names and bars seen in " << frames << " frames\n";
    for (const auto& [what, first] : faults)
        ADD_FAILURE() << what << " its model in " << first.second << " frames, first at " << first.first;
}

TEST(PracticeWood, TheNamesStayWithTheirModelsThroughTheSkillChain) {
    TheNamesStayWithTheirModelsThroughTheSkillChain("");
}

TEST(PracticeWood, TheNamesStayWithTheirModelsThroughTheSkillChainInASmallWindow) {
    TheNamesStayWithTheirModelsThroughTheSkillChain("screen 900 560");
}

}  // namespace
