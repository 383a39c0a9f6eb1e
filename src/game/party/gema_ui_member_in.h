// Gema_UI_MemberIn: presents the companions who have just joined, one after the other, each with its picture, name
// and greeting, and fetches each one's assets while it is shown.
#pragma once

#include "engine/scene/component.h"

class AnimationController;
class AssetDownloader;
class Button;
class Label;
class Picture;
class Sound_OneShot;

class Gema_UI_MemberIn : public Component {
public:
    static Handle<Gema_UI_MemberIn> Create(Handle<SceneObject> root);
    // From the moment a popup wakes until it is gone.
    static bool IsDisp();

    void Init(List<int> list);
    void End();

    int Count() const { return m_Count; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    Routine Exec(int df);
    Routine EndObservation();

    Handle<Label> m_CharaName;
    Handle<Picture> m_CharaAllTexture;
    Handle<Picture> m_CharaShadow;
    Handle<Button> m_Button;
    Handle<AnimationController> m_Animation;
    List<int> m_List;
    int m_Count = 0;
    Handle<Sound_OneShot> m_Voice;
    Handle<AssetDownloader> m_Downloader;
    static inline bool sbDisp = false;
};
