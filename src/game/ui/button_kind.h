// EButtonKind: what a dialog was closed with.
#pragma once

#include "engine/base/fields.h"

NAMED_ENUM(EButtonKind, eNORMAL, eDECIDE, eCANCEL)
