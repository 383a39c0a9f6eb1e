// One place has one name on the gate map: the academy's front gate reads the same on its pin, in the travel question
// and in the gate list.
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/hud/game_ui_gate_map_gate_list.h"
#include "support/game_ui_fixture.h"

namespace {

class AcademyFrontGateName : public GameUiTest {
protected:
    AcademyFrontGateName() { MasterData::LoadFromFolder(); }
};

TEST_F(AcademyFrontGateName, TheAcademysFrontGateHasOneName) {
    const Ref<GateInfo> front = Game_MA_GateManager::GetAcademyFrontGateData();
    ASSERT_TRUE(front);
    const Handle<Game_UI_GateMap_GateList> list = Spawn("use: UI/GateMap/GateList")->Get<Game_UI_GateMap_GateList>();
    list->Open(nullptr);
    Step(2);
    const Handle<SceneObject> area = list->Object()->FindChild("Root/Areas/View/Rows/area001");
    ASSERT_TRUE(area);
    const auto bars = area->GetAllInChildren<Game_UI_GateMap_GateListGateBar>();
    ASSERT_FALSE(bars.empty());
    const std::string listed(bars[0]->m_scrGateName->text);
    EXPECT_EQ(std::string(front->strName), listed) << "the pin on the map";
    EXPECT_EQ(std::string(front->strDialogName), listed) << "the question before the travel";
}

}  // namespace
