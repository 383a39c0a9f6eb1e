// LimitBreakMark: the row of stars beside an item or a character ("UI/Party/LimitBreakMark"). Its first child is the
// first star and the model for the others.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Grid;
enum class EQuality;

class LimitBreakMark : public Component {
public:
    // Prepares the row, once; the other two call it.
    void Init();
    void Init(EQuality rank);
    // Coloured by the player's level cap.
    void InitChara(int starNum);

protected:
    void OnEnable() override;

private:
    void Show(const List<std::string>& sprites);

    Handle<SceneObject> m_goMark;
    Handle<Grid> m_sGrid;
    bool m_bInit = false;
};
