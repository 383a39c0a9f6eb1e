// Menu_Base: the base of each scene's controller, which runs its step machine in MenuUpdate.
#pragma once

#include "game/core/boot/system_menu_manager.h"

class Menu_Base : public Component {
public:
    float GetDeltaTime() const;

    // The loading curtain.
    virtual void SetSystemFadeIn();
    virtual bool IsSystemFadeInEnd() const;
    virtual void SetSystemBlackOut(eSystemMenuKind eKind);
    virtual bool IsSystemBlackOutEnd() const;

    // The cover that blocks all touches.
    virtual void SetSystemCover(bool bEnable);
    virtual void SetCover(bool bEnable) { SetSystemCover(bEnable); }

protected:
    // The step after `step` in the order of its enumeration.
    template <class Step>
    static constexpr Step NextStep(Step step) {
        return static_cast<Step>(static_cast<int>(step) + 1);
    }

    // While it holds, SetSessionOut runs in place of MenuUpdate.
    virtual bool SessionOutCheck() { return false; }
    virtual void SetSessionOut() {}
    virtual void MenuUpdate() {}

private:
    void OnUpdate() final;
};
