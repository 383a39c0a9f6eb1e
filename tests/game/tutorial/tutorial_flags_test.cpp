#include "engine/device/preferences.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/engine_fixture.h"
#include "support/records.h"

namespace {

using enum eTutorial;
using TutorialFlagsTest = EngineTest;

TEST_F(TutorialFlagsTest, KindsOutOfRangeCountAsDone) {
    TutorialManager& tutorial = *TutorialManager::Instance();
    for (const eTutorial kind : {None, EnumMax, static_cast<eTutorial>(1000),
                                 Tutorial::Define::GetConditionTutorial(eTutorialCondition::Dummy001),
                                 Tutorial::Define::GetConditionTutorial(eTutorialCondition::None)}) {
        tutorial.SetFlag(kind, false);
        EXPECT_TRUE(tutorial.GetFlag(kind));
    }
    EXPECT_FALSE(tutorial.GetFlag(First_Container));
}

TEST_F(TutorialFlagsTest, EveryKindHasAServerIdOfItsOwn) {
    for (int index = 0; index < static_cast<int>(EnumMax); ++index) {
        const auto kind = static_cast<eTutorial>(index);
        EXPECT_EQ(Tutorial::Define::GetTutorialKind(Tutorial::Define::GetDF(kind)), kind);
    }
    EXPECT_EQ(Tutorial::Define::GetTutorialKind(0), None);
}

TEST_F(TutorialFlagsTest, TheSummaryReplacesAllFlags) {
    TutorialManager& tutorial = *TutorialManager::Instance();
    const auto summary = Record<ResponseDataCommon>(
        "TUTO: {LIST: [{DF: 43, FIN: 1}, {DF: 1, FIN: 2}, {DF: 21, FIN: 1}, {DF: 60, FIN: 1}]}");
    const auto done = [&] {
        List<int> kinds;
        for (int kind = 0; kind < static_cast<int>(EnumMax); ++kind)
            if (tutorial.GetFlag(static_cast<eTutorial>(kind))) kinds.Add(kind);
        return kinds;
    };
    tutorial.SetAllFlag(true);
    tutorial.LoadFlags(summary);
    EXPECT_EQ(done(), List<int>({3, 58}));

    Preferences::SetInt("IGNORE_TUTORIAL", 0);
    tutorial.LoadFlags(summary);
    List<int> expected;
    for (int kind = 0; kind <= 29; ++kind) expected.Add(kind);
    expected.AddRange({45, 58});
    EXPECT_EQ(done(), expected);

    tutorial.LoadFlags(MakeRef<ResponseDataCommon>());
    EXPECT_TRUE(done().empty());
}

}  // namespace
