// ADVManager: plays scenario scripts.
#pragma once

#include "game/core/boot/singleton_base.h"

class ADVManager : public SingletonBase<ADVManager> {
public:
    // Ends the running scenario, if any, now.
    void SetEnd();
};
