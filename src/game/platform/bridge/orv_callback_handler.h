// ORVCallbackHandler: keeps the SDK's callbacks under handles. A handle goes out with a request and is the first field
// of its answer.
#pragma once

#include <any>
#include <cstddef>

#include "engine/base/callback.h"

// Declares a kind of callback. Kinds with the same arguments still differ: an answer only reaches the one it is for.
#define ORV_CALLBACK(Name, ...)           \
    struct Name : Callback<__VA_ARGS__> { \
        using Callback::Callback;         \
    }

class ORVCallbackHandler {
public:
    static constexpr int kNoHandle = -1;

    // Handles count up from 0 and are never reused. An empty callback is not stored.
    template <class Kind>
    static int RegisterCallback(const Kind& callback) {
        return callback ? Store(callback) : kNoHandle;
    }
    static int RegisterCallback(std::nullptr_t) { return kNoHandle; }

    // Null when the handle is not registered or holds another kind. Good until the handle is removed.
    template <class Kind>
    static const Kind* GetCallback(int handle) {
        return std::any_cast<Kind>(Find(handle));
    }

    static void UnregisterCallback(int handle);
    // Forgets every callback, and handles count from 0 again: for an SDK that starts anew.
    static void Clear();

private:
    static int Store(std::any callback);
    static const std::any* Find(int handle);
};
