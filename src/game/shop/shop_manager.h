// ShopManager: the controller of a shop root. It holds the root's menus, shows one at a time, switches when the shown
// menu asks for another, and closes the root when a menu asks for a kind that it does not hold.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/shop/shop_menu_base.h"

class AnimationController;

class ShopManager : public Component {
public:
    enum class EStatus { eINIT, eCONTROLL, eCHANGE };

    // The live controller; a newer one destroys the older.
    static Handle<ShopManager> SharedInstance() { return s_sharedInstance; }
    // While false the detail pages of the shop and the gacha do not turn by themselves.
    static inline bool s_bUpdateLineup = true;

    // Opens the root on its start menu. `onExit` is told, once the root has closed, whether the badge should show.
    void Init(Callback<bool> onExit, bool isRestart);
    // Closes the root at the next frame, whatever the shown menu asks.
    void ForceExit() { m_eForceNext = ShopMenuBase::EKind::eEXIT; }
    void Bringin();

    EStatus Status() const { return m_eStatus; }
    Handle<ShopMenuBase> NowMenu() const { return m_sNowMenu; }

    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Routine MenuStart(ShopMenuBase::EKind next, Callback<> didEnd, bool isRestart);
    Handle<ShopMenuBase> FindMenu(ShopMenuBase::EKind kind) const;

    static inline Handle<ShopManager> s_sharedInstance;

    Handle<AnimationController> m_sAnim;
    ShopMenuBase::EKind m_eStartKind = ShopMenuBase::EKind::eSHOP;
    EStatus m_eStatus = EStatus::eINIT;
    List<Handle<ShopMenuBase>> m_vMenuList;
    Handle<ShopMenuBase> m_sNowMenu;
    ShopMenuBase::EKind m_eForceNext = ShopMenuBase::EKind::eNONE;
    Callback<bool> m_sOnExit;
};
