#include "game/platform/sdk/orv_profile.h"

#include "engine/http/http_request.h"
#include "engine/render/texture.h"
#include "game/platform/bridge/message_reader.h"
#include "game/platform/sdk/orv_engine_plugin.h"

namespace {

constexpr int kImageFailure = -1;

Value AsArray(const List<int64_t>& memberNos) {
    return memberNos.Map([](int64_t memberNo) { return Value(memberNo); });
}

Routine DownloadImage(std::string url, Callback<ORVResult, Ref<Texture>> callback) {
    HttpRequest request(url);
    request.Send();
    co_await WaitUntil{[&] { return request.IsDone(); }};

    std::string error = request.Error();
    if (error.empty() && request.ResponseCode() >= 400) error = std::to_string(request.ResponseCode());
    if (error.empty())
        callback(ORVResult(""), Texture::FromBytes(request.Body()));
    else
        callback({error, kImageFailure, kImageFailure, "Failed to response profile image"}, nullptr);
}

}  // namespace

List<int> ORVDetailedProfile::GetPlayedGameNoList() const {
    return MessageReader(Ask("getPlayedGameNoList").AsText()).Read<List<int>>();
}

void ORVProfile::LoadProfiles(const List<int64_t>& memberNos, ORVLoadProfilesCB callback) {
    ORVLog::Info("Load profiles");
    NativeHalf::Call(kClass, "orvLoadProfiles", {AsArray(memberNos), ORVCallbackHandler::RegisterCallback(callback)});
}

void ORVProfile::RequestProfileImageUrls(const List<int64_t>& memberNos, bool isThumbnail,
                                         ORVRequestProileImageUrlsCB callback) {
    NativeHalf::Call(kClass, "orvLoadProfileImageUrls",
                     {AsArray(memberNos), isThumbnail, ORVCallbackHandler::RegisterCallback(callback)});
}

void ORVProfile::QueryCurrentGameNos(const List<int64_t>& memberNos, ORVQueryCurrentGameNosCB callback) {
    NativeHalf::Call(kClass, "orvLoadCurrentGameNos",
                     {AsArray(memberNos), ORVCallbackHandler::RegisterCallback(callback)});
}

Text ORVProfile::GetProfileImageURL(int64_t memberNo, bool isThumbnail) {
    return NativeHalf::Call(kClass, "orvGetProfileImageUrl2", {memberNo, isThumbnail}).AsText();
}

Ref<ORVDetailedProfile> ORVProfile::GetDetailedProfile() const {
    const int index = Ask("getDetailedProfile").ToInt().value_or(-1);
    return index < 0 ? nullptr : MakeRef<ORVDetailedProfile>(index);
}

void ORVProfile::LoadDetailedProfile(ORVLoadDetailedProfileCB callback) const {
    ORVLog::Info("Load detail profile");
    Ask("loadDetailedProfile", {ORVCallbackHandler::RegisterCallback(callback)});
}

void ORVMyProfile::LoadMyProfile(ORVLoadMyProfileCB callback) {
    NativeHalf::Call(kClass, "loadMyProfile", {ORVCallbackHandler::RegisterCallback(callback)});
}

void ORVMyProfile::ReportNickname(const Text& nickname, ORVReportNicknameCB cb) {
    ORVLog::Info("Report nickname");
    Request("reportNickname", cb, nickname);
}

void ORVMyProfile::ReportTodayWords(const Text& todayWords, ORVReportTodayWordsCB cb) {
    ORVLog::Info("Report today words");
    Request("reportTodayWords", cb, todayWords);
}

void ORVMyProfile::ReportBirthDate(int year, int month, int day, ORVReportBirthDateCB cb) {
    ORVLog::Info("Report birth date");
    Request("reportBirthDate", cb, year, month, day);
}

void ORVMyProfile::ReportGender(ORVGender gender, ORVReportGenderCB cb) {
    ORVLog::Info("Report gender");
    Request("reportGender", cb, static_cast<int>(gender));
}

void ORVMyProfile::LoadMyProfileImage(Callback<ORVResult, Ref<Texture>> callback) const {
    ORVLog::Info("Load own profile image");
    ORVEnginePluginController::Instance->StartRoutine(DownloadImage(GetProfileImageURL(false), callback));
}

// The index is held twice: as a profile and as the own profile.
void ORVMyProfile::FreeManagedObjects() {
    ORVProfile::FreeManagedObjects();
    OrvNativeBridge::ReleaseObject(Index());
}
