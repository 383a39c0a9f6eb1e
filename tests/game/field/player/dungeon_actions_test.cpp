// The avatar's actions in and at dungeons, against the server's replies: a way point asked about, stamped and opened
// with its notice or offering the way back to the entrance, and the floor that the entrance enters.
#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_world.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/player/actions/sub_dungeon.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/messages/explore/dungeon.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/replies.h"
#include "game/quests/guide_manager.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

using Action = Game_Chara_MA_Player::eActionKind;
using Step_ = Game_Chara_MA_Player::eMainStep;
constexpr const char* kBackToEntrance = "ダンジョン入り口に戻りますか？";

class DungeonActions : public GameUiTest, protected ProxiedSandbox {
protected:
    DungeonActions() {
        Spawn("{name: Input, Game_InputManager: {}}");
        m_player = Spawn("{name: Avatar, Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
        // The player stands on floor 3 of dungeon 7.
        const auto own = MakeRef<MultiPlay_CharaData>(1, 0);
        own->SetDungeonID(7);
        own->SetFloorID(3);
        SyncData_MultiPlay::m_playerID = 1;
        SyncData_MultiPlay::m_charaList[1] = own;
        KEL::DungeonManager::SetUnlockWayPoint(List<Ref<DungeonWayPoint>>::Empty());
        m_point = Spawn("{name: Point, at: [0, 0, 1], Game_Gimmick_DungeonWayPoint: {}}")
                      ->Get<Game_Gimmick_DungeonWayPoint>();
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            m_player->MoverUpdate_Viewer();
        }
    }
    // Frames until the notice shows a text, or the avatar is back to moving; gives the notice's text.
    std::string RunForNotice(int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (const Handle<GuideInfo> info = SceneObject::FindFirst<GuideInfo>())
                if (const Handle<SceneObject> text = info->Object()->FindChild("Plate/Text"))
                    if (!std::string(text->Get<Label>()->text).empty()) return std::string(text->Get<Label>()->text);
        }
        return {};
    }
    void Answer(const char* path, const std::string& body) { m_proxy.Spoil(path, FaultProxy::Answer(body)); }
    static std::string FloorInfo(int err, int open) {
        return MessagePack::Encode(DungeonFloorInfoResponse{{.ERR = err}, MakeRef(DungeonFloorInfoData{.OPN = open})});
    }
    std::string Sent(const char* path) const {
        const std::vector<FaultProxy::Exchange> sent = m_proxy.Exchanges(path);
        return sent.empty() ? "" : Json::Write(MessagePack::Decode<Value>(sent.back().Request()));
    }

    Handle<Game_Chara_MA_Player> m_player;
    Handle<Game_Gimmick_DungeonWayPoint> m_point;
};

// A closed way point asks about its floor, stamps it, opens it, and tells "中間ポイント3Fを開放しました".
TEST_F(DungeonActions, AClosedWayPointIsStampedOpenedAndTold) {
    Frame();
    Answer("explore/dungeon/floor/Info", FloorInfo(0, 0));
    Answer("explore/dungeon/floor/Stamp", MessagePack::Encode(ResponseDataCommon{.ERR = 0}));
    ASSERT_TRUE(m_player->SetActionButtonFlag(m_point));
    Frame();
    EXPECT_EQ(m_player->GetNowAction(), Action::DungeonWayPoint);
    EXPECT_EQ(RunForNotice(), "中間ポイント3Fを開放しました");
    EXPECT_EQ(Sent("explore/dungeon/floor/Info"), "[7,3]");
    EXPECT_EQ(Sent("explore/dungeon/floor/Stamp"), "[7,3]");
    EXPECT_TRUE(m_point->m_bUnlock);
    EXPECT_FALSE(UiDriver::IsShown(kBackToEntrance)) << "the first visit only opens it";
}

// The avatar turns to the way point it uses, wherever it stands.
TEST_F(DungeonActions, TheAvatarTurnsToTheWayPointItUses) {
    KEL::DungeonManager::SetUnlockWayPoint(MakeRef(DungeonWayPoint{.FLR = 3}));
    for (const auto& [at, yaw] : {std::pair{Vec3(1, 0, 0), 90.0f}, std::pair{Vec3(0, 0, -1), 180.0f}}) {
        m_point->Object()->SetPosition(at);
        Frame();
        ASSERT_TRUE(m_player->SetActionButtonFlag(m_point)) << yaw;
        for (int i = 0; i < 120 && !UiDriver::IsShown(kBackToEntrance); ++i) Frame();
        EXPECT_NEAR(std::abs(m_player->GetRotateY()), yaw, 0.5f);
        UiDriver::Tap("いいえ");
        for (int i = 0; i < 120 && m_player->GetMainStep() != Step_::Move; ++i) Frame();
        Frame(40);
    }
}

