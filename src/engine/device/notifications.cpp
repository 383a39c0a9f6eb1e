/*
 * Holds notifications in s_pending until their time comes. A frame task runs DeliverDue, which
 * passes the due ones to the desktop, drops them and adds them to the badge count.
 */
#include "engine/device/notifications.h"

#include "engine/base/time.h"
#include "engine/device/desktop.h"
#include "engine/scene/frame.h"

namespace Notifications {
namespace {

std::vector<Notification> s_pending;
int s_badgeCount = 0;

const FrameTask s_deliver(FrameTask::Answers, &DeliverDue);

}  // namespace

void Schedule(int id, double delaySeconds, std::string_view title, std::string_view text) {
    // Cancelling first keeps ids unique in the list.
    Cancel(id);
    s_pending.push_back({id, std::string(title), std::string(text), Time::UnixSeconds() + delaySeconds});
}

void Cancel(int id) {
    std::erase_if(s_pending, [id](const Notification& notification) { return notification.id == id; });
}

void CancelAll() {
    s_pending.clear();
}

const std::vector<Notification>& Pending() {
    return s_pending;
}

void DeliverDue() {
    // One reading of the clock serves both passes, so no notification can fall due between them
    // and be erased without being shown.
    const double now = Time::UnixSeconds();
    const auto isDue = [now](const Notification& notification) { return notification.dueUnixSeconds <= now; };
    for (const Notification& notification : s_pending) {
        if (isDue(notification) && Desktop::IsPresent()) {
            // The "--" ends the options, so a title that starts with a dash is still taken as
            // text.
            Desktop::Launch({"notify-send", "--app-name=Quillmere", "--", notification.title, notification.text});
        }
    }
    // Without a desktop, due notifications are still removed and counted.
    s_badgeCount += static_cast<int>(std::erase_if(s_pending, isDue));
}

int BadgeCount() {
    return s_badgeCount;
}

void SetBadgeCount(int count) {
    s_badgeCount = count;
}

}  // namespace Notifications
