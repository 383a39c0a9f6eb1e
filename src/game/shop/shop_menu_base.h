// ShopMenuBase: the base of the menus inside a shop root. A menu asks the root for another one by setting its next
// kind; the root (ShopManager) switches once the new menu has its data.
#pragma once

#include "engine/base/list.h"
#include "engine/scene/component.h"

class AnimationController;

class ShopMenuBase : public Component {
public:
    enum class EKind { eNONE, eSELECT, eSHOP, eGACHA, eEXIT };

    EKind Kind() const { return m_eKind; }
    bool IsInit() const { return m_bInit; }
    bool IsError() const { return m_bError; }
    EKind Next() const { return m_eNext; }

    // Whether the launcher button that opened the shop shows its badge once the shop has closed.
    virtual bool IsDispBadge() { return false; }
    // Clears m_bInit and m_eNext and fetches what the menu shows; the menu sets m_bInit when it has it.
    virtual void Init() = 0;
    virtual void Bringin();
    virtual void Dismiss();
    // Presents the player's unsettled draw again; only the gacha menu has one.
    virtual void Restart() {}

    bool IsAnimEnd() const;
    void Cancel() { m_eNext = EKind::eNONE; }

protected:
    EKind m_eKind = EKind::eNONE;
    List<Handle<AnimationController>> m_sAnim;
    bool m_bError = false;
    bool m_bInit = false;
    EKind m_eNext = EKind::eNONE;
};
