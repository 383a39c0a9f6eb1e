#include "game/ui/coming_soon.h"

#include "game/ui/information_manager.h"

void ShowComingSoon() {
    // A group of its own, so that repeated taps do not pile notices up.
    constexpr int kGroup = 900;
    // Long enough to be read, unlike a passing notice.
    constexpr float kHoldSeconds = 2.5f;
    InformationManager::Instance()->Clear(kGroup);
    InformationManager::Instance()->Init(kComingSoonNotice, kGroup, kHoldSeconds);
}
