// The back key taps the newest usable button that carries a BackButtonObject. BackButtonObserver watches the key.
#pragma once

#include "engine/scene/component.h"

class Button;

class BackButtonObject : public Component {
public:
    static int Compare(Handle<BackButtonObject> x, Handle<BackButtonObject> y);

    // A higher priority wins, from the next registration on.
    void Regist(int prio) { m_iPriority = prio; }
    bool IsRecursion() const { return m_bRecursion; }
    // Only the active flag of the button's own object counts, unless it follows its screen.
    bool IsEnable() const;
    void Click();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // For screens that are hidden and shown again rather than closed: the button does not answer while an ancestor
    // is inactive, and counts as the newest whenever it comes back.
    bool m_bFollowScreen = false;
    bool m_bRecursion = false;
    int m_iPriority = 0;
    Handle<Button> m_sButton;
};

class BackButtonObserver : public Component {
public:
    // Made on first use, and kept across scenes.
    static Handle<BackButtonObserver> GetInstance();
    static void Regist(Handle<BackButtonObject> obj);
    static void UnRegist(Handle<BackButtonObject> obj);
    // The back buttons at or below `root` become the newest, in their order among themselves: for a screen in front
    // of one that was shown again behind it, whose buttons came back as the newest.
    static void BringToFront(Handle<SceneObject> root);

    void Add(Handle<BackButtonObject> obj);
    void Remove(Handle<BackButtonObject> obj) { m_vButtonList.Remove(obj); }
    // Drops the buttons that were destroyed without unregistering.
    void UpdateList();
    void Execute();

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void Sort();

    static inline Handle<BackButtonObserver> s_sInstance;

    List<Handle<BackButtonObject>> m_vButtonList;  // in rising priority
    int m_iLastPriority = 0;
};
