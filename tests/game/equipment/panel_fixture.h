// PanelTest: the game's interface with the sample tables, for the panels that show stats and skills.
#pragma once

#include <gmock/gmock.h>

#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/net/schema/party.h"
#include "support/game_ui_fixture.h"

class PanelTest : public GameUiTest {
protected:
    using Strings = std::vector<std::string>;

    static constexpr int kSword = 20010001;  // has a second skill from quality 80
    static constexpr int kStaff = 20050001;
    static constexpr int kUniform = 30020001;
    static constexpr int kAttackTrait = 4001;  // attack +5

    PanelTest() {
        MasterData::LoadFromFolder();
        State().iLEVEL_CAP = 20;
        State().SetInventory(MakeRef<InventoryList>());
    }

    template <class T>
    Handle<T> Make(std::string_view path) {
        return Resources::Instantiate<T>(path, m_screen);
    }

    // Puts an item among those that the player wears, and gives its id.
    static int64_t Own(int df, int quality = 1, int trait = 0) {
        InventoryList::Items& worn = State().Inventory()->EQU;
        worn.Add(MakeRef(InventoryInfo{.ID = 100 + worn.Count(), .DF = df, .QTY = quality, .TRT = trait}));
        return worn.back()->ID;
    }

    static Ref<CharaDetail> Avatar(int level) {
        return MakeRef(CharaDetail{.DF = 1, .STT = MakeRef(CharaStatus{.LV = level})});
    }

    // The texts that are shown at or below it, joined by blanks.
    static std::string TextOf(Handle<SceneObject> object) {
        Strings texts;
        for (const Handle<Label>& label : object->GetAllInChildren<Label>())
            if (!label->text.empty()) texts.push_back(label->text);
        return fmt::format("{}", fmt::join(texts, " "));
    }

    // The same for each shown row.
    template <class Row>
    static Strings RowsOf(Handle<Component> panel) {
        return panel->GetAllInChildren<Row>().Map([](Handle<Row> row) { return TextOf(row->Object()); });
    }

    // What follows `prefix` in the names of the shown sprites that start with it, joined by blanks.
    static std::string IconsOf(Handle<Component> panel, std::string_view prefix) {
        Strings names;
        for (const Handle<Sprite>& icon : panel->GetAllInChildren<Sprite>())
            if (icon->sprite.starts_with(prefix)) names.push_back(icon->sprite.substr(prefix.size()));
        return fmt::format("{}", fmt::join(names, " "));
    }

    Handle<SceneObject> m_screen = Resources::Instantiate("kit/Screen");
};
