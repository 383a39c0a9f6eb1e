// StorageTest: a new player at home, against a real sandbox.
#pragma once

#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/net/api/network_manager.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

class StorageTest : public RoadTest {
protected:
    using Items = InventoryList::Items;

    // The player has to be at home before the inventory is fetched, and each test then starts from
    // what the server holds.
    StorageTest() {
        GoHome();
        FetchInventory();
    }

    // Reads the game's state on each call, so it gives the inventory now in force, also after a
    // fetch.
    static Ref<InventoryList> Inventory() { return GameStateManager::Instance()->Inventory(); }
    static Handle<SceneObject> Windows() { return Game_UI_Common::Instance()->m_trCancelEnableRoot; }

    template <class T>
    static Handle<T> Make(std::string_view path) {
        return Resources::Instantiate<T>(path, Windows());
    }

    // With its markup.
    static std::string TextOf(Handle<Component> screen, std::string_view parent, std::string_view label) {
        const auto isShown = [&](const Handle<Label>& found) {
            // The parent's name is needed too, because a screen may hold several labels of the
            // same name. A match must exist, as the result is used at once.
            return found->Name() == label && found->Object()->Parent()->Name() == parent;
        };
        return screen->GetAllInChildren<Label>().Find(isShown)->text;
    }

    // What the server holds. It becomes the player's inventory.
    Ref<InventoryList> FetchInventory() {
        Ref<InventoryList> fetched;
        // The callback writes to a local variable, so the wait below must see the answer before
        // this method returns.
        NetworkManager::InventorySummary(Unowned([&](Ref<ResponseDataCommon> res) { fetched = res->INV; }));
        Game().WaitUntil([&] { return static_cast<bool>(fetched); }, "the inventory");
        return fetched;
    }

    // An item that the server knows nothing of.
    static Ref<InventoryInfo> Invent(int64_t id, int df, ECategory category, int quality = 50) {
        // The category is stored as given and not looked up from the kind, so a test may combine
        // the two freely.
        return MakeRef(InventoryInfo{.ID = id, .DF = df, .CATEG = static_cast<int>(category), .QTY = quality});
    }

    static List<int64_t> IDs(const Items& items) {
        return items.Map([](const Ref<InventoryInfo>& item) { return item->ID; });
    }

    static constexpr int kPebble = 10010001;
    static constexpr int kCrystal = 10020001;
    static constexpr int kSalve = 10490001;
    static constexpr int kBall = 10350001;
    static constexpr int kSword = 20010001;
};
