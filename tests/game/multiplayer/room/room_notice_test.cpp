// A notice that a peer sends to the room runs on this player's ticker as an ordinary notice: the end of a battle,
// which clears the battle's own notices, leaves it.
#include <gtest/gtest.h>

#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "game/ui/information_manager.h"
#include "support/game_fixture.h"

namespace {

class RoomNotice : public GameTest {
protected:
    RoomNotice() {
        SyncData_MultiPlay::Clear();
        m_room = Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    }
    ~RoomNotice() override { SyncData_MultiPlay::Clear(); }

    Handle<PhotonView_MultiPlay> m_room;
};

TEST_F(RoomNotice, APeersNoticeOutlastsTheEndOfABattle) {
    const Handle<InformationManager> ticker = InformationManager::Instance();
    ASSERT_TRUE(ticker);
    ticker->Clear(true);
    m_room->Receive_InformationMessage(VORN::VornUtil::GetMsgPack(RpcInformationMessage{.msg = "%E3%81%B2%E3%81%A8"}),
                                       2);
    ASSERT_TRUE(ticker->IsMove());
    ticker->Clear(InformationManager::kBattleGroup);
    EXPECT_TRUE(ticker->IsMove()) << "cleared with the battle's notices";
}

}  // namespace
