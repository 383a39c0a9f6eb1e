/*
 * Converts between the stored pairs of fraction and offset and the widget's four anchors. Copy
 * leaves the anchors' targets out, and Apply ties all sides to the root.
 */
#include "game/ui/widgets/ui_set_anchor.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/widget.h"

COMPONENT(UISetAnchor, Component, FIELDS(m_sLeft, m_sRight, m_sBottom, m_sTop))

void UISetAnchor::Apply() {
    const Handle<UiRoot> root = GetInParents<UiRoot>(Inactive::Include);
    if (!root) return;
    // On an extent of 1000 units, a fraction of 0.5 with a value of -20 gives 500 - 20 = 480.
    const auto anchor = [](const Info& info) { return Anchor{nullptr, info.fRelative, info.iValue}; };
    Widget& widget = *Get<Widget>();
    widget.leftAnchor = anchor(m_sLeft);
    widget.rightAnchor = anchor(m_sRight);
    widget.bottomAnchor = anchor(m_sBottom);
    widget.topAnchor = anchor(m_sTop);
    widget.AnchorTo(root->Object());
}

void UISetAnchor::Copy() {
    const Widget& widget = *Get<Widget>();
    m_sLeft.Copy(widget.leftAnchor);
    m_sRight.Copy(widget.rightAnchor);
    m_sBottom.Copy(widget.bottomAnchor);
    m_sTop.Copy(widget.topAnchor);
}
