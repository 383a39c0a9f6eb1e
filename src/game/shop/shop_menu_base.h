// ShopMenuBase: the base of the menus inside the shop.
#pragma once

#include "engine/scene/component.h"

class ShopMenuBase : public Component {
public:
    enum class EKind { eNONE, eSELECT, eSHOP, eGACHA, eEXIT };
};
