// Game_Chara_Equip_Base: a character model as the equipment and training screens show it. Its template carries the
// clips of each gender: an idle pose per weapon kind ("equip_001" for swords) and a few extra motions.
#pragma once

#include <string>

#include "game/audiofx/voice_ids.h"
#include "game/field/player/game_chara_direction.h"

class Game_Chara_Equip_Base : public Game_Chara_Direction {
public:
    enum class EExMotionKind { eWAIT, eJOY, eCONFIRM };
    static constexpr const char* kTemplate = "Game/Chara/Chara_UI_Equip";

    struct AnimList {
        List<Ref<Clip>> equip = List<Ref<Clip>>::Empty();
        List<Ref<Clip>> extra = List<Ref<Clip>>::Empty();
        FIELDS(equip, extra)
    };

    static Handle<Game_Chara_Equip_Base> Create(Handle<SceneObject> root, bool changeLayer, bool orgSize,
                                                bool orgPosition);

    void SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) override;
    void InitAnim() override;
    void PlayAnim(const std::string& clipName, bool oneShot);
    // The idle pose of a weapon kind; none counts as the tenth.
    void SetAnime(EWeaponKind kind);
    void SetAnime(int id);
    void SetExAnime(EExMotionKind kind, bool oneshot);
    const std::string& AnimClipName() const { return animClipName; }
    // Says the line with its motion, then idles; ignored while another greeting plays.
    void PlayGreeting(ESystemVoiceID voice);

    // By race less one: male, then female.
    List<Ref<AnimList>> anim = List<Ref<AnimList>>::Empty();
    std::string animClipName;
};
