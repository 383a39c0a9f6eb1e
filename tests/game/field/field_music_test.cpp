#include <gmock/gmock.h>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/game_sunlight.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using Zone = MapMusicManager::eTimeZone;
using Clock = Game_Sunlight_TimeManager;
constexpr float kHour = 15;  // seconds of play

class FieldMusic : public GameTest {
protected:
    FieldMusic() {
        MasterData::AreaInfo = Record<MasterAreaInfo>(
            "{List: [{iAreaId: 1, eMusic_Day: Map_Woods, eMusic_Night: Map_Prairie_Night},"
            " {iAreaId: 2, eMusic_Day: Title, eMusic_Night: Title}]}");
        MasterData::TownInfo = Record<MasterTownInfo>(
            "{List: [{iTownId: 5, eMusic_Day: Town_Capital, eMusic_Night: Town_Sleepless},"
            " {iTownId: 2, eMusic_Day: Title, eMusic_Night: Title}]}");
        MasterData::DungeonInfo =
            Record<MasterDungeonInfo>("{List: [{iDungeonId: 7, iAreaId: 1, eMusic: Map_DungeonMystical}]}");
    }
    ~FieldMusic() override {
        MasterData::AreaInfo = nullptr;
        MasterData::TownInfo = nullptr;
        MasterData::DungeonInfo = nullptr;
        Clock::SetDayTime(Clock::s_dayTime_Default);
    }

    static eMusicID Playing() { return Sound_Manager::GetInst()->GetPlayMusicID(); }
};

TEST_F(FieldMusic, EachPlaceHasItsMusicByDayAndByNight) {
    const struct {
        eAreaKind area;
        int id;
        Zone zone;
        bool dungeon, parts;
        eMusicID music;
    } cases[] = {
        {eAreaKind::TownMap, 5, Zone::Day, false, false, eMusicID::Town_Capital},
        {eAreaKind::TownMap, 5, Zone::Night, false, false, eMusicID::Town_Sleepless},
        {eAreaKind::TownMap, 5, Zone::EnumMax, false, false, eMusicID::Map_Prairie_Noon},
        {eAreaKind::TownMap, 9, Zone::Night, false, false, eMusicID::Town_Village},
        {eAreaKind::BattleArea, 1, Zone::Night, false, false, eMusicID::Battle_Normal},
        {eAreaKind::MapArea, 1, Zone::Day, false, false, eMusicID::Map_Woods},
        {eAreaKind::MapArea, 1, Zone::Night, false, false, eMusicID::Map_Prairie_Night},
        {eAreaKind::MapArea, 9, Zone::Day, false, false, eMusicID::Map_Prairie_Noon},
        // A dungeon of its own has one music; one built from an area plays that area's.
        {eAreaKind::MapArea, 7, Zone::Night, true, false, eMusicID::Map_DungeonMystical},
        {eAreaKind::MapArea, 8, Zone::Day, true, false, eMusicID::Map_DungeonDark},
        {eAreaKind::MapArea, 7, Zone::Night, true, true, eMusicID::Map_Prairie_Night},
        {eAreaKind::MapArea, 7, Zone::Day, true, true, eMusicID::Map_Woods},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapMusicManager::GetMusic(c.area, c.id, c.zone, c.dungeon, c.parts), c.music)
            << static_cast<int>(c.area) << " " << c.id << " zone " << static_cast<int>(c.zone) << " dungeon "
            << c.dungeon << " parts " << c.parts;

    // Day runs from six in the morning up to six in the evening.
    for (const auto& [hour, zone] :
         {std::pair{0, Zone::Night}, {5, Zone::Night}, {6, Zone::Day}, {17, Zone::Day}, {18, Zone::Night}}) {
        Clock::SetDayTime(hour * kHour);
        EXPECT_EQ(MapMusicManager::GetTimeZone(), zone) << hour;
    }
}

