// Every exchange of the way into the field goes wrong once: dropped, it is sent again and the player arrives as if
// nothing had happened; refused, the server's message is shown and the player gets on, into the field or home, never
// stuck. The table fails when the way gains an exchange that it does not name.
#include <gmock/gmock.h>

#include <set>

#include "engine/base/regex.h"
#include "engine/scene/scenes.h"
#include "game/field/game_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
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

}  // namespace
