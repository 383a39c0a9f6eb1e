// Game_Chara_Equip_Base: a character model as the equipment and training screens show it, turning and greeting.
#pragma once

#include "game/audiofx/voice_ids.h"
#include "game/field/player/game_chara_base.h"

class Game_Chara_Equip_Base : public Game_Chara_Base {
public:
    enum class EExMotionKind { eWAIT, eJOY, eCONFIRM };

    static Handle<Game_Chara_Equip_Base> Create(Handle<SceneObject> root, bool changeLayer, bool orgSize,
                                                bool orgPosition);

    // The idle motion of a weapon kind.
    void SetAnime(EWeaponKind kind);
    void SetExAnime(EExMotionKind kind, bool oneshot);
    bool IsLoaded() const;
    // The hair and cloth follow the zoom.
    void UpdateScale(float scale);
    void SetActiveOffWeapon();
    // Says the line with its motion, then idles; ignored while another greeting plays.
    void PlayGreeting(ESystemVoiceID voice);
};
