/*
 * Holds callbacks of differing types in one map by wrapping them in std::any, under a counter that
 * Clear resets.
 */
#include "game/platform/bridge/orv_callback_handler.h"

#include <map>

namespace {

int s_nextHandle = 0;
std::map<int, std::any> s_callbackDic;

}  // namespace

void ORVCallbackHandler::UnregisterCallback(int handle) {
    s_callbackDic.erase(handle);
}

void ORVCallbackHandler::Clear() {
    s_callbackDic.clear();
    s_nextHandle = 0;
}

int ORVCallbackHandler::Store(std::any callback) {
    s_callbackDic[s_nextHandle] = std::move(callback);
    return s_nextHandle++;
}

const std::any* ORVCallbackHandler::Find(int handle) {
    const auto found = s_callbackDic.find(handle);
    // GetCallback's any_cast turns this null into a null callback pointer.
    return found == s_callbackDic.end() ? nullptr : &found->second;
}
