// The developer overlays: the debug-draw switch and its manager, the base that removes debug objects while the switch
// is off, the frame counter, the frame-time bar and the switcher of object and component sets. They act only where a
// scene or the debug tools' template holds them; the game's own features never reach them.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"

class Label;

namespace DebugTools {
// Whether this run carries the developer tools: only when the setting debug_tools_number is 1.
bool IsEnabled();
// Puts the tools' template under the persistent system root when they are enabled; a run without them gets nothing.
void Attach(Handle<SceneObject> systemRoot);
}  // namespace DebugTools

// A debug object removes its whole object on its first frame unless debug drawing is on.
class Debug_Base : public Component {
protected:
    void OnStart() override;
};

class Debug_Manager : public Debug_Base {
public:
    bool m_forceDebugOff_Now = false;

    static inline bool m_forceDebugOff_Log = false;
    static inline bool m_enableDebugDraw = true;

    static bool IsDebugDrawOK() { return m_enableDebugDraw && !m_forceDebugOff_Log; }

protected:
    void OnWake() override;
    void OnUpdate() override;
};

class Debug_FpsCounter : public Debug_Base {
public:
    static constexpr int sc_iDeltaTimeLog_Max = 300;
    static constexpr int sc_iLineCount = 6;

    List<Handle<Label>> m_textMeshArray;

    std::array<float, sc_iDeltaTimeLog_Max> m_fDeltaTimeLog{};
    int m_iDeltaTimeLog_Now = 0;
    int m_iCounter_Frame = 0;
    float m_fCounter_Sec = 0;
    float m_memSize_Max = 0;
    float m_timeScale_Log = 1;
    bool m_drawActiveFlag = true;
    int m_framePerSecID = 0;
    std::array<int, 3> m_framePerSecArray{60, 30, 10};

    // The rate that F2 selected last. The engine keeps its own frame pace; this is what the counter compares with.
    static inline int s_iTargetFrameRate = 60;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void SetLine(int line, const std::string& text);
    void UpdateTimeScale();
};

class Debug_FpsWaver : public Debug_Base {
public:
    static constexpr int sc_frameNumLog_ArrayMax = 120;
    static constexpr float sc_fStepSeconds = 0.016666668f;

    Handle<Label> m_targetLabel;
    std::array<int, sc_frameNumLog_ArrayMax> m_frameNumLog_Array{};

    static const std::array<const char*, 8> m_gaugeLabelArray;
    static const std::array<const char*, 8> m_gaugeColorArray;

    // Logs a frame of `deltaSeconds` and gives the bar from the oldest frame to the newest.
    std::string Push(float deltaSeconds);

protected:
    void OnUpdate() override;
};

class Debug_ScriptSwitcher : public Debug_Base {
public:
    bool m_targetScriptFlag = true;
    List<Handle<SceneObject>> m_targetObject_On;
    List<Handle<SceneObject>> m_targetObject_Off;
    List<Handle<Component>> m_targetScript_On;
    List<Handle<Component>> m_targetScript_Off;

    void SetScript(bool flag);

protected:
    void OnWake() override;
    void OnUpdate() override;
};
