// The HUD's list of the quests under way, when the game leaves the field while its answer stands: the dialog that says
// no quest is under way goes with the field, and the title that a lost server leads back to shows nothing of it.
#include <gmock/gmock.h>

#include "engine/base/message_pack.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/messages/social/quest_replies.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

class QuestListAtTitle : public RoadTest {};

TEST_F(QuestListAtTitle, TheDialogOfNoQuestUnderWayGoesWithTheField) {
    EnterLakeside();
    QuestSummaryResponse none;
    none.ERR = 0;
    Proxy().Spoil("quest2/Summary", FaultProxy::Answer(MessagePack::Encode(none)));
    Do("tap QuestButton\nwait 受注しているクエストがありません");

    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    Do("scene Title\nwait タップしてスタート\nseconds 1");
    EXPECT_FALSE(UiDriver::IsShown("受注しているクエストがありません"));
    Do("tap タップしてスタート\nscene Academy");
}

}  // namespace
