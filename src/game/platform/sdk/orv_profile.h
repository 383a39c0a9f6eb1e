// The profiles of the platform's members. They send no bridge messages: each calls the methods of its native object.
#pragma once

#include "game/platform/bridge/native_half.h"
#include "game/platform/bridge/orv_base_disposable.h"
#include "game/platform/bridge/orv_callback_handler.h"
#include "game/platform/sdk/orv_event_listener.h"
#include "game/platform/sdk/orv_result.h"

class Texture;

class ORVDetailedProfile : public OrvIndexedObject {
public:
    enum class ORVRelationType { ORV_RELATIONTYPE_NONE, ORV_RELATIONTYPE_FOLLOW, ORV_RELATIONTYPE_BLOCK };
    enum class ORVPunishmentType { ORV_PUNISHTYPE_TODAYWORDS, ORV_PUNISHTYPE_PROFILEIMAGE };

    using OrvIndexedObject::OrvIndexedObject;

    bool IsAdmin() const { return Ask("isAdmin").ToBool().value_or(false); }
    bool IsNicknameChanged() const { return Ask("isNicknameChanged").ToBool().value_or(false); }
    int GetAge() const { return Ask("getAge").ToInt().value_or(0); }
    ORVGender GetGender() const { return ORVGender{Ask("getGender").ToInt().value_or(0)}; }
    Text GetTodayWords() const { return Ask("getTodayWords").AsText(); }
    bool IsAgeExposed() const { return Ask("isAgeExposed").ToBool().value_or(false); }
    bool IsGenderExposed() const { return Ask("isGenderExposed").ToBool().value_or(false); }
    ORVRelationType GetRelationTypeFromMe() const { return AskRelation("getRelationTypeFromMe"); }
    ORVRelationType GetRelationTypeToMe() const { return AskRelation("getRelationTypeToMe"); }
    List<int> GetPlayedGameNoList() const;
    Text GetGameUserData() const { return Ask("getGameUserData").AsText(); }
    // The native half does not tell.
    int GetPunishmentCount(ORVPunishmentType type) const { return 0; }
    DateTime GetPunishmentEndDate(ORVPunishmentType type) const { return {}; }

private:
    Value Ask(std::string_view method) const { return NativeObject{"OrvDetailedProfile", Index()}.Call(method); }
    ORVRelationType AskRelation(std::string_view method) const {
        return ORVRelationType{Ask(method).ToInt().value_or(0)};
    }
};

class ORVProfile : public OrvIndexedObject {
public:
    ORV_CALLBACK(ORVLoadProfilesCB, List<Ref<ORVProfile>>, ORVResult);
    ORV_CALLBACK(ORVRequestProileImageUrlsCB, List<Text>, ORVResult);
    ORV_CALLBACK(ORVQueryCurrentGameNosCB, OrderedMap<int64_t, int>, ORVResult);
    ORV_CALLBACK(ORVLoadDetailedProfileCB, Ref<ORVDetailedProfile>, ORVResult);

    using OrvIndexedObject::OrvIndexedObject;

    static void LoadProfiles(const List<int64_t>& memberNos, ORVLoadProfilesCB callback);
    static void RequestProfileImageUrls(const List<int64_t>& memberNos, bool isThumbnail,
                                        ORVRequestProileImageUrlsCB callback);
    static void QueryCurrentGameNos(const List<int64_t>& memberNos, ORVQueryCurrentGameNosCB callback);
    static Text GetProfileImageURL(int64_t memberNo, bool isThumbnail);

    int64_t GetMemberNo() const { return Ask("getMemberNo").ToLong().value_or(0); }
    Text GetNickname() const { return Ask("getNickname").AsText(); }
    Text GetProfileImageURL(bool isThumbnail) const { return Ask("getProfileImageURL", {isThumbnail}).AsText(); }
    bool IsValid() const { return Ask("isValid").ToBool().value_or(false); }
    bool IsOnlineExposed() const { return Ask("isOnlineExposed").ToBool().value_or(false); }
    DateTime GetLastLoginDate() const { return NativePluginUtil::ParseDate(Ask("getLastLoginDate").AsText()); }
    int GetRecentPlayedGameNo() const { return Ask("getRecentPlayedGameNo").ToInt().value_or(0); }
    // Empty when the native half holds none.
    Ref<ORVDetailedProfile> GetDetailedProfile() const;
    void LoadDetailedProfile(ORVLoadDetailedProfileCB callback) const;

private:
    static constexpr std::string_view kClass = "OrvProfile";

