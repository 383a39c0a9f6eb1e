// VideoPlayer: plays a film from an address or a file into a texture, with its sound through an AudioSource on the
// same object. The film's clock is the engine's unscaled one. Pictures are decoded only while the texture is drawn,
// so a run without a screen only reads through the file.
//
//   - {name: Film, VideoPlayer: {target: Screen/Picture}}
#pragma once

#include <memory>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/fields.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

class AudioSource;
class HttpRequest;
class Picture;
class VideoTexture;

// What went wrong and why; the error callback gets one of each, in that order.
NAMED_ENUM(VideoError, None, Open, Decode, NotFound, Network, Malformed, Unsupported)

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // An http or https address, or a file.
    std::string url;
    // Shows the film's texture from the first picture on, if set.
    Handle<Picture> target;

    // Ready once the whole file has come and could be opened; the end comes once; an error ends the playing.
    Callback<> onReady;
    Callback<> onEnd;
    Callback<VideoError, VideoError> onError;

    // Fetches the file if need be, then plays from the start.
    void Play();
    // Stops the picture and the sound, and keeps the file.
    void Stop();
    // Stops and forgets the file.
    void Unload();

    bool IsPlaying() const { return m_state == State::Fetching || m_state == State::Playing; }
    bool IsPrepared() const;
    // Seconds into the film, and its length once prepared.
    double Time() const { return m_time; }
    double Length() const;
    // The picture now shown: the film's size once prepared; black until its first picture.
    Ref<Texture> GetTexture() const;
    // Pictures that were decoded and never shown: a later one was due by more than a frame when they could have been.
    int DroppedFrames() const { return m_dropped; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Fetching, Playing, Ended, Failed };
    struct Film;

    void Open(std::string bytes);
    void Advance();
    void Fail(VideoError what, VideoError why);
    void Finish();

    State m_state = State::Idle;
    std::unique_ptr<HttpRequest> m_request;
    std::unique_ptr<Film> m_film;
    Handle<AudioSource> m_sound;
    double m_time = 0;
    int m_dropped = 0;
};
