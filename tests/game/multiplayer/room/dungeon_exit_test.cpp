// Leaving a dungeon: the way out starts for a player who stands in one, and it holds the room's updates of the
// characters while the field is loaded.
#include <gtest/gtest.h>

#include <tuple>

#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/game_fixture.h"

namespace {

namespace Store = SyncData_MultiPlay;

class DungeonExit : public GameTest {
protected:
    DungeonExit() {
        Store::Clear();
        Store::m_playerID = 1;
        m_room = Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    }
    ~DungeonExit() override {
        Store::Clear();
        PhotonView_MultiPlay::SetIsCharaUpdate(true);
    }

    Handle<PhotonView_MultiPlay> m_room;
};

TEST_F(DungeonExit, APlayerInADungeonSetsOutAndOneOutsideStaysWhereItIs) {
    constexpr int kDungeon = 20001;
    const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
    Store::m_charaList[1] = own;
    Store::m_dungeonList[kDungeon] = MakeRef<MultiPlay_DungeonData>(kDungeon);
    for (const int dungeon : {0, kDungeon}) {
        SCOPED_TRACE(dungeon);
        own->SetDungeonID(dungeon);
        PhotonView_MultiPlay::SetIsCharaUpdate(true);
        PhotonView_MultiPlay::ExitDungeon(3, 1, 2, false, false);
        EXPECT_EQ(PhotonView_MultiPlay::IsCharaUpdate(), dungeon == 0) << "the way out started";
    }
}

// The room's updates of the characters, the enemies and the gimmicks are each held as long as anyone holds them: two
// holds need two releases, and a release with no hold is not kept for a later hold.
TEST_F(DungeonExit, EachKindOfUpdateIsHeldUntilEveryHoldIsReleased) {
    using Set = void (*)(bool);
    using Get = bool (*)();
    const std::tuple<const char*, Set, Get> kinds[] = {
        {"characters", PhotonView_MultiPlay::SetIsCharaUpdate, PhotonView_MultiPlay::IsCharaUpdate},
        {"enemies", PhotonView_MultiPlay::SetIsEnemyUpdate, PhotonView_MultiPlay::IsEnemyUpdate},
        {"gimmicks", PhotonView_MultiPlay::SetIsGimmickUpdate, PhotonView_MultiPlay::IsGimmickUpdate},
    };
    for (const auto& [name, set, updates] : kinds) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(updates());
        set(true);
        EXPECT_TRUE(updates()) << "a release with no hold";
        set(false);
        EXPECT_FALSE(updates()) << "held";
        set(false);
        set(true);
        EXPECT_FALSE(updates()) << "one hold of two released";
        set(true);
        EXPECT_TRUE(updates()) << "both released";
    }
}

}  // namespace