// The music follows the area and the hour, gives way to a zone's own music only in a map area, and is chosen only
// while the field's music is on in the field.
TEST_F(FieldMusic, TheMusicFollowsTheAreaTheHourAndAZonesOwn) {
    AssumeScene(eSystemMenuKind::Field);
    const Handle<MapMusicManager> music = Spawn("{MapMusicManager: {}}")->Get<MapMusicManager>();
    Clock::SetDayTime(10 * kHour);
    music->Request(eAreaKind::MapArea, 1, false, false);
    Step();
    EXPECT_EQ(Playing(), eMusicID::None) << "the field's music is still off";
    music->SetEnable(true);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Map_Woods);

    Clock::SetDayTime(18 * kHour);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Map_Prairie_Night);

    music->Request(eMusicID::Story_Heartwarming);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Story_Heartwarming);
    EXPECT_TRUE(music->Log().empty()) << "a zone's music keeps no place of the area's";
    music->Request(eMusicID::None);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Map_Prairie_Night);

    // A battle or the menu switches it off: the place of the area's music is kept, and only that one.
    music->SetEnable(false);
    ASSERT_EQ(music->Log().Count(), 1);
    EXPECT_EQ(music->Log()[0].eMusic, eMusicID::Map_Prairie_Night);
    Sound_Manager::GetInst()->PlayMusic(eMusicID::Battle_Normal);
    music->Request(eAreaKind::MapArea, 7, true, false);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Battle_Normal) << "the field's music was off";
    music->SetEnable(true);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Map_DungeonMystical);

    // A town's music is no field music: switching off keeps no place of it, and a zone's music waits for a map area.
    music->Request(eAreaKind::TownMap, 5, false, false);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Town_Sleepless);
    music->Request(eMusicID::Story_Heartwarming);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Town_Sleepless);
    music->SetEnable(false);
    ASSERT_EQ(music->Log().Count(), 1);
    EXPECT_EQ(music->Log()[0].eMusic, eMusicID::Map_Prairie_Night);
    music->SetEnable(true);
    music->Request(eAreaKind::MapArea, 1, false, false);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Story_Heartwarming);

    // Outside the field nothing is chosen.
    music->Request(eMusicID::None);
    AssumeScene(eSystemMenuKind::Academy);
    Step();
    EXPECT_EQ(Playing(), eMusicID::Story_Heartwarming);
}

// The title's music ships with the game, so it plays at once and its place can be read.
TEST_F(FieldMusic, AnAreasMusicGoesOnWhereABattleTookOverAndATownsBeginsAgain) {
    AssumeScene(eSystemMenuKind::Field);
    const Handle<MapMusicManager> music = Spawn("{MapMusicManager: {}}")->Get<MapMusicManager>();
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    music->Request(eAreaKind::MapArea, 2, false, false);
    music->SetEnable(true);
    Step();
    ASSERT_EQ(Playing(), eMusicID::Title);
    StepSeconds(3);
    const float left = sound->GetNowMusicTime();
    ASSERT_GT(left, 2.5f);
    // A town with the same music lets the area's play on, as the area's: switching off keeps its place.
    music->Request(eAreaKind::TownMap, 2, false, false);
    Step();
    StepSeconds(0.5f);
    EXPECT_GE(sound->GetNowMusicTime(), left + 0.4f) << "the same music began again";
    music->SetEnable(false);
    EXPECT_EQ(music->Log().Count(), 1);
    music->ClearLog();
    music->SetEnable(true);
    music->Request(eAreaKind::MapArea, 2, false, false);
    Step();

    music->SetEnable(false);
    sound->PlayMusic(eMusicID::Battle_Normal);
    StepSeconds(1);
    music->SetEnable(true);
    Step();
    ASSERT_EQ(Playing(), eMusicID::Title);
    StepSeconds(1);  // past the fade of what played before
    EXPECT_GE(sound->GetNowMusicTime(), left + 0.5f) << "the area's music began again after the battle";

    // Out of a town it begins again: a town's music is no field music.
    music->Request(eAreaKind::TownMap, 5, false, false);
    Step();
    music->Request(eAreaKind::TownMap, 2, false, false);
    Step();
    ASSERT_EQ(Playing(), eMusicID::Title);
    StepSeconds(1);
    EXPECT_LT(sound->GetNowMusicTime(), 1.5f);
}

}  // namespace
