// Game_Chara_MenuUI_Base: a character model as the menus and the academy show it, holding one of the academy's
// poses; the first pose holds a book in the left hand.
#pragma once

#include "game/field/player/game_chara_base.h"

struct Clip;

class Game_Chara_MenuUI_Base : public Game_Chara_Base {
public:
    static constexpr const char* kTemplate = "Game/Chara/Chara_MenuUI";
    static constexpr const char* kToolPath = "Game/Chara/MenuUI/";
    static constexpr const char* kBookTool = "tool_book";
    static constexpr const char* kHandPath =
        "Bip001/B_Pelvis/B_Spine/B_Spine1/B_Neck/B_L_Clavicle/B_L_UpperArm/B_L_Forearm/B_L_Hand/D_L_hand/";

    void SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) override;
    void InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) override;
    void SetAnime(int id);
    int AnimID() const { return animID; }
    Handle<SceneObject> HandProp() const { return toolObject_Log; }

    List<Ref<Clip>> animClipList_Academy = List<Ref<Clip>>::Empty();
    int animID = 0;

private:
    Handle<SceneObject> toolObject_Log;
};
