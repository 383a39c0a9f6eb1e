// SandboxTest: a real sandbox process, and devices that speak its protocol without the game around them.
#pragma once

#include <string>

#include "engine/device/settings.h"
#include "engine/http/http_request.h"
#include "game/net/api/home_api.h"
#include "game/net/api/title_api.h"
#include "play/sandbox_process.h"
#include "sandbox/server/action.h"
#include "sandbox/server/host.h"
#include "support/engine_fixture.h"
#include "support/login_ticket.h"

// Starts from a derived fixture's view: m_sandbox, as a base class member, is built before the
// derived members, so a test class may initialize its own device with NewPlayer().
class SandboxTest : public EngineTest {
protected:
    SandboxTest() { Settings::Set("ca_file", (DataFolder() / "sandbox/ca.pem").string()); }

    // Steps the engine until the request is done. A failed ASSERT returns from here only, so the
    // caller still goes on to read the response.
    static void Complete(HttpRequest& http) {
        http.Send();
        ASSERT_TRUE(StepUntil([&] { return http.IsDone(); }));
        ASSERT_EQ(http.Error(), "");
    }

    // Keeps its cookie and counter as the client does.
    struct Device {
        Bytes Post(const std::string& path, std::string_view body) {
            HttpRequest http(address + sandbox::kApiPath + path);
            http.AddFormBytes("ses", MessagePack::Encode(session));
            http.AddFormBytes("req", body);
            if (!cookie.empty()) http.SetHeader("Cookie", cookie);
            Complete(http);
            // Keeps the part before the first semicolon: "a=b; Path=/" is stored as "a=b". A reply
            // without the header leaves the earlier cookie in place.
            if (const std::string set = http.ResponseHeader("Set-Cookie"); !set.empty())
                cookie = set.substr(0, set.find(';'));
            return http.Body();
        }

        template <class API>
        typename API::Reply Send(BodyOf<API> body = {}) {
            const Bytes bytes = Post(ActionPath<API>(), MakeAPI<API>(nullptr, body)->APIBase::GetAPI());
            const auto reply = MessagePack::Decode<typename API::Reply>(bytes);
            // Only an accepted request moves the counter; after a refusal the next one is sent
            // with the same count.
            if (reply.ERR == 0) ++session.CNT;
            return reply;
        }

        // Gives the member's user id, 0 for none.
        int64_t Authenticate(const std::string& member) {
            const Ref<UserInfo> user = Send<APIAuthOrv>({member, TestTicket(member)}).USER;
            userId = user ? user->ID : 0;
            session.ID = static_cast<int>(userId);
            return userId;
        }

        std::string address;
        std::string cookie;
        Session session;
        int64_t userId = 0;
    };

    Device NewDevice() const { return {m_sandbox.Address()}; }

    // Logged in to a new account.
    Device NewPlayer(const std::string& member = "1") const {
        Device device = NewDevice();
        device.Authenticate(member);
        device.userId = device.Send<APITitleUserCreate>({.GUID = "device", .NA = "ミラ"}).API->USER->ID;
        // The login's session replaces the whole earlier one, counter included, so the requests
        // sent before it no longer count. The login needs the ID that the creation gave, hence the
        // order.
        device.session = *device.Send<APITitleUserLogin>({.ID = device.userId}).SES;
        return device;
    }

    SandboxProcess m_sandbox{DataFolder() / "sandbox"};
};
