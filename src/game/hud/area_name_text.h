// AreaNameText: the banner that names the place the player has walked into.
#pragma once

#include "engine/scene/component.h"

struct FieldName;

class AreaNameText : public Component {
public:
    // Large for the name of a map area, Small for any other; EnumMax means both.
    enum class eUIKind { Large, Small, EnumMax };

    // Shows the place's name.
    void Play(const Ref<FieldName>& name);
};
