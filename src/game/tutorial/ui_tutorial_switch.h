// The switches that hide or lock parts of a screen until the player has reached milestones of the tutorial.
//
//   UITutorialSwitch: {m_eCond: eEND_ALL}
//   UITutorialSwitchButton: {m_vCondition: [{stat: eOFF, kind: eEND_QUEST}, {stat: eDISABLE, kind: eGATE}]}
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class Button;
class LockMark;

NAMED_ENUM(ETutorialSwitchFlag, eEND_FIELD, eEND_QUEST, eEND_ALL, eEND_ALTER, eEND_EQUIP, eGATE, eMULTIPLAY, eEND_GACHA,
           eEND_ACADEMY, eEND_UNLOCKFORGE, eEND_UNLOCKCONTAINER, eNUMMAX)
// Hidden, or greyed and locked.
NAMED_ENUM(ETutorialSwitchStatus, eOFF, eDISABLE)

class UITutorialSwitchBase : public Component {
public:
    using EFlag = ETutorialSwitchFlag;

    static bool IsGetFlag(EFlag flag);
    virtual void UpdateStatus() = 0;

protected:
    void OnStart() override { UpdateStatus(); }
    void OnEnable() override { UpdateStatus(); }
};

class UITutorialSwitch : public UITutorialSwitchBase {
public:
    void UpdateStatus() override;

protected:
    void OnStart() override;

private:
    Handle<SceneObject> m_goTarget;  // its own object when unset
    EFlag m_eCond{};
};

// Also looks again whenever a tutorial ends.
class UITutorialSwitchButton : public UITutorialSwitchBase {
public:
    using EStatus = ETutorialSwitchStatus;

    // What the button is while the milestone is missing.
    struct Info {
        EStatus stat{};
        EFlag kind{};
        FIELDS(stat, kind)
    };

    void UpdateStatus() override;
    // From then on the conditions no longer count.
    void SetStatus(bool enable, bool disp);

protected:
    void OnStart() override;

private:
    void FindParts();
    void Apply(bool enable, bool disp);

    // Those of its own object when unset.
    Handle<Button> m_sTarget;
    Handle<LockMark> m_sLockMark;
    List<Info> m_vCondition;
    bool m_bForce = false;
};
