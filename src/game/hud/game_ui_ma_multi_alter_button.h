// Game_UI_MA_MultiAlterButton: the button in another player's plate that shows while that player hosts a co-op
// synthesis, and opens it to join.
#pragma once

#include <optional>

#include "engine/base/math.h"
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
    // Where the plate's template sets it, over the name; it stands aside from there only to keep off the HUD.
    std::optional<Vec3> m_home;

private:
    bool m_bShown = false;
};
