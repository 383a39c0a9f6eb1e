// The answers of every service but the core. The callback's kind gives the layout of the message.
#include "game/platform/sdk/orv_deprecated.h"
#include "game/platform/sdk/orv_events.h"
#include "game/platform/sdk/orv_payment.h"
#include "game/platform/sdk/orv_profile.h"
#include "game/platform/sdk/orv_ranking.h"
#include "game/platform/sdk/orv_social.h"
#include "game/platform/sdk/orv_string_res.h"
#include "game/platform/sdk/orv_util.h"

namespace OrvEvents {
namespace {

template <class T>
using Data = ORVCore::DataDelegate<T>;

// Leaves a trace in the application's log, whatever the SDK's level.
template <class Kind>
void TracedAnswer(OrvDelivery& in) {
    Log::Info("{}", in.event.name);
    WithCallback<Kind>(in, [&](const Kind& callback) {
        Log::Info("callback is not null");
        ReadAndCall(in, callback);
    });
}

constexpr OrvEvent kEvents[] = {
// Only a result
{"onPushNotificationSend", Answer<ORVMessage::ORVSendPushNotificationCB>, {"Send push notification success", ORVStringRes::RESULT_PUSH_NOTIFICATION_FAILED}},
{"onPushNotificationSet", Answer<ORVMessage::ORVSetPushNotificationCB>, {"Set push notification success", "Failed to set push notification."}},
{"onNicknameReport", Answer<ORVMyProfile::ORVReportNicknameCB>, {"Report nickname success", "Failed to report nickname."}},
{"onTodayWordsReport", Answer<ORVMyProfile::ORVReportTodayWordsCB>, {"Report today words success", "Failed to report today words."}},
{"onProfileImageDelete", Answer<ORVMyProfile::ORVDeleteProfileImageCB>, {"Delete profile image success", "Failed to delete profile image."}},
{"onCertNoLoad", Answer<ORVMyProfile::ORVRequestCertificationNoCB>, {"Request cert no success", "Failed to request cert no."}},
{"onMyPhoneNoReport", Answer<ORVMyProfile::ORVReportPhoneNoCB>, {"Report phone no success", "Failed to report phone no."}},
{"onMyBirthDataReport", Answer<ORVMyProfile::ORVReportBirthDateCB>, {"Report birthdate success", "Failed to report birthdate."}},
{"onMyGenderReport", Answer<ORVMyProfile::ORVReportGenderCB>, {"Report gender success", "Failed to report gender."}},
{"onMyIdpIdReport", Answer<ORVMyProfile::ORVReportIdpIDCB>, {"Report IDP ID success", "Failed to report IDP ID."}},
{"onMyGameUserDataReport", Answer<ORVMyProfile::ORVReportGameUserDataCB>, {"Report game user data success", "Failed to report game user data."}},
{"onExposeOnlineConfirm", Answer<ORVMyProfile::ORVConfirmToExposeOnlineCB>, {"Confirm to expose online success", "Failed to confirm to expose online."}},
{"onExposeAgeConfirm", Answer<ORVMyProfile::ORVConfirmToExposeAgeCB>, {"Confirm to expose age success", "Failed to confirm to expose age."}},
{"onExposeGenderConfirm", Answer<ORVMyProfile::ORVConfirmToExposeGenderCB>, {"Confirm to expose gender success", "Failed to confirm to expose gender."}},
{"onExposeIdpIdConfirm", Answer<ORVMyProfile::ORVConfirmToExposeIdpIDCB>, {"Confirm to expose IDP ID success", "Failed to confirm to expose IDP ID."}},
{"onUseAddressbookConfirm", Answer<ORVMyProfile::ORVConfirmToUseAddressbookCB>, {"Confirm to use addressbook success", "Failed to confirm to use addressbook."}},
{"onPurchase", Answer<ORVPayment::ORVPurchaseCB>, {"Purchase success", "Failed to purchase."}},
{"onRankingReport", Answer<ORVRanking::ORVReportRankingCB>, {"Report ranking score success", "Failed to report ranking score."}},
{"onServicePropertiesLoad", Answer<ORVServiceProperties::ORVLoadServicePropertiesCB>, {"Load service properties success", "Failed to load service properties."}},
{"onGameMetaInfoReport", Answer<ORVBip::ORVReportGameMetaInfoCB>, {"Report game meta info success", "Failed to report game meta info."}},
{"onInflowStepReport", Answer<ORVBip::ORVReportInflowStepCB>, {"Report inflow step success", "Failed to report inflow step."}},
{"onConnectedInfoReport", Answer<ORVBip::ORVReportConnectedInfoCB>, {"Report connected info success", "Failed to report connected info."}},
{"onGameMailRemove", Answer<ORVGameMail::ORVRemoveGameMailCB>, {"Remove game mail success", "Failed to remove game mail."}},
{"onGameMailModify", Answer<ORVGameMail::ORVModifyGameMailCB>, {"Modify game mail success", "Failed to modify game mail."}},
{"onAchievementReport", Answer<ORVAchievement::ORVReportAchievementCB>, {"Report achievement success", "Failed to report achievement."}},
{"onPacketSend", Answer<ORVMessage::ORVSendPacketCB>, {"Send packet success", "Failed to send packet."}},

// With a payload
{"onItemDeliveryRequest", Answer<ORVItemDelivery::ORVRequestItemDeliveryCB>, {"Request item delivery success", "Failed to request item delivery.", "ItemInfos count : {2}"}},
{"onMyProfileLoad", Answer<ORVMyProfile::ORVLoadMyProfileCB>, {"Load my profile success", "Failed to load my profile."}},
{"onProductInfosLoad", Answer<ORVPayment::ORVProductInfosCB>, {"Request product infos success", "Failed to request product infos.", "Product infos count : {0}"}},
{"onAppleProductInfosLoad", Answer<ORVPayment::ORVStoreProductInfoCB>, {"Apple store product count : {0}"}},
{"onGoogleProductInfosLoad", Answer<ORVPayment::ORVGoogleProductInfoCB>, {"Google product count : {0}"}},
{"onGoogleSubscriptionInfoLoad", Answer<ORVPayment::ORVGoogleSubscriptionInfoCB>, {"Google Subscription count : {0}"}},
{"onProfileImageUrlsLoad", Answer<ORVProfile::ORVRequestProileImageUrlsCB>, {"Load profile img URL success", "Failed to load profile img URL.", "URL count : {0}"}},
{"onProfilesLoad", Answer<ORVProfile::ORVLoadProfilesCB>, {"Load profile success", "Failed to load profile.", "Profile count : {0}"}},
{"onCurrentGameNosLoad", Answer<ORVProfile::ORVQueryCurrentGameNosCB>, {"Load current game nos success", "Failed to load current game nos.", "Current game no count : {0}"}},
{"onDetailedProfileLoad", Answer<ORVProfile::ORVLoadDetailedProfileCB>, {"Load detail profile success", "Failed to load detail profile."}},
{"onRankingsLoad", Answer<ORVRanking::ORVLoadRankingsCB>, {"Load rankings success", "Failed to load ranking.", "Ranking count : {0}, Rep factor : {1}, Rep period : {2}"}},
{"onRankingLoad", Answer<ORVRanking::ORVLoadRankingCB>, {"Load ranking success", "Failed to load ranking."}},
{"onRankingScoresLoad", Answer<ORVRanking::ORVQueryScoresCB>, {"Query scores success", "Failed to query scores.", "Score count : {0}"}},
{"onRankingScoresOfUsersLoad", Answer<ORVRanking::ORVQueryScoresByScopeCB>, {"Query scores success", "Failed to query scores.", "Scores count : {1}"}},
{"onRankingScoresOfAroundLoad", Answer<ORVRanking::ORVQueryScoresAroundMemberNoCB>, {"Query scores around member success", "Failed to query scores around member.", "Scores count : {0}"}},
{"onORVMemberNosLoad", Answer<ORVSocial::ORVQueryORVMemberNosCB>},
{"onIdpIdsLoad", Answer<ORVSocial::ORVQueryIdpIdsCB>},
{"onIdpFriendsLoad", Answer<ORVSocial::ORVLoadFriendsCB>, {"Load friends success", "Failed to load friends.", "Friends count"}},
{"onAgeRequirementCheck", Answer<ORVUtil::ORVAlertViewWithAgeRequirementCB>, {"Result : {0}"}},
{"onVavaWebviewCheck", Answer<ORVUtil::ORVVavaWebViewCB>, {"Result : {0}"}},
{"onBrennTermsCheck", Answer<ORVUtil::ORVAlertViewWithBrennTermsCB>, {"Is agree? {0}"}},
{"onGetAddressBookInfos", Answer<ORVUtil::ORVAddressBookInfosCB>, {"Read addressbook info success", "Failed to read addressbook info."}},
{"onGameLogsLoad", Answer<ORVGameLog::ORVLoadGameLogsCB>, {"Load game log success", "Failed to load game log."}},
{"onWebClientProcess", Answer<ORVWebClient::ORVWebClientCB>, {"Process success", "Failed to process."}},
{"onGamesLoad", Answer<ORVGame::ORVLoadGamesCB>, {"Load games success", "Failed to load games."}},
{"onGameMailsLoad", Answer<ORVGameMail::ORVLoadGameMailsForPageCB>, {"Load game mails success", "Failed to load game mails.", "Loaded game mail count : {0}"}},
{"onGameMailCountLoad", Answer<ORVGameMail::ORVQueryNewGameMailCountCB>, {"Query new game mail count success", "Failed to query new game mail count.", "New game mail count : {0}"}},
{"onGameMailSend", Answer<ORVGameMail::ORVSendGameMailCB>, {"Send game mail success", "Failed to send game mail."}},
{"onAchievementsLoad", Answer<ORVAchievement::ORVLoadAchievementsCB>, {"Load achievements success", "Failed to load achievements.", "Total score : {1}, Total count : {2}, Total achieved score : {3}, Total achieved count : {4}"}},
{"onAchievedInfoLoad", Answer<ORVAchievement::ORVLoadAchievedInfoCB>, {"Load achievement info success", "Failed to load achievement info.", "Total achieved score : {0}, Total achieved count : {1}"}},
{"onMessageLoad", Answer<ORVMessage::ORVLoadMessagesCB>, {"Load message success", "Failed to load message."}},
{"onNewMessageCountLoad", Answer<ORVMessage::ORVQueryNewMessageCountCB>, {"Load new message count success. Count : {0}", "Failed to load new message count."}},
{"onNewNoticeCountLoad", Answer<ORVMessage::ORVQueryNewNoticeCountCB>, {"Load new notice count success. Count : {0}", "Failed to load new notice count."}},
{"onMessageSend", Answer<ORVMessage::ORVSendTextMessageCB>, {"Send text message success", "Failed to send text message."}},

// For the general kinds of callback
{"onAvailableAmountLoad", Answer<Data<int64_t>, Afterwards::Keep>},
{"onSubscriptionTransactions", Answer<Data<List<Text>>, Afterwards::Keep>},
{"onSubscriptionNotification", Answer<Data<List<Text>>>},
{"onRestoreSubscriptions", Answer<Data<List<AppstoreSubscriptionInfo>>>},
{"onMemberNOsForSubscription", Answer<Data<OrderedMap<std::string, int64_t>>>},
{"onMemberNOsForSubscriptionTransactionIDs", Answer<Data<OrderedMap<std::string, int64_t>>>},
{"onGetAddressBookInfosCount", Answer<Data<int>, Afterwards::Keep>},
{"onGetMyPhoneNumber", Answer<Data<Text>, Afterwards::Keep>},
{"onGetRegisteredPhoneNumberByMemberNo", Answer<Data<Text>, Afterwards::Keep>},
{"onPelloraUserAuthValid", Answer<ORVUtil::AuthValidCallback>, {"Pellora User AuthValid success", "Failed to authorize user."}},
{"onBrennUserAuthValid", Answer<ORVUtil::AuthValidCallback>, {"Brenn User AuthValid success", "Failed to authorize user."}},
{"onAdPushAgreement", Answer<ORVMessage::AdPushAgreementCallback>, {"AdPushAgreement success", "Failed to check the agreement of Ad Push."}},
{"onShowTermsView", Answer<ORVUtil::AgreementCallback>},
{"onSetTermsOfService", Answer<ORVUtil::TermsCallback>},
{"onGetTermsOfService", Answer<ORVUtil::TermsCallback>},
{"onShowApplicationSettings", Answer<ORVCore::ResultDelegate>},
{"onBrennUserAuthValidToken", TracedAnswer<ORVCore::DataDelegate<>>},
{"onCheckUnderGDPRPolicy", TracedAnswer<Data<bool>>},
{"onShowGDPRWebView", TracedAnswer<ORVCore::ResultDelegate>},

{"onLoadGameCenterProfileImage", [](OrvDelivery&) {}},
};

}  // namespace

std::span<const OrvEvent> Services() {
    return kEvents;
}

}  // namespace OrvEvents
