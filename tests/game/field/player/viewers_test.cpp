// The development viewers: the dungeon viewer's floors and seeds, the character viewer's parts and test characters,
// and the enemy viewer's lists.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/debug/viewer_menu.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/reference_grid.h"
#include "game/field/player/viewers/chara_viewer.h"
#include "game/field/player/viewers/dungeon_viewer.h"
#include "play/player.h"
#include "support/content_ui_fixture.h"
#include "support/engine_fixture.h"

namespace {

// A click of the mouse in the debug GUI, at pixels from the window's top left; the GUI sees it in the next drawn frame.
void Click(Player& player, int x, int y) {
    // Each of the three events gets a drawn frame of its own, taken by a shot: the pointer
    // arrives, then the button goes down, then it comes up. Sent together, the press could reach
    // the GUI before any frame had seen the pointer over the button.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x, event.motion.y = y;
    DebugGui::TakeEvent(event);
    player.Do("shot gui_click.png");
    // SDL_Event is a union, so the motion's fields share their bytes with the button's. Clearing
    // it keeps what the motion wrote from being read as part of the press.
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT, event.button.x = x, event.button.y = y;
    DebugGui::TakeEvent(event);
    player.Do("shot gui_click.png");
    // Only the type changes: the release keeps the button and the place of the press, so both fall
    // on the same spot.
    event.type = SDL_MOUSEBUTTONUP;
    DebugGui::TakeEvent(event);
    player.Do("shot gui_click.png");
}

using Viewer = Game_Chara_Base_Chara_Viewer;

// Checks the viewer's static rules without a scene. Rows hold ten floors and are pushed against
// the right and lower edges: ten buttons of 47 pixels start at 1136 - 470 = 666, and two rows of
// 17 start at 640 - 34 = 606. Floor 12 is the second of the second row, at 666 + 47 = 713 and 606
// + 17 = 623.
TEST(DungeonViewerRules, TwelveFloorsLieInTwoRowsAtTheLowerRightAndSeedsReadAsIntegers) {
    const Vec2 screen(1136, 640), button(47, 17);
    struct Case {
        int floor;
        Rect at;
    };
    for (const Case& each : {Case{1, {666, 606, 47, 17}}, Case{10, {1089, 606, 47, 17}}, Case{11, {666, 623, 47, 17}},
                             Case{12, {713, 623, 47, 17}}}) {
        const Rect at = DungeonViewer::FloorButton(each.floor, 12, screen, button);
        EXPECT_EQ(at.x, each.at.x) << each.floor;
        EXPECT_EQ(at.y, each.at.y) << each.floor;
    }
    EXPECT_EQ(DungeonViewer::FloorButton(3, 3, screen, button).y + 17, 640) << "one row ends at the bottom";

    // The whole text must be a number for it to count: "7x" is not read as 7. Whatever cannot be
    // read gives -1, the value for no chosen seed.
    for (const auto& [text, seed] : std::vector<std::pair<std::string, int>>{
             {"12", 12}, {"0", 0}, {"", -1}, {" ", -1}, {"abc", -1}, {"7x", -1}, {"-1", -1}})
        EXPECT_EQ(DungeonViewer::ParseSeed(text), seed) << '"' << text << '"';
    // No seed is shown as a blank, which reads back as -1 above, so showing and parsing agree.
    EXPECT_EQ(DungeonViewer::SeedText(-1), " ");
    EXPECT_EQ(DungeonViewer::SeedFor(5), 5);
    EXPECT_EQ(DungeonViewer::SeedFor(0), 0) << "0 is a seed like any other";
    // A drawn seed differs from run to run, so only its range can be checked.
    EXPECT_GE(DungeonViewer::SeedFor(-1), 0);
}

// Walks one viewer through a chain of presses, each check resting on the state the last one left:
// a floor by code, a floor by clicks, another look, chosen and drawn seeds, then two kinds of
// error. The errors come last because they must leave the floor that was built before them.
TEST(DungeonViewerRun, AFloorIsBuiltAndWalkedAndAFloorWithoutAFlowIsAnError) {
    Player player;
    player.Do("include steps/first_login.steps");
    ASSERT_TRUE(Scenes::Load("DungeonViewer"));
    player.Step(2);
    const Handle<DungeonViewer> viewer = SceneObject::FindFirst<DungeonViewer>();
    ASSERT_TRUE(viewer);
    // The looks and the dungeon's row below are read from the master tables, so nothing can be
    // checked before these are in.
    player.WaitUntil([&] { return viewer->IsLoadedMaster(); }, "the master tables");
    // Both player looks, and a default one for each master character with field motions.
    ASSERT_GE(viewer->Looks().Count(), 2);
    EXPECT_EQ(viewer->Looks()[1]->raceKind, eRaceKind::Human_Female);
    int moving = 0;
    // The condition adds 1 or 0, which counts the characters expected to have a look beside the
    // two of the player.
    for (const Ref<MasterChara>& row : MasterData::Chara->List()) moving += row->DF > 2 && !row->FDM.empty();
    EXPECT_EQ(viewer->Looks().Count(), 2 + moving) << "a look for each character with field motions";

    const Ref<DungeonInfo> dungeon = MasterData::DungeonInfo->Find(20001);
    ASSERT_TRUE(dungeon);
    // Set before the press, since the floor is built from the seed that the viewer holds at that
    // time.
    viewer->m_iSeed = 21;
    viewer->PressFloor(dungeon, 1);
    // The end of generation alone is not enough here: the checks below also use the avatar, which
    // must exist and be loaded.
    player.WaitUntil([&] { return !viewer->IsGenerating() && viewer->Avatar() && viewer->Avatar()->IsLoaded(); },
                     "the floor and its avatar");
    EXPECT_EQ(viewer->NowDungeonId(), 20001);
    EXPECT_EQ(viewer->NowFloor(), 1);
    EXPECT_EQ(viewer->Generator()->UsedSeed(), 21);
    // Kept to be compared after two more floors, when the same music must still be playing.
    const eMusicID music = Sound_Manager::GetInst()->GetPlayMusicID();
    EXPECT_NE(music, eMusicID::None) << "a floor that stands plays some music";
    EXPECT_TRUE(viewer->Avatar()->Object()->IsActive());
    player.Do("seconds 1\nshot dungeon_viewer_measure.png\nshot dungeon_viewer.png");
    // The list of dungeons opens under its button, and a dungeon's floors at the lower right.
    Click(player, 50, 18);
    player.Do("shot dungeon_viewer_list.png");
    // This click lands in the list that the click before it opened, so the order of the two
    // matters.
    Click(player, 60, 43);
    player.Do("shot dungeon_viewer_floors.png");
    const int last = dungeon->iMaxFloor;
    // The button's place comes from the viewer's own rule, so the click follows the dungeon's
    // number of floors. Were there 12, the button at 713, 623 would have its centre at 736.5,
    // 631.5, and the click would go to 736, 631.
    const Rect button = DungeonViewer::FloorButton(last, last, {1136, 640}, {47, 17});
    Click(player, static_cast<int>(button.Center().x), static_cast<int>(button.Center().y));
    player.WaitUntil([&] { return !viewer->IsGenerating(); }, "the last floor");
    EXPECT_EQ(viewer->NowFloor(), last) << "pressed in the grid";
    player.Do("shot dungeon_viewer_last.png");
    viewer->PressFloor(dungeon, 1);
    player.WaitUntil([&] { return !viewer->IsGenerating(); }, "the first floor again");
    EXPECT_EQ(Sound_Manager::GetInst()->GetPlayMusicID(), music) << "the music that plays goes on";
    EXPECT_TRUE(viewer->Avatar()->Object()->IsActive());

    // Another look stands where the avatar stood.
    viewer->Avatar()->SetWarp_Pos(viewer->Avatar()->Object()->Position() + Vec3(1, 0, 0));
    // Read back after the warp, so the new look is compared with where the avatar really stood.
    const Vec3 stood = viewer->Avatar()->Object()->Position();
    // The look is made by a routine over several frames. The wait tests the handle before asking
    // whether the avatar is loaded, so an empty one is never followed.
    viewer->StartRoutine(viewer->MakeChara(false));
    player.WaitUntil([&] { return viewer->Avatar() && viewer->Avatar()->IsLoaded(); }, "the new look");
    EXPECT_LT(glm::distance(viewer->Avatar()->Object()->Position(), stood), 0.01f);

    // The chosen seed builds every floor pressed; below 0, each floor draws one of its own.
    viewer->PressFloor(dungeon, 1);
    player.WaitUntil([&] { return !viewer->IsGenerating(); }, "the floor again");
    // The seed set at the start still holds: building floors and changing the look have not used
    // it up.
    EXPECT_EQ(viewer->Generator()->UsedSeed(), 21);
    viewer->m_iSeed = -1;
    viewer->PressFloor(dungeon, 1);
    player.WaitUntil([&] { return !viewer->IsGenerating(); }, "a floor of a drawn seed");
    EXPECT_NE(viewer->Generator()->UsedSeed(), 21);
    EXPECT_GE(viewer->Generator()->UsedSeed(), 0);

    // Counts the error sounds that exist now. The source and its clip are tested before the name
    // is read, as a sound may have neither.
    const auto errorSounds = [] {
        return SceneObject::FindAll<Sound_OneShot>()
            .FindAll([](const Handle<Sound_OneShot>& sound) {
                const Handle<AudioSource> source = sound->Object()->Get<AudioSource>();
                return source && source->clip && source->clip->name == "field_032";
            })
            .Count();
    };
    // Only the difference counts, so error sounds left from earlier do no harm.
    const int before = errorSounds();
    // One past the list of flows: with five flows this asks for floor 6. The checks follow without
    // a step between, so the error must be raised within the press itself, before any generation
    // starts.
    viewer->PressFloor(dungeon, dungeon->iFlowIdList.Count() + 1);
    EXPECT_EQ(errorSounds(), before + 1) << "an error sounds";
    EXPECT_FALSE(viewer->IsGenerating());
    const Handle<Label> error = viewer->m_scrErrorLabel;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->Object()->IsActive());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the message and leaves the rest of it open.
    EXPECT_EQ(error->text.rfind("配列外参照\n", 0), 0u) << error->text;
    EXPECT_EQ(viewer->NowFloor(), 1) << "the floor before stays";
    // The two waits close in on the three seconds from both sides: still shown after 2.5, gone
    // after 3.5.
    player.Do("seconds 2.5");
    EXPECT_TRUE(error->Object()->IsActive());
    player.Do("seconds 1");
    EXPECT_FALSE(error->Object()->IsActive()) << "an error shows for three seconds";

