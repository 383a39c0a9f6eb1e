// Game_UI_AlchemyInfo: the player's alchemy level and how far it is to the next, and the window that announces a rise.
#pragma once

#include "engine/scene/component.h"

class AlterLvUpWindow;
class Label;
class ProgressBar;
struct AlchemyUserInfo;

class Game_UI_AlchemyInfo : public Component {
public:
    // Shows the level anew; `onClose` runs once the rise has been announced, or at once when there was none.
    void StartUpdateStatus(Callback<> onClose);
    void UpdateStatus();

protected:
    void OnEnable() override { UpdateStatus(); }
    void OnDisable() override;

private:
    Handle<Label> m_sLevel;
    Handle<ProgressBar> m_sSlider;
    Handle<AlterLvUpWindow> m_LvUpWindow;
    Ref<AlchemyUserInfo> m_sNow;
};
