// Of all screen backgrounds that are enabled, UIBackgroundManager lets only the front one be drawn.
#pragma once

#include "game/core/boot/singleton_base.h"

class Panel;
class Widget;

class UIBackground : public Component {
public:
    int Depth() const { return m_iDepth; }
    // Switches its widget, or else its panel.
    void SetEnable(bool sw);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAppQuit() override { m_bQuitting = true; }

private:
    int m_iDepth = -1;  // negative takes the panel's
    Handle<Widget> m_sWidget;
    Handle<Panel> m_sPanel;
    bool m_bQuitting = false;
};

class UIBackgroundManager : public SingletonBase<UIBackgroundManager> {
public:
    void Add(Handle<UIBackground> background);
    void Remove(Handle<UIBackground> background);
    // The highest depth wins, and among equals the one that came first.
    void Calc();

private:
    List<Handle<UIBackground>> m_vBackground;
};
