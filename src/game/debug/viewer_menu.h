// The debug tools' way to the development scenes: a window of buttons, each loading a viewer's scene, or the account
// tools', whose account button it labels with the stored user, in place of the game's. The tools stay under the
// system root, so the window is there in those scenes too.
#pragma once

#include <string>

#include "engine/base/handle.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/scene/routine.h"

class Game_Chara_Base_Chara_Viewer;

class ViewerMenu : public DebugGuiBehaviour {
public:
    static constexpr const char* kAccountScene = "DebugAccount";
    static constexpr const char* kScenes[] = {"DungeonViewer", "CharaViewer", "EnemyViewer", kAccountScene};

    void Open(const std::string& scene);

protected:
    void OnGui() override;

private:
    static Routine Load(std::string scene);
    // The account tools' buttons show the stored user, its name and id.
    static void LabelAccountButtons();
    // The character viewer's look in the battle area with its weapon, or the sword, playing its clip or the stance.
    static void ShowBattlePose(const Handle<Game_Chara_Base_Chara_Viewer>& chara);
    // In the battle pose, a list of the clips the character took, and buttons to the one before and after.
    static void ChooseMotion(const Handle<Game_Chara_Base_Chara_Viewer>& chara);
};
