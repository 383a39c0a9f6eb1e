#include "game/platform/fox_event_sender.h"

#include "engine/base/log.h"

void FoxEventSender::Init() {
    NOT_BUILT();
}