    Value Ask(std::string_view method, const ValueList& arguments = {}) const {
        return NativeObject{kClass, Index()}.Call(method, arguments);
    }
};

// The player's own.
class ORVMyProfile : public ORVProfile {
public:
    ORV_CALLBACK(ORVLoadMyProfileCB, Ref<ORVMyProfile>, ORVResult);
    ORV_CALLBACK(ORVReportNicknameCB, ORVResult);
    ORV_CALLBACK(ORVReportTodayWordsCB, ORVResult);
    ORV_CALLBACK(ORVReportBirthDateCB, ORVResult);
    ORV_CALLBACK(ORVReportGenderCB, ORVResult);
    ORV_CALLBACK(ORVReportPhoneNoCB, ORVResult);
    ORV_CALLBACK(ORVRequestCertificationNoCB, ORVResult);
    ORV_CALLBACK(ORVReportGameUserDataCB, ORVResult);
    ORV_CALLBACK(ORVReportIdpIDCB, ORVResult);
    ORV_CALLBACK(ORVConfirmToExposeOnlineCB, ORVResult);
    ORV_CALLBACK(ORVConfirmToExposeAgeCB, ORVResult);
    ORV_CALLBACK(ORVConfirmToExposeGenderCB, ORVResult);
    ORV_CALLBACK(ORVConfirmToUseAddressbookCB, ORVResult);
    ORV_CALLBACK(ORVConfirmToExposeIdpIDCB, ORVResult);
    ORV_CALLBACK(ORVDeleteProfileImageCB, ORVResult);

    using ORVProfile::ORVProfile;

    static void LoadMyProfile(ORVLoadMyProfileCB callback);
    static void AddMyProfileChangeListener(Handle<ORVChangeMyProfileListener> listener) {
        ORVEventListener::sChangeMyProfileListenerSet.Add(listener);
    }

    void ReportNickname(const Text& nickname, ORVReportNicknameCB cb);
    void ReportTodayWords(const Text& todayWords, ORVReportTodayWordsCB cb);
    void ReportBirthDate(int year, int month, int day, ORVReportBirthDateCB cb);
    void ReportGender(ORVGender gender, ORVReportGenderCB cb);
    void ConfirmToExposeOnline(bool confirm, ORVConfirmToExposeOnlineCB cb) {
        Request("confirmToExposeOnline", cb, confirm);
    }
    void ConfirmToExposeAge(bool confirm, ORVConfirmToExposeAgeCB cb) { Request("confirmToExposeAge", cb, confirm); }
    void ConfirmToExposeGender(bool confirm, ORVConfirmToExposeGenderCB cb) {
        Request("confirmToExposeGender", cb, confirm);
    }
    void ConfirmToUseAddressbook(bool confirm, ORVConfirmToUseAddressbookCB cb) {
        Request("confirmToUseAddressbook", cb, confirm);
    }
    void RequestCertificationNo(const Text& phoneNo, ORVRequestCertificationNoCB cb) {
        Request("loadCertificationNo", cb, phoneNo);
    }
    void ReportPhoneNo(int certificationNo, ORVReportPhoneNoCB cb) { Request("reportPhoneNo", cb, certificationNo); }
    void ReportGameUserData(const Text& gameUserData, ORVReportGameUserDataCB cb) {
        Request("reportGameUserData", cb, gameUserData);
    }

    bool UseAddressBook() const { return Own().Call("useAddressBook").ToBool().value_or(false); }
    Text GetPelloraID() const { return Own().Call("getPelloraID").AsText(); }
    Text GetPhoneNo() const { return Own().Call("getPhoneNo").AsText(); }
    // The picture is empty after a failure.
    void LoadMyProfileImage(Callback<ORVResult, Ref<Texture>> callback) const;

protected:
    void FreeManagedObjects() override;

private:
    static constexpr std::string_view kClass = "OrvMyProfile";

    NativeObject Own() const { return {kClass, Index()}; }

    // The handle is the last argument.
    template <class Kind, class... Arguments>
    void Request(std::string_view method, const Kind& callback, const Arguments&... arguments) {
        Own().Call(method, {arguments..., ORVCallbackHandler::RegisterCallback(callback)});
    }
};
