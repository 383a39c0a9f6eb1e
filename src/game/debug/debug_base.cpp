/*
 * Draws the developer overlays and steers them through two static flags of Debug_Manager, which
 * IsDebugDrawOK combines. Debug_Base consults them once, at its start, and removes its object when
 * drawing is off, while the frame counter asks again on each update and only hides its children.
 * Keys and multi-finger taps drive the rest: F1 to F4 and F9, with FingersRose turning a touch
 * into a finger count. The counter and the wave bar each keep their own log of frame times and
 * write the result into labels that may be missing.
 */
#include "game/debug/debug_base.h"

#include <fmt/format.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/settings.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/system/system_time_manager.h"

COMPONENT(Debug_Base, Component, FIELDS())
COMPONENT(Debug_Manager, Debug_Base, FIELDS(m_forceDebugOff_Now))
COMPONENT(Debug_FpsCounter, Debug_Base, FIELDS(m_textMeshArray))
COMPONENT(Debug_FpsWaver, Debug_Base, FIELDS(m_targetLabel))
COMPONENT(Debug_ScriptSwitcher, Debug_Base,
          FIELDS(m_targetScriptFlag, m_targetObject_On, m_targetObject_Off, m_targetScript_On, m_targetScript_Off))

namespace {

constexpr const char* kToolsTemplate = "System/Debug_Tools";
// 0.0009765625 is 1/1024, so the product is 1/1048576: 52428800 bytes become 50.0.
constexpr float kBytesToMegabytes = 0.0009765625f * 0.0009765625f;

// What the process holds in memory; the counter's figure for the heap.
float MemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    // The first two figures of statm are the total and the resident size, both in pages; the total
    // is read only to get past it. With pages of 4096 bytes, 12800 resident pages are 52428800
    // bytes.
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<float>(resident) * static_cast<float>(sysconf(_SC_PAGESIZE));
}

std::string Milliseconds(float seconds) {
    // The width of six counts the decimal point, so 0.005 s reads 05.000 and 0.0125 s reads
    // 12.500. From 100 ms on the text grows wider.
    return fmt::format("{:06.3f}", seconds * 1000.0f);
}

// The number of fingers rose this frame.
bool FingersRose(int& count) {
    const Handle<System_InputManager> input = System_InputManager::GetInst();
    // count is written only on a true return, so callers set it beforehand and test it after the
    // call.
    if (!input || !input->IsTouchTrigger()) return false;
    count = input->GetTouchFingerCount();
    return true;
}

}  // namespace

bool DebugTools::IsEnabled() {
    return Settings::GetInt("debug_tools_number") == 1;
}

void DebugTools::Attach(Handle<SceneObject> systemRoot) {
    if (!IsEnabled()) return;
    Resources::Instantiate(kToolsTemplate, systemRoot);
}

void Debug_Base::OnStart() {
    // The test runs once. An object that started while drawing was on is not removed when the
    // switch goes off later, and a removed one does not return when it goes on. Debug_Manager
    // inherits this too.
    if (!Debug_Manager::IsDebugDrawOK()) Destroy(Object());
}

void Debug_Manager::OnWake() {
    // The copy is static, so it outlives this object and holds until another manager wakes. While
    // it is true, flipping m_enableDebugDraw has no visible effect, because IsDebugDrawOK needs
    // both.
    m_forceDebugOff_Log = m_forceDebugOff_Now;
    if (m_forceDebugOff_Now) m_enableDebugDraw = false;
}

void Debug_Manager::OnUpdate() {
    int fingers = 0;
    // FingersRose has to come first, since it fills fingers. The key and the touch are joined into
    // one condition so that both in the same frame flip the switch once, not twice.
    const bool fourth = FingersRose(fingers) && fingers > 3;
    if (Input::WasKeyPressed(Key::F1) || fourth) m_enableDebugDraw = !m_enableDebugDraw;
}

void Debug_FpsCounter::OnWake() {
    for (int line = 0; line < m_textMeshArray.Count(); ++line) {
        if (m_textMeshArray[line]) m_textMeshArray[line]->Object()->SetLocalPosition(Vec3(1, -2.0f * line, 0));
    }
}

void Debug_FpsCounter::SetLine(int line, const std::string& text) {
    // A template may offer fewer labels than the counter has lines; the figures without one are
    // dropped.
    if (line < m_textMeshArray.Count() && m_textMeshArray[line]) m_textMeshArray[line]->text = text;
}

void Debug_FpsCounter::UpdateTimeScale() {
    // Normal speed is the default on each frame, so letting go of F3 or F4 restores it without a
    // separate release check.
    float wanted = 1;
    if (Input::WasKeyPressed(Key::F2)) {
        // Steps through 60, 30, 10 and back to 60.
        m_framePerSecID = (m_framePerSecID + 1) % static_cast<int>(m_framePerSecArray.size());
        s_iTargetFrameRate = m_framePerSecArray[m_framePerSecID];
    } else if (Input::IsKeyHeld(Key::F3)) {
        wanted = 0.1f;
    } else if (Input::IsKeyHeld(Key::F4)) {
        wanted = 10;
    }
    // The scale is passed on only when it changes, so a value set elsewhere is not overwritten on
    // every frame.
    if (wanted != m_timeScale_Log) {
        m_timeScale_Log = wanted;
        System_TimeManager::SetTimeScale(wanted);
    }
}

