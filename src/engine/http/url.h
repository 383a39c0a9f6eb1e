// Questions about web addresses.
#pragma once

#include <string>
#include <string_view>

namespace Url {

// A well-formed http or https address: the only kind that the game fetches or opens.
bool IsWeb(std::string_view url);
// Whether its host is this machine.
bool IsLoopback(std::string_view url);
// Where a link on the page at `base` leads; empty when either is malformed.
std::string Resolve(std::string_view base, std::string_view link);

}  // namespace Url
