// ORVResult: how a request to the platform SDK ended. The domain names the module or server that says so.
#pragma once

#include <string>
#include <utility>

#include "engine/base/fields.h"
#include "engine/base/text.h"

struct ORVResult {
    struct ORVResultDomain {
        static constexpr const char* ORV_RESULT_DOMAIN_HTTPMANAGER = "HTTPMANAGER";
        static constexpr const char* ORV_RESULT_DOMAIN_MFSCONNECTOR = "MFSCONNECTOR";
        static constexpr const char* ORV_RESULT_DOMAIN_BIPSERVICE = "BIPSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_ICONSERVICE = "ICONSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_NOTICESERVICE = "NOTICESERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_LAUNCHINGSERVICE = "LAUNCHINGSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_PHOTOSERVICE = "PHOTOSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_LOGINSERVICE = "LOGINSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_ORVSERVICE = "ORVSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_MASHUP = "MASHUP";
        static constexpr const char* ORV_RESULT_DOMAIN_WEBCLIENTSERVICE = "WEBCLIENTSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_PAYMENTSERVICE = "PAYMENTSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_UILAUNCHER = "UILAUNCHER";
        static constexpr const char* ORV_RESULT_DOMAIN_ETC = "ETC";
        static constexpr const char* ORV_RESULT_DOMAIN_ITEMDELIVERY = "ITEMDELIVERY";
        static constexpr const char* ORV_RESULT_DOMAIN_UTIL = "UTILSERVICE";
        static constexpr const char* ORV_RESULT_DOMAIN_FACEBOOK = "FACEBOOKSDK";
        static constexpr const char* ORV_RESULT_DOMAIN_SERVER_RESPONSE = "SERVERRESPONSE";
        static constexpr const char* ORV_RESULT_DOMAIN_WEBSOCKET = "WEBSOCKET";
        static constexpr const char* ORV_RESULT_DOMAIN_PLAYER = "PLAYER";
        static constexpr const char* ORV_RESULT_DOMAIN_PROFILE = "PROFILE";
        static constexpr const char* ORV_RESULT_DOMAIN_AUTH = "AUTH";
        static constexpr const char* ORV_RESULT_DOMAIN_RANKING = "RANKING";
        static constexpr const char* ORV_RESULT_DOMAIN_SOCIAL = "SOCIAL";
    };

    // Listed in orv_result_code.h.
    struct ORVResultCode;

    Text domain = "";
    int code = 0;
    int detailCode = 0;
    Text message = "";
    FIELDS(domain, code, detailCode, message)

    ORVResult() = default;
    explicit ORVResult(Text domain) : ORVResult(std::move(domain), 0, 0, nullptr) {}
    ORVResult(Text domain, int code, Text message) : ORVResult(std::move(domain), code, 0, std::move(message)) {}
    ORVResult(Text domain, int code, int detailCode, Text message)
        : domain(std::move(domain)), code(code), detailCode(detailCode), message(std::move(message)) {}

    // For what this platform does not offer but callers should carry on from.
    static ORVResult CreateNotSupportPlatformSuccessResult(Text domain);

    void Init(Text newDomain, int newCode, int newDetailCode, Text newMessage) {
        *this = {std::move(newDomain), newCode, newDetailCode, std::move(newMessage)};
    }
    bool IsSuccess() const { return code == 0; }
    const Text& GetDomain() const { return domain; }
    int GetCode() const { return code; }
    int GetDetailCode() const { return detailCode; }
    const Text& GetMessage() const { return message; }
    const Text& GetDetail() const { return message; }
};
