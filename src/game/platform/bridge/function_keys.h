// The function keys of the core, the store and the configuration. Calls and getters are numbered apart.
#pragma once

enum class OrvCoreCallKey {
    Login,
    LoginByProvider,
    Logout,
    Pause,
    ResetAccount,
    WithdrawAccount,
    RequestMapping,
    RequestMappingByType,
    AccountMapping,
    RequestServerUtc,
    ChangeGuestMemberNo,
    LoadShortTermTicket,
    LoadTransferKey,
    TransferAccount,
    LoadServiceProperties,
    LoginWithAccessToken,
    AccountMappingWithToken,
    Resume,
    LogoutWithView,
    LoginByGuest,
};

enum class OrvCoreGetKey {
    Init,
    State,
    OAuthAccessToken,
    WebUrl,
    ServerAddress,
    LaunchingState,
    MaxRankingSize,
    HasServiceProperties,
    LaunchingInfo,
};

enum class OrvPurchaseCallKey {
    Purchase,
    PurchaseForMember,
    PurchaseWithData,
    LoadProductInfos,
    LoadGoogleIabProductInfos,
    Redeem,
    RequestItemDelivery,
    LoadGoogleSubscriptionInfo,
    RequestAvailableAmount,
    SetGambling,
};

enum class OrvPurchaseGetKey {
    PurchaseInfo,
    IsReceivedRedeemBroadcast,
    ClosePaymentService,
    FinishItemDelivery,
    IsGambling,
};

// The same for writing and reading. 5 is not used.
enum class OrvConfigKey {
    LaunchingZone,
    LogLevel,
    MarketCode,
    TimeoutTcp,
    TimeoutHttp,
    UseUiForVersionCheck = 6,
    UseUiForMaintenance,
    UsePush,
    UseWebviewHardwareAcceleration,
    Info,
};
