// The simple spawner kinds: how each reads and writes its row's option text, the template it makes, and the option
// texts that the spawn list refuses.
#include <gmock/gmock.h>

#include "game/field/population/game_animal_bird.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_spawner_kinds.h"
#include "game/field/population/spawner_data.h"
#include "game/field/population/spawner_option.h"
#include "support/game_fixture.h"

namespace {

class SpawnerKinds : public GameTest {
protected:
    template <class T>
    Handle<T> Make() {
        // Each call creates a scene object of its own, so a spawner starts from its type's own
        // field values and carries nothing over from another spawner in the same test.
        return SceneObject::Create("Spawner")->Add<T>();
    }
};

TEST_F(SpawnerKinds, EnemyOptionReadsAndWritesItsElevenFields) {
    const Handle<Game_Spawner_Enemy> spawner = Make<Game_Spawner_Enemy>();
    // Eleven fields parted by slashes, checked below in their order: kind 4, sub id 1, AI type 1,
    // twelve time digits, five weather digits, local, fake kind, random encounter, its chance in
    // percent, boss and aura size. Position alone tells the fields apart, so a field added in the
    // middle would shift those after it.
    const std::string option = "4/1/1/111111000000/11000/1/1/1/25/0/2";
    spawner->SetSpawnerDataText(option);
    EXPECT_EQ(spawner->m_spawnEnemyKind, eEnemyKind::Ooze);
    EXPECT_EQ(spawner->m_spawnEnemySubId, 1);
    EXPECT_EQ(spawner->m_aiType, eFEnemyAIType::Chaser);
    EXPECT_EQ(spawner->m_moveTime,
              (List<bool>{true, true, true, true, true, true, false, false, false, false, false, false}));
    EXPECT_EQ(spawner->m_moveWeather, (List<bool>{true, true, false, false, false}));
    EXPECT_TRUE(spawner->m_isLocal);
    // The seventh field, 1, reads as EnumMax, and the round trip below still expects a 1 to be
    // written in its place.
    EXPECT_EQ(spawner->m_fakeKind, eFakeEnemy::EnumMax);
    EXPECT_TRUE(spawner->m_isRandomEncount);
    EXPECT_FLOAT_EQ(spawner->m_randomEncountPer, 0.25f);
    EXPECT_FALSE(spawner->m_isBoss);
    EXPECT_EQ(spawner->m_auraSize, eEnemyAuraSize::Midium);
    // Only the end of the row is compared, so the columns before the option may change freely. The
    // comma after the option belongs to the format of this kind. A chance of 25 survives the round
    // trip because 0.25 is exact in single precision.
    EXPECT_THAT(spawner->GetSpawnerDataText(), testing::EndsWith("," + option + ","));
    EXPECT_EQ(spawner->GetSpawnPrefabPath(), "Game/Enemy/Enemy_MA");
    // The body's path comes straight from the option text, without a spawner: kind 4 is padded to
    // three digits and sub id 1 to two, giving Enemy004_01. A kind that is no number gives an
    // empty path instead of some default body.
    EXPECT_EQ(Game_Spawner_Enemy::GetAssetPath(option), "Game/Enemy/Body/Enemy004_01");
    EXPECT_EQ(Game_Spawner_Enemy::GetAssetPath("x/1"), "");

    // The chance is written back cut towards zero from its single-precision product.
    struct Chance {
        const char* written;
        float read;
        const char* back;
    };
    for (const Chance& chance : {Chance{"53", 0.53f, "/53/"}, Chance{"25", 0.25f, "/25/"}}) {
        // The time and weather fields are empty but keep their slashes, so the chance is still the
        // ninth field.
        spawner->SetSpawnerDataText(std::string("4/1/1///1/1/1/") + chance.written + "/0/0");
        EXPECT_FLOAT_EQ(spawner->m_randomEncountPer, chance.read);
    }
    spawner->SetSpawnerDataText("4/1/1///1/1/1/53/0/0");
    // 53 is read as 0.53f, which lies just under 0.53; times 100 it gives about 52.999996, and the
    // cut makes that 52. Rounding instead would change the text that is written for such rows.
    EXPECT_THAT(spawner->GetSpawnerDataText(), testing::HasSubstr("/1/52/0/0,"));
}

TEST_F(SpawnerKinds, WindowDigitsOpenAndCloseSlots) {
    struct Case {
        const char* digits;
        List<bool> window;
    };
    // Each character stands for the slot at its own position. In "1x01" the first and fourth slots
    // open, and the fifth stays closed because the text has ended. "93000" shows that digits other
    // than 1 open a slot too.
    const Case cases[] = {
        {"1x01", {true, false, false, true, false}},  // an other character leaves the slot closed
        {"", {false, false, false, false, false}},
        {"93000", {true, true, false, false, false}},
        {"1111111", {true, true, true, true, true}},  // past the window's size: ignored
    };
    for (const Case& c : cases) EXPECT_EQ(SpawnerOption::ReadWindow(c.digits, 5), c.window) << c.digits;
    // Three flags for a window of five: the two missing ones are written as 0, so the text has the
    // window's full length.
    EXPECT_EQ(SpawnerOption::WriteWindow({true, false, true}, 5), "10100");
}

TEST_F(SpawnerKinds, AnimalOptionNamesTheCreature) {
    const Handle<Game_Spawner_Animal> spawner = Make<Game_Spawner_Animal>();
    spawner->SetSpawnerDataText("6");
    EXPECT_EQ(spawner->GetSpawnPrefabPath(), "Game/Animal/Animal_Seagull");
    EXPECT_THAT(spawner->GetSpawnerDataText(), testing::EndsWith(",6,"));
    // Zero is a creature like the others, not a sign for "none". The same spawner is used again,
    // so this also shows that a new option replaces the creature read before.
    spawner->SetSpawnerDataText("0");
    EXPECT_EQ(spawner->GetSpawnPrefabPath(), "Game/Animal/Animal_Rabbit");
    // A frog is still made, with a word to the author.
    testing::internal::CaptureStderr();
    // The message is written while the option is read, so the capture has to start before this
    // call and end right after it.
    spawner->SetSpawnerDataText("2");
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("FrogOil"));
    EXPECT_EQ(spawner->GetSpawnPrefabPath(), "Game/Animal/Animal_Frog");
}

