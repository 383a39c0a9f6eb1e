// The display switches of the set worn for looks.
#include "game/equipment/equipment_visual_setting.h"
#include "game/net/schema/chara.h"
#include "support/game_ui_fixture.h"

namespace {

using EquipmentLooks = GameUiTest;

// A part's flag shows its item for any value above 0, not only for 1.
TEST_F(EquipmentLooks, AnyFlagAboveZeroShowsThePart) {
    const Handle<EquipmentVisualSetting> looks =
        Spawn(
            "{name: Looks, EquipmentVisualSetting: {m_asSiwtch: [Helm, Body, Weapon]}, children: ["
            "{use: UI/Equipment/VisualSwitch, name: Helm, m_ePart: eHELM},"
            "{use: UI/Equipment/VisualSwitch, name: Body, m_ePart: eBODY},"
            "{use: UI/Equipment/VisualSwitch, name: Weapon, m_ePart: eWEAPON}]}")
            ->Get<EquipmentVisualSetting>();
    const auto member = MakeRef<CharaDetail>();
    member->CD_V = {0, 0, 2, 1, 0};
    looks->Init(member);
    for (const auto& [name, shown] : {std::pair{"Helm", true}, {"Body", true}, {"Weapon", false}}) {
        const Handle<EquipmentVisualItem> item = looks->Object()->FindChild(name)->Get<EquipmentVisualItem>();
        EXPECT_EQ(item->IsVisual(), shown) << name;
        EXPECT_EQ(item->Object()->FindChild("On")->IsActive(), shown) << name;
    }
}

}  // namespace
