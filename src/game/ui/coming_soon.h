// What a screen that is not built yet tells the player who asks for it. It goes with its last use.
#pragma once

inline constexpr const char* kComingSoonNotice = "この機能はただいま準備中です";

void ShowComingSoon();
