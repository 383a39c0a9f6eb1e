// The web pages that tell what the catalogue holds: the gachas' lineups and the chance of each of their prizes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

struct Catalog;

// The page's fragment for the shared layout, or nothing when `path` is not one of these pages. The master tables
// must be loaded.
std::optional<std::string> CatalogPage(const Catalog& catalog, std::string_view path);

}  // namespace sandbox
