/*
 * Looks up which event answers a request that is not served. A constant table pairs a method name
 * and the keys it covers with an event and a layout, and a linear search hands back the first row
 * that fits. The caller receives a pointer into the table itself, not a copy, so there is nothing
 * to free. Since the rows hold vectors, the table is filled during static initialization, and a
 * lookup from another file's static initializer could come too early.
 */
#include "sandbox/platform/refusals.h"

#include <algorithm>

namespace sandbox {
namespace {

// A row with an empty key list fits its method under whatever key is passed. No key stands twice
// under one method, so the order of the rows does not matter now; a row with an empty list placed
// above keyed rows of the same method would hide them. Leaving the layout out gives "R", while an
// explicit "" leaves nothing after the handle, so the two are not interchangeable.
const Refused kRefused[] = {
    {"orvCoreCall", {4}, "onAccountReset"},
    {"orvCoreCall", {5}, "onAccountWithdraw"},
    {"orvCoreCall", {6, 7}, "onAccountMapping", "0$-1$0$$R"},
    {"orvCoreCall", {9}, "onServerUtcReceive", "RT"},
    {"orvCoreCall", {10}, "onGuestMemberNoChange", "-1$0$$R"},
    {"orvCoreCall", {11}, "onShortTermTicketLoad", "0$$R"},
    {"orvCoreCall", {12}, "onTransferKey", "0$$R"},
    {"orvCoreCall", {13}, "onCompleted"},

    {"orvPurchaseCall", {1, 2}, "onPurchase"},
    {"orvPurchaseCall", {3}, "onProductInfosLoad", "0$R"},
    {"orvPurchaseCall", {4}, "onGoogleProductInfosLoad", "0$"},
    {"orvPurchaseCall", {5}, "onCompleted"},
    {"orvPurchaseCall", {6}, "onItemDeliveryRequest", "0$0$0$$R"},
    {"orvPurchaseCall", {7}, "onGoogleSubscriptionInfoLoad", "0$"},
    {"orvPurchaseCall", {8}, "onAvailableAmountLoad", "0$R"},

    {"orvRankingCall", {0}, "onRankingsLoad", "0$0$0$R"},
    {"orvRankingCall", {1}, "onRankingLoad", "-1$R"},
    {"orvRankingCall", {2}, "onRankingScoresLoad", "0$R"},
    {"orvRankingCall", {3}, "onRankingReport"},
    {"orvRankingCall", {4, 5, 8, 9}, "onRankingScoresOfUsersLoad", "-1$0$R"},
    {"orvRankingCall", {6, 7}, "onRankingScoresOfAroundLoad", "0$R"},

    {"orvSocialCall", {0}, "onORVMemberNosLoad", "0$R"},
    {"orvSocialCall", {1}, "onIdpIdsLoad", "0$R"},
    {"orvSocialCall", {2}, "onIdpFriendsLoad", "0$R"},

    {"orvUtilCall", {2}, "onAgeRequirementCheck", "0$"},  // not permitted
    {"orvUtilCall", {3}, "onVavaWebviewCheck", "1$"},     // cancelled
    {"orvUtilCall", {4}, "onBrennTermsCheck", "false$"},
    {"orvUtilCall", {5}, "onGetAddressBookInfos", "0$R"},
    {"orvUtilCall", {7}, "onBrennUserAuthValid", "0$$false$R"},
    {"orvUtilCall", {8}, "onPushNotificationSend"},
    {"orvUtilCall", {9}, "onPushNotificationSet"},
    {"orvUtilCall", {12}, "onGetMyPhoneNumber", "0$$R"},
    {"orvUtilCall", {13, 14, 29}, "onCompleted"},
    {"orvUtilCall", {16}, "onGetAddressBookInfosCount", "0$R"},
    {"orvUtilCall", {17}, "onGetRegisteredPhoneNumberByMemberNo", "0$$R"},
    {"orvUtilCall", {20}, "onWebClientProcess", "0$$R"},
    {"orvUtilCall", {27, 28}, "onAdPushAgreement", "false$false$R"},
    {"orvUtilCall", {30, 31, 35}, "onShowTermsView", "false$"},
    {"orvUtilCall", {32}, "onSetTermsOfService", "0$R"},
    {"orvUtilCall", {33}, "onGetTermsOfService", "0$R"},
    {"orvUtilCall", {34}, "onShowApplicationSettings"},
    {"orvUtilCall", {36, 37}, "onBrennUserAuthValidToken", "0$$R"},
    {"orvUtilCall", {38}, "onCheckUnderGDPRPolicy", "false$R"},
    {"orvUtilCall", {39}, "onShowGDPRWebView"},

    {"orvSupportPlatformCall", {4, 5, 9, 17, 27, 28, 42, 48, 53, 55}, "onCompleted", ""},
    {"orvSupportPlatformCall", {13, 39, 57}, "onCompleted"},
    {"orvSupportPlatformCall", {11, 14}, "OnEventCall", ""},
    {"orvSupportPlatformCall", {0, 10, 19, 25, 35, 37, 40, 45, 49, 51, 54}, "OnEventCall"},

    {"orvLoadProfiles", {}, "onProfilesLoad", "0$R"},
    {"orvLoadProfileImageUrls", {}, "onProfileImageUrlsLoad", "0$R"},
    {"orvLoadCurrentGameNos", {}, "onCurrentGameNosLoad", "0$R"},
    {"loadDetailedProfile", {}, "onDetailedProfileLoad", "-1$R"},
    {"loadMyProfile", {}, "onMyProfileLoad", "-1$R"},
    {"reportNickname", {}, "onNicknameReport"},
    {"reportTodayWords", {}, "onTodayWordsReport"},
    {"reportBirthDate", {}, "onMyBirthDataReport"},
    {"reportGender", {}, "onMyGenderReport"},
    {"confirmToExposeOnline", {}, "onExposeOnlineConfirm"},
    {"confirmToExposeAge", {}, "onExposeAgeConfirm"},
    {"confirmToExposeGender", {}, "onExposeGenderConfirm"},
    {"confirmToUseAddressbook", {}, "onUseAddressbookConfirm"},
    {"loadCertificationNo", {}, "onCertNoLoad"},
    {"reportPhoneNo", {}, "onMyPhoneNoReport"},
    {"reportGameUserData", {}, "onMyGameUserDataReport"},
    {"orvLoadGameLogs", {}, "onGameLogsLoad", "0$R"},
};

}  // namespace

// For example, "orvCoreCall" with 7 finds the onAccountMapping row through {6, 7}, while 8 is in
// no row of that method and gives null. "loadMyProfile" is found with kNoKey, but "orvCoreCall"
// with kNoKey is not, as no list holds -1.
const Refused* FindRefused(std::string_view method, int key) {
    const Refused* row = std::ranges::find_if(kRefused, [&](const Refused& refused) {
        // The name must match exactly, case included. Emptiness is tested first, because counting
        // in an empty list gives 0 and would turn such a row away.
        return refused.method == method && (refused.keys.empty() || std::ranges::count(refused.keys, key) > 0);
    });
    // The end pointer lies one past the last row and must not be read, so a miss becomes null.
    return row == std::end(kRefused) ? nullptr : row;
}

}  // namespace sandbox
