// InRoom<Fixture>: a game fixture whose client enters a room of a room server through the game's own connection
// manager, as the field's entry does, and speaks to it through the room object; peers are WireClients of the same
// server.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/device/preferences.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "game/core/util/game_define.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "support/login_ticket.h"

template <class Fixture>
class InRoom : public Fixture {
protected:
    InRoom() {
        Fixture::State().iUserID = 700;
        Fixture::State().SetUserName("Ann");
        Preferences::SetString(GameDefine::sKEY_USERID, "700");
        // As the platform's login gives it.
        RoomClient::SetAuthValues(700, TestTicket("700"));
        Game_MA_GateManager::s_iLatestAreaId = 12;
    }
    ~InRoom() override {
        RoomClient::Disconnect();
        RoomClient::SetOffline(false);
    }

    PhotonManager& Manager() { return *PhotonManager::Instance(); }

    // Rooms run on real time: frames go on until it holds, for as long as a loaded machine may take.
    bool StepUntilReal(const std::function<bool()>& holds, int seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Fixture::Step();
            if (holds()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The field's entry as far as the room goes: connect, enter, the master makes the room object, the store starts.
    void EnterRoom(bool offline, bool multi) {
        Game_MA_GateManager::s_bMultiMode = multi;
        bool entered = false;
        Manager().Connect(
            offline, Unowned([&](bool ok, std::string) {
                ASSERT_TRUE(ok);
                PhotonManager::Instance()->JoinLobby(Unowned([&](bool, std::string) {
                    PhotonManager::Instance()->JoinOrCreateRoom(
                        false, Unowned([&](bool ok, std::string message) {
                            ASSERT_TRUE(ok) << message;
                            if (PhotonManager::IsMasterClient())
                                PhotonManager::Instance()->InstantiateRoomObject(PhotonView_MultiPlay::sc_strTemplate);
                            SyncData_MultiPlay::Init();
                            entered = true;
                        }));
                }));
            }));
        ASSERT_TRUE(StepUntilReal([&] { return entered && PhotonView_MultiPlay::IsEnabled(); }));
    }

    int ViewId() { return PhotonView_MultiPlay::SharedInstance()->Object()->template Get<RoomView>()->ViewId(); }

    // A peer's call to the room object.
    template <class T>
    RoomWire::Message Call(std::string name, const T& record, RoomTarget target = RoomTarget::AllViaServer) {
        return {.op = RoomWire::kCall,
                .target = static_cast<int>(target),
                .view = ViewId(),
                .name = std::move(name),
                .data = VORN::VornUtil::GetMsgPack(record)};
    }
};
