// NativeHalf: the other side of the platform SDK, which lies outside the game. It is a set of classes whose methods
// are called by name; its answers come back later, as messages to the SDK's host object.
#pragma once

#include <memory>
#include <string_view>

#include "engine/base/value.h"

class SocialNetworkSdk;

class NativeHalf {
public:
    virtual ~NativeHalf() = default;

    // The program installs one before the first scene. Without one, calls go nowhere and give null.
    static void Install(std::unique_ptr<NativeHalf> half);
    static Value Call(std::string_view className, std::string_view method, const ValueList& arguments = {});
    // Null when the device has none.
    static SocialNetworkSdk* SocialNetwork();

protected:
    // Hands an event to the receiver on the object of that name, in the next frame.
    static void SendMessage(std::string objectName, std::string event, std::string message);

private:
    friend struct NativeObject;

    virtual Value OnStaticCall(std::string_view className, std::string_view method, const ValueList& arguments) = 0;
    virtual Value OnObjectCall(std::string_view className, int index, std::string_view method,
                               const ValueList& arguments) = 0;
    virtual SocialNetworkSdk* OnSocialNetwork() = 0;
};

// An object that the native half keeps under an index.
struct NativeObject {
    std::string_view className;
    int index = -1;

    Value Call(std::string_view method, const ValueList& arguments = {}) const;
};
