#include "game/debug/viewer_menu.h"

#include "engine/animation/clip_player.h"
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
// The battle pose opens on the stance, which every weapon kind has.
constexpr const char* kBattleStance = "b_stay";

// The battle clips the character took, in the order the clip player holds them; none outside the battle pose.
List<std::string> BattleMotions(const Handle<Game_Chara_Base_Chara_Viewer>& chara) {
    List<std::string> names = List<std::string>::Empty();
    if (const Handle<ClipPlayer> clips = chara->Object()->GetInChildren<ClipPlayer>())
        for (const Ref<ClipState>& state : clips->States()) names.Add(state->name);
    return names;
}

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
        if (DebugGui::Button("バトルポーズ")) ShowBattlePose(chara);
        ChooseMotion(chara);
    }
    DebugGui::End();
}

void ViewerMenu::ShowBattlePose(const Handle<Game_Chara_Base_Chara_Viewer>& chara) {
    MakeCharaDataCharaViewer look = chara->GetMakeCharaDataCharaViewer();
    look.areaKind = Game_Chara_Base_Chara_Viewer::kBattleArea;
    // The sword, of the weapons whose models the viewer has.
    if (look.weaponKind == EWeaponKind::eNONE) look.weaponKind = EWeaponKind::eSWORD;
    if (look.motionKind.empty()) look.motionKind = kBattleStance;
    chara->MakeCharaObject(look, false);
}

void ViewerMenu::ChooseMotion(const Handle<Game_Chara_Base_Chara_Viewer>& chara) {
    const List<std::string> motions = BattleMotions(chara);
    if (motions.empty()) return;
    const std::string& playing = chara->GetMakeCharaDataCharaViewer().motionKind;
    int chosen = -1;
    for (int i = 0; i < motions.Count(); ++i)
        if (motions[i] == playing) chosen = i;
    int wanted = chosen;
    DebugGui::BeginHorizontal();
    DebugGui::Label("モーション");
    DebugGui::DropDown("motion", motions, wanted, 150);
    if (DebugGui::Button("<##motion")) wanted = EnemyViewer::OnPrev(wanted, motions.Count());
    if (DebugGui::Button(">##motion")) wanted = EnemyViewer::OnNext(wanted, motions.Count());
    DebugGui::EndHorizontal();
    if (wanted == chosen || !motions.HasIndex(wanted)) return;
    MakeCharaDataCharaViewer look = chara->GetMakeCharaDataCharaViewer();
    look.motionKind = motions[wanted];
    chara->MakeCharaObject(look, false);
}
