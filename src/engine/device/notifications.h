// Local notifications. They go to the desktop when their time comes, provided that the game is still running.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Notifications {

struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    double dueUnixSeconds = 0;
};

// Replaces a pending notification of the same id.
void Schedule(int id, double delaySeconds, std::string_view title, std::string_view text);
void Cancel(int id);
void CancelAll();
const std::vector<Notification>& Pending();
// Every frame does this.
void DeliverDue();

// Each delivered notification adds one.
int BadgeCount();
void SetBadgeCount(int count);

}  // namespace Notifications
