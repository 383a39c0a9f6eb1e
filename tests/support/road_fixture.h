// RoadTest: the whole game from its start, against a real sandbox behind a proxy that can spoil replies.
//
//     GoHome();                                       // a new player
//     Refuse("home/present/Receive", "受け取れません");
//     Do("tap プレゼント");
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/base/message_pack.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_input_manager.h"
#include "game/net/schema/response.h"
#include "play/player.h"
#include "support/fault_proxy.h"

class MultiPlay_EnemyData;

class RoadTest : public testing::Test {
protected:
    // Lives before this process's own: play them before anything else.
    void PlayEarlier(std::string_view script) { m_ground.Play(script); }

    // Starts the game on first use.
    Player& Game() {
        if (!m_player) {
            m_proxy.emplace(m_ground.Sandbox().Address(), m_folder.Path() / "sandbox");
            m_player.emplace(m_ground);
            Settings::Set("api_url", m_proxy->ApiUrl());
            Settings::Set("web_url", m_proxy->WebUrl());
        }
        return *m_player;
    }
    FaultProxy& Proxy() {
        Game();
        return *m_proxy;
    }
    void Do(std::string_view script) { Game().Do(script); }
    void GoHome() { Do("include steps/first_login.steps"); }
    // A new player alone on the lakeside, once the field hands over control.
    void EnterLakeside() {
        Do("preference MapMulti 0");
        GoHome();
        Do("tap フィールドへ\nscene Field");
        WaitForControl();
    }
    // Until the field hands the player control.
    void WaitForControl() {
        Game().WaitUntil(
            [] {
                const Handle<Game_Manager> field = Game_Manager::GetInst();
                return field && field->IsMoveOK();
            },
            "control in the field");
    }
    // The first of the room's enemies once the field has put it on the ground.
    Ref<MultiPlay_EnemyData> SharedEnemy(std::string_view what = "the shared jelly");
    // Holds that enemy on the avatar, which opens its battle, until `done`.
    void MeetUntil(const Ref<MultiPlay_EnemyData>& enemy, const std::function<bool()>& done, std::string_view what,
                   float seconds);
    // Met so, until the battle's turn bar shows.
    void MeetUntilTheTurnBar(const Ref<MultiPlay_EnemyData>& enemy, std::string_view what = "the battle's turn bar");
    // The field scene has no input manager yet, and the avatar runs its actions only beside one.
    static void GiveTheFieldInput() {
        if (!Game_InputManager::GetInst())
            SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();
    }

    // The next requests whose path ends so get this code and a dialog, and never reach the sandbox.
    void Refuse(std::string path, const char* message, int error = 1, int times = 1) {
        Proxy().Spoil(std::move(path), FaultProxy::Refusal(message, error), times);
    }
    int Requests(std::string_view pathEnd) { return static_cast<int>(Proxy().Exchanges(pathEnd).size()); }

    TemporaryFolder m_folder;
    Playground m_ground{{.folder = m_folder.Path()}};

private:
    std::optional<FaultProxy> m_proxy;
    std::optional<Player> m_player;
};
