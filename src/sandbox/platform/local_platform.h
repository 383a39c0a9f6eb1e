// LocalPlatform: stands in for the platform SDK's native half. It logs members in, links social accounts and runs a
// store where no money moves; the sandbox_*_outcome settings pick how these end. Any other request is refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/platform/bridge/message_reader.h"
#include "game/platform/bridge/native_half.h"
#include "game/platform/sdk/orv_core_kinds.h"
#include "game/platform/sdk/orv_result.h"
#include "sandbox/platform/members.h"
#include "sandbox/platform/social_network.h"

namespace sandbox {

class LocalPlatform : public NativeHalf {
protected:
    Value OnStaticCall(std::string_view className, std::string_view method, const ValueList& arguments) override;
    Value OnObjectCall(std::string_view className, int index, std::string_view method,
                       const ValueList& arguments) override;
    SocialNetworkSdk* OnSocialNetwork() override { return &m_socialNetwork; }

private:
    // Both are false for a request that the sandbox does not serve.
    bool CoreCall(int key, int handle, MessageReader message);
    bool PurchaseCall(int key, int handle);
    Text CoreGet(int key, MessageReader message);
    void Configure(int key, std::string_view message);

    void LogIn(int handle, ORVLoginType type);
    ORVResult TryLogIn(ORVLoginType type);
    void Map(int handle, ORVLoginType type, bool overwrite);
    ORVResult TryMap(ORVLoginType type, bool overwrite, int64_t& holder);
    // The login type, the member number and the ticket, as answers carry them.
    std::string Membership(const ORVResult& result) const;

    // Sends the handle, the fields as they are, and the result.
    void Answer(std::string_view event, int handle, const std::string& fields, const ORVResult& result) const;
    void Refuse(std::string_view method, int key, int handle) const;

    std::string m_receiverName;
    int64_t m_member = Members::kNobody;
    ORVLoginType m_loginType = ORVLoginType::UNKNOWN;
    bool m_hasServiceProperties = false;
    // By function key and, for the named entries, name.
    std::map<std::pair<int, std::string>, Text> m_configuration;
    sandbox::SocialNetwork m_socialNetwork;
};

}  // namespace sandbox
