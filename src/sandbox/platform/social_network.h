// SocialNetwork: stands in for the social network's library on the device. Every login is granted; nothing is sold.
#pragma once

#include "engine/scene/frame.h"
#include "game/platform/bridge/social_network_sdk.h"

namespace sandbox {

// Initialize, LogIn and Pay report through Frame::Post instead of calling back directly, so the
// two flags change when the posted step runs, not when the method is called.
class SocialNetwork : public SocialNetworkSdk, public Tracked {
public:
    bool IsInitialized() const override { return m_initialized; }
    void Initialize(Callback<> done) override {
        Frame::Post({this, [this, done] {
                         m_initialized = true;
                         done();
                     }});
    }

    bool IsLoggedIn() const override { return m_loggedIn; }
    void LogIn(const List<Text>& readPermissions, Callback<bool, Text> done) override {
        // The permissions are not looked at. The flag is set before the callback, so a callback
        // that asks IsLoggedIn or AccessToken already sees the login.
        Frame::Post({this, [this, done] {
                         m_loggedIn = true;
                         done(false, "");
                     }});
    }
    void LogOut() override { m_loggedIn = false; }
    // One fixed token for each login, and a null text while logged out.
    Text AccessToken() const override { return m_loggedIn ? "sandbox-access-token" : nullptr; }

    void Pay(const CanvasPayment& payment, Callback<Text, Text> done) override {
        Frame::Post({this, [done] { done("Not supported by the sandbox.", ""); }});
    }

private:
    bool m_initialized = false;
    bool m_loggedIn = false;
};

}  // namespace sandbox
