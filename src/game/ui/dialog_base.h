// DialogBase: keeps a dialog's panels in front of all other dialogs, and can dim what lies behind it.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

class DialogBase : public Component {
public:
    virtual void Bringin() {}
    virtual void Dismiss() {}

    // The highest depth of its panels, and at least 0.
    int GetFrontDepth() const;
    // The lowest depth of the panels directly below it; -1 when there is none.
    int GetBackDepth() const;
    void AddDepth(int offset);
    void SetFrontDepth();

    // Moves it below the UI root of that layer, if there is one.
    void SetLayer(int layer);
    void SetLayer(std::string_view layerName);

    // There is one such background: it moves behind the dialog that asked last.
    void CreateBackground();

protected:
    int m_iFrontDepth = 0;
};
