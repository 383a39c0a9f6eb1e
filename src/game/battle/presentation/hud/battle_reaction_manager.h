// The reaction windows: small speech panels with a character's face and name and up to three lines that slide in,
// move down and go as new lines arrive. One window per screen slot.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Label;
class Picture;
class Texture;
class UITweenReset;

class BattleReactionLabel : public Component {
public:
    enum class EStep { eBRINGIN = 1, eDOWN = 2, eDISMISS = 3, eEND = 4 };

    void Init(const std::string& content);
    // Plays the next step; true once the line has gone past its dismissal.
    bool Move();
    void InitAnim(EStep step);
    EStep Next() const { return m_eNext; }

    Handle<Label> m_sContent;

private:
    EStep m_eNext = EStep::eBRINGIN;
    Handle<UITweenReset> m_sAnim;
};

class BattleReactionWindow : public Component {
public:
    static constexpr int ciLABEL_NUM = 3;

    void Init();
    void Init(int charaID, const std::string& name, Ref<Texture> face);
    void Bringin();
    void Dismiss();
    void AddContent(const std::string& content);
    bool IsEnable() const;
    int CharaID() const { return m_iCharaID; }
    const List<Handle<BattleReactionLabel>>& Labels() const { return m_asLabel; }

    Handle<Label> m_sCharaName;
    Handle<Picture> m_tFace;
    Handle<SceneObject> m_goLabelPrefab;
    Handle<SceneObject> m_trLabelRoot;
    Handle<UITweenReset> m_sAnim;

private:
    int m_iUseLabelIndex = 0;
    List<Handle<BattleReactionLabel>> m_asLabel = List<Handle<BattleReactionLabel>>::Empty();
    int m_iCharaID = 0;
    bool m_bDismiss = false;
};

class BattleReactionManager : public Component {
public:
    void Init();
    void Bringin(int charaID, const std::string& name, const std::string& content, Ref<Texture> tex);
    void AddContent(int charaID, const std::string& content);
    void Dismiss(int charaID);
    Handle<BattleReactionWindow> GetWindow(int charaID) const;

    Handle<SceneObject> m_goWindowPrefab;
    List<Handle<SceneObject>> m_atrRoot = List<Handle<SceneObject>>::Empty();

protected:
    void OnWake() override;

private:
    List<Handle<BattleReactionWindow>> m_asWindow = List<Handle<BattleReactionWindow>>::Empty();
};
