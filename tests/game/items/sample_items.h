// Items of the sample tables, and a fixture for what shows them.
#pragma once

#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_item.h"
#include "game/net/schema/inventory.h"
#include "support/content_ui_fixture.h"

namespace Sample {

inline constexpr int kStone = 10010001;
inline constexpr int kWater = 10050001;
inline constexpr int kHerb = 10710001;
inline constexpr int kApple = 10220001;
inline constexpr int kSalve = 10490001;  // of a herb and an apple, for 10 ether
inline constexpr int kPill = 10930001;   // of a herb and a mushroom
inline constexpr int kPie = 10360001;
inline constexpr int kSword = 20010001;
inline constexpr int kLance = 20030001;  // for level 10 up
inline constexpr int kEmerald = 60010001;
inline constexpr int kUnknown = 123;
inline constexpr int kTrait = 4001;

inline Ref<InventoryInfo> Owned(InventoryInfo item) {
    if (const Ref<MasterItem> master = MasterData::Item->Load(item.DF)) item.CATEG = static_cast<int>(master->CATEG);
    return MakeRef(item);
}

}  // namespace Sample

class ItemUiTest : public ContentUiTest {
protected:
    static std::string TextOf(std::string_view name) { return Named<Label>(name)->text; }

    Handle<SceneObject> m_screen = Resources::Instantiate("kit/Screen");
};
