// UISetAnchor: pins the widget on its object to the UI root above it when play starts.
#pragma once

#include "engine/widgets/ui_rect.h"

class UISetAnchor : public Component {
public:
    struct Info {
        float fRelative = 0;  // a fraction of the root's extent
        int iValue = 0;       // units on from there
        FIELDS(fRelative, iValue)

        void Copy(const Anchor& anchor) { *this = {anchor.relative, anchor.absolute}; }
    };

    // Does nothing without a root.
    void Apply();
    // Stores the widget's present anchor values.
    void Copy();

protected:
    void OnStart() override { Apply(); }

private:
    Info m_sLeft, m_sRight, m_sBottom, m_sTop;
};
