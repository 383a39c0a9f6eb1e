// The question put to a player who walks up to another player's battle: join it or not. It names the battle's host,
// in the host's colour and with a mark when the host is the room's master, and holds the player still while it is open.
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/ui/button_kind.h"

class Label;
class MultiPlay_CharaData;
class Sprite;
class UITweenReset;

class BattleJoinDialog : public Component {
public:
    static constexpr const char* kTemplate = "Game/UI/BattleArea/UI_BA_Join";
    static constexpr int kNameLetters = 12;

    void Init(Ref<MultiPlay_CharaData> clsChara, Callback<EButtonKind> acCallback);
    void OnDecide();
    void OnCancel();
    // Takes the question back unasked, as a no, and puts it away at once: for a battle that has ended while it stood.
    void Withdraw();
    // Open, and no answer given yet.
    bool IsWaitingForAnswer() const;
    void Close();
    void OnClose();
    EButtonKind Result() const { return m_eResult; }

    Handle<SceneObject> m_goHostMark;
    Handle<Sprite> m_scrIconSprite;
    Handle<Label> m_scrPlayerName;
    Handle<UITweenReset> m_scrTweenRest;

private:
    EButtonKind m_eResult = EButtonKind::eNORMAL;
    Callback<EButtonKind> m_acCallback;
};
