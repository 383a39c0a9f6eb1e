// Every exchange of the way into the field, and of a battle there, goes wrong once: dropped, it is sent again and the
// player arrives or wins as if nothing had happened; refused, the server's message is shown and the player gets on,
// into the field or home, never stuck. Each table fails when its way gains an exchange that it does not name.
#include <gmock/gmock.h>

#include <set>

#include "engine/base/regex.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

constexpr const char* kRefusal = "ただいま混み合っています。";
constexpr float kMostSeconds = 90;

// The way from home into the lakeside, alone.
constexpr const char* kWayIn[] = {
    "home/gate/Info", "com/friend/Info", "explore/field/quest2/Summary", "explore/room/Create", "explore/field/Enter2",
};

bool InTheField() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field && Scenes::ActiveName() == "Field" && field->IsMoveOK() && PhotonView_MultiPlay::SharedInstance() &&
           !NetworkManager::IsExec();
}

bool AtHome() {
    return Scenes::ActiveName() == "Academy" && !NetworkManager::IsExec() && UiDriver::CanTap("フィールドへ");
}

class FieldBadConnection : public RoadTest {
protected:
    void SetUp() override {
        Do("preference MapMulti 0");
        GoHome();
        m_before = Proxy().Exchanges().size();
    }

    // Taps the way in; answers every question with its first way on, and ends in the field or at home.
    bool GoIn(std::vector<std::string>* messages = nullptr) {
        Do("tap フィールドへ");
        for (float waited = 0; waited < kMostSeconds; waited += 0.5f) {
            Game().StepSeconds(0.5f);
            if (InTheField()) return true;
            if (waited > 2 && AtHome()) return false;
            if (messages && UiDriver::IsShown(kRefusal) && std::ranges::find(*messages, kRefusal) == messages->end())
                messages->push_back(kRefusal);
            for (const char* answer : {"OK", "はい", "リトライ"})
                if (UiDriver::TryTap(answer)) break;
        }
        ADD_FAILURE() << "neither in the field nor at home after " << kMostSeconds << " s:\n" << UiDriver::Dump();
        return false;
    }

    // The requests since home whose path ends so.
    int RequestsOnTheWay(std::string_view path) {
        const auto exchanges = Proxy().Exchanges();
        int count = 0;
        for (std::size_t i = m_before; i < exchanges.size(); ++i) count += exchanges[i].path.ends_with(path);
        return count;
    }

    // The kinds of exchange since home.
    std::set<std::string> ExchangesOnTheWay() {
        const Regex belowRoot("^/(?:zvserver/kel/api|assets/Android|web)/(.*)");
        std::set<std::string> met;
        const auto exchanges = Proxy().Exchanges();
        for (std::size_t i = m_before; i < exchanges.size(); ++i) {
            const std::vector<std::string> path = belowRoot.Match(exchanges[i].path);
            if (!path.empty() && !path.at(1).ends_with(".dat")) met.insert(path.at(1));
        }
        return met;
    }

    std::size_t m_before = 0;
};

TEST_F(FieldBadConnection, DroppedOnceEachIsSentAgainSilentlyAndTheTableNamesEveryExchange) {
    for (const char* path : kWayIn) Proxy().Spoil(path, FaultProxy::Drop());
    std::vector<std::string> messages;
    EXPECT_TRUE(GoIn(&messages));
    EXPECT_THAT(messages, testing::IsEmpty());
    for (const char* path : kWayIn) EXPECT_EQ(RequestsOnTheWay(path), 2) << path;
    EXPECT_EQ(ExchangesOnTheWay(), std::set<std::string>(std::begin(kWayIn), std::end(kWayIn)));
}

class FieldRefusal : public FieldBadConnection, public testing::WithParamInterface<const char*> {};