    // A flow whose generator is not among the bundles.
    const auto lost = MakeRef<DungeonInfo>();
    // Floor 1 has an entry in the list of flows, so unlike the press above this one is not refused
    // at once. It fails while the floor is being generated, which is why the test waits before
    // reading the label.
    lost->iDungeonId = 29999;
    lost->iMaxFloor = 1;
    lost->iFlowIdList = {7};
    viewer->PressFloor(lost, 1);
    player.WaitUntil([&] { return !viewer->IsGenerating(); }, "the lost dungeon");
    EXPECT_EQ(error->text.rfind("ダンジョンが存在しません\n", 0), 0u) << error->text;
    EXPECT_EQ(viewer->NowDungeonId(), 20001) << "the floor before stays";
    EXPECT_TRUE(viewer->Avatar()->Object()->IsActive());
}

// Gives each test a fresh viewer on an object named Model, without loading the viewer's scene. The
// lists of test characters are static, though, and outlive the fixture, so a test that uses them
// fills them first.
class CharaViewer : public ContentUiTest {
protected:
    CharaViewer() { m_viewer = Spawn("{name: Model, Game_Chara_Base_Chara_Viewer: {}}")->Get<Viewer>(); }
    Handle<Viewer> m_viewer;
};

// Follows one model from the default look through ten drawn test characters, then through a set
// whose members can be told apart. The same object is dressed again each time, so parts of the
// look before must be gone.
TEST_F(CharaViewer, ADefaultLookIsMadeOfTheViewersFirstPartsAndTestCharactersComeRoundAgain) {
    m_viewer->MakeCharaObject(MakeCharaDataCharaViewer{}, false);
    const Handle<SceneObject> model = m_viewer->Object();
    for (const char* part : {"body_01", "head_01", "blow_01", "hair_01", "Ruck001"})
        EXPECT_TRUE(Viewer::GetTransform(model, part)) << part;
    // A default look wears no helm, so the part must be missing rather than hidden.
    EXPECT_FALSE(Viewer::GetTransform(model, "helm_01"));
    EXPECT_TRUE(Viewer::GetTransform(model, "D_Head"));
    // The parts wear the viewer's textures: Ch01_face_eye_00000 on the face, Ch01_hair_00000 on the hair.
    const Ref<Material> face = Viewer::GetTransform(model, "Face")->Get<MeshRenderer>()->SharedMaterial();
    EXPECT_TRUE(face->GetTexture(Material::kEyeTexture));
    EXPECT_TRUE(face->GetTexture(Material::kMouthTexture));
    EXPECT_TRUE(Viewer::GetTransform(model, "Hair")->Get<MeshRenderer>()->SharedMaterial()->texture);
    // The body, the face, the hair and the rucksack are switched with the shadow.
    EXPECT_EQ(m_viewer->m_modelRendList.Count(), 5);

    // The looks drawn are those that the viewer's parts exist for: of the bodies, heads, hair, helms and rucksacks
    // only the first, and of the weapons the sword, so each test character stands whole.
    Viewer::SetOtherUserCharaList();
    // The lists are kept by part, with ten entries each, one for each test character. Parts 0 and
    // 7 may be anything from 1 to 4, while the others have a single permitted value.
    for (int part = 0; part < 8; ++part) {
        ASSERT_EQ(Viewer::m_otherUserCharaList[part].size(), 10u);
        const bool named = part == 0 || part == 7;
        const int only = part == 6 ? static_cast<int>(EWeaponKind::eSWORD) : 0;
        for (const int look : Viewer::m_otherUserCharaList[part])
            EXPECT_TRUE(named ? look >= 1 && look <= 4 : look == only) << part << ": " << look;
    }
    for (int i = 0; i < 10; ++i) {
        m_viewer->SetOtherUserChara();
        const MakeCharaDataCharaViewer& look = m_viewer->GetMakeCharaDataCharaViewer();
        for (const std::string part : {"body_01", "head_01", "hair_01"})
            EXPECT_TRUE(Viewer::GetTransform(model, part)) << i;
        // Both sides are compared as truth values, so a rucksack or sword left over from the
        // character before fails as surely as a missing one. Area 0 carries the rucksack, area 1
        // the sword, and other areas neither.
        EXPECT_EQ(static_cast<bool>(Viewer::GetTransform(model, "Ruck001")), look.areaKind == 0) << i;
        EXPECT_EQ(static_cast<bool>(Viewer::GetTransform(model, "weapon01_0001")), look.areaKind == 1) << i;
    }
    // Test characters of the viewer's own parts that differ in their area.
    for (auto& part : Viewer::m_otherUserCharaList) std::fill(part.begin(), part.end(), 0);
    // With the other parts all 0, the area alone names the character: the one at index 4 has area
    // 4.
    for (int i = 0; i < 10; ++i) Viewer::m_otherUserCharaList[0][i] = i;
    List<int> areas = List<int>::Empty();
    // Eleven draws from index 0 give 0 to 9 and then 0 again, which leaves the index at 1 for the
    // next.
    for (int i = 0; i < 11; ++i) {
        m_viewer->SetOtherUserChara();
        areas.Add(m_viewer->GetMakeCharaDataCharaViewer().areaKind);
    }
    EXPECT_EQ(areas, (List<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0})) << "the eleventh is the first again";
    EXPECT_EQ(Viewer::m_otherUserCharaId_Now, 1);
}

