/*
 * Adds the academy's poses to a menu model as legacy clips and plays one of them by its index in
 * animClipList_Academy. Building the model goes through SetAnimSystem, which registers the clips,
 * and InstantiateModel, which then puts the pose in animID on the new model. SetAnime can change
 * the pose later and swaps the prop in the hand along with it.
 */
#include "game/field/player/game_chara_menu_ui_base.h"

#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/boot/scene_tools.h"

COMPONENT(Game_Chara_MenuUI_Base, Game_Chara_Base, FIELDS(animClipList_Academy, animID))

Handle<Game_Chara_MenuUI_Base> Game_Chara_Base::MakeMenuChara_Player(const Ref<MakeCharaData>& mk, bool springFlag) {
    const Handle<Game_Chara_MenuUI_Base> model =
        Resources::Instantiate<Game_Chara_MenuUI_Base>(Game_Chara_MenuUI_Base::kTemplate);
    if (model) model->MakeCharaObject(mk, springFlag, true, eAnimator::EnumMax);
    return model;
}

void Game_Chara_MenuUI_Base::SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetAnimSystem_Legacy(data, bodyObj);
    for (const Ref<Clip>& clip : animClipList_Academy)
        if (clip) m_targetLegacyAnim->AddClip(clip, clip->name);
}

// The base call comes first because SetAnime needs the animator. animID starts at 0, so a model
// nobody has posed takes the first pose; a negative animID leaves it unposed.
void Game_Chara_MenuUI_Base::InstantiateModel(const Ref<MakeCharaData>& mk, bool springFlag, bool ignoreOptionParts) {
    Game_Chara_Base::InstantiateModel(mk, springFlag, ignoreOptionParts);
    if (animID >= 0) SetAnime(animID);
}

void Game_Chara_MenuUI_Base::SetAnime(int id) {
    if (!m_targetLegacyAnim) {
        Log::Warning("Animationがない");
        return;
    }
    const Ref<Clip> clip = animClipList_Academy.At(id);
    m_targetLegacyAnim->Stop();
    if (clip) {
        m_targetLegacyAnim->clip = clip;
        m_targetLegacyAnim->Play(clip->name);
    }
    BlendMacho();
    // The prop of the last pose goes before a new one is made, so calling SetAnime(0) twice still
    // leaves one book.
    if (toolObject_Log) toolObject_Log->Add<Kill>();
    toolObject_Log = nullptr;
    // kHandPath ends in a slash, which is cut off here to leave the path of the hand itself.
    if (id == 0)
        if (const Handle<SceneObject> hand = m_targetLegacyAnim->Object()->FindChild(
                std::string_view(kHandPath).substr(0, std::string_view(kHandPath).size() - 1))) {
            toolObject_Log = Resources::Instantiate(std::string(kToolPath) + kBookTool, hand);
            if (toolObject_Log) {
                toolObject_Log->SetLocalPosition(Vec3(0));
                toolObject_Log->SetLocalRotation(Math::kNoRotation);
            }
        }
    animID = id;
}
