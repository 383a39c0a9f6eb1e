// The animated parts of the equipment screen: the window groups that come and go with its states, the panels on its
// right, and its title.
#pragma once

#include "engine/scene/component.h"
#include "game/net/schema/equipment.h"

class AnimationController;
class Label;
class Sprite;
class UITweenReset;

// What the screen shows: the current equipment, the candidates for one slot, or the favourite sets.
NAMED_ENUM(EEquipUIStatus, eNOW, eCHANGE, eFAV)
// The groups of windows that come and go together.
NAMED_ENUM(EEquipWindowKind, eSTATUS, eNOW, eSELECT, eFAV, eVISUAL)

class EquipmentWindow : public Component {
public:
    EEquipWindowKind m_eStatus{};

    bool IsAnimEnd() const { return m_bAnimEnd; }
    virtual void Bringin();
    virtual void Dismiss();
    void OnBringinEnd();
    void OnDismissEnd();

private:
    List<Handle<AnimationController>> m_asWindows;
    bool m_bAnimEnd = true;
};

class EquipmentBase : public Component {
public:
    virtual void Bringin();
    virtual void Dismiss();
    virtual void OnClose();

protected:
    Handle<AnimationController> m_sAnim;
};

class EquipmentTitle : public Component {
public:
    // `index` is the slot being chosen.
    void Init(EEquipUIStatus status, EEquipKind kind, int index, bool visualMode);
    void Bringin();
    void Dismiss();
    bool IsAnimEnd();

private:
    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sTitle;
    Handle<Sprite> m_sIcon;
    Handle<Sprite> m_sCategoryIcon;
};

// A character's name and model with an effect that plays when its equipment changes.
class EquipmentChara : public Component {
public:
    void Init(int charaID);
    void ChangeEquip();

private:
    Handle<Label> m_sName;
    Handle<SceneObject> m_goLoadIcon;
    Handle<UITweenReset> m_sChangeEffect;
    Handle<SceneObject> m_goModel;
};
