#include "game/hud/area_name_text.h"

#include "engine/base/log.h"

void AreaNameText::Play(const Ref<FieldName>& name) {
    NOT_BUILT();
}
