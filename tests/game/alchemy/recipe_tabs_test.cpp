// The equipment recipes' tabs without a server: the protective gear tab lists armour, then shields, helms and
// accessories, which shows wherever the sort leaves two recipes level.
#include "engine/scene/resources.h"
#include "game/alchemy/recipe_list_window.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/party/alchemy.h"
#include "game/net/schema/inventory.h"
#include "support/content_ui_fixture.h"

namespace {

constexpr int kShield = 20120001;
constexpr int kHelm = 30010001;
constexpr int kArmour = 30020001;
constexpr int kAccessory = 40010001;

class RecipeTabs : public ContentUiTest {};

TEST_F(RecipeTabs, TheProtectiveGearTabListsArmourShieldsHelmsAndAccessoriesInThatOrderWhereTheSortLeavesThemLevel) {
    GameStateManager::Instance()->SetInventory(MakeRef(InventoryList{}));
    // Level in priority and reading, so that the name order leaves them as the tab gathers them.
    for (const int df : {kShield, kHelm, kArmour, kAccessory}) {
        const Ref<MasterItem> row = MasterData::Item->Find(df);
        ASSERT_TRUE(row) << df;
        row->PRIO = 1;
        row->KANA = "おなじ";
    }
    auto recipes = MakeRef<RecipeList>();
    recipes->RCP = List<Ref<RecipeInfo>>::Empty();
    for (const int df : {kAccessory, kHelm, kShield, kArmour}) recipes->RCP.Add(MakeRef(RecipeInfo{.DF = df}));
    const Handle<RecipeListWindow> window =
        Resources::Instantiate("UI/UI_Alter/UI_Alter_Root")->GetInChildren<RecipeListWindow>(Inactive::Include);
    ASSERT_TRUE(window);
    window->SetData(recipes, nullptr, nullptr);
    window->Init(EAlterKind::eEQUIP);
    const auto dfs = [](const List<Ref<RecipeInfo>>& list) { return list.Map([](const auto& r) { return r->DF; }); };
    EXPECT_EQ(dfs(window->GetRecipeList(ECategory::eARMOR)), (List<int>{kArmour, kShield, kHelm, kAccessory}));
    EXPECT_EQ(dfs(window->GetRecipeList(ECategory::eNONE)), (List<int>{kAccessory, kHelm, kShield, kArmour}));
}

}  // namespace
