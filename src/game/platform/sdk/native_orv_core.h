// NativeOrvCore: the login state as the native half last reported it, and the core's requests that take more than a
// function key.
#pragma once

#include "game/platform/sdk/orv_core.h"
#include "game/platform/sdk/orv_engine_plugin.h"

struct NativeOrvCore {
    static constexpr int64_t kNoMember = -1;

    // Written by the receiver.
    int64_t MemberNo = 0;
    Text Ticket;
    ORVLoginType LoginType = ORVLoginType::UNKNOWN;
    // The social adapter of the last token login or mapping; it is logged out with the member.
    ORVLoginType LoginExtraType = ORVLoginType::UNKNOWN;
    bool IsLoggedIn = false;

    static ORVState State() { return ORVState{OrvNativeBridge::CoreGet<int>(OrvCoreGetKey::State)}; }

    static bool Init(int gameNo, const Text& gameId, const Text& gameVersion);
    static void SetAndroidMarketAndStore(ORVAndroidMarkets market);
    static void WriteInitLog();

    static void Login(ORVOAuthProviderType providerType, ORVCore::ORVLoginCB callback);
    // A name that it does not know logs in as the guest.
    static void Login(const Text& loginType, ORVCore::ResultDelegate callback);
    static void AnswerUnofferedLogin(ORVCore::ResultDelegate callback);

    // Login answers only reach this kind.
    static ORVCore::ResultDelegate AsResultDelegate(ORVCore::ORVLoginCB callback);
};
