// The requests that the platform's stand-in does not serve: each is answered by the event its caller waits for.
#include "sandbox/platform/refusals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A request answered by another method's or another key's event leaves its caller waiting for an answer forever.
TEST(PlatformRefusalsTest, EachRequestIsAnsweredByItsOwnEvent) {
    const struct {
        std::string_view method;
        int key;
        std::string event;
    } kCases[] = {
        {"orvCoreCall", 4, "onAccountReset"},
        {"orvCoreCall", 9, "onServerUtcReceive"},
        {"orvCoreCall", 11, "onShortTermTicketLoad"},
        {"orvCoreCall", 12, "onTransferKey"},
        {"orvCoreCall", 13, "onCompleted"},
        {"orvPurchaseCall", 2, "onPurchase"},
        {"orvRankingCall", 1, "onRankingLoad"},
        {"orvRankingCall", 8, "onRankingScoresOfUsersLoad"},
        {"orvSocialCall", 2, "onIdpFriendsLoad"},
        {"orvUtilCall", 4, "onBrennTermsCheck"},
        {"loadMyProfile", sandbox::Refused::kNoKey, "onMyProfileLoad"},
        {"orvLoadGameLogs", sandbox::Refused::kNoKey, "onGameLogsLoad"},
    };
    for (const auto& c : kCases) {
        const sandbox::Refused* refused = sandbox::FindRefused(c.method, c.key);
        ASSERT_NE(refused, nullptr) << c.method << " " << c.key;
        EXPECT_EQ(refused->event, c.event) << c.method << " " << c.key;
    }
}

// A key that the method's rows do not name has no answer at all, rather than another key's event.
TEST(PlatformRefusalsTest, AKeyThatNoRowNamesHasNoAnswer) {
    EXPECT_EQ(sandbox::FindRefused("orvCoreCall", 1), nullptr);
    EXPECT_EQ(sandbox::FindRefused("orvRankingCall", 10), nullptr);
    EXPECT_EQ(sandbox::FindRefused("orvNoSuchCall", 4), nullptr);
}

}  // namespace