// A gull's spawner sends the whole flock soaring; another creature's is left to itself.
TEST_F(SpawnerKinds, AGullsFlockStartsSoaring) {
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Game_Spawner_Animal> spawner = SceneObject::Create("Spawner", root)->Add<Game_Spawner_Animal>();
    spawner->SetSpawnerDataText("6");
    spawner->Spawn();
    ASSERT_TRUE(spawner->GetSpawnedObj());
    const Handle<Game_Animal_Gull> gull = spawner->GetSpawnedObj()->Get<Game_Animal_Gull>();
    ASSERT_TRUE(gull);
    EXPECT_EQ(gull->Mode(), Game_Animal_Gull::eMode::Soar);
    // Places in the party can be empty, so each handle is tested before use. The spawned gull is
    // checked by itself above, which keeps the test meaningful even if the party holds nobody.
    for (const Handle<Game_Animal_Gull>& member : gull->Party())
        if (member) EXPECT_EQ(member->Mode(), Game_Animal_Gull::eMode::Soar);
}

// A portal's spawner hands its gate and its place to the portal it makes; a notice board's balloon stands upright
// however the spawner is turned.
TEST_F(SpawnerKinds, APortalKnowsItsGateAndPlaceAndABalloonStandsUpright) {
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Game_Spawner_Portal> portal = SceneObject::Create("Portal", root)->Add<Game_Spawner_Portal>();
    // Place and number differ on purpose of the check: a portal that was handed the number would
    // report 70 instead of 7.
    portal->SetPos(7);
    portal->SetNo(70);
    portal->SetSpawnerDataText("12/0");
    portal->Spawn();
    ASSERT_TRUE(portal->GetSpawnedObj());
    const Handle<Game_Gimmick_Portal> gate = portal->GetSpawnedObj()->GetInChildren<Game_Gimmick_Portal>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->GetPortalId(), 12);
    EXPECT_EQ(gate->GetSpotPos(), 7);

    const Handle<Game_Spawner_Kanban> board = SceneObject::Create("Board", root)->Add<Game_Spawner_Kanban>();
    // A balloon that simply took over the spawner's rotation would end up at 90 degrees; the check
    // below expects about 0.
    board->Object()->SetEuler({0, 90, 0});
    board->SetSpawnerDataText("Hello");
    board->Spawn();
    ASSERT_TRUE(board->GetSpawnedObj());
    EXPECT_NEAR(board->GetSpawnedObj()->Euler().y, 0, 1e-3f);
}

