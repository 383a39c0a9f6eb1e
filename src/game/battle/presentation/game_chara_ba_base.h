// Game_Chara_BA_Base: a character's model on the battle stage.
#pragma once

#include <string>

#include "game/field/player/game_chara_base.h"

class Game_Chara_BA_Base : public Game_Chara_Base {
public:
    enum class eModelKind { eWEAPON = 4, eSHIELD = 5 };

    // Empty when the model has no such part.
    Handle<SceneObject> GetPartsObject(eModelKind kind) const;
    void SetFace(int eye, int mouth, int frame, bool loop);
    void SetFace(const std::string& name, int frame);
};
