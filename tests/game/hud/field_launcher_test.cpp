// The field menu's check after the quest board closes: which changes of the quests make the area populate again.
#include <gtest/gtest.h>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/net/schema/quest.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

class FieldLauncherQuestCheck : public GameTest {};

List<Ref<QuestDetail>> Quests(const std::string& rows) {
    const Ref<QuestSummary> summary = Record<QuestSummary>("{LIST: [" + rows + "]}");
    return summary->LIST.IsNull() ? List<Ref<QuestDetail>>::Empty() : summary->LIST;
}

TEST_F(FieldLauncherQuestCheck, RepopulatesOnlyForQuestsThatChangeThisArea) {
    // 1 hunts, 2 is a delivery, 3 a place in area 7, 4 a place in area 8; the player stands in area 7.
    SetTable(MasterData::Quest,
             "[{DF: 1, TYPE: Subjugation}, {DF: 2, TYPE: Delivery}, {DF: 3, TYPE: Place, ARA: [{AREA: 7}]}, "
             "{DF: 4, TYPE: Place, ARA: [{AREA: 8}]}]");
    const struct {
        const char* before;
        const char* after;
        bool update;
    } cases[] = {
        {"{DF: 1, STT: 3, STP: 1}", "{DF: 1, STT: 3, STP: 1}", false},
        {"{DF: 1, STT: 3, STP: 1}", "{DF: 1, STT: 3, STP: 2}", true},
        {"{DF: 1, STT: 2}", "{DF: 1, STT: 3}", true},
        {"", "{DF: 1, STT: 3}", true},
        {"", "{DF: 4, STT: 3}", true},  // not in the snapshot at all
        {"{DF: 4, STT: 2}", "{DF: 4, STT: 3}", false},
        {"{DF: 3, STT: 2}", "{DF: 3, STT: 3}", true},
        {"{DF: 2, STT: 2}", "{DF: 2, STT: 4}", false},
        {"{DF: 2, STT: 3}", "{DF: 2, STT: 4}", true},
        {"{DF: 1, STT: 3}", "{DF: 1, STT: 2}", true},  // given up: under way before, now below
        {"{DF: 1, STT: 3}", "", true},
        {"{DF: 1, STT: 2}", "", false},
        {"{DF: 4, STT: 3}", "{DF: 4, STT: 5}", false},  // another area's place quest dropped
    };
    for (const auto& each : cases)
        EXPECT_EQ(Game_UI_FieldLauncher::IsQuestUpdate(Quests(each.before), Quests(each.after), 7), each.update)
            << each.before << " -> " << each.after;
}

}  // namespace
