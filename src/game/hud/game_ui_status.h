// The currency header, whose amounts count up and down to the player's, and the marker that places one.
#pragma once

#include "engine/scene/component.h"

class Grid;
class Label;

// The base of every label that counts towards an amount.
class Game_UI_Status_Base : public Component {
public:
    // One frame of the count: moves `value` and shows it, tinted until it has arrived.
    void Lerp(Handle<Label> label, int& value, int target) const;

protected:
    float m_fLerpRate = 0.5f;
    Color m_sDefaultColor;
    Color m_sDecColor{1, 112 / 255.0f, 112 / 255.0f, 1};
    Color m_sAddColor{62 / 255.0f, 1, 207 / 255.0f, 1};
};

class Game_UI_Status : public Game_UI_Status_Base {
public:
    // Chooses what shows. Nothing does before the opening tutorials are over.
    void Init(bool ether, bool call, bool spoon, bool enablePurchase);
    // Jumps to the player's amounts.
    void UpdateStatus();
    void OnProduct();

protected:
    void OnWake() override { UpdateStatus(); }
    void OnEnable() override { UpdateStatus(); }
    void OnUpdate() override;

private:
    bool m_bEnablePurchase = true;
    // Each label is shown and hidden with its parent.
    Handle<Label> m_sMana;
    Handle<Label> m_sCall;
    Handle<Label> m_sSpoon;
    Handle<SceneObject> m_goPurchaseButton;
    Handle<Grid> m_sGrid;
    int m_iDispMana = 0;
    int m_iDispCall = 0;
    int m_iDispSpoon = 0;
    bool m_bDispMana = true;
    bool m_bDispCall = true;
    bool m_bDispSpoon = false;
};

// Makes a currency header as it wakes. The header's origin is the middle of its right end.
class SpawnerPlayerStatus : public Component {
protected:
    void OnWake() override;

private:
    bool m_bEnableBuyCall = true;
    bool m_bDispCall = true;
    bool m_bDispEther = true;
    bool m_bSpoon = false;
    Handle<SceneObject> m_trRoot;
};
