#include "engine/video/video_player.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(VideoPlayer, Component, FIELDS(url))

void VideoPlayer::Play() {
    NOT_BUILT();
    // Without a decoder the film has nothing to show: it ends at once.
    m_playing = true;
    m_endPending = true;
}

void VideoPlayer::Stop() {
    m_playing = false;
    m_endPending = false;
}

void VideoPlayer::Unload() {
    Stop();
}

void VideoPlayer::OnUpdate() {
    if (!m_endPending) return;
    m_endPending = false;
    m_playing = false;
    if (onEnd) onEnd();
}
