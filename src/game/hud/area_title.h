// AreaTitle: plays the large title of a map area on the player's first visit. Each area's title is an animated
// template of its own in the bundles; the shared windows hold one presenter.
#pragma once

#include <string>

#include "engine/scene/component.h"

class ClipPlayer;

class AreaTitle : public Component {
public:
    // Always true: the title is made at once when its bundle is held, else after it has loaded.
    bool Load(int iAreaId, bool bPlay);
    void Play();
    void Stop();
    void SetSpeed(float fSpeed);
    // The title has played out, was stopped, or had nothing to show.
    bool IsEnd() const { return !m_bPlay; }
    // Destroys the title and gives its bundle back.
    void Kill();

protected:
    void OnUpdate() override;

private:
    Routine Download(std::string path, bool bPlay);
    void Create(Handle<SceneObject> prefab, bool bPlay);
    void ApplySpeed();

    Handle<SceneObject> m_goTitle;
    Handle<ClipPlayer> m_scrAnime;
    float m_fPlaySpeed = 1;
    bool m_bPlay = false;
    std::string m_prefabPath;
};
