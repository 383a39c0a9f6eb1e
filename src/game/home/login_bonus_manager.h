// LoginBonusManager: presents the login bonuses that the home entry has stored, once the player is far enough in the
// tutorial to be given them.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/messages/home/home_enter.h"

class LoginBonus;

class LoginBonusManager : public SingletonBase<LoginBonusManager> {
public:
    // Takes the stored bonuses and starts their presentation. False when there is nothing to show yet; the stored
    // bonuses then wait for a later visit.
    static bool DispLoginBonus();
    // The caller may go on.
    static bool IsEnd();

    // Opens the screen when the player may see it and it is not open already.
    void Init(Ref<HomeEnter::LoginBonusResponse> info);
    bool IsFinished() const;

    Handle<SceneObject> m_LoginBonusUI;
    Handle<LoginBonus> m_LoginBonus;
    // No bonus is ever presented.
    bool m_LoginBonusSkip = false;

protected:
    void OnUpdate() override;

private:
    // The screen was opened and has not ended yet.
    bool m_bShowing = false;
};
