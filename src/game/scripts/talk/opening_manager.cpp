/*
 * Plays the opening film and asks for the title menu once, whichever comes first: a touch, the
 * film's end or the player confirming an error. The player's callbacks and the per-frame update
 * share two flags. m_bFinished lets a single exit through, and m_bDialog suspends touch input
 * while the error dialog is open.
 */
#include "game/scripts/talk/opening_manager.h"

#include "engine/device/input.h"
#include "engine/scene/component_type.h"
#include "engine/video/video_player.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/game_define.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"

COMPONENT(OpeningManager, Menu_Base, FIELDS(scrMedia))

void OpeningManager::OnStart() {
    if (!scrMedia) scrMedia = Object()->GetOrAdd<VideoPlayer>();
    // The callbacks are bound before Play, so an early ready or error event is not missed.
    scrMedia->onReady = {this, &OpeningManager::OnReady};
    scrMedia->onEnd = {this, &OpeningManager::OnEnd};
    scrMedia->onError = {this, &OpeningManager::OnError};
    scrMedia->url = GameDefine::AssetCommonURL() + kMovieFile;
    SetSystemFadeIn();
    SetCover(false);
    scrMedia->Play();
}

void OpeningManager::OnDestroy() {
    if (scrMedia) scrMedia->Unload();
}

void OpeningManager::MenuUpdate() {
    if (m_bFinished || m_bDialog) return;
    if (downloadFlag) ConnectingIcon::DispRequest("Connecting");
    // Only a touch that begins now counts, so a finger still held from the previous scene does not
    // end the film.
    for (const Touch& touch : Input::Touches())
        if (touch.phase == TouchPhase::Began) return Finish();
}

void OpeningManager::OnReady() {
    downloadFlag = false;
}

void OpeningManager::OnEnd() {
    if (m_bFinished) return;
    m_bFinished = true;
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, false, false, true);
}

void OpeningManager::OnError(VideoError first, VideoError second) {
    m_bDialog = true;
    const Handle<DialogCommon> dialog = DialogCommon::CreateDialog(
        kErrorSubject, fmt::format("ErrorCode:{}\nErrorCode2:{}", EnumName(first), EnumName(second)),
        {this, [this](EButtonKind) {
             m_bDialog = false;
             Finish();
         }});
    dialog->SetButton(kErrorButton, EButtonKind::eDECIDE);
}

void OpeningManager::Finish() {
    if (m_bFinished) return;
    // Set before Stop, so that an end event raised by stopping could not request the title a
    // second time.
    m_bFinished = true;
    if (scrMedia) scrMedia->Stop();
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, false, false, true);
}