TEST(CharaViewerRun, TheSceneShowsTheDefaultLookAndDrawsTestCharacters) {
    Player player;
    player.Do("include steps/first_login.steps");
    ASSERT_TRUE(Scenes::Load("CharaViewer"));
    player.Step(2);
    const Handle<Viewer> viewer = SceneObject::FindFirst<Viewer>();
    ASSERT_TRUE(viewer);
    viewer->MakeCharaObject(MakeCharaDataCharaViewer{}, false);
    player.Do("seconds 1\nshot chara_viewer.png");
    EXPECT_TRUE(Viewer::GetTransform(viewer->Object(), "hair_01"));
    // The floor's grid, four units wide, lies flat under the character.
    const Handle<ReferenceGrid> grid = SceneObject::FindFirst<ReferenceGrid>();
    // The mesh must be there before its bounds are read. Four units centred on the origin run from
    // -2 to 2.
    ASSERT_TRUE(grid && grid->GetMesh());
    EXPECT_NEAR(grid->GetMesh()->Min().x, -2, 1e-5f);
    EXPECT_NEAR(grid->GetMesh()->Max().z, 2, 1e-5f);
    for (const Mesh::Vertex& vertex : grid->GetMesh()->Vertices()) EXPECT_NEAR(vertex.position.y, 0, 1e-5f);
    player.Do("drawn FloorGrid");
}