void Debug_FpsCounter::OnUpdate() {
    // Only the children are switched. The counter's own object stays active, so this update keeps
    // running and notices when drawing comes back.
    if (m_drawActiveFlag != Debug_Manager::IsDebugDrawOK()) {
        m_drawActiveFlag = !m_drawActiveFlag;
        for (const Handle<SceneObject> child : Object()->Children()) child->SetActive(m_drawActiveFlag);
    }
    UpdateTimeScale();

    const float delta = System_TimeManager::GetDeltaTime_RealTime();
    m_fCounter_Sec += delta;
    if (m_fCounter_Sec < 1) {
        ++m_iCounter_Frame;
    } else {
        // Subtracting keeps the excess: 1.01 s leaves 0.01 s for the next count, so the intervals
        // do not drift.
        m_fCounter_Sec -= 1;
        SetLine(0, fmt::format("{}/{}f", m_iCounter_Frame, m_framePerSecArray[m_framePerSecID]));
        m_iCounter_Frame = 0;
    }

    m_fDeltaTimeLog[m_iDeltaTimeLog_Now++] = delta;
    // The log works in blocks of 300 frames, not as a sliding window. The index must return to 0
    // here, before the next write would land past the array's end.
    if (m_iDeltaTimeLog_Now >= sc_iDeltaTimeLog_Max) {
        float sum = 0, longest = 0;
        for (const float logged : m_fDeltaTimeLog) {
            sum += logged;
            longest = std::max(longest, logged);
        }
        SetLine(2, Milliseconds(sum / sc_iDeltaTimeLog_Max));
        SetLine(3, Milliseconds(longest));
        m_iDeltaTimeLog_Now = 0;
        m_memSize_Max = 0;
    }

    const float megabytes = MemoryBytes() * kBytesToMegabytes;
    const std::string memory = fmt::format("{:.1f}MB", megabytes);
    SetLine(4, memory);
    if (megabytes > m_memSize_Max) {
        m_memSize_Max = megabytes;
        SetLine(5, memory);
    }
    SetLine(1, Milliseconds(delta));
}

// Both tables are indexed by the same step, 0 to 7. The last two steps share a glyph and differ by
// colour alone.
const std::array<const char*, 8> Debug_FpsWaver::m_gaugeLabelArray{"▁", "▂", "▃", "▅", "▆", "▇", "▉", "▉"};
const std::array<const char*, 8> Debug_FpsWaver::m_gaugeColorArray{"",         "",         "",         "",
                                                                   "[ffffaa]", "[ffcc88]", "[ff8844]", "[ff4444]"};

std::string Debug_FpsWaver::Push(float deltaSeconds) {
    // Moves each entry one place up and drops the oldest. The ranges overlap, so the copy has to
    // run from the back, or the newest value would spread over the whole log.
    std::copy_backward(m_frameNumLog_Array.begin(), m_frameNumLog_Array.end() - 1, m_frameNumLog_Array.end());
    // Truncated like the integer cast, and kept to the eight steps; a NaN counts as the shortest.
    const float steps = deltaSeconds / sc_fStepSeconds;
    // 0.04 s is 2.4 steps and logs 2; 0.2 s is 12 steps and logs 7. The limits are tested before
    // the cast, because casting a float beyond int's range is undefined.
    m_frameNumLog_Array[0] = steps >= 7 ? 7 : steps >= 0 ? static_cast<int>(steps) : 0;

    std::string bar;
    // Index 0 is the newest frame, so counting down puts it at the right end.
    for (int i = sc_frameNumLog_ArrayMax - 1; i >= 0; --i) {
        const int step = m_frameNumLog_Array[i];
        const std::string_view colour = m_gaugeColorArray[step];
        if (colour.empty()) {
            bar += m_gaugeLabelArray[step];
        } else {
            bar += colour;
            bar += m_gaugeLabelArray[step];
            bar += "[-]";
        }
    }
    return bar;
}

void Debug_FpsWaver::OnUpdate() {
    const std::string bar = Push(Time::Delta());
    if (m_targetLabel) m_targetLabel->text = bar;
}

void Debug_ScriptSwitcher::OnWake() {
    // Applies the stored flag at once, so the sets match it before the first key press.
    SetScript(m_targetScriptFlag);
}

void Debug_ScriptSwitcher::OnUpdate() {
    int fingers = 0;
    // Exactly three fingers, because four or more flip the switch in Debug_Manager; one touch
    // never does both.
    const bool third = FingersRose(fingers) && fingers == 3;
    if (Input::WasKeyPressed(Key::F9) || third) {
        m_targetScriptFlag = !m_targetScriptFlag;
        SetScript(m_targetScriptFlag);
    }
}

// The order is scripts then objects for the On lists, then the same for the Off lists. With an
// empty second entry in m_targetScript_On, only the first script is switched.
void Debug_ScriptSwitcher::SetScript(bool flag) {
    // A missing entry ends the whole operation: what follows it keeps its state.
    for (const Handle<Component> script : m_targetScript_On) {
        if (!script) return;
        script->SetEnabled(flag);
    }
    for (const Handle<SceneObject> object : m_targetObject_On) {
        if (!object) return;
        object->SetActive(flag);
    }
    for (const Handle<Component> script : m_targetScript_Off) {
        if (!script) return;
        script->SetEnabled(!flag);
    }
    for (const Handle<SceneObject> object : m_targetObject_Off) {
        if (!object) return;
        object->SetActive(!flag);
    }
}
