// Game_UI_MA_QuestButton: the field HUD's button for the quests under way. It holds the field still while their list
// is open, and the list goes with the field.
#pragma once

#include "game/ui/widgets/ngui_click_button.h"

class QuestOrderListWindow;
struct QuestDetail;

class Game_UI_MA_QuestButton : public NGUI_ClickButton {
public:
    void DecideButton() override;
    void OnClose(List<Ref<QuestDetail>> updateList);
    bool IsOpen() const { return static_cast<bool>(m_OrderWindow); }

protected:
    void OnDestroy() override;

private:
    Handle<QuestOrderListWindow> m_OrderWindow;
};
