/*
 * Sends named events to the native attribution class. SendEvent and SendPurchaseEvent meet in
 * Report, which finds the event's name and number by its kind and adds the member number. Init
 * activates the class before it tracks the install and the launch.
 */
#include "game/platform/fox_event_sender.h"

#include "engine/device/settings.h"
#include "game/messages/home/product.h"
#include "game/platform/bridge/native_half.h"
#include "game/platform/orv_manager.h"

namespace {

constexpr std::string_view kAttribution = "Attribution";

struct EventInfo {
    const char* sName;
    int iLTVID;  // the event's lifetime-value point at the service
};

// By EFoxEventKind. The service knows the events by these names, the cut-off last one included.
const List<EventInfo> scdEVENT_INFO{
    {"課金購入_クイルメアオンライン_Android", 11078},     {"錬金レベル5_クイルメアオンライン_Android", 11079},
    {"錬金レベル10_クイルメアオンライン_Android", 11080}, {"錬金レベル30_クイルメアオンライン_Android", 11081},
    {"フレンド追加_クイルメアオンライン_And", 11086},
};

void Report(EFoxEventKind kind, const ValueMap& details = {}) {
    // The kind's value is the row: eALTERLV10 is 2 and picks the entry with 11080. A new kind
    // needs its row at the same position.
    const EventInfo& info = scdEVENT_INFO[static_cast<int>(kind)];
    const Handle<ORVManager> platform = ORVManager::GetInstance();
    // The user id is empty without a platform or while nobody is logged in.
    ValueMap event{{"name", info.sName}, {"ltvId", info.iLTVID}, {"userId", platform ? platform->GetMemberNo() : ""}};
    // Written last, so a detail named like one of the fixed keys replaces it.
    for (const auto& [name, value] : details) event[name] = value;
    NativeHalf::Call(kAttribution, "trackEvent", {Value(event)});
}

}  // namespace

void FoxEventSender::Init() {
    NativeHalf::Call(kAttribution, "activate",
                     {Settings::GetInt("attribution_app_number"), Settings::Get("attribution_app_key"),
                      Settings::Get("attribution_app_salt")});
    NativeHalf::Call(kAttribution, "trackInstall");
    NativeHalf::Call(kAttribution, "trackLaunch");
}

void FoxEventSender::SendPurchaseEvent(const ProductInfo& target) {
    Report(EFoxEventKind::ePURCHASE, {{"price", static_cast<double>(target.PRC)},
                                      {"currency", "JPY"},
                                      {"orderId", target.PRD},
                                      {"itemName", target.NM},
                                      {"quantity", 1}});
}

void FoxEventSender::SendEvent(EFoxEventKind kind) {
    // A purchase sent from here would lack its price and order, so it is logged and dropped.
    if (kind == EFoxEventKind::ePURCHASE) return Log::Warning("課金イベントはこのイベントで送信ができない");
    Report(kind);
}