// A floor the server already has open joins the opened list and goes straight to the question, unstamped; a point
// already opened asks nothing of the server; a refused question or stamp ends without opening or asking.
TEST_F(DungeonActions, AWayPointAsksTheWayBackOnlyWhenOpenAndNothingOnARefusal) {
    struct Case {
        const char* name;
        bool known;
        std::string info, stamp;
        bool asks, stamped, opened, unknownError = false;
    } cases[] = {
        {"open on the server", false, FloorInfo(0, 1), "", true, false, true},
        {"open already", true, "", "", true, false, true},
        {"question refused", false, FloorInfo(3, 0), "", false, false, false},
        {"stamp refused", false, FloorInfo(0, 0), MessagePack::Encode(ResponseDataCommon{.ERR = 3}), false, true,
         false},
        // An empty reply says nothing, not even that the stamp was taken.
        {"stamp answered empty", false, FloorInfo(0, 0), std::string("\x90", 1), false, true, false, true},
    };
    for (const Case& c : cases) {
        KEL::DungeonManager::SetUnlockWayPoint(List<Ref<DungeonWayPoint>>::Empty());
        if (c.known) KEL::DungeonManager::SetUnlockWayPoint(MakeRef(DungeonWayPoint{.FLR = 3}));
        m_point->m_bUnlock = false;
        if (!c.info.empty()) Answer("explore/dungeon/floor/Info", c.info);
        if (!c.stamp.empty()) Answer("explore/dungeon/floor/Stamp", c.stamp);
        const size_t asked = m_proxy.Exchanges("explore/dungeon/floor/Info").size();
        const size_t stamped = m_proxy.Exchanges("explore/dungeon/floor/Stamp").size();
        ASSERT_TRUE(m_player->SetActionButtonFlag(m_point)) << c.name;
        bool asks = false;
        for (int i = 0; i < 300 && !asks; ++i) {
            Frame();
            asks = UiDriver::IsShown(kBackToEntrance);
            if (m_player->GetMainStep() == Step_::Move && i > 5) break;
        }
        EXPECT_EQ(asks, c.asks) << c.name;
        EXPECT_EQ(m_proxy.Exchanges("explore/dungeon/floor/Info").size() - asked, c.known ? 0u : 1u) << c.name;
        EXPECT_EQ(m_proxy.Exchanges("explore/dungeon/floor/Stamp").size() - stamped, c.stamped ? 1u : 0u) << c.name;
        EXPECT_EQ(m_point->IsUnlock(), c.opened) << c.name;
        EXPECT_FALSE(m_point->m_bUnlock) << c.name << ": nothing was opened here";
        if (c.unknownError) {
            // The error leads back to the title; the avatar is left as it is.
            EXPECT_TRUE(UiDriver::IsShown("原因不明のエラーが発生しました")) << c.name;
            break;
        }
        if (asks) UiDriver::Tap("いいえ");
        for (int i = 0; i < 120 && m_player->GetMainStep() != Step_::Move; ++i) Frame();
        ASSERT_EQ(m_player->GetMainStep(), Step_::Move) << c.name;
        Frame(40);
    }
}

