// ORVSocial: which member has which social-login id, and the player's friends on a social network. Each operation is
// one request; the number is its function key.
#pragma once

#include "engine/base/ref.h"
#include "game/platform/bridge/orv_base_disposable.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_result.h"

class SocialFriendProfile : public OrvIndexedObject {
public:
    using OrvIndexedObject::OrvIndexedObject;

    Text GetSocialId() const { return OrvNativeBridge::SocialGet<Text>(0, Index()); }
    Text GetSocialNickname() const { return OrvNativeBridge::SocialGet<Text>(1, Index()); }
    Text GetSocialPhotoUrl() const { return OrvNativeBridge::SocialGet<Text>(2, Index()); }
};

class ORVSocial {
public:
    enum class GlobalIdp { FACEBOOK, GOOGLE_PLUS, APPLE_GAMECENTER };

    ORV_CALLBACK(ORVQueryORVMemberNosCB, OrderedMap<std::string, int64_t>, ORVResult);
    ORV_CALLBACK(ORVQueryIdpIdsCB, OrderedMap<int64_t, Text>, ORVResult);
    ORV_CALLBACK(ORVLoadFriendsCB, List<Ref<SocialFriendProfile>>, ORVResult);

    static void QueryORVMemberNos(const List<Text>& idpIdList, ORVQueryORVMemberNosCB cb) { Call(0, cb, idpIdList); }
    static void QueryIdpIds(const List<int64_t>& memberNoList, ORVQueryIdpIdsCB cb) { Call(1, cb, memberNoList); }
    static void LoadFriends(GlobalIdp globalIdp, int index, int count, ORVLoadFriendsCB cb) {
        Call(2, cb, globalIdp, index, count);
    }

private:
    static constexpr OrvNativeBridge::Call Call = OrvNativeBridge::SocialCall;
};
