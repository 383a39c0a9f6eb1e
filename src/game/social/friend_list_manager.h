// FriendListManager: the friends screen.
#pragma once

#include "engine/scene/component.h"

struct FriendData;
struct FriendList;

class FriendListManager : public Component {
public:
    // `callback` gets the screen's rows when it has closed.
    void Init(Ref<FriendList> list, Callback<List<Ref<FriendData>>> callback);
};
