// AbnormalStateIconList: a row of ailment icons, one for each state given, or one sign for all of them when there are
// too many. The plates over players and the field's item use show it.
#pragma once

#include "engine/base/list.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Sprite;

class AbnormalStateIcon : public Component {
public:
    // Hidden without a sprite or without the state's row.
    void SetState(int eState);

    Handle<Sprite> m_scrIcon;
};

class AbnormalStateIconList : public UIListViewBase<AbnormalStateIcon> {
public:
    static constexpr int kMostIcons = 9;

    void MakeObject(const List<int>& eStateList);

    Handle<SceneObject> m_goAll;
};
