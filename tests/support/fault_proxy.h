// FaultProxy: stands between the client and a real sandbox, records every exchange and spoils the chosen ones. The
// sandbox names the proxy in its address replies, so downloads and pages pass through it too.
//
//     FaultProxy proxy(sandbox.Address(), sandboxFolder);
//     Settings::Set("api_url", proxy.ApiUrl());
//     proxy.Spoil("title/user/Create", FaultProxy::CutReply());
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FaultProxy {
public:
    // Gives the raw bytes that the client receives before the connection closes. `forward` has the sandbox handle
    // the request and returns its raw reply.
    using Fault = std::function<std::string(const std::function<std::string()>& forward)>;

    // The sandbox never sees the request.
    static Fault Drop();
    static Fault Answer(std::string body, int status = 200, std::string header = {});
    // A reply with that error code and a dialog.
    static Fault Refusal(const char* message, int error = 1);
    // The sandbox books the request, but its reply breaks off, or arrives with a body of noise.
    static Fault CutReply();
    static Fault GarbleReply();

    struct Exchange {
        std::string path;  // without the query
        std::string head;  // the request line and the headers
        std::string body;
        // The request record: the MessagePack bytes of the form's field "req".
        std::string Request() const;
    };

    // It presents the sandbox's own certificate, from its data folder.
    FaultProxy(const std::string& sandboxAddress, const std::filesystem::path& sandboxFolder);
    ~FaultProxy();

    std::string ApiUrl() const;
    std::string WebUrl() const;
    // Applies to the next requests whose path ends so.
    void Spoil(std::string pathEnd, Fault fault, int times = 1);
    // Those so far whose path ends so.
    std::vector<Exchange> Exchanges(std::string_view pathEnd = {}) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