// At the entrance a way-point floor that the dungeon's information names is offered and entered; Yes enters floor 1.
class DungeonWayPointFloors : public DungeonActions {
protected:
    DungeonWayPointFloors() {
        MasterData::LoadFromFolder();
        MasterData::DungeonInfo->Find(20001)->iMaxFloor = 5;
        SyncData_MultiPlay::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
        Spawn("{name: Room, PhotonView_MultiPlay: {}}");
        Spawn("{name: Dungeons, KEL::DungeonManager: {}}");
        m_entrance = Spawn("{name: Entrance, at: [0, 0, 1], Game_Gimmick_DungeonEnter: {DungeonID: 20001}}")
                         ->Get<Game_Gimmick_DungeonEnter>();
    }
    // Steps onto the entrance with the dungeon's information naming way points, and waits for the question.
    void Open(int err, int wayPoint) {
        auto info = MakeRef<DungeonInfoData>();
        info->DTY = List<Ref<DungeonDifficulty>>::Empty();
        info->WPT = List<Ref<DungeonWayPoint>>::Empty();
        info->WPT.Add(MakeRef(DungeonWayPoint{.FLR = wayPoint, .DTY = 1}));
        Answer("explore/dungeon/Info", MessagePack::Encode(DungeonInfoResponse{{.ERR = err}, info}));
        Frame();
        ASSERT_TRUE(m_player->SetActionButtonFlag(m_entrance));
        for (int i = 0; i < 120 && !UiDriver::IsShown(kQuestion); ++i) Frame();
    }
    static constexpr const char* kQuestion = "学院の古井戸に入りますか？";
    Handle<Game_Gimmick_DungeonEnter> m_entrance;
};

TEST_F(DungeonWayPointFloors, AWayPointFloorIsEnteredThere) {
    Open(0, 3);
    UiDriver::Tap("3F");
    UiDriver::Wait("3Fの中間ポイントに移動しますか？");
    UiDriver::Tap("はい");
    Frame(120);
    EXPECT_EQ(Sent("explore/dungeon/floor/Enter"), "[20001,3]");
}

TEST_F(DungeonWayPointFloors, YesEntersTheFirstFloorWhateverWayPointIsOpen) {
    Open(0, 3);
    UiDriver::Tap("はい");
    Frame(120);
    EXPECT_EQ(Sent("explore/dungeon/floor/Enter"), "[20001,1]");
}

// Declined, or refused by the server before anything was asked: nobody enters, and the avatar walks on.
TEST_F(DungeonWayPointFloors, ADeclineOrARefusalEntersNothing) {
    for (const int err : {0, 3}) {
        Open(err, 3);
        if (err == 0) UiDriver::Tap("いいえ");
        EXPECT_FALSE(err != 0 && UiDriver::IsShown(kQuestion)) << err;
        for (int i = 0; i < 300 && m_player->GetMainStep() != Step_::Move; ++i) Frame();
        EXPECT_EQ(m_player->GetMainStep(), Step_::Move) << err;
        Frame(60);
        EXPECT_TRUE(m_proxy.Exchanges("explore/dungeon/floor/Enter").empty()) << err;
    }
}

// A doorway on floor 2 of 5 asks before it leads on: nothing is entered while the question is open, Yes enters floor
// 3 and No nothing.
TEST_F(DungeonWayPointFloors, ADoorwayAsksBeforeItLeadsToTheNextFloor) {
    const Ref<MultiPlay_CharaData> own = SyncData_MultiPlay::m_charaList[1];
    own->SetDungeonID(20001);
    own->SetFloorID(2);
    const auto well = MakeRef<MultiPlay_DungeonData>(20001);
    well->Info = MasterData::DungeonInfo->Find(20001);
    SyncData_MultiPlay::m_dungeonList[20001] = well;
    // The sandbox knows no floor of a player that has not signed in: leaving this one is answered here.
    Answer("explore/dungeon/floor/Leave", MessagePack::Encode(ResponseDataCommon{.ERR = 0}));
    for (const bool yes : {false, true}) {
        const Handle<SceneObject> object = Spawn(
            "{name: Doorway, at: [0, 0, 1],"
            " Game_Gimmick_Base: {m_eKind: eD_FLOORMOVE, m_bImmediate: true, m_bOnce: true}}");
        const Handle<Game_Gimmick_Base> doorway = object->Get<Game_Gimmick_Base>();
        m_player->AddExecutableGimmickReq(doorway);
        for (int i = 0; i < 120 && !UiDriver::IsShown("*先に進みますか？"); ++i) Frame();
        ASSERT_EQ(m_player->GetNowAction(), Action::DungeonMove) << yes;
        ASSERT_TRUE(UiDriver::IsShown("*先に進みますか？")) << yes;
        Frame(30);
        EXPECT_TRUE(m_proxy.Exchanges("explore/dungeon/floor/Enter").empty()) << yes << ": the question is still open";
        UiDriver::Tap(yes ? "はい" : "いいえ");
        Frame(120);
        EXPECT_EQ(Sent("explore/dungeon/floor/Enter"), yes ? "[20001,3]" : "") << yes;
        DestroyImmediate(object);
    }
}

}  // namespace
