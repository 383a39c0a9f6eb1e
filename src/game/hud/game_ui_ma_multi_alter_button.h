// Game_UI_MA_MultiAlterButton: the button in another player's plate that shows while that player hosts a co-op
// synthesis, and opens it to join.
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class MultiPlay_CharaData;
class UITweenReset;

class Game_UI_MA_MultiAlterButton : public Component {
public:
    void SetEnable(Ref<MultiPlay_CharaData> chara);
    void OnDecide();

    Handle<Button> m_sButton;
    Handle<UITweenReset> m_sBringinAnim;
    Ref<MultiPlay_CharaData> m_sCharaData;

private:
    bool m_bShown = false;
};
