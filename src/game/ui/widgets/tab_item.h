// TabItem<T>: one tab of a tab bar, standing for a value of the screen's own enumeration.
//
//   class FriendListTab : public TabItem<EFriendState> {};
//   COMPONENT(FriendListTab, TabItemBase, FIELDS(m_eKind))
#pragma once

#include "engine/scene/component.h"

class Toggle;

class TabItemBase : public Component {
public:
    Handle<::Toggle> Toggle() const;
    // The toggle's listeners are not told.
    void Init(bool enable, bool select);

private:
    // The look of a disabled tab; every tab's overlay has the same name.
    Handle<SceneObject> m_goDisable;
};

template <class T>
class TabItem : public TabItemBase {
public:
    T Kind() const { return m_eKind; }

protected:
    T m_eKind{};
};
