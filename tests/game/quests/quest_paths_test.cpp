// The quest actions go to the field's paths while the field is the scene, and to the home's otherwise; the fill is
// always the home's and a character's quest talk always the field's.
#include "engine/base/message_pack.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "support/game_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

using Net = NetworkManager;

class QuestPaths : public GameTest, protected ProxiedSandbox {
protected:
    // The path that `send` asks for, answered with the common block alone.
    std::string PathOf(const std::function<void()>& send) {
        m_proxy.Spoil("", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})));
        send();
        EXPECT_TRUE(StepUntil([] { return !Net::IsExec(); }));
        const std::string path = m_proxy.Exchanges().back().path;
        return path.substr(path.find("/api/") + 5);
    }
};

TEST_F(QuestPaths, FollowTheScene) {
    const struct {
        std::function<void()> send;
        const char* field;
        const char* home;
    } cases[] = {
        {[] { Net::QuestSummary(nullptr, false, false); }, "explore/field/quest2/Summary", "home/quest2/Summary"},
        {[] { Net::QuestShow(1, nullptr, false, false); }, "explore/field/quest2/Show", "home/quest2/Show"},
        {[] { Net::QuestReceive(1, nullptr, false, false); }, "explore/field/quest2/Start", "home/quest2/Start"},
        {[] { Net::QuestDeliver(1, {}, nullptr, false, false); }, "explore/field/quest2/Deliver",
         "home/quest2/Deliver"},
        {[] { Net::QuestGiveup(1, nullptr, false, false); }, "explore/field/quest2/Giveup", "home/quest2/Giveup"},
        {[] { Net::QuestAchieve(1, nullptr, false, false); }, "explore/field/quest2/Achieve", "home/quest2/Achieve"},
        {[] { Net::QuestFill(nullptr, false, false); }, "home/quest2/Fill", "home/quest2/Fill"},
        {[] { Net::QuestTalk(1, nullptr, false, false); }, "explore/field/npc/quest/Talk",
         "explore/field/npc/quest/Talk"},
    };
    for (const auto& [kind, field] : {std::pair{eSystemMenuKind::Field, true}, {eSystemMenuKind::Academy, false}}) {
        AssumeScene(kind);
        for (const auto& c : cases) EXPECT_EQ(PathOf(c.send), field ? c.field : c.home);
    }
}

}  // namespace
