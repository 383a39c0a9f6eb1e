// The missions window's daily tab, against a sandbox whose daily list the test may answer in its place.
#include "engine/base/message_pack.h"
#include "engine/widgets/label.h"
#include "game/net/api/replies.h"
#include "game/net/schema/reward.h"
#include "game/quests/mission_manager.h"
#include "support/sandbox_home_fixture.h"

namespace {

using MissionWindow = SandboxHomeTest;

// The tab's badge counts the missions whose reward is still to come, and goes, disc and all, once every one has paid:
// the disc stayed behind as an empty red dot when only its number was hidden.
TEST_F(MissionWindow, TheDailyBadgeCountsTheMissionsStillToPayAndGoesWithTheLast) {
    struct Case {
        std::vector<int> given;
        bool shown;
        const char* count;
    };
    const Case cases[] = {{{0, 0}, true, "2"}, {{1, 0}, true, "1"}, {{1, 1}, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MissionDailyResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(DailyMissionInfo{.DF = 1, .LST = List<Ref<DailyMissionInfo::Info>>::Empty()});
        for (int i = 0; i < std::ssize(c.given); ++i)
            reply.API->LST.Add(
                MakeRef(DailyMissionInfo::Info{.NO = i + 1, .BDR = 1, .NOW = c.given[i], .GVN = c.given[i]}));
        m_proxy.Spoil("com/mission/Daily", FaultProxy::Answer(MessagePack::Encode(reply)));
        const Handle<MissionManager> window = MissionManager::Create(m_systemUi);
        window->Init(Mission::eMode::Daily, {});
        const Handle<SceneObject> content = window->Object()->FindDescendant("Content");
        ASSERT_TRUE(StepUntil([&] { return content->IsActiveInHierarchy(); }));
        Step(2);
        const Handle<SceneObject> badge = content->FindChild("Daily")->FindChild("Badge");
        EXPECT_EQ(badge->IsActiveInHierarchy(), c.shown);
        if (c.shown) EXPECT_EQ(badge->GetInChildren<Label>()->text, c.count);
        DestroyImmediate(window->Object());
    }
}

}  // namespace
