// Academy_CharaManager: places the party and the quest givers in the hall, each with a talk icon.
#pragma once

#include "engine/scene/component.h"

class Academy_CharaManager : public Component {
public:
    // With `update`, behind the curtain.
    Routine InitLocation(bool update);
    // The wrong characters are standing there.
    bool IsNeedUpdate() const;
    void UpdateEquip();
    void UpdateTalk();
    void SetTalkIcon(bool enable);
};
