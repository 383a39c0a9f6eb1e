#include "play/way_home.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "game/field/game_manager.h"
#include "game/net/api/network_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"
#include "play/player.h"
#include "play/ui_driver.h"

namespace {

constexpr float kSecondsBetweenLooks = 0.5f;
constexpr int kLooks = 240;
// Pictures and music are fetched after the launcher has come in, and may yet ask something.
constexpr int kLooksAtHome = 4;

constexpr const char* kWaysOn[] = {
    "OK", "はい", "同意する", "タップしてスタート", "はじめる", "手前へ", "画面をタップしてください", "TapArea"};

bool IsLauncherAtHand() {
    return LoadingManager::IsEnd() && !NetworkManager::IsExec() && UiDriver::CanTap("奥へ") &&
           UiDriver::CanTap("プレゼント") && UiDriver::CanTap("フィールドへ");
}

// The longest text of a dialog is its message.
std::string MessageOf(Handle<DialogCommon> dialog) {
    const List<std::string> texts =
        dialog->Object()->GetAllInChildren<Label>().Map([](Handle<Label> label) { return label->PlainText(); });
    return std::ranges::max(texts, {}, &std::string::size);
}

void MoveOn() {
    if (std::ranges::any_of(kWaysOn, UiDriver::TryTap)) return;
    // The field has no button home of its own yet: leave it the way its return to the academy does.
    if (const Handle<Game_Manager> field = Game_Manager::GetInst(); field && Scenes::ActiveName() == "Field") {
        field->ForceReturnAcademy("");
        return;
    }
    UiDriver::Back();
}

}  // namespace

std::vector<std::string> FindWayHome(Player& player) {
    std::vector<std::string> messages;
    List<Handle<DialogCommon>> read;
    for (int looks = 0, atHome = 0; atHome < kLooksAtHome; ++looks) {
        if (looks == kLooks) throw PlayError("there is no way home from here");
        player.StepSeconds(kSecondsBetweenLooks);
        for (const Handle<DialogCommon> dialog : SceneObject::FindAll<DialogCommon>()) {
            if (read.Contains(dialog)) continue;
            read.Add(dialog);
            messages.push_back(MessageOf(dialog));
        }
        atHome = IsLauncherAtHand() ? atHome + 1 : 0;
        if (atHome == 0) MoveOn();
    }
    return messages;
}
