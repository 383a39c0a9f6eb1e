// What a scenario in the town hides of the town's screen while it plays, and gives back after.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_info.h"
#include "support/game_ui_fixture.h"

namespace {

class ADVTownHud : public GameUiTest {
protected:
    ADVTownHud() {
        Game_TownMap_Manager::SetTownId(1);
        m_town = SceneObject::Create("Town")->Add<Game_TownMap_Manager>();
        m_town->m_uiManager = SceneObject::Create("TownHud")->Add<Game_UI_Town_Manager>();
    }
    ~ADVTownHud() override { Game_TownMap_Manager::SetTownId(Game_TownMap_Manager::m_townMapId_None); }

    Handle<Game_TownMap_Manager> m_town;
};

// The town's buttons go while the scene plays and come back once it is over; a town screen that was already hidden
// stays hidden.
TEST_F(ADVTownHud, TheTownsScreenGoesForTheSceneAndOnlyWhatWentComesBack) {
    const Handle<SceneObject> hud = m_town->m_uiManager->Object();
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        hud->SetActive(shown);
        ADVManager::Instance()->Load(ADV::ScriptInfo::FromScript("Town", "eWAIT\t1\n"));
        ASSERT_TRUE(StepUntil([] { return ADVManager::Instance()->Step() == ADVManager::EStep::ePLAY; }, 90));
        EXPECT_FALSE(hud->IsActive()) << "the town's screen shows over the scene";
        ASSERT_TRUE(StepUntil([] { return ADVManager::Instance()->IsEnd(); }, 120));
        EXPECT_EQ(hud->IsActive(), shown);
    }
}

}  // namespace
