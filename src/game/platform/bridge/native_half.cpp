/*
 * Routes calls by name to the one installed NativeHalf, for static classes and for indexed objects
 * alike. SendMessage carries events the other way, from the native half to a scene object.
 */
#include "game/platform/bridge/native_half.h"

#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"

namespace {

std::unique_ptr<NativeHalf> s_half;

}  // namespace

void NativeHalf::Install(std::unique_ptr<NativeHalf> half) {
    s_half = std::move(half);
}

Value NativeHalf::Call(std::string_view className, std::string_view method, const ValueList& arguments) {
    return s_half ? s_half->OnStaticCall(className, method, arguments) : nullptr;
}

SocialNetworkSdk* NativeHalf::SocialNetwork() {
    return s_half ? s_half->OnSocialNetwork() : nullptr;
}

void NativeHalf::SendMessage(std::string objectName, std::string event, std::string message) {
    // The lambda copies the three strings because it runs after this call has returned. The object
    // is looked up then, and if none has that name the event is dropped.
    Frame::Post(Unowned([=] {
        if (const Handle<SceneObject> host = SceneObject::Find(objectName)) Send(host, "Receive", event, message);
    }));
}

Value NativeObject::Call(std::string_view method, const ValueList& arguments) const {
    return s_half ? s_half->OnObjectCall(className, index, method, arguments) : nullptr;
}
