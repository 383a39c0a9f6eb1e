/*
 * Turns a scenario's text into its order list, one order per line, with tabs between the name and
 * the parameters. FromScript fills a new ScriptInfo and compiles it; an info that already carries
 * a list and no text only has its length checked. Lines with unknown names are logged and dropped,
 * so one bad line does not stop the rest.
 */
#include "game/scripts/scenario/adv_script_info.h"

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/base/log.h"

namespace ADV {
namespace {

constexpr std::string_view kBlank = " \r";

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    // An all-blank field must return here, since substr would throw on npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

}  // namespace

void ScriptInfo::Compile(std::string_view path) {
    // Compiles once; later calls leave the list untouched.
    if (m_compiled) return;
    m_compiled = true;
    if (script.empty()) {
        // Orders given as a list are held to the same bound.
        if (vOrderList.Count() > kMostOrders) {
            Log::Problem(fmt::format("{}: more than {} orders; the rest are left out", path, kMostOrders));
            vOrderList.resize(kMostOrders);
        }
        return;
    }
    vOrderList.clear();
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string_view line = std::string_view(script).substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so sourceLine matches the text.
        ++lineNumber;
        // Indentation may be spaces or tabs; after the order's name a tab parts the parameters.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        line = line.substr(first);
        if (line.starts_with("//")) continue;
        if (line.ends_with('\r')) line.remove_suffix(1);

        auto fields = List<std::string>::Empty();
        std::size_t from = 0;
        // Empty fields between tabs are kept so later parameters keep their index: NAME, a,
        // nothing, b and a closing tab give the parameters a, empty, b once the trailing one is
        // dropped.
        while (true) {
            const std::size_t tab = line.find('\t', from);
            fields.Add(std::string(TrimSpaces(line.substr(from, tab == std::string_view::npos ? tab : tab - from))));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        Order order;
        order.sourceLine = lineNumber;
        const std::optional<int> type = NamesOf(EOrderType{}).Parse(fields[0]);
        if (!type) {
            Log::Problem(fmt::format("{}:{}: no order is called {}; it is left out", path, lineNumber, fields[0]));
            continue;
        }
        order.eOrder = static_cast<EOrderType>(*type);
        for (int i = 1; i < fields.Count(); ++i) order.vsParam.Add(fields[i]);
        // Trailing empty parameters are the same as missing ones.
        while (!order.vsParam.empty() && order.vsParam[order.vsParam.size() - 1].empty()) order.vsParam.pop_back();
        // Tested before adding, so the list stops at exactly kMostOrders; dropped lines do not
        // count towards it.
        if (vOrderList.Count() == kMostOrders) {
            Log::Problem(fmt::format("{}:{}: more than {} orders; this and the rest are left out", path, lineNumber,
                                     kMostOrders));
            break;
        }
        vOrderList.Add(std::move(order));
    }
}

// The path serves as both the name and the prefix of log messages; the text is copied, so the
// caller's buffer need not outlive the call.
Ref<ScriptInfo> ScriptInfo::FromScript(std::string_view path, std::string_view text) {
    auto info = MakeRef<ScriptInfo>();
    info->name = std::string(path);
    info->script = std::string(text);
    info->Compile(path);
    return info;
}

}  // namespace ADV
