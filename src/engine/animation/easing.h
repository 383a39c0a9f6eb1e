// Ease: how a motion spreads over its time. Back overshoots a little; Step holds until the end.
#pragma once

#include "engine/base/fields.h"

NAMED_ENUM(Ease, Linear, In, Out, InOut, Back, Bounce, Step)

// Maps 0..1 to the progress made; 0 and 1 stay exact.
float Eased(Ease ease, float t);