TEST_P(FieldRefusal, ShowsTheServersMessageAndTheWayGoesOn) {
    Refuse(GetParam(), kRefusal);
    std::vector<std::string> messages;
    GoIn(&messages);
    EXPECT_THAT(messages, testing::ElementsAre(kRefusal));
    EXPECT_GT(RequestsOnTheWay(GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(WayIn, FieldRefusal, testing::ValuesIn(kWayIn), [](const auto& info) {
    std::string name = info.param;
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

// A battle with the lakeside's jelly once in the field: both its exchanges dropped once are sent again and it is won as
// if nothing had happened; either refused once shows the server's message and the field goes on.
class FieldBattleBadConnection : public FieldBadConnection {
protected:
    void SetUp() override {
        FieldBadConnection::SetUp();
        ASSERT_TRUE(GoIn());
        m_before = Proxy().Exchanges().size();
        Game().WaitUntil(
            [] {
                return !SyncData_MultiPlay::m_enemyList.empty() && SyncData_MultiPlay::m_enemyList.Values()[0]->EnemyMA;
            },
            "the shared jelly");
    }

    // Brings the jelly to the avatar and answers every question with its first way on, until the battle is over and
    // the field is free again; whether the victory's result showed on the way.
    bool Fight(std::vector<std::string>& messages) {
        const Ref<MultiPlay_EnemyData> jelly = SyncData_MultiPlay::m_enemyList.Values()[0];
        const Handle<SceneObject> avatar = Game_Chara_MA_Player::GetInst()->Object();
        bool fought = false, won = false;
        float free = 0;
        for (float waited = 0; waited < kMostBattleSeconds; waited += 0.5f) {
            if (!fought && jelly->EnemyMA) jelly->EnemyMA->Object()->SetPosition(avatar->Position());
            Game().StepSeconds(0.5f);
            const bool fighting = Game_Manager::GetInst()->IsBattleNowOrWill();
            fought = fought || fighting || RequestsOnTheWay("battle/Start") > 0;
            // What the field shows once it is back, such as the server's notices, belongs to the battle.
            free = fought && !fighting && InTheField() ? free + 0.5f : 0;
            if (free > kSettleSeconds) return won;
            if (UiDriver::IsShown(kRefusal) && std::ranges::find(messages, kRefusal) == messages.end())
                messages.push_back(kRefusal);
            won = won || UiDriver::IsShown("戦闘を終える");
            for (const char* answer : {"OK", "はい", "リトライ", "戦闘を終える"})
                if (UiDriver::TryTap(answer)) break;
        }
        ADD_FAILURE() << (fought ? "not back in the field" : "no battle") << " after " << kMostBattleSeconds << " s:\n"
                      << UiDriver::Dump();
        return false;
    }

    static constexpr float kMostBattleSeconds = 300;
    static constexpr float kSettleSeconds = 3;
};

constexpr const char* kInBattle[] = {"explore/field/battle/Start", "explore/field/battle/Finish"};

TEST_F(FieldBattleBadConnection, DroppedOnceEachIsSentAgainSilentlyAndTheTableNamesEveryExchange) {
    for (const char* path : kInBattle) Proxy().Spoil(path, FaultProxy::Drop());
    std::vector<std::string> messages;
    EXPECT_TRUE(Fight(messages)) << "the battle was won";
    EXPECT_THAT(messages, testing::IsEmpty());
    for (const char* path : kInBattle) EXPECT_EQ(RequestsOnTheWay(path), 2) << path;
    EXPECT_EQ(ExchangesOnTheWay(), std::set<std::string>(std::begin(kInBattle), std::end(kInBattle)));
}

class FieldBattleRefusal : public FieldBattleBadConnection, public testing::WithParamInterface<const char*> {};

TEST_P(FieldBattleRefusal, ShowsTheServersMessageAndTheFieldGoesOn) {
    Refuse(GetParam(), kRefusal);
    std::vector<std::string> messages;
    Fight(messages);
    EXPECT_THAT(messages, testing::ElementsAre(kRefusal));
    EXPECT_GT(RequestsOnTheWay(GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(InBattle, FieldBattleRefusal, testing::ValuesIn(kInBattle), [](const auto& info) {
    std::string name = info.param;
    std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

}  // namespace
