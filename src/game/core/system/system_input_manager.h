// System_InputManager: the touches that belong to the game world. A finger is judged once, where it lands: one that
// lands on the UI is ignored until it lifts. Positions are fractions of the screen from the bottom left.
#pragma once

#include <array>

#include "engine/scene/component.h"

enum class eEffectKind;

class System_InputManager : public Component {
public:
    // Numbers the valid touches in slot order; it is not a finger id.
    enum class eTouchID { First, Second, Third, Fourth, EnumMax };

    static Handle<System_InputManager> GetInst() { return g_scrInst; }
    static void SetMultiTouch(bool bEnable);

    void Initialize();
    // Until each of them lifts.
    void SetIgnoreAllTouch();

    int GetTouchFingerCount() const { return m_iTouchCountNow; }
    // The number of valid touches rose or fell this frame.
    bool IsTouchTrigger() const { return m_iTouchCountLog < m_iTouchCountNow; }
    bool IsTouchOff() const { return m_iTouchCountNow < m_iTouchCountLog; }

    // The slot of that valid touch, or -1.
    int GetFingerID(int iTouchID) const;
    bool IsTouchTrigger(eTouchID eID) const;
    bool IsTouchPress(eTouchID eID) const { return Finger(eID) != nullptr; }
    bool IsTouchPos_ReturnOK(eTouchID eID) const { return IsTouchPress(eID); }

    // Zero when there is no such touch.
    Vec2 GetTouchPos_First(eTouchID eID) const;
    Vec2 GetTouchPos_Now(eTouchID eID) const;
    Vec2 GetTouchPos_Moved(eTouchID eID) const { return GetTouchPos_Now(eID) - GetTouchPos_First(eID); }
    // On the main camera's near plane.
    Vec3 GetTouchPos_3D(eTouchID eID) const;

    static Vec2 GetScreenPercent_SubMargin(Vec2 vecPos);
    static Vec2 GetScreenPercent_Enable() { return {m_fWidth_EnablePercent, m_fHeight_EnablePercent}; }
    static Vec2 GetScreenPercent_Margin() { return {m_fWidth_MarginPercent, m_fHeight_MarginPercent}; }

    // Whether a touch that lands on these pixels belongs to the game world.
    bool IsTouchLogOK(Vec2 vecPos) const;
    void MakeTouchEffect(eEffectKind eKind, Vec2 vecPos2D) const;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    struct stFingerLogData {
        bool bTouchFlag = false;
        bool bIgnoreFlag = false;
        // Went down on the tutorial's blocker between two steps: looked at again once the blocker is gone.
        bool bWaitTutorial = false;
        int iPressCount = 0;  // frames down
        Vec2 vecPosNow{0};    // pixels
        Vec2 vecPosFirst{0};

        bool IsValid() const { return bTouchFlag && !bIgnoreFlag; }
    };

    static constexpr int sc_iTouchCountMax = 4;
    // Height over width.
    static constexpr float sc_fAspectRatio_Default = 1.5f;

    const stFingerLogData* Finger(eTouchID eID) const;
    void CaptureFingers();
    void CountTouches();
    void RecheckAfterTutorial(stFingerLogData& finger) const;

    static inline Handle<System_InputManager> g_scrInst;
    static inline float m_fAspectRatio_Now = sc_fAspectRatio_Default;
    static inline float m_fHeight_MarginPercent = 0;
    static inline float m_fHeight_EnablePercent = 1;
    static inline float m_fWidth_MarginPercent = 0;
    static inline float m_fWidth_EnablePercent = 1;

    std::array<stFingerLogData, sc_iTouchCountMax> m_stFingerLogData;
    int m_iTouchCountNow = 0;
    int m_iTouchCountLog = 0;
};