// The list holds ten characters of eight names each, character after character, so the name for a
// part of the n-th listed, counted from 0, is at n * 8 + part.
TEST(CharaViewerRules, TheTextureListOfTestCharactersWrapsPastTheLast) {
    // List and index are static, so both are set here and do not depend on which tests ran before.
    Viewer::SetOtherUserCharaList();
    Viewer::m_otherUserCharaId_Now = 3;
    const List<std::string> names = Viewer::GetAsyncTextureList();
    ASSERT_EQ(names.Count(), 80);
    // Index 3 is listed first. The one listed eighth is then 3 + 7 = 10, which wraps to 0; its
    // names lie at 56 to 63.
    EXPECT_EQ(names[0], "Chara00_area1_" + std::to_string(Viewer::m_otherUserCharaList[0][3]));
    // The eighth listed is index 10, past the last test character: the first again.
    for (int part = 0; part < 8; ++part)
        EXPECT_EQ(names[7 * 8 + part].back() - '0', Viewer::m_otherUserCharaList[part][0]) << part;
}

// A development run reaches every viewer from the debug tools' window.
TEST(ViewerMenuRun, EachViewerOpensFromTheDebugTools) {
    // The playground carries the setting that brings up the debug tools, and is made first so that
    // the player starts with it.
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const Handle<ViewerMenu> menu = SceneObject::FindFirst<ViewerMenu>();
    ASSERT_TRUE(menu);
    menu->Open("EnemyViewer");
    // Opening a viewer takes effect over later frames, so each is waited for before it is used.
    player.WaitUntil([] { return static_cast<bool>(SceneObject::FindFirst<EnemyViewer>()); }, "the enemy viewer");
    player.Do("shot enemy_viewer_measure.png\nshot enemy_viewer.png");
    EXPECT_EQ(SceneObject::FindFirst<EnemyViewer>()->m_vsEnemyName.Count(), 5);
    menu->Open("CharaViewer");
    player.WaitUntil([] { return static_cast<bool>(SceneObject::FindFirst<Viewer>()); }, "the character viewer");
    // The viewer opened before must be gone: opening one replaces the other.
    EXPECT_FALSE(SceneObject::FindFirst<EnemyViewer>());
    // One frame lets the viewer dress its model. No look is asked for here, so the body must come
    // from the viewer's own start.
    player.Step(1);
    EXPECT_TRUE(Viewer::GetTransform(SceneObject::FindFirst<Viewer>()->Object(), "body_01"))
        << "the viewer opens on a character, not an empty floor";
    menu->Open("DungeonViewer");
    player.WaitUntil([] { return static_cast<bool>(SceneObject::FindFirst<DungeonViewer>()); }, "the dungeon viewer");
}