TEST_F(SpawnerKinds, BoardAndPortalOptions) {
    using T = Game_Spawner_Kanban::eKanbanType;
    struct Board {
        const char* option;
        const char* text;
        float distance;
        T type;
        float height;
    };
    const Handle<Game_Spawner_Kanban> board = Make<Game_Spawner_Kanban>();
    for (const Board& c :
         {Board{"Welcome<br>to town/6/2", "Welcome\nto town", 6, T::Kanban_102, 1.4f},
          Board{"Hello", "Hello", 4, T::None, 0.72f}, Board{"Sign/abc/9", "Sign", 4, static_cast<T>(9), 0.72f}}) {
        // One board reads all the cases, and "Hello" names no type, so the type is reset by hand
        // to keep the first case's Kanban_102 out of the second. The distance is not reset: the 4
        // expected after the first case's 6 shows that a missing distance falls back to 4, as the
        // unreadable "abc" does.
        board->m_kanbanType = T::None;
        board->SetSpawnerDataText(c.option);
        EXPECT_EQ(board->m_kanbanText, c.text) << c.option;
        EXPECT_FLOAT_EQ(board->m_visibleDistance, c.distance) << c.option;
        EXPECT_EQ(board->m_kanbanType, c.type) << c.option;
        EXPECT_FLOAT_EQ(Game_Spawner_Kanban::BalloonHeight(board->m_kanbanType), c.height) << c.option;
    }
    board->SetSpawnerDataText("Welcome<br>to town/6/2");
    // The line break goes back to <br>, which keeps the row on a single line of the list. Unlike
    // the enemy's and the animal's, this option has no comma after it.
    EXPECT_THAT(board->GetSpawnerDataText(), testing::EndsWith(",Welcome<br>to town/6/2"));
    // The balloon stands above the board by the board's model.
    const std::pair<T, float> heights[] = {{T::None, 0.72f},      {T::Kanban_101, 1.3f}, {T::Kanban_102, 1.4f},
                                           {T::Kanban_001, 0.5f}, {T::Kanban_002, 1.3f}, {T::Kanban_003, 1.3f},
                                           {T::Kanban_004, 1.3f}};
    for (const auto& [type, height] : heights)
        EXPECT_FLOAT_EQ(Game_Spawner_Kanban::BalloonHeight(type), height) << static_cast<int>(type);

    const Handle<Game_Spawner_Portal> portal = Make<Game_Spawner_Portal>();
    portal->SetSpawnerDataText("12/1");
    EXPECT_EQ(portal->m_portalId, 12);
    EXPECT_EQ(portal->GetSpawnPrefabPath(), "Game/Gimmick/Gimmick_portal002");
    // The kind is written by name, which reads back as no number: the spawner keeps its own.
    EXPECT_THAT(portal->GetSpawnerDataText(), testing::EndsWith(",12/DungeonWayPoint"));
    portal->SetSpawnerDataText("12/DungeonWayPoint");
    EXPECT_EQ(portal->m_portalKind, Game_Spawner_Portal::ePortalKind::DungeonWayPoint);
    // A new spawner is needed here, because the first one still holds the kind read from "12/1".
    // With an unreadable id and no kind, the id is 0 and the prefab is portal001.
    const Handle<Game_Spawner_Portal> other = Make<Game_Spawner_Portal>();
    other->SetSpawnerDataText("x");
    EXPECT_EQ(other->m_portalId, 0);
    EXPECT_EQ(other->GetSpawnPrefabPath(), "Game/Gimmick/Gimmick_portal001");
}

TEST_F(SpawnerKinds, UnreadableOptionsLeaveTheirRowsOut) {
    struct Case {
        const char* line;
        bool kept;
    };
    // The option is the tenth column, after an empty ninth. 6 and 7 lie on either side of the last
    // creature's number.
    const Case cases[] = {
        {"1,1,0,0,0,0,0,0,,7", false},  // no such creature
        {"1,1,0,0,0,0,0,0,,-1", false}, {"1,1,0,0,0,0,0,0,,bird", false},
        {"1,1,0,0,0,0,0,0,,6", true},   {"1,1,0,0,0,0,0,0,,4\r", true},  // a list with CR LF line ends
    };
    for (int i = 0; i < std::ssize(cases); ++i) {
        const std::string list = fmt::format("SpawnList_kinds{}", i);
        testing::internal::CaptureStderr();
        const List<Ref<SpawnerData>> rows = SpawnerData::Parse(std::string("\n") + cases[i].line, list);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rows.Count(), cases[i].kept ? 1 : 0) << cases[i].line;
        if (!cases[i].kept) EXPECT_THAT(log, testing::HasSubstr(list + " line 2")) << cases[i].line;
    }
}

}  // namespace
