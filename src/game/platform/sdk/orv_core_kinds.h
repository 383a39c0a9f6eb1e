// The value sets of the platform SDK's core service. The numbers cross the bridge and some are stored.
#pragma once

enum class ORVState { ORV_STATE_INIT, ORV_STATE_ONLINE, ORV_STATE_OFFLINE, ORV_STATE_UNAVAILABLE };

enum class ORVScreenState { ORV_WEBVIEW_NONE = 0, ORV_WEBVIEW_OPEN = 1, ORV_WEBVIEW_CLOSE = 101 };

// The state of the outside browser that web payment needs.
enum class ExplorerState { SUPPORTED, NOT_INSTALLED, NOT_SUPPORTED, NOT_SEARCH };

// What an account can be linked to.
enum class ORVMappingType {
    PELLORA = 0,
    BRENN = 1,
    FACEBOOK = 2,
    TWITTER = 3,
    GOOGLE = 4,
    NAVER = 5,
    TILVO = 7,
    KAKAO = 8,
    KAKAO2 = 9,
    WEIXIN = 10,
    WEIBO = 11,
    PELLORAJP = 13,
    PELLORAJP_EMAIL = 14,
    LINE2 = 15,
};

// How a member is logged in.
enum class ORVLoginType {
    UNKNOWN = 0,
    GUEST = 1,
    FACEBOOK = 3,
    KAKAO = 4,
    BRENN = 6,
    GOOGLE = 8,
    NAVER = 9,
    LINE = 11,
    PELLORA = 12,
    TILVO = 13,
    WEIBO = 15,
    PELLORAJP = 16,
    PELLORAJP_EMAIL = 17,
    KAKAO2 = 22,
    WEIXIN = 23,
    TWITTER = 24,
    PELLORA_WEB = 26,
    LINE2 = 27,
    BAIDU = 30,
    _91 = 31,
    _360 = 32,
    XIAOMI = 33,
    UC = 34,
    BILIBILI = 35,
    FLYME = 36,
    _37 = 37,
    HUAWEI = 38,
    OPPO = 39,
    WANDOU = 40,
    ANZHI = 41,
    OTAKU = 42,
    OTAKUCHANNEL = 43,
    XINDONG = 44,
    VIVO = 45,
    ACFUN = 46,
};

// The provider asked for at login. The game uses GUEST, FACEBOOK, GOOGLE and TWITTER.
enum class ORVOAuthProviderType {
    FACEBOOK = 2,
    GOOGLE = 4,
    PELLORA = 5,
    NAVER = 6,
    PELLORA_EX = 10,
    BRENN = 13,
    GUEST = 14,
    WEIBO = 15,
    PELLORAJP = 16,
    PELLORAJP_EMAIL = 17,
    LINE = 20,
    TILVO = 21,
    KAKAO2 = 22,
    WEIXIN = 23,
    TWITTER = 24,
    PELLORA_WEB = 26,
    LINE2 = 27,
    BAIDU = 30,
    _91 = 31,
    _360 = 32,
    XIAOMI = 33,
    UC = 34,
    BILIBILI = 35,
    FLYME = 36,
    _37 = 37,
    HUAWEI = 38,
    OPPO = 39,
    WANDOU = 40,
    ANZHI = 41,
    OTAKU = 42,
    OTAKUCHANNEL = 43,
    XINDONG = 44,
    VIVO = 45,
    ACFUN = 46,
};

enum class ORVLaunchingState {
    ORV_LAUNCHINGSTATE_OK = 0,
    ORV_LAUNCHINGSTATE_GAME_INFO_FAIL = 1,
    ORV_LAUNCHINGSTATE_CLIENT_VERSION_FAIL = 2,
    ORV_LAUNCHINGSTATE_CLIENT_LATESET_VERSION_EXIST = 3,
    ORV_LAUNCHINGSTATE_PELLORA_INSPECTION = 4,
    ORV_LAUNCHINGSTATE_GAME_INSPECTION = 8,
    ORV_LAUNCHINGSTATE_PLATFORM_INSPECTION = 10,
    ORV_LAUNCHINGSTATE_RESOURCE_UPDATE_FAIL = 20,
    ORV_LAUNCHINGSTATE_BLOCKED_DEVICE = 91,
    ORV_LAUNCHINGSTATE_NOT_USABLE_DEVICE = 92,
    ORV_LAUNCHINGSTATE_SERVICE_CLOSED = 98,
    ORV_LAUNCHINGSTATE_INTERNAL_ERROR = 99,
    ORV_LAUNCHINGSTATE_ACCESS_DENIED = 255,
};