// Unlike the test characters, which come round again, these lists stop at their ends: next from 4
// of 5 stays 4, and previous from 0 stays 0.
TEST(EnemyViewerRules, ListsStayWithinTheirOptionsAndAnOptionIsTheKindItNames) {
    EXPECT_EQ(EnemyViewer::OnNext(4, 5), 4);
    EXPECT_EQ(EnemyViewer::OnNext(0, 5), 1);
    EXPECT_EQ(EnemyViewer::OnPrev(0, 5), 0);
    EXPECT_EQ(EnemyViewer::OnPrev(3, 5), 2);
    const List<std::string> names = EnemyViewer::EnemyKindNames();
    ASSERT_EQ(names.Count(), 5);
    EXPECT_EQ(names[0], "Element");
    EXPECT_EQ(names[1], "Ooze");
    EnemyViewer viewer;
    // The argument is a place in the list of names, not the value of a kind. Place 1 is named Ooze
    // and must give Ooze, although the kinds' values do not run on without a gap.
    viewer.OnChangeEnemy(1);
    EXPECT_EQ(viewer.m_eEnemyKind, eEnemyKind::Ooze) << "not kind 2, which does not exist";
    viewer.OnChangeEnemy(4);
    EXPECT_EQ(viewer.m_eEnemyKind, eEnemyKind::Slag);
    EXPECT_EQ(EnemyViewer::kEyeNames.Count(), 8);
    EXPECT_EQ(EnemyViewer::kMouthNames[1], "にっこり");
}

