// AreaNameText: the banner that names the place the player has walked into. It has a large form for the names of map
// areas and a small one for the rest; each plays in, stays two seconds, plays back out and hides.
#pragma once

#include <string>

#include "engine/scene/component.h"

class ClipPlayer;
class Grid;
class Label;
struct FieldName;

class AreaNameUI : public Component {
public:
    // Seconds between playing in and playing back out.
    static constexpr float sr_fReverseWaitTime = 2.0f;

    void Init();
    // One letter per label when there are several; letters beyond the labels are not shown.
    void SetText(const std::string& strTitle, const std::string& strSub);
    void Play();
    void SetSpeed(float fSpeed);
    bool IsPlaying() const { return m_bPlaying; }
    void SetDeactivate();
    // False keeps the banner shown once it has played in.
    void SetEndDeactive(bool bDeactivate) { m_bDeactivate = bDeactivate; }
    void SetActive(bool b);
    bool IsActive() const;
    // Plays on from where the banner was when its object was disabled.
    void Resume();

protected:
    void OnUpdate() override;

private:
    List<Handle<Label>> m_scrTitleLabelArray;
    List<float> m_fResumeTime;
    bool m_bPlaying = false;
    bool m_bDeactivate = true;
    bool m_bReverse = false;
    float m_fReverseWait = 0;
    Handle<SceneObject> m_goRoot;
    Handle<ClipPlayer> m_scrAnime;
    Handle<Grid> m_scrGrid;
    Handle<Label> m_scrSubLabel;
    bool m_bReverseOK = false;
};

class AreaNameText : public Component {
public:
    // Large for the name of a map area, Small for any other; EnumMax means both.
    enum class eUIKind { Large, Small, EnumMax };

    void Play(const std::string& strTitle, const std::string& strSub, eUIKind eUI);
    // Shows the place's name.
    void Play(const Ref<FieldName>& name);
    // Plays again without new text.
    void Play(eUIKind eUI);
    void SetSpeed(float fSpeed, eUIKind eUI);
    void SetDeactivate(eUIKind eUI);
    bool IsPlaying(eUIKind eUI) const;
    void SetEndDeactive(eUIKind eUI, bool bDeactivate);

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    // The banners that eUI names and that exist.
    List<Handle<AreaNameUI>> Chosen(eUIKind eUI) const;

    // Indexed by eUIKind; either may be empty.
    List<Handle<AreaNameUI>> m_scrUIArray;
};
