// Stand-ins for the attribution service and the crash collector: what they would be sent goes to the log, and nowhere
// else. They lie outside the game, so its log switch does not silence them.
#pragma once

#include <string_view>

#include "engine/base/value.h"

namespace sandbox::Reports {

// The install, once a device, a launch or an event. The activation is not written: it carries the service's keys.
void Attribution(std::string_view method, const ValueList& arguments);

// From now on a crash first writes its signal, the game's version and the call stack, and then takes its course.
void WatchForCrashes(std::string_view version);

}  // namespace sandbox::Reports
