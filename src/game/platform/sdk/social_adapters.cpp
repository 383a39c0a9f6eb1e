/*
 * Carries the Facebook login and payment calls over to the native network object, which is fetched
 * again for each call. When that object is absent, the call throws instead of answering its
 * callback. A request whose work is already done, such as a second login, is answered within the
 * call itself.
 */
#include "game/platform/sdk/social_adapters.h"

#include "engine/base/format.h"
#include "game/platform/bridge/native_half.h"
#include "game/platform/bridge/social_network_sdk.h"

namespace {

SocialNetworkSdk& Network() {
    SocialNetworkSdk* network = NativeHalf::SocialNetwork();
    if (!network) throw std::runtime_error(ORVStringRes::NEED_FACEBOOK_ADAPTER);
    return *network;
}

}  // namespace

Text FacebookImplementation::FBAccessToken() const {
    return Network().AccessToken();
}

void FacebookImplementation::FBInit(Callback<> onInitCompleted) {
    if (Network().IsInitialized())
        onInitCompleted();
    else
        Network().Initialize(onInitCompleted);
}

void FacebookImplementation::FBLogin(Callback<bool, Text> callback) {
    if (Network().IsLoggedIn()) return callback(false, "");
    // Just a null list is filled; an empty one that the game has set is sent as it is. The list is
    // static, so later logins reuse it.
    if (Permissions.IsNull()) Permissions = {"public_profile", "email"};
    // The callback is held by value, since the answer can come after this method has returned.
    const auto answered = [callback](bool cancelled, const Text& error) {
        if (!error.empty())
            ORVLog::Error(Format::Composite(ORVStringRes::COMMON_FAILED_FORMAT_WITH_ERROR, "Facebook login", error));
        callback(cancelled, error);
    };
    Network().LogIn(Permissions, Unowned(answered));
}

void FacebookImplementation::FBLogout() {
    if (Network().IsLoggedIn()) Network().LogOut();
}

void FacebookImplementation::FBCanvasPay(const Text& productUrl, const Text& requestId, Callback<Text, Text> action) {
    ORVLog::Debug("product url : " + productUrl + " requestId : " + requestId);
    const auto answered = [action](const Text& error, const Text& rawResult) {
        ORVLog::Debug("result error : " + error + " raw result : " + rawResult);
        action(error, rawResult);
    };
    Network().Pay({.productUrl = productUrl, .action = "purchaseitem", .quantity = 1, .requestId = requestId},
                  Unowned(answered));
}
