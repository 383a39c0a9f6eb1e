// Any bytes as the reply to one of the game's server actions, the first byte choosing which: a reply decodes to its
// record or is refused as damaged, whatever it holds, within the memory that a reply may make.
#include <vector>

#include "engine/base/message_pack.h"
#include "fuzz/fuzz_support.h"
#include "game/net/api/home_api.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/party_api.h"
#include "game/net/api/quest_api.h"
#include "game/net/api/shop_api.h"
#include "game/net/api/social_api.h"
#include "game/net/api/title_api.h"

namespace {

template <class API>
void Decode(std::string_view bytes) {
    MessagePack::Decode<Ref<typename API::Reply>>(bytes);
}

// The replies of the way from the title to the academy and of its first menus.
const std::vector<void (*)(std::string_view)> kReplies = {
    &Decode<APITitleUserLogin>, &Decode<APIHomeEnter>,         &Decode<APIHomeInventorySummary>,
    &Decode<APIHomePartyInfo>,  &Decode<APIHomeQuest2Summary>, &Decode<APIHomePresentSummary>,
    &Decode<APIHomeSalonInfo>,  &Decode<APIComProductInfo>,    &Decode<APIComProfileInfo>,
    &Decode<APIComFriendInfo>,  &Decode<APIComMissionTitle>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int which = input.Choose(static_cast<int>(kReplies.size()) + 1);
    try {
        if (which == 0)
            MessagePack::Decode<Ref<ResponseDataCommon>>(input.Text());
        else
            kReplies[which - 1](input.Text());
    } catch (const MessagePack::DecodeError&) {
    }
    return 0;
}
