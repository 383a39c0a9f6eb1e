/*
 * Picks the handler for an order type and gives all handlers their common parameter reading and
 * script searches. RegistScript asks each family's maker in turn and falls back to the plain base.
 * The Get functions treat missing and empty parameters alike, while the two searches return an
 * order's index for a handler to continue from.
 */
#include "game/scripts/scenario/adv_script_base.h"

#include <algorithm>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/scripts/scenario/adv_orders.h"

COMPONENT(ADV::ScriptBase, Component)

namespace ADV {
Handle<ScriptBase> RegistScript(Handle<SceneObject> host, EOrderType type) {
    using Maker = Handle<ScriptBase> (*)(Handle<SceneObject>, EOrderType);
    // The first maker to return a handler wins, so a type known to two of them goes to the
    // earlier.
    for (const Maker make :
         {&MakeTalkOrder, &MakePresentationOrder, &MakeFairyOrder, &MakeRequestOrder, &MakeActorOrder})
        if (const Handle<ScriptBase> handler = make(host, type)) return handler;
    return host->Add<ScriptBase>();
}

std::string ScriptBase::GetParam(const List<std::string>& param, int index, std::string org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    return GameUtil::GetConvertString(param[index]);
}

int ScriptBase::GetInt(const List<std::string>& param, int index, int org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    // The default covers only missing or empty text; "abc" gives 0 even where the default is -1.
    return Parse::Int(param[index]).value_or(0);
}

float ScriptBase::GetFloat(const List<std::string>& param, int index, float org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    return Parse::Float(param[index]).value_or(0);
}

bool ScriptBase::GetBool(const List<std::string>& param, int index, bool org) {
    if (!param.HasIndex(index) || param[index].empty()) return org;
    // Words are tried before numbers: "2" gives true, "-1" false, and unreadable text false even
    // if the default is true.
    if (const std::optional<bool> flag = Parse::Bool(param[index])) return *flag;
    if (const std::optional<int> number = Parse::Int(param[index])) return *number > 0;
    return false;
}

// Start after the opener of the current block, or that opener counts as nested. From 0, seeking
// eEND_IF in eIF_FAVORITE, eEND_IF, eEND_IF gives 2.
int ScriptBase::Jump(const ScriptInfo& data, int startIndex, EOrderType order) {
    // A nested block is stepped over whole: the search goes on after its own closer. The closers of the blocks it is
    // inside are kept in a list rather than on the stack, which a script nested deeply enough would overflow.
    std::vector<EOrderType> closers;
    const int count = data.vOrderList.Count();
    for (int i = std::max(startIndex, 0); i < count; ++i) {
        const EOrderType type = data.vOrderList[i].eOrder;
        if (type == EOrderType::eIF_CLEAR_QUEST || type == EOrderType::eIF_FAVORITE)
            closers.push_back(EOrderType::eEND_IF);
        else if (type == EOrderType::eSELECTION)
            closers.push_back(EOrderType::eEND_SELECTION);
        else if (closers.empty() && type == order)
            return i;
        else if (!closers.empty() && type == closers.back())
            closers.pop_back();
    }
    return count;
}

// Ignores nesting, unlike Jump, so a match inside an inner block counts.
int ScriptBase::Jump2(const ScriptInfo& data, int startIndex, EOrderType order) {
    for (int i = startIndex; i < data.vOrderList.Count(); ++i)
        if (data.vOrderList[i].eOrder == order) return i;
    return 0;
}

}  // namespace ADV
