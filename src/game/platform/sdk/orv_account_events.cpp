// The core's answers. Those that change the login state do so before their callback runs.
#include "game/platform/sdk/orv_callback_manager.h"
#include "game/platform/sdk/orv_core_impl.h"
#include "game/platform/sdk/orv_events.h"

void OrvDelivery::LogOutcome(const ORVResult& result, std::initializer_list<Format::Argument> values) const {
    if (result.IsSuccess()) {
        for (const char* line : {event.log.success, event.log.detail})
            if (line) ORVLog::Debug(Format::CompositeOf(line, values));
    } else if (event.log.failure) {
        ORVLog::Debug(fmt::format("{} Err code : {:x}", event.log.failure, static_cast<uint32_t>(result.code)));
    }
}

namespace OrvEvents {
namespace {

struct Membership {
    ORVLoginType loginType{};
    int64_t memberNo = 0;
    Text ticket;
    FIELDS(loginType, memberNo, ticket)
};

NativeOrvCore& State() {
    return OrvCoreImpl::Instance().core;
}

void Adopt(const Membership& member) {
    State().LoginType = member.loginType;
    State().MemberNo = member.memberNo;
    State().Ticket = member.ticket;
}

ORVResult ReadOutcome(OrvDelivery& in) {
    const ORVResult result = in.ExtractORVResult();
    in.LogOutcome(result);
    return result;
}

// The state follows the answer even when nobody waits for it.
void OnLogin(OrvDelivery& in) {
    const int handle = in.message.Read<int>();
    in.message.Read<bool>();  // Whether the game is playable, which the result says too.
    const auto member = in.message.Read<Membership>();
    const ORVResult result = ReadOutcome(in);
    if (result.IsSuccess()) {
        State().IsLoggedIn = true;
        Adopt(member);
        in.receiver.StartRoutine(in.receiver.CheckLoginState(result, handle));
        return;
    }
    State().LoginExtraType = ORVLoginType::UNKNOWN;
    if (const auto* callback = ORVCallbackHandler::GetCallback<ORVCore::ResultDelegate>(handle)) {
        (*callback)(result);
        ORVCallbackHandler::UnregisterCallback(handle);
    }
}

// A reset leaves the social adapter logged in, and so remembered.
template <class Kind>
void OnLoggedOut(OrvDelivery& in) {
    WithCallback<Kind>(in, [&](const Kind& callback) {
        const ORVResult result = ReadOutcome(in);
        if (result.IsSuccess()) {
            State().IsLoggedIn = false;
            Adopt({ORVLoginType::UNKNOWN, NativeOrvCore::kNoMember, nullptr});
            if (!std::is_same_v<Kind, ORVCore::ORVResetAccountCB>) State().LoginExtraType = ORVLoginType::UNKNOWN;
        }
        callback(result);
    });
}

void OnAccountMapping(OrvDelivery& in) {
    WithCallback<ORVCore::ORVRequestMappingToAccountCB>(in, [&](const auto& callback) {
        const auto member = in.message.Read<Membership>();
        const ORVResult result = ReadOutcome(in);
        if (result.IsSuccess())
            Adopt(member);
        else
            State().LoginType = ORVLoginType::UNKNOWN;
        callback(result);
    });
}

void OnAccountRemapping(OrvDelivery& in) {
    WithCallback<ORVCore::ORVReMappingAndMemberNoCB>(in, [&](const auto& callback) {
        const auto prevMemberNo = in.message.Read<int64_t>();
        const auto member = in.message.Read<Membership>();
        const ORVResult result = ReadOutcome(in);
        if (result.IsSuccess()) Adopt(member);
        callback(result, prevMemberNo);
    });
}

void OnGuestMemberNoChange(OrvDelivery& in) {
    WithCallback<ORVCore::ORVRequestChangeGuestMemberNoCB>(in, [&](const auto& callback) {
        const Membership member{State().LoginType, in.message.Read<int64_t>(), in.message.Read<Text>()};
        const ORVResult result = ReadOutcome(in);
        if (result.IsSuccess()) Adopt(member);
        callback(result);
    });
}

// The one answer whose result comes before its payload.
void OnServerUtcReceive(OrvDelivery& in) {
    WithCallback<ORVCore::ORVRequestServerUTCCB>(in, [&](const auto& callback) {
        const ORVResult result = ReadOutcome(in);
        const Text time = in.message.Read<Text>();
        if (time.empty()) throw BridgeError("the server time is missing");
        callback(NativePluginUtil::ParseDate(time), result);
    });
}

// Answers any request whose callback takes nothing or only a result.
template <Afterwards afterwards>
void OnGeneric(OrvDelivery& in) {
    const int handle = in.message.Read<int>();
    if (in.message.AtEnd()) {
        if (const auto* callback = ORVCallbackHandler::GetCallback<ORVCore::VoidDelegate>(handle)) (*callback)();
    } else {
        const ORVResult result = in.ExtractORVResult();
        if (const auto* callback = ORVCallbackHandler::GetCallback<ORVCore::ResultDelegate>(handle))
            (*callback)(result);
    }
    if (afterwards == Afterwards::Remove) ORVCallbackHandler::UnregisterCallback(handle);
}

constexpr OrvEvent::LogTexts kMappingLog{"Mapping to account success", "Failed to map to account."};

constexpr OrvEvent kEvents[] = {
    {"onLogin", OnLogin, {"Login success", "Failed to login."}},
    {"onLogout", OnLoggedOut<ORVCore::ResultDelegate>, {"Logout success", "Failed to logout."}},
    {"onAccountReset", OnLoggedOut<ORVCore::ORVResetAccountCB>, {"Reset account success", "Failed to reset account."}},
    {"onAccountWithdraw",
     OnLoggedOut<ORVCore::ORVWithdrawAccountCB>,
     {"Withdraw account success", "Failed to withdraw account."}},
    {"onAccountMapping", OnAccountMapping, kMappingLog},
    {"onAccountRemapping", OnAccountRemapping, kMappingLog},
    {"onGuestMemberNoChange",
     OnGuestMemberNoChange,
     {"Change Guest member no success", "Failed to change Guest member no."}},
    {"onServerUtcReceive", OnServerUtcReceive, {"Request server time success", "Failed to request server time."}},
    {"onSuspend", Answer<ORVCore::ORVSuspendCB>, {"Suspend success", "Failed to suspend."}},
    {"onShortTermTicketLoad",
     Answer<ORVCore::DataDelegate<>>,
     {"Load short-term ticket success", "Failed to load short-term ticket."}},
    {"onTransferKey", Answer<ORVCore::DataDelegate<>>, {"Transfer key success", "Failed to transfer key."}},
    {"onCompleted", OnGeneric<Afterwards::Remove>},
    {"OnEventCall", OnGeneric<Afterwards::Keep>},
};

}  // namespace

std::span<const OrvEvent> Account() {
    return kEvents;
}

}  // namespace OrvEvents
