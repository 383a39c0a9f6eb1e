// Typewriter: reveals the text of the label on its object letter by letter. It starts over whenever it is enabled.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"

class Typewriter : public Component {
public:
    float lettersPerSecond = 30;
    HandlerList<> onFinished;

    void Restart();
    // Shows the whole text at once.
    void Finish();
    bool IsRevealing() const { return m_revealing; }

protected:
    void OnEnable() override { Restart(); }
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Show(int letters);

    float m_revealed = 0;
    bool m_revealing = false;
};
