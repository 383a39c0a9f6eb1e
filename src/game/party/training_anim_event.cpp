/*
 * Redirects the event by method name, so the clip needs at least one event and EventCallback must
 * stay registered.
 */
#include "game/party/training_anim_event.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"

COMPONENT(TrainingAnimEvent, Component, METHODS(EventCallback))

void TrainingAnimEvent::Init() {
    const Handle<ClipPlayer> player = Get<ClipPlayer>();
    player->State(player->clip->name)->events.front().method = "EventCallback";
}
