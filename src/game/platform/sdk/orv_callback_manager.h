// ORVCallbackManager: receives the native half's events on the SDK's host object, and turns each into a call of the
// callback whose handle it carries, or of the listeners of its kind.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/platform/sdk/orv_result.h"

class ORVCallbackManager : public Component {
public:
    // An unknown event, an unknown handle or a callback of another kind is ignored. A malformed message is logged and
    // dropped, and leaves its callback waiting.
    void Receive(std::string event, std::string message);

    // Ends a successful login: lets the native half deliver what it held back, then calls back.
    Routine CheckLoginState(ORVResult result, int handle);
};
