// What is left of the platform's older services: the objects and callbacks that their answers still carry, the log of
// played games, and push messages.
#pragma once

#include "game/platform/bridge/native_half.h"
#include "game/platform/bridge/orv_base_disposable.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_event_listener.h"
#include "game/platform/sdk/orv_result.h"

class ORVGameLog : public OrvIndexedObject {
public:
    ORV_CALLBACK(ORVLoadGameLogsCB, List<Ref<ORVGameLog>>, ORVResult);

    using OrvIndexedObject::OrvIndexedObject;

    static void LoadGameLogs(const List<int>& gameNos, int64_t memberNo, ORVLoadGameLogsCB cb) {
        const ValueList numbers = gameNos.Map([](int gameNo) { return Value(gameNo); });
        NativeHalf::Call(kClass, "orvLoadGameLogs", {numbers, memberNo, ORVCallbackHandler::RegisterCallback(cb)});
    }

    int GetGameNo() const { return Ask("orvGetGameLogGameNo").ToInt().value_or(0); }
    DateTime GetFirstPlayedDate() const { return AskDate("orvGetGameLogFirstPlayedDate"); }
    DateTime GetLastPlayedDate() const { return AskDate("orvGetGameLogLastPlayedDate"); }

private:
    static constexpr std::string_view kClass = "OrvGameLog";

    Value Ask(std::string_view method) const { return NativeHalf::Call(kClass, method, {Index()}); }
    DateTime AskDate(std::string_view method) const { return NativePluginUtil::ParseDate(Ask(method).AsText()); }
};

class ORVGame : public OrvIndexedObject {
public:
    ORV_CALLBACK(ORVLoadGamesCB, List<Ref<ORVGame>>, ORVResult);

    using OrvIndexedObject::OrvIndexedObject;

    NativeObject Native() const { return {"OrvGame", Index()}; }
};

class ORVGameMail : public OrvIndexedObject {
public:
    ORV_CALLBACK(ORVLoadGameMailsForPageCB, List<Ref<ORVGameMail>>, int /* totalCount */, ORVResult);
    ORV_CALLBACK(ORVQueryNewGameMailCountCB, int, ORVResult);
    ORV_CALLBACK(ORVSendGameMailCB, Ref<ORVGameMail>, ORVResult);
    ORV_CALLBACK(ORVRemoveGameMailCB, ORVResult);
    ORV_CALLBACK(ORVModifyGameMailCB, ORVResult);

    using OrvIndexedObject::OrvIndexedObject;

    NativeObject Native() const { return {OrvNativeBridge::DEPRECATED_GAMEMAIL_CLASS, Index()}; }
};

class ORVAchievement : public OrvIndexedObject {
public:
    // The numbers are the total score and count, then the achieved score and count.
    ORV_CALLBACK(ORVLoadAchievementsCB, List<Ref<ORVAchievement>>, int, int, int, int, ORVResult);
    ORV_CALLBACK(ORVLoadAchievedInfoCB, int /* score */, int /* count */, ORVResult);
    ORV_CALLBACK(ORVReportAchievementCB, ORVResult);

    using OrvIndexedObject::OrvIndexedObject;

    NativeObject Native() const { return {"OrvAchievement", Index()}; }
};

class ORVMessage : public OrvIndexedObject {
public:
    ORV_CALLBACK(ORVLoadMessagesCB, List<Ref<ORVMessage>>, ORVResult);
    ORV_CALLBACK(ORVQueryNewMessageCountCB, int, ORVResult);
    ORV_CALLBACK(ORVQueryNewNoticeCountCB, int, ORVResult);
    ORV_CALLBACK(ORVSendTextMessageCB, Ref<ORVMessage>, ORVResult);
    ORV_CALLBACK(ORVSendPacketCB, ORVResult);
    ORV_CALLBACK(ORVSendPushNotificationCB, ORVResult);
    ORV_CALLBACK(ORVSetPushNotificationCB, ORVResult);
    // (agreedAd, agreedNight, result)
    using AdPushAgreementCallback = Callback<bool, bool, ORVResult>;

    using OrvIndexedObject::OrvIndexedObject;

    NativeObject Native() const { return {OrvNativeBridge::DEPRECATED_MSG_CLASS, Index()}; }

    // The numbers are function keys of the utility service.
    static void SendPushNotification(int64_t memberNo, const Text& message, const OrvDictionary& data,
                                     ORVSendPushNotificationCB cb) {
        OrvNativeBridge::UtilCall(8, cb, memberNo, message, data);
    }
    static void SetPushNotification(bool enable, ORVSetPushNotificationCB cb) {
        OrvNativeBridge::UtilCall(9, cb, enable);
    }
    static bool IsEnablePushNotification() { return OrvNativeBridge::UtilGet<bool>(8); }
    static void SetAdPushAgreement(bool agreedAd, bool agreedNight, bool useResultUI, AdPushAgreementCallback cb) {
        OrvNativeBridge::UtilCall(27, cb, agreedAd, agreedNight, useResultUI);
    }
    static void GetAdPushAgreement(AdPushAgreementCallback cb) { OrvNativeBridge::UtilCall(28, cb); }

    static void AddMessageReceiveListener(ORVReceiveMessageListener listener) {
        ORVEventListener::sReceiveMessageListenerSet.Add(listener);
    }
    static void AddPacketReceiveListener(ORVReceivePacketListener listener) {
        ORVEventListener::sReceivePacketListenerSet.Add(listener);
    }
    static void AddPushNotificationReceiveListener(ORVReceivePushNotificationListener listener) {
        ORVEventListener::sReceivePushNotificationListenerSet.Add(listener);
    }
};

struct ORVBip {
    ORV_CALLBACK(ORVReportGameMetaInfoCB, ORVResult);
    ORV_CALLBACK(ORVReportInflowStepCB, ORVResult);
    ORV_CALLBACK(ORVReportConnectedInfoCB, ORVResult);
};
