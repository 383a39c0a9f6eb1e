#include "game/social/friend_list_manager.h"

#include "engine/scene/component_type.h"
#include "game/ui/coming_soon.h"

COMPONENT(FriendListManager, Component)

void FriendListManager::Init(Ref<FriendList> list, Callback<List<Ref<FriendData>>> callback) {
    NOT_BUILT();
    ShowComingSoon();
    Object()->SetActive(false);
    callback(List<Ref<FriendData>>::Empty());
}
