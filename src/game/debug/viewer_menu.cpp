#include "game/debug/viewer_menu.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/core/util/game_define.h"
#include "game/debug/debug_account.h"
#include "game/field/player/viewers/chara_viewer.h"

COMPONENT(ViewerMenu, DebugGuiBehaviour)

namespace {

// Below the status test's window, clear of the frame counter.
constexpr Rect kWindow{16, 420, 0, 0};

}  // namespace

void ViewerMenu::Open(const std::string& scene) {
    StartRoutine(Load(scene));
}

Routine ViewerMenu::Load(std::string scene) {
    const bool account = scene == kAccountScene;
    co_await Scenes::LoadAsync(std::move(scene));
    if (account) LabelAccountButtons();
    // The character viewer opens on the first look of each part, until the test characters are drawn.
    if (const Handle<Game_Chara_Base_Chara_Viewer> chara = SceneObject::FindFirst<Game_Chara_Base_Chara_Viewer>())
        chara->MakeCharaObject(MakeCharaDataCharaViewer{}, false);
}

void ViewerMenu::LabelAccountButtons() {
    for (const Handle<DebugStartButton> button : SceneObject::FindAll<DebugStartButton>())
        button->Init(Preferences::GetString(GameDefine::sKEY_USERNAME), Preferences::GetString(GameDefine::sKEY_USERID),
                     Preferences::GetString(GameDefine::sKEY_UUID), "");
}

void ViewerMenu::OnGui() {
    DebugGui::Begin("Viewer", kWindow);
    for (const char* scene : kScenes)
        if (DebugGui::Button(scene)) Open(scene);
    // The character viewer's test characters, drawn at random.
    if (const Handle<Game_Chara_Base_Chara_Viewer> chara = SceneObject::FindFirst<Game_Chara_Base_Chara_Viewer>()) {
        if (DebugGui::Button("テストキャラ")) {
            if (Game_Chara_Base_Chara_Viewer::m_otherUserCharaList[0].empty())
                Game_Chara_Base_Chara_Viewer::SetOtherUserCharaList();
            chara->SetOtherUserChara();
        }
    }
    DebugGui::End();
}
