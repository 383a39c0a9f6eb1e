// Game_InputManager: the field's touches condensed into one press state per control, counted in frames, for the
// avatar, the pad and the tutorial. Positions are fractions of the usable screen.
#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/scene/component.h"

struct Game_InputData {
    bool touchFlag = false;
    int touchFrame = 0;  // frames in a row; 0 while not touched
    Vec3 touchPos_Now{0};
    Vec3 touchPos_Moved{0};  // from where the finger went down
};

class Game_InputManager : public Component {
public:
    enum class eControlKind { CharaMove, CharaAction, EnumMax };
    static constexpr int kFingerSlots = 4;

    // Null before it wakes.
    static Handle<Game_InputManager> GetInst() { return m_inst; }

    void Initialize();
    const Game_InputData& GetInputData(eControlKind kind) const { return m_inputDataArray[static_cast<int>(kind)]; }
    bool IsTrigger(eControlKind kind) const { return GetInputData(kind).touchFrame == 1; }
    bool IsPress(eControlKind kind) const { return GetInputData(kind).touchFrame > 0; }
    Vec3 GetTouchPos_Now(eControlKind kind) const { return GetInputData(kind).touchPos_Now; }
    Vec3 GetTouchPos_Moved(eControlKind kind) const { return GetInputData(kind).touchPos_Moved; }
    // Every touch moves the character.
    static eControlKind GetControlKind(Vec3) { return eControlKind::CharaMove; }

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    static inline Handle<Game_InputManager> m_inst;
    std::array<Game_InputData, 2> m_inputDataArray{};
};