using ViewerControls = EngineTest;

// A drag turns the model by a hundred degrees for each world unit that the pointer moves to the left; the camera
// orbits a point one unit over the model by a degree a frame while an arrow key is held, still looking at it.
TEST_F(ViewerControls, ADragTurnsTheModelAndTheArrowsOrbitTheCameraAboutIt) {
    const Handle<SceneObject> eye = SceneObject::Create("Eye");
    const Handle<Camera> camera = eye->Add<Camera>();
    // Without perspective a pixel covers the same world distance at any depth, so the expected
    // angle can be worked out from screen places alone.
    camera->orthographic = true;
    camera->orthographicSize = 2;
    const Handle<CharaViewerRotationModel> turn = SceneObject::Create("Turn")->Add<CharaViewerRotationModel>();
    turn->m_sCamera = camera;
    const auto worldX = [&](float x) { return camera->ScreenToWorld(Vec3(x, 100, 0)).x; };
    // Each touch event gets its own step, so the model sees a press, a move of 50 pixels to the
    // left and a release in separate frames.
    Input::FeedTouchDown(0, {300, 100});
    Step();
    Input::FeedTouchMove(0, {250, 100});
    Step();
    Input::FeedTouchUp(0, {250, 100});
    Step();
    // The expected angle uses the camera's own conversion, so it holds for any size of window.
    EXPECT_NEAR(turn->Angle(), 100 * (worldX(300) - worldX(250)), 1e-3f);
    EXPECT_GT(turn->Angle(), 0) << "to the left turns one way";

    // The model stands at the origin before the orbiting camera takes its first step, which puts
    // the orbit's centre at (0, 1, 0).
    SceneObject::Create("Model")->SetPosition(Vec3(0, 0, 0));
    const Handle<SceneObject> orbiting = SceneObject::Create("Orbit");
    // Level with the centre and 5 units from it, so the radius to be kept is 5.
    orbiting->SetPosition(Vec3(0, 1, 5));
    orbiting->Add<Camera_Move_CharaViewer>();
    Step();
    const Vec3 target(0, 1, 0);
    const Vec3 before = orbiting->Position() - target;
    // The key is held for exactly one step, which should give one degree; the step after its
    // release must add nothing.
    Input::FeedKeyDown(Key::Right);
    Step();
    Input::FeedKeyUp(Key::Right);
    Step();
    const Vec3 after = orbiting->Position() - target;
    EXPECT_NEAR(glm::length(after), 5, 1e-3f);
    // The angle between the two directions has no sign, so this checks how far the camera went but
    // not which way round.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(before), glm::normalize(after)))), 1, 0.05f);
    // Two unit vectors have a dot product of 1 only when they point the same way, so the camera
    // still faces the centre after moving.
    EXPECT_NEAR(glm::dot(orbiting->Forward(), glm::normalize(target - orbiting->Position())), 1, 1e-4f);
}

}  // namespace
