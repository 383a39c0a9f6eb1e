// OpeningManager: the controller of the opening scene. It streams the opening film from the asset host; a touch, the
// film's end or a playback error leads back to the title.
#pragma once

#include "engine/video/video_player.h"
#include "game/core/boot/menu_base.h"

class OpeningManager : public Menu_Base {
public:
    static constexpr const char* kMovieFile = "opening.mp4";
    static constexpr const char* kErrorSubject = "Error";
    static constexpr const char* kErrorButton = "OK";

    Handle<VideoPlayer> scrMedia;
    bool downloadFlag = true;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void MenuUpdate() override;

private:
    void OnReady();
    void OnEnd();
    void OnError(VideoError first, VideoError second);
    void Finish();

    bool m_bFinished = false;
    bool m_bDialog = false;
};
