// The desktop's clipboard. Without a window the text stays inside the process.
#pragma once

#include <string>
#include <string_view>

namespace Clipboard {

std::string GetText();
void SetText(std::string_view text);

}  // namespace Clipboard
