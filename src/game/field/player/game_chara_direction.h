// Game_Chara_Direction: a character model that screens show alone, which plays its clips by name and greets.
#pragma once

#include <string>

#include "game/field/player/game_chara_base.h"

struct Clip;

class Game_Chara_Direction : public Game_Chara_Base {
public:
    void MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts, eAnimator anim) override;
    using Game_Chara_Base::MakeCharaObject;
    // Adds the clip under its own name and fades to it as the new default.
    void Play(const Ref<Clip>& clip);
    bool IsPlayDirection() const { return m_bPlayDirection; }

protected:
    // The name of the clip that the legacy player falls back to.
    std::string m_defaultClipName;
    bool m_bPlayDirection = false;
};
