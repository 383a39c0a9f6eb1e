/*
 * Keeps the table that leads from a request's path to the action serving it, with a name check and
 * a reply block that actions share. Each ActionTable enters its actions on construction, and
 * Action::Find looks them up later.
 */
#include "sandbox/server/action.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/base/date_time.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "game/net/api/network_define.h"
#include "sandbox/server/catalog.h"

namespace sandbox {
namespace {

std::map<std::string, Action>& ActionsByPath() {
    // Created on first use, so tables at namespace scope in other files can register during
    // start-up in whatever order they are constructed.
    static std::map<std::string, Action> actions;
    return actions;
}

}  // namespace

ActionTable::ActionTable(std::initializer_list<Action> actions) {
    for (const Action& action : actions)
        for (const std::string& path : action.paths)
            if (!ActionsByPath().emplace(path, action).second) throw std::logic_error(path + " is served twice");
}

const Action* Action::Find(const std::string& path) {
    const auto found = ActionsByPath().find(path);
    return found == ActionsByPath().end() ? nullptr : &found->second;
}

void RequireValidName(std::string_view name) {
    constexpr int kLongestName = 10;
    // Unsigned, because the bytes of Japanese text would be negative as signed chars and pass for
    // controls.
    const bool hasControls = std::ranges::any_of(name, [](unsigned char c) { return c < ' '; });
    if (Strings::IsBlank(name) || hasControls || !Unicode::IsValid(name)) throw Refusal{"その名前は使えません。"};
    if (Unicode::Length(name) > kLongestName)
        throw Refusal{fmt::format("名前は{}文字以内で入力してください。", kLongestName)};
}

Ref<ServerInfo> ServerBlock(const Catalog& catalog) {
    return MakeRef(ServerInfo{.TIME = DateTime::Now().ToString(NetworkDefine::ssDATE_FORMAT), .NTC = catalog.notices});
}

}  // namespace sandbox
