// The events that the native half sends unasked. They carry no handle, and are not read when nobody listens.
#include "game/platform/sdk/orv_deprecated.h"
#include "game/platform/sdk/orv_event_listener.h"
#include "game/platform/sdk/orv_events.h"
#include "game/platform/sdk/orv_utility.h"

namespace OrvEvents {
namespace {

using namespace ORVEventListener;
using Profile = ORVChangeMyProfileListener;

// Both take a copy of the list, which a listener may edit.
template <class... Arguments>
void Tell(OrvDelivery& in, List<Callback<Arguments...>> listeners) {
    const std::tuple<Arguments...> values{in.message.Read<Arguments>()...};
    for (const auto& listener : listeners) std::apply(listener, values);
}

template <class Listener, class... Arguments>
void Tell(OrvDelivery& in, List<Handle<Listener>> listeners, void (Listener::*method)(Arguments...)) {
    Tell(in, listeners.Map([&](const Handle<Listener>& listener) { return Callback<Arguments...>(listener, method); }));
}

template <auto& listeners, auto... method>
void Broadcast(OrvDelivery& in) {
    if (!listeners.empty()) Tell(in, listeners, method...);
}

template <auto method>
constexpr auto kProfileChange = Broadcast<sChangeMyProfileListenerSet, method>;

void OnPacketReceive(OrvDelivery& in) {
    const auto listeners = sReceivePacketListenerSet;
    if (listeners.empty()) return;
    const int gameNo = in.message.Read<int>();
    const int type = in.message.Read<int>();
    const auto senderMemberNo = in.message.Read<int64_t>();
    const Bytes data = ORVUtility::DecodeFromBase64(in.message.Read<Text>());
    for (const auto& listener : listeners) listener(gameNo, type, senderMemberNo, data);
}

constexpr OrvEvent kEvents[] = {
    {"onAfterLogin", Broadcast<afterLoginListenerList>},
    {"onAfterLogout", Broadcast<afterLogoutListenerList>},
    {"onAfterResetAccount", Broadcast<afterResetAccountListenerList>},
    {"onAfterMappingToAccount", Broadcast<afterMappingToAccountListenerList>},
    {"onBeforeLogin", Broadcast<sReceiveBeforeLoginListenerSet>},
    {"onBeforeLogout", Broadcast<sReceiveBeforeLogoutListenerSet>},
    {"onBeforeResetAccount", Broadcast<sReceiveBeforeResetAccountListenerSet>},
    {"onBeforeMappingToAccount", Broadcast<sReceiveBeforeMappingToAccountListenerSet>},
    {"onMyProfileAllPropertiesChange", kProfileChange<&Profile::OnMyProfileAllPropertiesChange>},
    {"onMyProfileNicknameChange", kProfileChange<&Profile::OnMyProfileNicknameChange>},
    {"onMyProfileTodayWordsChange", kProfileChange<&Profile::OnMyProfileTodayWordsChange>},
    {"onMyProfileImageChange", kProfileChange<&Profile::OnMyProfileImageChange>},
    {"onMyProfilePhoneNoChange", kProfileChange<&Profile::OnMyProfilePhoneNoChange>},
    {"onMyProfileBirthDateChange", kProfileChange<&Profile::OnMyProfileBirthDateChange>},
    {"onMyProfileGenderChange", kProfileChange<&Profile::OnMyProfileGenderChange>},
    {"onMyProfileIdpIdChange", kProfileChange<&Profile::OnMyProfileIdpIDChange>},
    {"onMyProfileGameUserDataChange", kProfileChange<&Profile::OnMyProfileGameUserDataChange>},
    {"onMyProfileExposeOnlineChange", kProfileChange<&Profile::OnMyProfileExposeOnlineChange>},
    {"onMyProfileExposeAgeChange", kProfileChange<&Profile::OnMyProfileExposeAgeChange>},
    {"onMyProfileExposeGenderChange", kProfileChange<&Profile::OnMyProfileExposeGenderChange>},
    {"onMyProfileExposeIdpIdChange", kProfileChange<&Profile::OnMyProfileExposeIdpIDChange>},
    {"onMyProfileUseAddressBookChange", kProfileChange<&Profile::OnMyProfileUseAddressBookChange>},
    {"onUiShow", Broadcast<sUiEventListnerSet, &ORVUiEventListener::OnShow>},
    {"onUiHide", Broadcast<sUiEventListnerSet, &ORVUiEventListener::OnHide>},
    {"onUiClose", Broadcast<sUiEventListnerSet, &ORVUiEventListener::OnClose>},
    {"onMessageReceive", Broadcast<sReceiveMessageListenerSet>},
    {"onPacketReceive", OnPacketReceive},
    {"onPushNotificationReceive", Broadcast<sReceivePushNotificationListenerSet>},
};

}  // namespace

std::span<const OrvEvent> Broadcasts() {
    return kEvents;
}

}  // namespace OrvEvents
