// Game_UI_MA_AlterButton: the field HUD's button for alchemy. The field stands still while the alchemy screen is open,
// and in a shared room the others see the avatar at work.
#pragma once

#include "game/ui/widgets/ngui_click_button.h"

class AlterManager;

class Game_UI_MA_AlterButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
    bool IsOpen() const { return m_bOpen; }

protected:
    void OnUpdate() override;

private:
    // The own avatar's look of doing alchemy, as the room sees it.
    static void ShowAlchemy(bool working);

    Handle<AlterManager> m_alterManager;
    bool m_bOpen = false;
};
