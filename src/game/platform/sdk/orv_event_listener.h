// ORVEventListener: who hears the events that the native half sends unasked. The lists keep their order and may hold
// a listener twice; one that has been destroyed is skipped.
#pragma once

#include <cstdint>

#include "engine/base/callback.h"
#include "engine/base/ref.h"
#include "game/platform/bridge/native_plugin_util.h"

class ORVMessage;

enum class ORVGender { ORV_GENDER_UNKNOWN, ORV_GENDER_MALE, ORV_GENDER_FEMALE };

struct ORVChangeMyProfileListener : Tracked {
    virtual void OnMyProfileAllPropertiesChange() {}
    virtual void OnMyProfileNicknameChange(Text nickname) {}
    virtual void OnMyProfileTodayWordsChange(Text todayWords) {}
    virtual void OnMyProfileImageChange() {}
    virtual void OnMyProfilePhoneNoChange(Text phoneNo) {}
    virtual void OnMyProfileBirthDateChange(int age) {}
    virtual void OnMyProfileGenderChange(ORVGender gender) {}
    virtual void OnMyProfileIdpIDChange() {}
    virtual void OnMyProfileGameUserDataChange(Text gameUserData) {}
    virtual void OnMyProfileExposeOnlineChange(bool expose) {}
    virtual void OnMyProfileExposeAgeChange(bool expose) {}
    virtual void OnMyProfileExposeGenderChange(bool expose) {}
    virtual void OnMyProfileExposeIdpIDChange() {}
    virtual void OnMyProfileUseAddressBookChange(bool use) {}
};

// Hears about the native half's own screens.
struct ORVUiEventListener : Tracked {
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnClose() {}
};

using ORVReceiveMessageListener = Callback<Ref<ORVMessage>>;
// (gameNo, type, senderMemberNo, data)
using ORVReceivePacketListener = Callback<int, int, int64_t, Bytes>;
using ORVReceivePushNotificationListener = Callback<OrvDictionary>;

namespace ORVEventListener {

inline List<Callback<>> afterLoginListenerList;
inline List<Callback<>> afterLogoutListenerList;
inline List<Callback<>> afterResetAccountListenerList;
inline List<Callback<>> afterMappingToAccountListenerList;
inline List<Callback<>> sReceiveBeforeLoginListenerSet;
inline List<Callback<>> sReceiveBeforeLogoutListenerSet;
inline List<Callback<>> sReceiveBeforeResetAccountListenerSet;
inline List<Callback<>> sReceiveBeforeMappingToAccountListenerSet;
inline List<ORVReceiveMessageListener> sReceiveMessageListenerSet;
inline List<ORVReceivePacketListener> sReceivePacketListenerSet;
inline List<ORVReceivePushNotificationListener> sReceivePushNotificationListenerSet;
inline List<Handle<ORVChangeMyProfileListener>> sChangeMyProfileListenerSet;
inline List<Handle<ORVUiEventListener>> sUiEventListnerSet;

}  // namespace ORVEventListener
