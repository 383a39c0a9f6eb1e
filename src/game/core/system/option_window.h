// OptionWindow: the settings of this device. Each change takes effect at once and is stored by the setting's owner.
//
//   OptionWindow::Create(Object())->Bringin();
#pragma once

#include "game/ui/button_kind.h"
#include "game/ui/ui_window_base.h"

class Slider;
class Toggle;
enum class EResolutionLevel;

class OptionWindow : public UIWindowBase {
public:
    // Without a root it goes among the windows that stay above every screen.
    static Handle<OptionWindow> Create(Handle<SceneObject> root);
    // Applies the level under a black-out. A scene without a screen frame is left as it is.
    static Routine ChangeResolution(EResolutionLevel level);

    void Bringin() override;
    void OnCloseEnd() override;

protected:
    void OnWake() override;

private:
    // Shows the stored values.
    void Init();

    void OnChangeControlType(Handle<Toggle> target);
    void OnChangeBGMVolume();
    void OnChangeSEVolume();
    void OnMoveEndSEVolume();
    void OnSwitchAutoStore4Container();
    void OnSwitchPickupDirection();
    void OnSwitchAutoPickBomb();
    void OnSwitchUseContainerItem();
    void OnChangeTextEffect(Handle<Toggle> target);
    void OnChangeResolution(Handle<Toggle> target);
    void OnReset();
    void OnResetConfirmResult(EButtonKind result);

    List<Handle<Toggle>> m_vControlToggle;  // pad, touch, both
    Handle<Slider> m_sBGMVolume;
    Handle<SceneObject> m_goBGMMuteMark;
    Handle<Slider> m_sSEVolume;
    Handle<SceneObject> m_goSEMuteMark;
    Handle<Toggle> m_sAutoContainer;
    List<Handle<Toggle>> m_vTextEffectToggle;  // off, on
    List<Handle<Toggle>> m_vResolutionToggle;  // high, middle, low
    Handle<Toggle> m_sPickupDirection;
    Handle<Toggle> m_sAutoPickBomb;
    Handle<Toggle> m_sUseContainerItem;
};
