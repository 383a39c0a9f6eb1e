// SocialNetworkSdk: what the Facebook adapter needs of that network's own library on the device.
#pragma once

#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "engine/base/text.h"

class SocialNetworkSdk {
public:
    struct CanvasPayment {
        std::string productUrl;
        std::string action;
        int quantity = 0;
        std::optional<int> lowestQuantity;
        std::optional<int> highestQuantity;
        std::string requestId;
        Text pricePoint;
        Text testCurrency;
    };

    virtual ~SocialNetworkSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize(Callback<> done) = 0;
    virtual bool IsLoggedIn() const = 0;
    // Answers with (cancelled, error).
    virtual void LogIn(const List<Text>& readPermissions, Callback<bool, Text> done) = 0;
    virtual void LogOut() = 0;
    // A credential: never log it.
    virtual Text AccessToken() const = 0;
    // Answers with (error, raw result).
    virtual void Pay(const CanvasPayment& payment, Callback<Text, Text> done) = 0;
};
