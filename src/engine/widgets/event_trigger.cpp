/*
 * Registers the eight handler lists as fields of the component.
 */
#include "engine/widgets/event_trigger.h"

#include "engine/scene/component_type.h"

COMPONENT(EventTrigger, Component,
          FIELDS(onPress, onRelease, onClick, onDragStart, onDrag, onDragEnd, onSelect, onDeselect))
