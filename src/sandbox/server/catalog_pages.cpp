#include "sandbox/server/catalog_pages.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "sandbox/server/catalog.h"
#include "sandbox/server/purchases.h"

namespace sandbox {
namespace {

using Gacha = GachaInfo::Data;

constexpr std::string_view kLineupPage = "webview/gacha";
constexpr std::string_view kRatesPage = "webview/randompolicy";

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

std::string ItemName(int df) {
    const Ref<MasterItem> row = MasterData::Item->Load(df);
    return row && !row->NAME.empty() ? Escaped(row->NAME) : fmt::format("アイテム {}", df);
}

std::string PrizeName(const GachaPrize& prize) {
    if (prize.CHR <= 0) return ItemName(prize.DF);
    const Ref<MasterChara> row = MasterData::Chara ? MasterData::Chara->Find(prize.DF) : nullptr;
    return row && !row->NAME.empty() ? Escaped(row->NAME) : fmt::format("キャラクター {}", prize.DF);
}

// Those on offer, in the order that the gacha screen shows them.
List<Ref<Gacha>> Gachas(const Catalog& catalog) {
    List<Ref<Gacha>> gachas;
    for (const Ref<GachaInfo>& category : catalog.gachaCategories)
        gachas.AddRange(category->LIST.FindAll([](const auto& gacha) { return !HasEnded(gacha->PRD); }));
    gachas.Sort([](const auto& a, const auto& b) { return std::string(a->DISPORDER) < std::string(b->DISPORDER); });
    return gachas;
}

// Most likely first, as a draw weighs them.
List<Ref<GachaPrize>> PrizesOf(const Catalog& catalog, int df) {
    const Ref<GachaPool> pool = catalog.gachaPools.Find([df](const auto& entry) { return entry->DF == df; });
    List<Ref<GachaPrize>> prizes = pool ? pool->PRIZES.FindAll([](const auto& p) { return p->WEIGHT > 0; }) : nullptr;
    prizes.Sort([](const auto& a, const auto& b) { return a->WEIGHT > b->WEIGHT; });
    return prizes;
}

std::string PeriodOf(const Gacha& gacha) {
    if (!gacha.PRD || (gacha.PRD->STA.empty() && gacha.PRD->END.empty())) return "";
    return fmt::format("<p class=\"date\">開催期間: {} 〜 {}</p>\n", Escaped(gacha.PRD->STA), Escaped(gacha.PRD->END));
}

std::string Lineup(const Catalog& catalog) {
    std::string page = "<h1>ガチャのラインナップ</h1>\n";
    const List<Ref<Gacha>> gachas =
        Gachas(catalog).FindAll([&](const auto& g) { return !PrizesOf(catalog, g->DF).empty(); });
    if (gachas.empty()) return page + "<p>現在開催中のガチャはありません。</p>\n";
    for (const Ref<Gacha>& gacha : gachas) {
        page += fmt::format("<div class=\"card\">\n<h2>{}</h2>\n{}<ul>\n", Escaped(gacha->NAME), PeriodOf(*gacha));
        for (const Ref<GachaPrize>& prize : PrizesOf(catalog, gacha->DF))
            page += fmt::format("<li>{}（品質 {}）</li>\n", PrizeName(*prize), prize->QTY);
        page += "</ul>\n</div>\n";
    }
    return page;
}

std::string Rates(const Catalog& catalog) {
    std::string page =
        "<h1>提供割合</h1>\n<p>抽選は一回ごとに独立して行われます。同じものが続けて出ることもあり、回数を重ねても確率は"
        "変わりません。</p>\n";
    for (const Ref<Gacha>& gacha : Gachas(catalog)) {
        const List<Ref<GachaPrize>> prizes = PrizesOf(catalog, gacha->DF);
        if (prizes.empty()) continue;
        int total = 0;
        for (const Ref<GachaPrize>& prize : prizes) total += prize->WEIGHT;
        page += fmt::format("<h2>{}</h2>\n<table>\n<tr><th>アイテム</th><th>品質</th><th>提供割合</th></tr>\n",
                            Escaped(gacha->NAME));
        for (const Ref<GachaPrize>& prize : prizes)
            page += fmt::format("<tr><td>{}</td><td>{}</td><td>{}%</td></tr>\n", PrizeName(*prize), prize->QTY,
                                Format::Number(100.0 * prize->WEIGHT / total, "F2"));
        page += "</table>\n";
    }
    return page;
}

}  // namespace

std::optional<std::string> CatalogPage(const Catalog& catalog, std::string_view path) {
    if (path.ends_with('/')) path.remove_suffix(1);
    if (path == kLineupPage) return Lineup(catalog);
    if (path == kRatesPage) return Rates(catalog);
    return std::nullopt;
}

}  // namespace sandbox
