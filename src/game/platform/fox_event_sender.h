// FoxEventSender: reports the install, the launch and a few milestones to the attribution service.
#pragma once

namespace FoxEventSender {

void Init();

}  // namespace FoxEventSender
